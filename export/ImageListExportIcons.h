// The HTML export's pictures from the console's subtype image list: the PNG
// files compiled into the program (resources/icons), with the subtype's image
// index told by the caller: the console's registry, or the built-in viewers'
// table where there is no registry (the command-line exporter).
#pragma once

#include <functional>

#include "export/ExportIcons.h"

class TZRKImageListExportIcons final : public IZRKExportIconSource {
 public:
  using IndexForSubtypeFn = std::function<int(const ostro::Guid&)>;
  explicit TZRKImageListExportIcons(IndexForSubtypeFn indexForSubtype)
      : FIndexForSubtype(std::move(indexForSubtype)) {}

  int IndexForSubtype(const ostro::Guid& subtype) const override;
  std::optional<std::vector<uint8_t>> Png(int index) const override;

 private:
  IndexForSubtypeFn FIndexForSubtype;
};

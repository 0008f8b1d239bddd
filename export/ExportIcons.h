// The pictures of the HTML export: one icon per row, the console's subtype
// image of the message's subtype, written as a PNG file beside the export.
//
// The exporter takes the pictures through this interface so that it needs no
// window system. How it is wired:
//   - IndexForSubtype is the subtype registry's answer (the ImageIndex of the
//     subtype's entry, -1 without one); the console passes an adapter over its
//     registry.
//   - Png gives the encoded PNG of subtype image n; the console's image list
//     offers those bytes without Qt, so the same adapter answers both.
//   - Without either (the command-line exporter today) TZRKNoExportIcons
//     stands in: no picture file is written and every image source is empty.
// The exporter asks for each image once, on the thread the export runs on.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/Guid.h"

class IZRKExportIconSource {
 public:
  virtual ~IZRKExportIconSource() = default;
  // The subtype image index of a subtype; -1 when it has none.
  virtual int IndexForSubtype(const ostro::Guid& subtype) const = 0;
  // The PNG file of subtype image `index`; none when there is no such image.
  virtual std::optional<std::vector<uint8_t>> Png(int index) const = 0;
};

class TZRKNoExportIcons final : public IZRKExportIconSource {
 public:
  int IndexForSubtype(const ostro::Guid&) const override { return -1; }
  std::optional<std::vector<uint8_t>> Png(int) const override { return std::nullopt; }
};

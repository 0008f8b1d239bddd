/*
 * Answers the HTML export's icon requests from an index callback and the PNG images compiled into
 * the program.
 */
#include "export/ImageListExportIcons.h"

#include "resources/icons/Icons.h"

int TZRKImageListExportIcons::IndexForSubtype(const ostro::Guid& subtype) const {
  // Without a callback every subtype reads as having no image.
  return FIndexForSubtype ? FIndexForSubtype(subtype) : -1;
}

std::optional<std::vector<uint8_t>> TZRKImageListExportIcons::Png(int index) const {
  const auto png = ostro::icons::SubtypeImagePng(index);
  // An empty image means there is no such index, which is reported as none.
  if (png.empty()) return std::nullopt;
  return std::vector<uint8_t>(png.begin(), png.end());
}

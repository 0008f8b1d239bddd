// The subtypes the ten built-in viewers show, with their captions and their
// pictures in the subtype image list, viewer by viewer in the order the
// console adds the built-in viewers. Qt-free: programs without a window (the
// command-line exporter) find a subtype's picture here as the console's
// registry does when no viewer module is loaded.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/Guid.h"

struct TZRKBuiltInSubtype {
  ostro::Guid SubType;
  const char16_t* Name;
  int32_t ImageIndex;  // -1: no picture
};

// The built-in viewers, in the order the console adds them.
enum class TZRKBuiltInViewer {
  Bitmap,
  DataSet,
  Hex,
  ImageList,
  Number,
  Object,
  Syntax,
  Table,
  Text,
  List
};

// The subtypes of one built-in viewer, in the order it answers them.
std::span<const TZRKBuiltInSubtype> BuiltInViewerSubtypes(TZRKBuiltInViewer viewer);

// The picture of the first built-in viewer that names the subtype (the one
// the registry keeps); -1 when none does.
int32_t BuiltInSubtypeImageIndex(const ostro::Guid& subtype);

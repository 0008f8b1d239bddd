// Authors one built-in style: its elements, states and layers from a
// palette, and its bitmap with every image at every DPI.
#pragma once

#include "dockstyles/builtin/Palette.h"
#include "dockstyles/core/DockStyle.h"

namespace stylegen {
void BuildStyle(TZRKDockStyle& style, const TPalette& palette);
}  // namespace stylegen

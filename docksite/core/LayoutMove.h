// Placing a floating site's saved bounds on a screen. Qt-free.
#pragma once

#include "docksite/core/DockZone.h"

// The smallest floating window a layout may ask for.
inline constexpr int kMinFloatingWidth = 80;
inline constexpr int kMinFloatingHeight = 48;

// Moves r, keeping its size, so that at least 8 pixels of it lie inside the
// work area horizontally and its top lies within the work area: a rectangle
// whose right edge is left of the area's left edge + 8 moves right until it is
// there, else one whose left edge is at or right of the area's right edge - 8
// moves left until it is there; a top at or below the area's bottom - 8 moves
// up to it, else a top above the area's top - 8 moves down to it. Edges are
// worked out in 64 bits, so no number overflows.
TZRKDockRect MoveIntoWorkArea(const TZRKDockRect& r, const TZRKDockRect& workArea);

// Bounds read from a document, made fit for a window: the size is held
// between the smallest floating window and the desktop's size (the union of
// the screens), the position within a few desktops of it; MoveIntoWorkArea
// then brings it onto a screen.
TZRKDockRect SaneFloatingBounds(int left, int top, int width, int height,
                                const TZRKDockRect& desktop);

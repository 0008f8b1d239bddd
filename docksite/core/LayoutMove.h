// Moving a floating site's saved bounds onto a screen. Qt-free.
#pragma once

#include "docksite/core/DockZone.h"

// Moves r, keeping its size, so that at least 8 pixels of it lie inside the
// work area horizontally and its top lies within the work area: a rectangle
// whose right edge is left of the area's left edge + 8 moves right until it is
// there, else one whose left edge is at or right of the area's right edge - 8
// moves left until it is there; a top at or below the area's bottom - 8 moves
// up to it, else a top above the area's top - 8 moves down to it.
TZRKRect MoveIntoWorkArea(const TZRKRect& r, const TZRKRect& workArea);

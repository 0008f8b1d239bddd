// The region tool's geometry: where the region, its margin lines and the
// margin handles lie in the client area, what a point hits, and how a drag
// changes the region and its margins. Qt-free.
#pragma once

#include <array>

#include "styleeditor/core/DesignerGeometry.h"

namespace ostro::styleeditor {

enum class THitTest {
  htNowhere,
  htLeft,
  htTop,
  htRight,
  htBottom,
  htTopLeft,
  htTopRight,
  htBottomLeft,
  htBottomRight,
  htLeftMargin,
  htTopMargin,
  htRightMargin,
  htBottomMargin,
  htLeftMarginH,
  htTopMarginH,
  htRightMarginH,
  htBottomMarginH,
  htRegion,
};

// A region of the bitmap (right and bottom exclusive) with its margins,
// measured inward from each edge, in bitmap pixels.
struct TRegionState {
  IRect Region;
  int LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
  bool operator==(const TRegionState&) const = default;
};

// The region's client geometry at a zoom.
struct TRegionLayout {
  IRect Region;                 // client rectangle of the region
  int LeftLine = 0, RightLine = 0, TopLine = 0, BottomLine = 0;  // margin lines
  // Handles: left, top, right, bottom margin (8 x 8, outside the region).
  std::array<IRect, 4> Handles;
};

inline constexpr int kNear = 3;
inline constexpr int kHandleSize = 8;
// Margin lines reach this far beyond the region's top (vertical lines) or
// left edge (horizontal lines); the handles sit at their ends.
inline constexpr int kLineOverhang = 5;

TRegionLayout LayoutRegion(const TRegionState& s, IPoint bmpOrigin, int zoom);

// What the point hits: the region's edges and corners first (by columns and
// rows near them), then, inside, the margin lines (left, right, top, bottom)
// and the region itself; outside, the margin handles.
THitTest HitTest(const TRegionLayout& l, bool useMargins, IPoint p);

// The drags. The bitmap is width x height pixels; positions are fractional
// bitmap points (the designer converts the mouse).
// Drawing a new region from a to b: rounded, normalised, moved (not shrunk)
// into the bitmap. Empty when a and b round to the same column or row.
IRect DrawnRegion(DPoint a, DPoint b, int width, int height);
// The region moved by (dx, dy) bitmap pixels, then moved back into the
// bitmap where it sticks out.
IRect MovedRegion(const IRect& r, int dx, int dy, int width, int height);
// A resize by a side, corner, margin line or handle to the bitmap point p,
// from the state at the press. Edges keep the region at least one pixel wide
// and high and inside the bitmap; margins are clamped to 0 ... the region's
// width or height, and are kept inside the region after an edge moves.
TRegionState Resized(const TRegionState& start, THitTest hit, DPoint p, int width, int height);

}  // namespace ostro::styleeditor

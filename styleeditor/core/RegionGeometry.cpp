/*
 * The region tool's arithmetic. LayoutRegion turns a bitmap-space TRegionState into client
 * rectangles, lines and handles. HitTest classifies a client point against that layout. The drag
 * functions take the state at the press and a fractional bitmap point and return a new region or
 * state clamped to the bitmap. ClampMargins is the last step of every resize.
 */
#include "styleeditor/core/RegionGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ostro::styleeditor {

namespace {

bool Near(int a, int b) {
  // The comparison is inclusive, so it covers a band of 2 x kNear + 1 client pixels.
  return std::abs(a - b) <= kNear;
}

int RoundI(double v) {
  return static_cast<int>(std::lround(v));
}

// Margins kept inside the region.
void ClampMargins(TRegionState& s) {
  const int w = s.Region.Width(), h = s.Region.Height();
  // max(0, w) keeps the clamp range valid if the width were ever negative.
  s.LeftMargin = std::clamp(s.LeftMargin, 0, std::max(0, w));
  s.RightMargin = std::clamp(s.RightMargin, 0, std::max(0, w));
  s.TopMargin = std::clamp(s.TopMargin, 0, std::max(0, h));
  s.BottomMargin = std::clamp(s.BottomMargin, 0, std::max(0, h));
}

}  // namespace

TRegionLayout LayoutRegion(const TRegionState& s, IPoint o, int zoom) {
  TRegionLayout l;
  const IRect& r = s.Region;
  l.Region = {r.Left * zoom + o.X, r.Top * zoom + o.Y, r.Right * zoom + o.X, r.Bottom * zoom + o.Y};
  // The right and bottom lines are measured inward from the exclusive edges.
  l.LeftLine = (r.Left + s.LeftMargin) * zoom + o.X;
  l.RightLine = (r.Right - s.RightMargin) * zoom + o.X;
  l.TopLine = (r.Top + s.TopMargin) * zoom + o.Y;
  l.BottomLine = (r.Bottom - s.BottomMargin) * zoom + o.Y;
  const int hs = kHandleSize;
  // Handles sit past the ends of the lines that overhang the region by kLineOverhang. At zoom 4
  // and origin 0, a left edge of 10 with margin 2 gives LeftLine 48; at region top 0 the left
  // handle is {40, -13, 48, -5}.
  const int top = l.Region.Top - kLineOverhang, left = l.Region.Left - kLineOverhang;
  l.Handles[0] = {l.LeftLine - hs, top - hs, l.LeftLine, top};        // left of its line
  // The handle starts one pixel past the line, so it lies right of the line rather than covering
  // it.
  l.Handles[2] = {l.RightLine + 1, top - hs, l.RightLine + 1 + hs, top};
  l.Handles[1] = {left - hs, l.TopLine - hs, left, l.TopLine};        // above its line
  l.Handles[3] = {left - hs, l.BottomLine + 1, left, l.BottomLine + 1 + hs};
  return l;
}

THitTest HitTest(const TRegionLayout& l, bool useMargins, IPoint p) {
  using enum THitTest;
  const IRect& r = l.Region;
  // The test area is the region grown by kNear on every side, so edges can be grabbed from just
  // outside.
  const bool inside = p.X >= r.Left - kNear && p.X <= r.Right + kNear && p.Y >= r.Top - kNear &&
                      p.Y <= r.Bottom + kNear;
  if (inside) {
    int col = 2;
    // Right is tested before left, so in a region narrower than the bands the right edge wins.
    // Columns 1 and 3 are the bands just inside each edge. With left at 100, x 97 ... 103 is
    // column 0 and 104 ... 106 is column 1, which counts as a corner on the top and bottom rows
    // but as nothing on the middle row.
    if (Near(p.X, r.Right))
      col = 4;
    else if (Near(p.X, r.Left))
      col = 0;
    else if (Near(p.X, r.Right - kNear))
      col = 3;
    else if (Near(p.X, r.Left + kNear))
      col = 1;
    static constexpr THitTest top[5] = {htTopLeft, htTopLeft, htTop, htTopRight, htTopRight};
    static constexpr THitTest mid[5] = {htLeft, htNowhere, htNowhere, htNowhere, htRight};
    static constexpr THitTest bottom[5] = {htBottomLeft, htBottomLeft, htBottom, htBottomRight,
                                           htBottomRight};
    THitTest hit;
    // Top is tested before bottom, as right was before left.
    if (Near(p.Y, r.Top))
      hit = top[col];
    else if (Near(p.Y, r.Bottom))
      hit = bottom[col];
    else
      hit = mid[col];
    // Edges and corners win over margin lines, even where a margin line lies within kNear of an
    // edge.
    if (hit != htNowhere) return hit;
    if (useMargins) {
      if (Near(p.X, l.LeftLine)) return htLeftMargin;
      if (Near(p.X, l.RightLine)) return htRightMargin;
      if (Near(p.Y, l.TopLine)) return htTopMargin;
      if (Near(p.Y, l.BottomLine)) return htBottomMargin;
    }
    return htRegion;
  }
  // Outside the grown region only handles can be hit, and only when margins are in use. Contains
  // excludes right and bottom.
  if (useMargins) {
    static constexpr THitTest handles[4] = {htLeftMarginH, htTopMarginH, htRightMarginH,
                                            htBottomMarginH};
    // Left, right, top, bottom, as the lines are tried.
    for (int i : {0, 2, 1, 3})
      if (l.Handles[i].Contains(p)) return handles[i];
  }
  return htNowhere;
}

IRect DrawnRegion(DPoint a, DPoint b, int width, int height) {
  // Rounding happens before normalising, so a drag in any direction gives the same rectangle.
  int l = RoundI(a.X), t = RoundI(a.Y), r = RoundI(b.X), bt = RoundI(b.Y);
  if (l > r) std::swap(l, r);
  if (t > bt) std::swap(t, bt);
  IRect out{l, t, r, bt};
  if (out.IsEmpty()) return {};
  // Zero movement: MovedRegion only pushes the rectangle back into the bitmap.
  return MovedRegion(out, 0, 0, width, height);
}

IRect MovedRegion(const IRect& r, int dx, int dy, int width, int height) {
  // The size is capped at the bitmap's. The origin is then clamped so the far edge stays inside.
  // For example, width 10 at left 95 in a 100-wide bitmap moves to 90.
  const int w = std::min(r.Width(), std::max(width, 0));
  const int h = std::min(r.Height(), std::max(height, 0));
  int l = std::clamp(r.Left + dx, 0, std::max(0, width - w));
  int t = std::clamp(r.Top + dy, 0, std::max(0, height - h));
  return {l, t, l + w, t + h};
}

TRegionState Resized(const TRegionState& start, THitTest hit, DPoint p, int width, int height) {
  using enum THitTest;
  TRegionState s = start;
  const int x = RoundI(p.X), y = RoundI(p.Y);
  IRect& r = s.Region;
  const bool left = hit == htLeft || hit == htTopLeft || hit == htBottomLeft;
  const bool right = hit == htRight || hit == htTopRight || hit == htBottomRight;
  const bool top = hit == htTop || hit == htTopLeft || hit == htTopRight;
  const bool bottom = hit == htBottom || hit == htBottomLeft || hit == htBottomRight;
  // Each edge is clamped against the opposite edge, which keeps one pixel. A hit never sets both
  // left and right, or both top and bottom, so the clamp order does not matter.
  if (left) r.Left = std::clamp(x, 0, r.Right - 1);
  if (right) r.Right = std::clamp(x, r.Left + 1, std::max(r.Left + 1, width));
  if (top) r.Top = std::clamp(y, 0, r.Bottom - 1);
  if (bottom) r.Bottom = std::clamp(y, r.Top + 1, std::max(r.Top + 1, height));
  switch (hit) {
    case htLeftMargin:
    // Margins are measured from the region as it stands. A margin drag never moves an edge, and a
    // point beyond the edge gives a negative margin that ClampMargins raises to 0.
    case htLeftMarginH: s.LeftMargin = x - r.Left; break;
    case htRightMargin:
    case htRightMarginH: s.RightMargin = r.Right - x; break;
    case htTopMargin:
    case htTopMarginH: s.TopMargin = y - r.Top; break;
    case htBottomMargin:
    case htBottomMarginH: s.BottomMargin = r.Bottom - y; break;
    default: break;
  }
  // This also shrinks margins after an edge drag. A left margin of 8 in a region cut to 5 wide
  // becomes 5.
  ClampMargins(s);
  return s;
}

}  // namespace ostro::styleeditor

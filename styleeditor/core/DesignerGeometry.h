// The designer's arithmetic: where the content (the bitmap at the zoom plus a
// margin on every side) lies in the client area, how far a scroll step goes,
// which zoom shows a region, and the conversions between client and bitmap
// coordinates. Qt-free so that it can be tested on its own.
#pragma once

#include <cstdint>

namespace ostro::styleeditor {

inline constexpr int kDesignerMargin = 200;
inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 64;

struct DPoint {
  double X = 0, Y = 0;
};
struct IPoint {
  int X = 0, Y = 0;
  bool operator==(const IPoint&) const = default;
};
struct IRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(IPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  bool operator==(const IRect&) const = default;
};

// Content size along one axis: bitmap extent times zoom plus both margins.
int64_t ContentExtent(int bitmapExtent, int zoom);
// The content origin along one axis after a zoom or scroll change: centred
// when the client holds all of it, else never above 0 and never leaving
// empty room at the far edge.
int FixOrigin(int origin, int64_t content, int client);
// A line step: 8 x Round(sqrt(zoom)).
int LineStep(int zoom);
// A page step: the client extent less 8 (at least one line).
int PageStep(int client, int zoom);
// A zoom step from zoom: "in" doubles, "out" halves, reset gives 1; clamped.
enum class ZoomStep { In, Out, Reset };
int SteppedZoom(int zoom, ZoomStep step);

// The zoom ShowRegion picks for a region of w x h bitmap pixels in a client
// of cw x ch: the largest power of two from 64 down that fits into the client
// inset by 20 on the sides larger than 100, else 1; but never above the larger
// of the current zoom and 16.
int ZoomToShow(int w, int h, int cw, int ch, int currentZoom);
// The client rectangle inset for ShowRegion.
IRect ShowInset(int cw, int ch);
// How far to move a region lying from lo to hi (client) so that it shows in
// the inset span [ilo, ihi): nothing when it lies inside; when it overlaps,
// by what sticks out plus 20 towards the nearer side; when it lies entirely
// outside, so that it is centred. Returns the change of the content origin.
int ScrollToShow(int lo, int hi, int ilo, int ihi);

// Conversions, given the bitmap's top-left corner in client coordinates.
DPoint ClientToBmp(IPoint p, IPoint bmpOrigin, int zoom);
// Truncated toward zero.
IPoint ClientToBmpI(IPoint p, IPoint bmpOrigin, int zoom);
IPoint BmpToClient(DPoint p, IPoint bmpOrigin, int zoom);
// The client square of one bitmap pixel.
IRect PixelToClient(IPoint p, IPoint bmpOrigin, int zoom);
// The client rectangle of a bitmap rectangle (right and bottom exclusive).
IRect BmpRectToClient(const IRect& r, IPoint bmpOrigin, int zoom);

}  // namespace ostro::styleeditor

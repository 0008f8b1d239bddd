/*
 * The designer's one-axis and point arithmetic: how large the zoomed content is, where its origin
 * may sit in the client, how far scroll and zoom steps go, which zoom and scroll show a bitmap
 * region, and the conversions between client and bitmap coordinates. The functions share no state.
 * A caller typically feeds ContentExtent into FixOrigin and passes the resulting origin to the
 * conversions.
 */
#include "styleeditor/core/DesignerGeometry.h"

#include <algorithm>
#include <cmath>

namespace ostro::styleeditor {

int64_t ContentExtent(int bitmapExtent, int zoom) {
  // The product is formed in int64_t so that a large bitmap at a high zoom cannot overflow int,
  // and a negative extent counts as 0. For example, 100 pixels at zoom 4 gives 400 + 2 x 200 =
  // 800.
  return int64_t{std::max(0, bitmapExtent)} * zoom + 2 * kDesignerMargin;
}

int FixOrigin(int origin, int64_t content, int client) {
  // For example, a client of 1000 holding content of 800 gives an origin of 100.
  if (client >= content) return static_cast<int>((client - content) / 2);
  if (origin > 0) return 0;
  // For example, content of 1200 in a client of 1000 at origin -300 ends at 900, so the origin
  // becomes -200.
  if (origin + content < client) return static_cast<int>(client - content);
  return origin;
}

int LineStep(int zoom) {
  // max(1, zoom) keeps sqrt off zero and negatives. Zoom 2 gives sqrt 1.41, which rounds to 1, so
  // the step is 8; zoom 4 gives 16.
  return 8 * static_cast<int>(std::lround(std::sqrt(std::max(1, zoom))));
}

int PageStep(int client, int zoom) {
  // A client of 5 at zoom 1 gives max(-3, 8) = 8.
  return std::max(client - 8, LineStep(zoom));
}

int SteppedZoom(int zoom, ZoomStep step) {
  int z = zoom;
  switch (step) {
    case ZoomStep::In: z = zoom * 2; break;
    case ZoomStep::Out: z = zoom / 2; break;
    case ZoomStep::Reset: z = 1; break;
  }
  return std::clamp(z, kMinZoom, kMaxZoom);
}

IRect ShowInset(int cw, int ch) {
  IRect r{0, 0, cw, ch};
  if (cw > 100) {
    r.Left += 20;
    r.Right -= 20;
  }
  if (ch > 100) {
    r.Top += 20;
    r.Bottom -= 20;
  }
  return r;
}

int ZoomToShow(int w, int h, int cw, int ch, int currentZoom) {
  const IRect inset = ShowInset(cw, ch);
  int zoom = 1;
  // Tries 64, 32, ... 2 and stops at the first that fits. For a 10 x 10 region in a 400 x 300
  // client, the inset is 360 x 260, so 16 is chosen, and min(16, max(current, 16)) keeps it at 16.
  for (int z = kMaxZoom; z >= 2; z /= 2) {
    if (int64_t{w} * z <= inset.Width() && int64_t{h} * z <= inset.Height()) {
      zoom = z;
      break;
    }
  }
  return std::min(zoom, std::max(currentZoom, 16));
}

int ScrollToShow(int lo, int hi, int ilo, int ihi) {
  // want is the new lo. For example, lo 500, hi 540 and a span of 0 ... 300 give want 130, so the
  // result is -370.
  if (hi <= ilo || lo >= ihi) {  // entirely outside: centre it
    const int want = (ilo + ihi) / 2 - (hi - lo) / 2;
    return want - lo;
  }
  if (lo >= ilo && hi <= ihi) return 0;
  // Overlaps: move by what sticks out plus 20, towards the nearer side.
  if (lo < ilo && hi > ihi) return 0;  // larger than the span: leave it
  // For example, lo -10 with ilo 20 gives +50.
  if (lo < ilo) return ilo - lo + 20;
  return -(hi - ihi + 20);
}

DPoint ClientToBmp(IPoint p, IPoint o, int zoom) {
  return {static_cast<double>(p.X - o.X) / zoom, static_cast<double>(p.Y - o.Y) / zoom};
}

IPoint ClientToBmpI(IPoint p, IPoint o, int zoom) {
  // Integer division truncates toward zero, so a point up to zoom - 1 pixels left of or above the
  // origin still maps to pixel 0.
  return {(p.X - o.X) / zoom, (p.Y - o.Y) / zoom};
}

IPoint BmpToClient(DPoint p, IPoint o, int zoom) {
  return {static_cast<int>(std::lround(p.X * zoom)) + o.X,
          static_cast<int>(std::lround(p.Y * zoom)) + o.Y};
}

IRect PixelToClient(IPoint p, IPoint o, int zoom) {
  const int l = zoom * p.X + o.X, t = zoom * p.Y + o.Y;
  return {l, t, l + zoom, t + zoom};
}

IRect BmpRectToClient(const IRect& r, IPoint o, int zoom) {
  const IRect a = PixelToClient({r.Left, r.Top}, o, zoom);
  // The last pixel inside, Right - 1, is mapped and then its square's right edge is taken, so the
  // result stays exclusive at the zoom.
  const IRect b = PixelToClient({r.Right - 1, r.Bottom - 1}, o, zoom);
  return {a.Left, a.Top, b.Right, b.Bottom};
}

}  // namespace ostro::styleeditor

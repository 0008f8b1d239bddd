/*
 * Rectangle arithmetic for floating windows: SaneFloatingBounds limits a size and position read
 * from a document, MoveIntoWorkArea nudges a rectangle onto a work area; both compute in long long
 * and clamp back to int.
 */
#include "docksite/core/LayoutMove.h"

#include <algorithm>

namespace {

int Clamp(long long v, long long lo, long long hi) {
  // Raising hi to lo makes an inverted range yield lo, so a desktop narrower than
  // kMinFloatingWidth still gives a width of 80.
  return static_cast<int>(std::clamp(v, lo, std::max(lo, hi)));
}

}  // namespace

TZRKDockRect MoveIntoWorkArea(const TZRKDockRect& r, const TZRKDockRect& work) {
  constexpr long long kVisible = 8;
  const long long workLeft = work.Left, workTop = work.Top;
  const long long workRight = workLeft + work.Width, workBottom = workTop + work.Height;
  long long left = r.Left, top = r.Top;
  // E.g. work area left 0, r.Left -500, width 300: the right edge -200 is left of 8, so Left
  // becomes -292 and 8 pixels show.
  if (left + r.Width < workLeft + kVisible)
    left = workLeft + kVisible - r.Width;
  else if (left >= workRight - kVisible)
    left = workRight - kVisible;
  if (top >= workBottom - kVisible)
    top = workBottom - kVisible;
  else if (top < workTop - kVisible)
    top = workTop - kVisible;
  TZRKDockRect out = r;
  out.Left = Clamp(left, -(1LL << 30), 1LL << 30);
  out.Top = Clamp(top, -(1LL << 30), 1LL << 30);
  return out;
}

TZRKDockRect SaneFloatingBounds(int left, int top, int width, int height,
                                const TZRKDockRect& desktop) {
  TZRKDockRect out;
  out.Width = Clamp(width, kMinFloatingWidth, std::min(kMaxPixels, std::max(desktop.Width, 0)));
  out.Height = Clamp(height, kMinFloatingHeight, std::min(kMaxPixels, std::max(desktop.Height, 0)));
  const long long spanX = std::max(desktop.Width, kMinFloatingWidth) * 4LL;
  const long long spanY = std::max(desktop.Height, kMinFloatingHeight) * 4LL;
  out.Left = Clamp(left, desktop.Left - spanX, desktop.Left + spanX);
  out.Top = Clamp(top, desktop.Top - spanY, desktop.Top + spanY);
  return out;
}

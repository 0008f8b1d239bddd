#include "docksite/core/LayoutMove.h"

TZRKRect MoveIntoWorkArea(const TZRKRect& r, const TZRKRect& work) {
  constexpr int kVisible = 8;
  TZRKRect out = r;
  if (out.Right() < work.Left + kVisible)
    out.Left = work.Left + kVisible - out.Width;
  else if (out.Left >= work.Right() - kVisible)
    out.Left = work.Right() - kVisible;
  if (out.Top >= work.Bottom() - kVisible)
    out.Top = work.Bottom() - kVisible;
  else if (out.Top < work.Top - kVisible)
    out.Top = work.Top - kVisible;
  return out;
}

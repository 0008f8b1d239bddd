/*
 * Places images left to right in rows of a fixed width. When an image no longer fits in the
 * current row, placement moves below the row's tallest image. Bitmap() then copies every placed
 * image into one bitmap with alpha.
 */
#include "dockstyles/builtin/Atlas.h"

#include <algorithm>

namespace stylegen {

// Equal images are found by a linear search and get their earlier region back, so each distinct
// image takes up space only once.
TZRKStyleRect TAtlas::Add(const TImage& img) {
  for (const TPlaced& p : FPlaced) {
    if (p.Img == img) return TZRKStyleRect::FromSize(p.X, p.Y, img.W, img.H);
  }
  // One transparent pixel between images, so that no stretch ever reads a
  // neighbour's edge.
  if (FX + img.W > FWidth) {
    FX = 0;
    FY += FRowHeight + 1;
    FRowHeight = 0;
  }
  FPlaced.push_back({img, FX, FY});
  const TZRKStyleRect r = TZRKStyleRect::FromSize(FX, FY, img.W, img.H);
  FX += img.W + 1;
  FRowHeight = std::max(FRowHeight, img.H);
  return r;
}

TZRKStyleBitmap TAtlas::Bitmap() const {
  TZRKStyleBitmap bmp;
  bmp.HasAlpha = true;
  // The bitmap keeps the atlas width. Its height is the last row's bottom, and at least 1 even
  // when nothing was added.
  bmp.Resize(FWidth, std::max(1, FY + FRowHeight));
  for (const TPlaced& p : FPlaced) {
    for (int y = 0; y < p.Img.H; ++y) {
      for (int x = 0; x < p.Img.W; ++x) bmp.Row(p.Y + y)[p.X + x] = p.Img.At(x, y);
    }
  }
  return bmp;
}

}  // namespace stylegen

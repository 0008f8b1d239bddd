// Packs the images of a style into its one bitmap, row by row, giving each
// distinct image one region (identical images share it).
#pragma once

#include <map>
#include <vector>

#include "dockstyles/builtin/Drawing.h"
#include "dockstyles/core/Bitmap.h"

namespace stylegen {

class TAtlas {
 public:
  explicit TAtlas(int width) : FWidth(width) {}
  // The region the image lies at.
  TZRKStyleRect Add(const TImage& img);
  TZRKStyleBitmap Bitmap() const;

 private:
  struct TPlaced {
    TImage Img;
    int X, Y;
  };
  int FWidth;
  int FX = 0, FY = 0, FRowHeight = 0;
  std::vector<TPlaced> FPlaced;
};

}  // namespace stylegen

// A small drawing kit for the images of the built-in styles: straight-alpha
// images and anti-aliased shapes (4 x 4 samples a pixel). Qt-free, so the
// styles come out the same on every machine.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace stylegen {

// Straight (not premultiplied) 0xAARRGGBB pixels, top-down.
struct TImage {
  int W = 0, H = 0;
  std::vector<uint32_t> Px;
  TImage() = default;
  TImage(int w, int h) : W(w), H(h), Px(static_cast<size_t>(w) * h, 0) {}
  uint32_t& At(int x, int y) { return Px[static_cast<size_t>(y) * W + x]; }
  uint32_t At(int x, int y) const { return Px[static_cast<size_t>(y) * W + x]; }
  bool operator==(const TImage&) const = default;
};

// Whether a point (in pixels, 0,0 the top-left corner of the top-left
// pixel) is inside a shape.
using TShape = std::function<bool(double x, double y)>;

TShape Rect(double x0, double y0, double x1, double y1);
TShape RoundRect(double x0, double y0, double x1, double y1, double radius);
// A line from a to b, half as wide as halfWidth on each side, round ends.
TShape Segment(double ax, double ay, double bx, double by, double halfWidth);
TShape Polygon(std::vector<std::pair<double, double>> points);
TShape Union(TShape a, TShape b);
TShape Minus(TShape a, TShape b);
// The band of a shape's outline: a minus the same shape shrunk by width.
TShape RoundFrame(double x0, double y0, double x1, double y1, double radius, double width);

// 0xAARRGGBB from a style colour 0x00BBGGRR and an alpha.
uint32_t Argb(uint32_t styleColor, uint8_t alpha = 255);

// Draws the shape in a colour over what is there.
void Fill(TImage& img, const TShape& shape, uint32_t argb);
// Sets the pixels inside a shape (no blending), e.g. to clear them.
void Put(TImage& img, int x0, int y0, int x1, int y1, uint32_t argb);
// A vertical gradient from top to bottom colour over rows y0..y1.
void Gradient(TImage& img, int x0, int y0, int x1, int y1, uint32_t top, uint32_t bottom);
// Multiplies every alpha by a factor (0..1).
void Fade(TImage& img, double factor);

}  // namespace stylegen

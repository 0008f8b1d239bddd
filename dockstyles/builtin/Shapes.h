// The stretchable images of the built-in styles: bars, frames, rounded
// boxes, tab shapes, gradients, glows and tiles, at a scale. Images in the key
// colour (black) are recoloured by their layers.
#pragma once

#include "dockstyles/builtin/StyleBuilder.h"
#include "dockstyles/core/ElemKinds.h"

namespace stylegen {

inline constexpr uint32_t KeyInk = 0xFF000000u;

// A length in pixels at a scale, at least 1.
int Px(double scale, double length);

// A bar of thickness th along one edge; the rest transparent and stretched.
TDrawn BarImage(TZRKSiteSide edge, int th);
// A frame th wide round a transparent middle.
TDrawn FrameImage(int th, uint32_t argb = KeyInk);
// A filled rounded box, corners kept.
TDrawn RoundBoxImage(double radius, uint32_t argb = KeyInk);
// The outline of a rounded box.
TDrawn RoundFrameImage(double radius, double width, uint32_t argb = KeyInk);
// A window outline: sides th wide, a title bar title high at the top.
TDrawn WindowImage(int th, int title, uint32_t argb = KeyInk);
// A filled box with an outline, square or rounded.
TDrawn FramedBoxImage(double radius, int th, uint32_t fill, uint32_t border);
// A tab: rounded corners at the top (or the bottom), an outline on three
// sides, filled with a vertical gradient; the open side stretches.
TDrawn TabImage(bool roundTop, double radius, int th, uint32_t border, uint32_t fillTop,
                uint32_t fillBottom);
// A vertical gradient, stretched whole.
TDrawn GradientImage(int height, uint32_t top, uint32_t bottom);
// A soft shadow round a transparent middle, g wide.
TDrawn GlowImage(int g, uint32_t argb = KeyInk);
// One dot in a cell, for tiling (a caption's grip).
TImage DotsImage(double scale);
// A faint diagonal weave of two colours, for tiling.
TImage TextureImage(double scale, uint32_t back, uint32_t line);

}  // namespace stylegen

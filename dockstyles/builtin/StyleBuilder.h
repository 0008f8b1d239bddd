// Helpers for authoring a style in code: layers of colours and of images
// drawn at every DPI. Images that come out the same at several DPIs share one
// region and one layer; the others get a layer each, with its DPI set.
#pragma once

#include <functional>
#include <string_view>

#include "dockstyles/builtin/Atlas.h"
#include "dockstyles/core/DockStyle.h"

namespace stylegen {

// The scale of each DPI value.
inline constexpr double DpiScales[5] = {1.0, 1.25, 1.5, 1.75, 2.0};

// An image at one DPI, and for stretch layers the source margins.
struct TDrawn {
  TImage Img;
  TZRKSides Stretch;
};
using TDraw = std::function<TDrawn(double scale)>;

// The glyphs of buttons, drawn in black (the key colour region layers
// recolour) on transparent.
enum TGlyph {
  gClose,
  gMenu,
  gPin,
  gUnpin,
  gMaximize,
  gRestore,
  gLeft,
  gRight,
  gDocMenu,
};
TImage DrawGlyph(TGlyph glyph, double scale);
// The glyph's size at a scale: 16 scaled.
int GlyphSize(double scale);
// Glyphs are drawn at three sizes: 100% serves 125% too, 150% serves 175%.
inline double GlyphScale(double k) {
  return k < 1.5 ? 1.0 : k < 2.0 ? 1.5 : 2.0;
}
// Decorations that need no exact size come in two: 100% and 200%.
inline double DecorScale(double k) {
  return k < 1.5 ? 1.0 : 2.0;
}

class TBuilder {
 public:
  TBuilder(TZRKDockStyle& style, TAtlas& atlas) : FStyle(style), FAtlas(atlas) {}

  void Empty(TZRKElemState* s);
  void Color(TZRKElemState* s, std::u16string_view color, uint8_t alpha = 255,
             std::u16string_view margins = {});
  // One layer of the class per distinct image; recolorTo "" keeps the
  // image's colours.
  void Image(TZRKElemState* s, const TZRKLayerClass& cls, const TDraw& draw,
             std::u16string_view recolorTo = {}, std::u16string_view margins = {});
  void Glyph(TZRKElemState* s, TGlyph g, std::u16string_view color) {
    Image(
        s, TZRKCenterLayer::Class,
        [g](double k) {
          return TDrawn{DrawGlyph(g, GlyphScale(k)), {}};
        },
        color);
  }

 private:
  TZRKDockStyle& FStyle;
  TAtlas& FAtlas;
};

// Sets a value from its text form (throws on a bad text: a fault of ours).
void Set(TZRKValueObject* value, std::u16string_view text);

}  // namespace stylegen

/*
 * DrawGlyph paints the caption button glyphs in black on a 16-unit design grid scaled to the DPI.
 * TBuilder adds layers to an element state: Empty and Color each add a single layer. Image calls a
 * drawing function once for each of the five DpiScales, stores each result in the atlas FAtlas,
 * and makes one region layer for each group of DPIs whose drawings share a region and stretch.
 * Colours and margins arrive as style-file text and are parsed by the layers' own properties.
 */
#include "dockstyles/builtin/StyleBuilder.h"

#include <cmath>
#include <vector>

#include "dockstyles/core/ElemState.h"

namespace stylegen {

int GlyphSize(double k) {
  // At scale 1.25 a glyph is 20 pixels square.
  return static_cast<int>(std::lround(16 * k));
}

TImage DrawGlyph(TGlyph glyph, double k) {
  const int n = GlyphSize(k);
  TImage img(n, n);
  const double u = n / 16.0;                      // one design unit
  const double t = std::max(1.0, std::round(u));  // a crisp line
  // snap rounds a design coordinate to a whole pixel so that straight edges stay crisp. At scale
  // 1.5 one unit is 1.5 pixels, t is 2 and snap(5) is 8.
  auto snap = [&](double v) { return std::round(v * u); };
  const uint32_t ink = 0xFF000000u;
  switch (glyph) {
    case gClose: {
      // The diagonals are anti-aliased strokes, at least 0.8 pixels to each side of the line.
      const double hw = std::max(0.8, 0.85 * u);
      Fill(img, Segment(4.5 * u, 4.5 * u, 11.5 * u, 11.5 * u, hw), ink);
      Fill(img, Segment(11.5 * u, 4.5 * u, 4.5 * u, 11.5 * u, hw), ink);
      break;
    }
    case gMenu:
      Fill(img, Polygon({{snap(5), snap(7)}, {snap(11), snap(7)}, {snap(8), snap(10)}}), ink);
      break;
    case gDocMenu:
      Fill(img, Rect(snap(5), snap(5), snap(11), snap(5) + t), ink);
      Fill(img, Polygon({{snap(5), snap(8)}, {snap(11), snap(8)}, {snap(8), snap(11)}}), ink);
      break;
    case gPin: {
      // Upright: a head with a thick right side, a cross bar, a needle.
      const double x0 = snap(6), x1 = snap(10), y0 = snap(3), y1 = snap(9);
      Fill(img, Minus(Rect(x0, y0, x1, y1), Rect(x0 + t, y0 + t, x1 - 2 * t, y1)), ink);
      Fill(img, Rect(snap(4), y1, snap(12), y1 + t), ink);
      // This centres the needle, t wide, under design x 8.
      const double nx = snap(8) - std::floor(t / 2);
      Fill(img, Rect(nx, y1 + t, nx + t, snap(13)), ink);
      break;
    }
    case gUnpin: {
      // Lying, pointing left.
      const double x0 = snap(7), x1 = snap(13), y0 = snap(6), y1 = snap(10);
      Fill(img, Minus(Rect(x0, y0, x1, y1), Rect(x0, y0 + t, x1 - t, y1 - 2 * t)), ink);
      Fill(img, Rect(x0 - t, snap(4), x0, snap(12)), ink);
      Fill(img, Rect(snap(3), snap(8) - std::floor(t / 2), x0 - t, snap(8) - std::floor(t / 2) + t),
           ink);
      break;
    }
    case gMaximize: {
      const double a = snap(4), b = snap(12);
      // The inner cut starts 2t down, which leaves a thicker top edge like a title bar.
      Fill(img, Minus(Rect(a, a, b, b), Rect(a + t, a + 2 * t, b - t, b - t)), ink);
      break;
    }
    case gRestore: {
      const double a = snap(4), b = snap(6), c = snap(10), d = snap(12);
      Fill(img, Minus(Rect(b, a, d, c), Rect(b + t, a + 2 * t, d - t, c - t)), ink);
      // The front window's area is cleared after the back one is drawn, so the back outline does
      // not show through the front window drawn next.
      Put(img, static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d),
          0);
      Fill(img, Minus(Rect(a, b, c, d), Rect(a + t, b + 2 * t, c - t, d - t)), ink);
      break;
    }
    case gLeft:
      Fill(img, Polygon({{snap(10), snap(4)}, {snap(10), snap(12)}, {snap(6), snap(8)}}), ink);
      break;
    case gRight:
      Fill(img, Polygon({{snap(6), snap(4)}, {snap(6), snap(12)}, {snap(10), snap(8)}}), ink);
      break;
  }
  return img;
}

void Set(TZRKValueObject* value, std::u16string_view text) {
  value->ReadText(text);
}

void TBuilder::Empty(TZRKElemState* s) {
  s->Add<TZRKEmptyLayer>();
}

void TBuilder::Color(TZRKElemState* s, std::u16string_view color, uint8_t alpha,
                     std::u16string_view margins) {
  auto* l = s->Add<TZRKColorLayer>();
  l->Color().SetAsString(XmlColorFormat, color);
  l->SetAlpha(alpha);
  if (!margins.empty()) l->Margins().SetAsString(margins);
}

void TBuilder::Image(TZRKElemState* s, const TZRKLayerClass& cls, const TDraw& draw,
                     std::u16string_view recolorTo, std::u16string_view margins) {
  struct TGroup {
    TZRKStyleRect Region;
    TZRKSides Stretch;
    TZRKDpiValues Dpi;
  };
  std::vector<TGroup> groups;
  // Bit d of the DPI mask stands for DpiScales[d].
  for (int d = 0; d < 5; ++d) {
    const TDrawn drawn = draw(DpiScales[d]);
    const TZRKStyleRect region = FAtlas.Add(drawn.Img);
    bool merged = false;
    for (TGroup& g : groups) {
      // DPIs whose drawings come back at the same atlas region with the same stretch share one
      // layer, with their bits OR-ed together. Otherwise a new group starts, so the layers follow
      // the order of each group's first DPI.
      if (g.Region == region && g.Stretch == drawn.Stretch) {
        g.Dpi |= static_cast<TZRKDpiValues>(1u << d);
        merged = true;
      }
    }
    if (!merged) groups.push_back({region, drawn.Stretch, static_cast<TZRKDpiValues>(1u << d)});
  }
  for (const TGroup& g : groups) {
    // The cast requires cls to make a region layer. Only stretch layers receive g.Stretch.
    auto* l = static_cast<TZRKRegionLayerBase*>(s->Add(cls));
    l->SetDpi(g.Dpi);
    l->Region().SetRect(g.Region);
    // Empty recolour or margin text leaves that layer property untouched.
    if (!recolorTo.empty()) l->RecolorTo().SetAsString(XmlColorFormat, recolorTo);
    if (!margins.empty()) l->Margins().SetAsString(margins);
    if (&cls == &TZRKStretchLayer::Class)
      static_cast<TZRKStretchLayer*>(l)->StretchMargins().Set(g.Stretch);
  }
}

}  // namespace stylegen

/*
 * Implements the layer kinds an element state paints from, and their property tables and class
 * lookup. Each layer builds its drawing data in Update, which Opacity calls lazily once per Reset,
 * and Paint reads that cached data. The class infos chain each class to its base, so region layers
 * share Region, RecolorFrom and RecolorTo. GetLayerClass maps type text to a class whose Create
 * builds the layer. Region layers read a clipped rectangle of the style's master buffer, or a
 * recoloured copy of it. Paint picks copy or blend for the whole layer, or for each stretch zone,
 * from the paint mode and the opacity.
 */
#include "dockstyles/core/StateLayer.h"

#include <algorithm>

#include "dockstyles/core/DockStyle.h"
#include "dockstyles/core/DockStyleErrors.h"
#include "dockstyles/core/DockStyles.h"
#include "dockstyles/core/ElemState.h"
#include "dockstyles/core/StyleElem.h"
#include "dockstyles/core/StyleServices.h"
#include "dockstyles/core/ValueParser.h"
#include "foundation/Utf.h"

using namespace ostro::dockstyles;

namespace {

enum TAction { acSkip, acCopy, acBlend };

// What painting a layer or zone of an opacity means in a mode.
TAction Action(TZRKPaintMode mode, TZRKRegionOpacity opacity) {
  // Empty paint is skipped. Copy mode or an opaque source overwrites the target, and only
  // translucent paint in blend mode blends; e.g. pmBlend with roOpaque gives acCopy, since nothing
  // below would show through.
  if (opacity == roEmpty) return acSkip;
  if (mode == pmCopy || opacity == roOpaque) return acCopy;
  return acBlend;
}

TZRKPaintMode CanvasMode(TAction a) {
  // acSkip also maps to pmCopy, but every caller here returns or branches before passing a skipped
  // action to the canvas.
  return a == acBlend ? pmBlend : pmCopy;
}

template <class L>
std::unique_ptr<TZRKStateLayer> CreateLayer(TZRKElemState& state) {
  return std::make_unique<L>(state);
}

bool IsPlain(const TZRKColor& c, TZRKColorValue v) {
  TZRKColorValue s;
  // A colour that is not in simple form never counts as plain, so its property reports as stored.
  return c.IsSimple(s) && s == v;
}

// The Stored predicates return true when a property differs from its default: all DPI values, zero
// margins, black, alpha 255, recolour from black, recolour to none. Each cast assumes the
// predicate sits only in its own class's table.
bool DpiStored(const TZRKStyleObject& o) {
  return static_cast<const TZRKStateLayer&>(o).Dpi() != AllDpiValues;
}
bool MarginsStored(const TZRKStyleObject& o) {
  return !static_cast<const TZRKStateLayer&>(o).Margins().IsZero();
}
bool ColorStored(const TZRKStyleObject& o) {
  return !IsPlain(static_cast<const TZRKColorLayer&>(o).Color(), clBlack);
}
bool AlphaStored(const TZRKStyleObject& o) {
  return static_cast<const TZRKColorLayer&>(o).Alpha() != 255;
}
bool RecolorFromStored(const TZRKStyleObject& o) {
  return !IsPlain(static_cast<const TZRKRegionLayerBase&>(o).RecolorFrom(), clBlack);
}
bool RecolorToStored(const TZRKStyleObject& o) {
  return !IsPlain(static_cast<const TZRKRegionLayerBase&>(o).RecolorTo(), clNone);
}

// Straight 0x00BBGGRR to the pixel layout's 0x00RRGGBB.
uint32_t ColorToPixelRgb(TZRKColorValue c) {
  // For example, 0x000000FF (red in the BBGGRR layout) becomes 0x00FF0000; the top byte is left 0
  // for the caller's alpha.
  return (uint32_t{ColorRed(c)} << 16) | (uint32_t{ColorGreen(c)} << 8) | ColorBlue(c);
}

// Their Index values continue from TZRKStateLayer::pCount, after the base's Dpi and Margins
// entries.
const TZRKPropInfo kColorProps[] = {
    {"Color", pkColor, TZRKColorLayer::pColor, nullptr, ColorStored},
    {"Alpha", pkByte, TZRKColorLayer::pAlpha, nullptr, AlphaStored},
};
const TZRKPropInfo kStretchProps[] = {
    {"StretchMargins", pkMargins, TZRKStretchLayer::pStretchMargins},
};

}  // namespace

const TZRKPropInfo TZRKStateLayer::BaseProps[pCount] = {
    {"Dpi", pkSet, pDpi, &DpiValueEnum, DpiStored},
    {"Margins", pkDpiMargins, pMargins, nullptr, MarginsStored},
};
const TZRKPropInfo TZRKRegionLayerBase::RegionProps[3] = {
    {"Region", pkRegion, pRegion},
    {"RecolorFrom", pkColor, pRecolorFrom, nullptr, RecolorFromStored},
    {"RecolorTo", pkColor, pRecolorTo, nullptr, RecolorToStored},
};

namespace {
// Each info names its base info, so Stretch, Center and Tile get Dpi, Margins, Region and both
// recolour entries through kRegionInfo, and only Stretch adds its own.
const TZRKClassInfo kBaseInfo("TZRKStateLayer", nullptr, TZRKStateLayer::BaseProps);
const TZRKClassInfo kEmptyInfo("TZRKEmptyLayer", &kBaseInfo, {});
const TZRKClassInfo kColorInfo("TZRKColorLayer", &kBaseInfo, kColorProps);
const TZRKClassInfo kRegionInfo("TZRKRegionLayerBase", &kBaseInfo,
                                TZRKRegionLayerBase::RegionProps);
const TZRKClassInfo kStretchInfo("TZRKStretchLayer", &kRegionInfo, kStretchProps);
const TZRKClassInfo kCenterInfo("TZRKCenterLayer", &kRegionInfo, {});
const TZRKClassInfo kTileInfo("TZRKTileLayer", &kRegionInfo, {});
const TZRKClassInfo kMyInfo("TZRKMyLayer", &kBaseInfo, {});
}  // namespace

// Each Class pairs an info with CreateLayer of the same type, so Create always builds the concrete
// layer that the info describes.
const TZRKLayerClass TZRKEmptyLayer::Class{kEmptyInfo, CreateLayer<TZRKEmptyLayer>};
const TZRKLayerClass TZRKColorLayer::Class{kColorInfo, CreateLayer<TZRKColorLayer>};
const TZRKLayerClass TZRKStretchLayer::Class{kStretchInfo, CreateLayer<TZRKStretchLayer>};
const TZRKLayerClass TZRKCenterLayer::Class{kCenterInfo, CreateLayer<TZRKCenterLayer>};
const TZRKLayerClass TZRKTileLayer::Class{kTileInfo, CreateLayer<TZRKTileLayer>};
const TZRKLayerClass TZRKMyLayer::Class{kMyInfo, CreateLayer<TZRKMyLayer>};

namespace ostro::dockstyles {

std::span<const TZRKLayerClass* const> LayerClasses() {
  // GetLayerClass searches this array front to back.
  static const TZRKLayerClass* const kClasses[] = {
      &TZRKEmptyLayer::Class,  &TZRKColorLayer::Class, &TZRKStretchLayer::Class,
      &TZRKCenterLayer::Class, &TZRKTileLayer::Class,  &TZRKMyLayer::Class,
  };
  return kClasses;
}

const TZRKLayerClass& GetLayerClass(std::u16string_view type) {
  for (const TZRKLayerClass* c : LayerClasses()) {
    // The comparison ignores ASCII case, so "stretch" or "STRETCH" both find TZRKStretchLayer.
    if (SameTextAscii(type, c->LayerTypeText())) return *c;
  }
  // The unknown type text goes into the message as UTF-8.
  throw EZRKDockStyles(UnknownLayerTypeText(U8(type)));
}

// Trace for "TZRKSiteBackElem" with infix "ELEM": s is ".TZRKSiteBackElem.", then
// ".SiteBackElem.", then ".SiteBack.", and dropping the dots gives "SiteBack".
std::string DerivedClassName(const std::string& className, const std::string& infix) {
  auto upper = [](std::string s) {
    // Upper-cases ASCII letters only, and only for the search: the returned text keeps the class
    // name's own case.
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return s;
  };
  std::string s = "." + className + ".";
  auto replaceFirst = [&](const std::string& what) {
    // upper keeps the length, so the position found in the upper-cased copy indexes s directly.
    const size_t at = upper(s).find(upper(what));
    // With no match, s is left as is, so a name lacking the prefix or the infix passes through
    // unchanged apart from the dots.
    if (at != std::string::npos) s = s.substr(0, at) + "." + s.substr(at + what.size());
  };
  replaceFirst(".TZRK");
  // The trailing dot anchors the infix to the end of the name: ".LayerColorLayer." loses only its
  // final "Layer" and gives "LayerColor".
  replaceFirst(infix + ".");
  // Drops the added dots, and also any dot the class name itself held.
  std::erase(s, '.');
  return s;
}

}  // namespace ostro::dockstyles

std::string TZRKLayerClass::LayerType() const {
  return DerivedClassName(Info.ClassName(), "LAYER");
}

const std::u16string& TZRKLayerClass::LayerTypeText() const {
  // call_once builds the text at most once, even with concurrent callers. The returned reference
  // stays valid as long as the class object.
  std::call_once(FOnce, [this] { FLayerType = ostro::U16(LayerType()); });
  return FLayerType;
}

// TZRKStateLayer

TZRKStateLayer::TZRKStateLayer(TZRKElemState& state)
    : FState(state), FId(state.Style().Styles().NextId()) {}

TZRKStateLayer::~TZRKStateLayer() = default;

TZRKDockStyle& TZRKStateLayer::Style() const {
  return FState.Style();
}

TZRKRegionOpacity TZRKStateLayer::Opacity() {
  // Update runs at most once until the next Reset, and later calls return the cached opacity.
  // Nothing here notices a property change, so a change must be followed by Reset.
  if (!FUpdated) {
    FOpacity = Update();
    FUpdated = true;
  }
  return FOpacity;
}

void TZRKStateLayer::Reset() {
  // Only clears the flag: FOpacity keeps its old value until the next Opacity call. Subclasses
  // extend this to free their own caches.
  FUpdated = false;
}

TZRKValueObject* TZRKStateLayer::ValueProp(const TZRKPropInfo& prop) {
  // Margins is the base's only value object; Dpi is an ordinal, so any other index yields null.
  return prop.Index == pMargins ? &FMargins : nullptr;
}

int32_t TZRKStateLayer::OrdProp(const TZRKPropInfo& prop) const {
  return prop.Index == pDpi ? FDpi : 0;
}

void TZRKStateLayer::SetOrdProp(const TZRKPropInfo& prop, int32_t value) {
  // SetDpi masks the value with AllDpiValues, so bits outside the set are dropped.
  if (prop.Index == pDpi) SetDpi(static_cast<TZRKDpiValues>(value));
}

// TZRKColorLayer

TZRKRegionOpacity TZRKColorLayer::Update() {
  const TZRKColorValue c = FColor.RgbValue();
  // Alpha goes in the top byte over the RGB, and Premultiply builds the pixel once here for every
  // Paint until Reset.
  FPixel = Premultiply((uint32_t{FAlpha} << 24) | ColorToPixelRgb(c));
  // Alpha 0 still reports translucent, so the layer is painted (with a transparent pixel) rather
  // than skipped.
  return FAlpha == 255 ? roOpaque : roTranslucent;
}

void TZRKColorLayer::Paint(TZRKCanvas& canvas, const TZRKStyleRect& r, TZRKPaintMode mode) {
  // Opacity runs Update first when needed, so FPixel is current before it is used.
  const TAction a = Action(mode, Opacity());
  if (a == acSkip || r.IsEmpty()) return;
  canvas.FillPixel(r, FPixel, CanvasMode(a));
}

TZRKValueObject* TZRKColorLayer::ValueProp(const TZRKPropInfo& prop) {
  return prop.Index == pColor ? &FColor : TZRKStateLayer::ValueProp(prop);
}

int32_t TZRKColorLayer::OrdProp(const TZRKPropInfo& prop) const {
  return prop.Index == pAlpha ? FAlpha : TZRKStateLayer::OrdProp(prop);
}

void TZRKColorLayer::SetOrdProp(const TZRKPropInfo& prop, int32_t value) {
  if (prop.Index == pAlpha)
    FAlpha = static_cast<uint8_t>(std::clamp(value, 0, 255));
  else
    TZRKStateLayer::SetOrdProp(prop, value);
}

// TZRKRegionLayerBase

TZRKRegionLayerBase::TZRKRegionLayerBase(TZRKElemState& state) : TZRKStateLayer(state) {}

void TZRKRegionLayerBase::Reset() {
  TZRKStateLayer::Reset();
  // Dropping the recoloured copy makes the next Source rebuild it from the current bitmap and
  // colours.
  FRecolored.reset();
}

TZRKValueObject* TZRKRegionLayerBase::ValueProp(const TZRKPropInfo& prop) {
  switch (prop.Index) {
    case pRegion:
      return &FRegion;
    case pRecolorFrom:
      return &FRecolorFrom;
    case pRecolorTo:
      return &FRecolorTo;
    default:
      return TZRKStateLayer::ValueProp(prop);
  }
}

TZRKStyleRect TZRKRegionLayerBase::SourceRect() const {
  // A region partly outside the bitmap shrinks to the overlap; one wholly outside gives an empty
  // rectangle.
  return FRegion.Rect().Intersected(Style().Bitmap().Bounds());
}

TZRKRegionOpacity TZRKRegionLayerBase::RectOpacity(const TZRKStyleRect& r) const {
  // Reads the alpha byte of the master buffer. A pixel alpha of 0 everywhere gives empty, 255
  // everywhere gives opaque, and any mix gives translucent.
  const TZRKBuffer& master = Style().GetMaster();
  const TZRKStyleRect c = r.Intersected(master.Bounds());
  // A rectangle that does not overlap the master, including any zero-size rectangle, counts as
  // empty.
  if (c.IsEmpty()) return roEmpty;
  bool allClear = true, allSolid = true;
  // Stops between rows once both flags are false, since the answer is then fixed as translucent.
  for (int32_t y = c.Top; y < c.Bottom && (allClear || allSolid); ++y) {
    const uint32_t* row = master.ScanLine(y);
    for (int32_t x = c.Left; x < c.Right; ++x) {
      const uint32_t a = row[x] >> 24;
      allClear &= a == 0;
      allSolid &= a == 255;
    }
  }
  if (allClear) return roEmpty;
  return allSolid ? roOpaque : roTranslucent;
}

const TZRKBuffer& TZRKRegionLayerBase::Source(TZRKStyleRect& rect) {
  const TZRKStyleRect src = SourceRect();
  const TZRKColorValue to = FRecolorTo.Value();
  // With no recolour target, the clipped region is read straight from the master buffer.
  if (to == clNone) {
    rect = src;
    return Style().GetMaster();
  }
  if (!FRecolored) {
    const TZRKStyleBitmap& bmp = Style().Bitmap();
    // Both colours are resolved and put into the pixel layout, so they compare directly with the
    // low 24 bits of the bitmap's pixels.
    const uint32_t from = ColorToPixelRgb(StyleServices().ResolveSystemColor(FRecolorFrom.Value()));
    const uint32_t toRgb = ColorToPixelRgb(StyleServices().ResolveSystemColor(to));
    // The copy reads the raw bitmap rows and is only as large as the clipped region.
    FRecolored = std::make_unique<TZRKBuffer>(bf32bit, src.Width(), src.Height());
    for (int32_t y = 0; y < src.Height(); ++y) {
      const uint32_t* in = bmp.Row(src.Top + y) + src.Left;
      uint32_t* out = FRecolored->ScanLine(y);
      for (int32_t x = 0; x < src.Width(); ++x) {
        uint32_t px = in[x];
        // Only an exact RGB match is replaced, and the pixel keeps its own alpha.
        if ((px & 0x00FFFFFFu) == from) px = (px & 0xFF000000u) | toRgb;
        // Pixels from a bitmap with alpha are premultiplied; those from a bitmap without alpha are
        // forced to full alpha.
        out[x] = bmp.HasAlpha ? Premultiply(px) : (px | 0xFF000000u);
      }
    }
  }
  // The rectangle is the copy's own bounds, from 0,0, not the region's place in the bitmap.
  rect = FRecolored->Bounds();
  return *FRecolored;
}

// TZRKStretchLayer

std::array<int32_t, 3> TZRKStretchLayer::SplitLength(int32_t length, int32_t a, int32_t b) {
  // A negative length counts as 0 and gives {0, 0, 0}.
  length = std::max(0, length);
  const int32_t first = std::min(std::max(0, a), length);
  // The second margin gets only what the first leaves, so the parts always sum to the length and
  // none is negative. For example, length 10 with a = 4 and b = 8 gives {4, 0, 6}.
  const int32_t second = std::min(std::max(0, b), length - first);
  return {first, length - first - second, second};
}

TZRKValueObject* TZRKStretchLayer::ValueProp(const TZRKPropInfo& prop) {
  return prop.Index == pStretchMargins ? &FStretchMargins : TZRKRegionLayerBase::ValueProp(prop);
}

TZRKRegionOpacity TZRKStretchLayer::Update() {
  // The source zone sizes are the clipped region split by the stretch margins, and Paint reuses
  // them.
  const TZRKStyleRect src = SourceRect();
  const TZRKSides& m = FStretchMargins.Sides();
  FCols = SplitLength(src.Width(), m.Left, m.Right);
  FRows = SplitLength(src.Height(), m.Top, m.Bottom);
  // The zones fold so that the layer is opaque only when every zone is, and
  // empty only when every zone is. The fold starts from the first zone
  // itself: starting from "empty" would make no stretch layer ever opaque.
  static constexpr TZRKRegionOpacity kFold[3][3] = {
      {roEmpty, roTranslucent, roTranslucent},
      {roTranslucent, roTranslucent, roTranslucent},
      {roTranslucent, roTranslucent, roOpaque},
  };
  int32_t y = src.Top;
  for (int row = 0; row < 3; ++row) {
    int32_t x = src.Left;
    for (int col = 0; col < 3; ++col) {
      // A zone of size 0 counts as empty. So margins that consume a whole width leave an empty
      // middle column, and the layer then folds to translucent at best.
      FZones[row * 3 + col] = RectOpacity(TZRKStyleRect::FromSize(x, y, FCols[col], FRows[row]));
      x += FCols[col];
    }
    y += FRows[row];
  }
  TZRKRegionOpacity op = FZones[0];
  for (int i = 1; i < 9; ++i) op = kFold[op][FZones[i]];
  return op;
}

void TZRKStretchLayer::Paint(TZRKCanvas& canvas, const TZRKStyleRect& r, TZRKPaintMode mode) {
  // An empty layer paints nothing in either mode. Otherwise each zone is handled on its own below.
  if (r.IsEmpty() || Opacity() == roEmpty) return;
  TZRKStyleRect src;
  const TZRKBuffer& buffer = Source(src);
  // The destination uses the source corner sizes as margins. For width 5 with corners 4 and 4,
  // dCols is {4, 0, 1}: the second corner shrinks first.
  const auto dCols = SplitLength(r.Width(), FCols[0], FCols[2]);
  const auto dRows = SplitLength(r.Height(), FRows[0], FRows[2]);
  int32_t dy = r.Top, sy = src.Top;
  for (int row = 0; row < 3; ++row) {
    int32_t dx = r.Left, sx = src.Left;
    for (int col = 0; col < 3; ++col) {
      const TZRKStyleRect d = TZRKStyleRect::FromSize(dx, dy, dCols[col], dRows[row]);
      const TZRKStyleRect s = TZRKStyleRect::FromSize(sx, sy, FCols[col], FRows[row]);
      const TZRKRegionOpacity zone = FZones[row * 3 + col];
      if (!d.IsEmpty()) {
        // An empty zone clears its destination in copy mode only; in blend mode the target shows
        // through.
        if (zone == roEmpty) {
          if (mode == pmCopy) canvas.Clear(d);
        } else if (!s.IsEmpty()) {
          // Each zone blends or copies by its own opacity, so an opaque corner is copied even when
          // the layer as a whole blends.
          canvas.DrawBuffer(d, buffer, s, CanvasMode(Action(mode, zone)));
        }
      }
      dx += dCols[col];
      // The source advances by source zone sizes while the destination advances by destination
      // sizes, so the two walks stay on matching zones.
      sx += FCols[col];
    }
    dy += dRows[row];
    sy += FRows[row];
  }
}

// TZRKCenterLayer

TZRKRegionOpacity TZRKCenterLayer::Update() {
  const TZRKRegionOpacity op = RectOpacity(SourceRect());
  // An opaque image still reports translucent, since a larger rectangle is only partly covered by
  // it.
  return op == roOpaque ? roTranslucent : op;
}

void TZRKCenterLayer::Paint(TZRKCanvas& canvas, const TZRKStyleRect& r, TZRKPaintMode mode) {
  const TAction a = Action(mode, Opacity());
  if (a == acSkip || r.IsEmpty()) return;
  TZRKStyleRect src;
  const TZRKBuffer& buffer = Source(src);
  const int64_t w = src.Width(), h = src.Height();
  // The 64-bit sums avoid overflow at extreme coordinates. For example, r from 0 to 100 with w =
  // 30 gives x = 35.
  const int64_t x = (int64_t{r.Left} + r.Right - w) / 2;
  const int64_t y = (int64_t{r.Top} + r.Bottom - h) / 2;
  // In copy mode the whole of r is cleared first when the image cannot cover it, and the image is
  // then drawn over the cleared area.
  if (mode == pmCopy && (w < r.Width() || h < r.Height())) canvas.Clear(r);
  // The image keeps its size; what would stick out of r is cut off.
  const TZRKStyleRect placed{ClampInt32(x), ClampInt32(y), ClampInt32(x + w), ClampInt32(y + h)};
  const TZRKStyleRect d = placed.Intersected(r);
  if (d.IsEmpty()) return;
  // Maps d back into source coordinates. Source at 0,0 placed at -10,5, with d starting at 0,5,
  // gives s starting at 10,0.
  const TZRKStyleRect s = d.Offset(src.Left - placed.Left, src.Top - placed.Top);
  canvas.DrawBuffer(d, buffer, s, CanvasMode(a));
}

// TZRKTileLayer

void TZRKTileLayer::Reset() {
  TZRKRegionLayerBase::Reset();
  // Also drops the tile, so a layer that is reset but not yet updated paints nothing.
  FPattern.reset();
}

TZRKRegionOpacity TZRKTileLayer::Update() {
  FPattern.reset();
  const TZRKStyleRect region = SourceRect();
  const TZRKRegionOpacity op = RectOpacity(region);
  // An empty region leaves FPattern null, and Paint then returns without drawing.
  if (region.IsEmpty()) return op;
  static constexpr int32_t kMinimum[] = {0, 128, 16};
  auto multiple = [&](int32_t size) {
    const int32_t min = kMinimum[op];
    // Rounds the minimum up to whole copies, with at least one. A minimum of 128 and a 10-pixel
    // side give 13 copies (130 pixels); a minimum of 0 gives one copy.
    return std::max<int32_t>(1, (min + size - 1) / size) * size;
  };
  const int32_t w = region.Width(), h = region.Height();
  FPattern = std::make_unique<TZRKBuffer>(bf32bit, multiple(w), multiple(h));
  TZRKStyleRect src;
  // Source may build the recoloured copy here, so the tile carries the recolour.
  const TZRKBuffer& buffer = Source(src);
  TZRKRasterCanvas canvas(*FPattern);
  for (int32_t y = 0; y < FPattern->Height(); y += h) {
    for (int32_t x = 0; x < FPattern->Width(); x += w)
      canvas.DrawBuffer(TZRKStyleRect::FromSize(x, y, w, h), buffer, src, pmBlend);
  }
  return op;
}

void TZRKTileLayer::Paint(TZRKCanvas& canvas, const TZRKStyleRect& r, TZRKPaintMode mode) {
  const TAction a = Action(mode, Opacity());
  // The null check covers an empty region, which gets no tile.
  if (a == acSkip || r.IsEmpty() || !FPattern) return;
  canvas.FillPattern(r, *FPattern, CanvasMode(a));
}

// TZRKMyLayer

void TZRKMyLayer::Paint(TZRKCanvas& canvas, const TZRKStyleRect& r, TZRKPaintMode) {
  // Ignores the mode and always copies the same opaque pixel over the whole rectangle.
  if (!r.IsEmpty()) canvas.FillPixel(r, 0xFFFF0000u, pmCopy);
}

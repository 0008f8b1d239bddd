// Layers: what an element state is painted from, drawn first to last.
//
// A layer keeps drawing data (its opacity, patterns, zone sizes, a recoloured
// copy of its region) from Update until Reset; every change of its style
// resets it. Paint draws it into a rectangle in copy mode (the target holds
// nothing yet) or blend mode (over what is there).
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "dockstyles/core/Buffer.h"
#include "dockstyles/core/ColorValue.h"
#include "dockstyles/core/StyleObject.h"
#include "dockstyles/core/ValueObjects.h"

class TZRKElemState;
class TZRKDockStyle;
class TZRKStateLayer;

// A layer class: its property table and its virtual constructor.
struct TZRKLayerClass {
  const TZRKClassInfo& Info;
  std::unique_ptr<TZRKStateLayer> (*Create)(TZRKElemState& state);
  // "Color" for TZRKColorLayer: the class name less "TZRK" and "Layer".
  std::string LayerType() const;
  // The same, made once.
  const std::u16string& LayerTypeText() const;

  mutable std::once_flag FOnce{};
  mutable std::u16string FLayerType{};
};

class TZRKStateLayer : public TZRKStyleObject {
 public:
  enum : int { pDpi, pMargins, pCount };

  explicit TZRKStateLayer(TZRKElemState& state);
  ~TZRKStateLayer() override;

  virtual const TZRKLayerClass& LayerClass() const = 0;
  const TZRKClassInfo& ClassInfo() const override { return LayerClass().Info; }

  TZRKElemState& State() const { return FState; }
  TZRKDockStyle& Style() const;
  int Id() const { return FId; }
  TZRKDpiValues Dpi() const { return FDpi; }
  void SetDpi(TZRKDpiValues dpi) { FDpi = dpi & AllDpiValues; }
  TZRKDpiMargins& Margins() { return FMargins; }
  const TZRKDpiMargins& Margins() const { return FMargins; }

  // The opacity Update gave, bringing the layer up to date first.
  TZRKRegionOpacity Opacity();
  bool Updated() const { return FUpdated; }

  // Drops the drawing data.
  virtual void Reset();
  // Rebuilds the drawing data; returns the layer's opacity.
  virtual TZRKRegionOpacity Update() = 0;
  virtual void Paint(TZRKCanvas& canvas, const TZRKStyleRect& r, TZRKPaintMode mode) = 0;

  TZRKValueObject* ValueProp(const TZRKPropInfo& prop) override;
  int32_t OrdProp(const TZRKPropInfo& prop) const override;
  void SetOrdProp(const TZRKPropInfo& prop, int32_t value) override;

 private:
  TZRKElemState& FState;
  int FId;
  TZRKDpiValues FDpi = AllDpiValues;
  TZRKDpiMargins FMargins;
  TZRKRegionOpacity FOpacity = roEmpty;
  bool FUpdated = false;

 public:
  static const TZRKPropInfo BaseProps[pCount];
};

// Paints nothing.
class TZRKEmptyLayer : public TZRKStateLayer {
 public:
  using TZRKStateLayer::TZRKStateLayer;
  static const TZRKLayerClass Class;
  const TZRKLayerClass& LayerClass() const override { return Class; }
  TZRKRegionOpacity Update() override { return roEmpty; }
  void Paint(TZRKCanvas&, const TZRKStyleRect&, TZRKPaintMode) override {}
};

// A colour with an alpha.
class TZRKColorLayer : public TZRKStateLayer {
 public:
  enum : int { pColor = TZRKStateLayer::pCount, pAlpha, pCount };
  using TZRKStateLayer::TZRKStateLayer;
  static const TZRKLayerClass Class;
  const TZRKLayerClass& LayerClass() const override { return Class; }

  TZRKColor& Color() { return FColor; }
  const TZRKColor& Color() const { return FColor; }
  uint8_t Alpha() const { return FAlpha; }
  void SetAlpha(uint8_t a) { FAlpha = a; }

  TZRKRegionOpacity Update() override;
  void Paint(TZRKCanvas& canvas, const TZRKStyleRect& r, TZRKPaintMode mode) override;

  TZRKValueObject* ValueProp(const TZRKPropInfo& prop) override;
  int32_t OrdProp(const TZRKPropInfo& prop) const override;
  void SetOrdProp(const TZRKPropInfo& prop, int32_t value) override;

 private:
  TZRKColor FColor;
  uint8_t FAlpha = 255;
  uint32_t FPixel = 0;  // premultiplied, built by Update
};

// The base of the layers that draw a region of the style bitmap, optionally
// with one colour of it replaced.
class TZRKRegionLayerBase : public TZRKStateLayer {
 public:
  enum : int { pRegion = TZRKStateLayer::pCount, pRecolorFrom, pRecolorTo, pCount };
  explicit TZRKRegionLayerBase(TZRKElemState& state);

  TZRKRegion& Region() { return FRegion; }
  const TZRKRegion& Region() const { return FRegion; }
  TZRKColor& RecolorFrom() { return FRecolorFrom; }
  TZRKColor& RecolorTo() { return FRecolorTo; }
  const TZRKColor& RecolorFrom() const { return FRecolorFrom; }
  const TZRKColor& RecolorTo() const { return FRecolorTo; }

  void Reset() override;
  TZRKValueObject* ValueProp(const TZRKPropInfo& prop) override;

 protected:
  // The region clipped to the bitmap: nothing outside it is ever read.
  TZRKStyleRect SourceRect() const;
  // The buffer to draw from and where the source rectangle lies in it: the
  // master buffer, or the recoloured copy (built on first use).
  const TZRKBuffer& Source(TZRKStyleRect& rect);
  // How opaque a rectangle of the master buffer is.
  TZRKRegionOpacity RectOpacity(const TZRKStyleRect& r) const;

 public:
  static const TZRKPropInfo RegionProps[3];

 private:
  TZRKRegion FRegion;
  TZRKColor FRecolorFrom;
  TZRKColor FRecolorTo{clNone};
  std::unique_ptr<TZRKBuffer> FRecolored;
};

// Nine zones: corners keep their size, edges stretch one way, the middle both.
class TZRKStretchLayer : public TZRKRegionLayerBase {
 public:
  enum : int { pStretchMargins = TZRKRegionLayerBase::pCount, pCount };
  using TZRKRegionLayerBase::TZRKRegionLayerBase;
  static const TZRKLayerClass Class;
  const TZRKLayerClass& LayerClass() const override { return Class; }

  TZRKMargins& StretchMargins() { return FStretchMargins; }
  const TZRKMargins& StretchMargins() const { return FStretchMargins; }

  TZRKRegionOpacity Update() override;
  void Paint(TZRKCanvas& canvas, const TZRKStyleRect& r, TZRKPaintMode mode) override;
  TZRKValueObject* ValueProp(const TZRKPropInfo& prop) override;

  // A length split by two margins: first = min(a, L), second = min(b, L -
  // first), the middle what remains (negative margins count as 0).
  static std::array<int32_t, 3> SplitLength(int32_t length, int32_t a, int32_t b);

 private:
  TZRKMargins FStretchMargins;
  std::array<int32_t, 3> FCols{}, FRows{};    // source zone sizes
  std::array<TZRKRegionOpacity, 9> FZones{};  // row by row from the top left
};

// The region at its own size, centred.
class TZRKCenterLayer : public TZRKRegionLayerBase {
 public:
  using TZRKRegionLayerBase::TZRKRegionLayerBase;
  static const TZRKLayerClass Class;
  const TZRKLayerClass& LayerClass() const override { return Class; }
  TZRKRegionOpacity Update() override;
  void Paint(TZRKCanvas& canvas, const TZRKStyleRect& r, TZRKPaintMode mode) override;
};

// The region repeated from the rectangle's top-left corner.
class TZRKTileLayer : public TZRKRegionLayerBase {
 public:
  using TZRKRegionLayerBase::TZRKRegionLayerBase;
  static const TZRKLayerClass Class;
  const TZRKLayerClass& LayerClass() const override { return Class; }
  TZRKRegionOpacity Update() override;
  void Reset() override;
  void Paint(TZRKCanvas& canvas, const TZRKStyleRect& r, TZRKPaintMode mode) override;
  // The pattern Update built (none for an empty region).
  const TZRKBuffer* Pattern() const { return FPattern.get(); }

 private:
  std::unique_ptr<TZRKBuffer> FPattern;
};

// A diagnostic layer: fills its rectangle red.
class TZRKMyLayer : public TZRKStateLayer {
 public:
  using TZRKStateLayer::TZRKStateLayer;
  static const TZRKLayerClass Class;
  const TZRKLayerClass& LayerClass() const override { return Class; }
  TZRKRegionOpacity Update() override { return roTranslucent; }
  void Paint(TZRKCanvas& canvas, const TZRKStyleRect& r, TZRKPaintMode mode) override;
};

namespace ostro::dockstyles {

// The layer classes in their fixed order: Empty, Color, Stretch, Center,
// Tile, My.
std::span<const TZRKLayerClass* const> LayerClasses();
// By LayerType text, compared without regard to case; throws
// EZRKDockStyles("Unknown state layer type: %s.").
const TZRKLayerClass& GetLayerClass(std::u16string_view type);
// The name a class name gives with an infix removed: put a dot before and
// after, replace the first ".TZRK" and the first "<INFIX>." by ".", drop the
// dots ("TZRKColorLayer", "LAYER" gives "Color").
std::string DerivedClassName(const std::string& className, const std::string& infix);

}  // namespace ostro::dockstyles

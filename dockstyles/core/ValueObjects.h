// The metric, margin and region values of a style.
//
// Every text reader parses into temporaries and assigns only when the whole
// text was right, so a failed read leaves the value as it was.
#pragma once

#include <cstdint>

#include "dockstyles/core/StyleTypes.h"
#include "dockstyles/core/ValueObject.h"

// Margin arithmetic shared by both margin classes. Shrinking a rectangle
// raises Right to Left and Bottom to Top rather than invert it; sizes never go
// below 0. Done in 64 bits and clamped.
struct TZRKSides {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;

  TZRKStyleRect AdjustRect(const TZRKStyleRect& r) const;
  TZRKStyleRect UnadjustRect(const TZRKStyleRect& r) const;
  TZRKStyleSize AdjustSize(TZRKStyleSize s) const;
  TZRKStyleSize UnadjustSize(TZRKStyleSize s) const;
  bool operator==(const TZRKSides&) const = default;
};

// A metric that may scale with DPI.
class TZRKDpiInt : public TZRKValueObject {
 public:
  int32_t Base() const { return FBase; }
  bool Scaled() const { return FScaled; }
  void Set(int32_t base, bool scaled) {
    FBase = base;
    FScaled = scaled;
  }
  int32_t Value(int dpi) const { return FScaled ? ScaleAtDpi(FBase, dpi) : FBase; }
  bool IsEqualTo(const TZRKDpiInt& o) const { return FBase == o.FBase; }

  // "12" (scaled) or "noscale(12)".
  std::u16string AsString() const;
  void SetAsString(std::u16string_view text);

  bool WriteValue(IZRKXmlNode& parent, std::u16string_view name,
                  std::u16string& text) const override;
  bool ReadText(std::u16string_view text) override;

 private:
  int32_t FBase = 0;
  bool FScaled = false;
};

// Scaling flags of DPI margins, one bit per side.
enum TZRKDpiRectScaling : uint8_t { rsLeft = 1, rsTop = 2, rsRight = 4, rsBottom = 8 };
using TZRKDpiRectScalings = uint8_t;
inline constexpr TZRKDpiRectScalings AllSidesScale = rsLeft | rsTop | rsRight | rsBottom;

// Margins whose sides scale with DPI where their flag is set.
class TZRKDpiMargins : public TZRKValueObject {
 public:
  TZRKDpiRectScalings Scaling() const { return FScaling; }
  int32_t LeftBase() const { return FBase.Left; }
  int32_t TopBase() const { return FBase.Top; }
  int32_t RightBase() const { return FBase.Right; }
  int32_t BottomBase() const { return FBase.Bottom; }
  const TZRKSides& Bases() const { return FBase; }
  void Set(const TZRKSides& bases, TZRKDpiRectScalings scaling = AllSidesScale) {
    FBase = bases;
    FScaling = scaling;
  }
  void Set(int32_t all, bool scaled = true) {
    Set({all, all, all, all}, scaled ? AllSidesScale : 0);
  }

  int32_t GetLeft(int dpi) const { return Side(FBase.Left, rsLeft, dpi); }
  int32_t GetTop(int dpi) const { return Side(FBase.Top, rsTop, dpi); }
  int32_t GetRight(int dpi) const { return Side(FBase.Right, rsRight, dpi); }
  int32_t GetBottom(int dpi) const { return Side(FBase.Bottom, rsBottom, dpi); }
  // The four sides at a DPI.
  TZRKSides At(int dpi) const { return {GetLeft(dpi), GetTop(dpi), GetRight(dpi), GetBottom(dpi)}; }

  TZRKStyleRect AdjustRect(int dpi, const TZRKStyleRect& r) const { return At(dpi).AdjustRect(r); }
  TZRKStyleRect UnadjustRect(int dpi, const TZRKStyleRect& r) const {
    return At(dpi).UnadjustRect(r);
  }
  TZRKStyleSize AdjustSize(int dpi, TZRKStyleSize s) const { return At(dpi).AdjustSize(s); }
  TZRKStyleSize UnadjustSize(int dpi, TZRKStyleSize s) const { return At(dpi).UnadjustSize(s); }

  bool IsZero() const { return FBase == TZRKSides{}; }
  bool IsEqualTo(const TZRKDpiMargins& o) const {
    return FBase == o.FBase && FScaling == o.FScaling;
  }

  // One DpiInt form when the four bases are equal and all or no sides scale,
  // else four forms "l,t,r,b" without blanks.
  std::u16string AsString() const;
  void SetAsString(std::u16string_view text);

  bool WriteValue(IZRKXmlNode& parent, std::u16string_view name,
                  std::u16string& text) const override;
  bool ReadText(std::u16string_view text) override;

 private:
  int32_t Side(int32_t base, TZRKDpiRectScaling flag, int dpi) const {
    return (FScaling & flag) ? ScaleAtDpi(base, dpi) : base;
  }

  TZRKDpiRectScalings FScaling = AllSidesScale;
  TZRKSides FBase;
};

// Plain margins (the stretch layer's source margins).
class TZRKMargins : public TZRKValueObject {
 public:
  const TZRKSides& Sides() const { return FSides; }
  int32_t Left() const { return FSides.Left; }
  int32_t Top() const { return FSides.Top; }
  int32_t Right() const { return FSides.Right; }
  int32_t Bottom() const { return FSides.Bottom; }
  void Set(const TZRKSides& s) { FSides = s; }
  bool IsEqualTo(const TZRKMargins& o) const { return FSides == o.FSides; }

  // One number when all four are equal, else "l,t,r,b".
  std::u16string AsString() const;
  void SetAsString(std::u16string_view text);

  bool WriteValue(IZRKXmlNode& parent, std::u16string_view name,
                  std::u16string& text) const override;
  bool ReadText(std::u16string_view text) override;

 private:
  TZRKSides FSides;
};

// A rectangle of the style bitmap.
class TZRKRegion : public TZRKValueObject {
 public:
  const TZRKStyleRect& Rect() const { return FRect; }
  void SetRect(const TZRKStyleRect& r) { FRect = r; }
  int32_t Left() const { return FRect.Left; }
  int32_t Top() const { return FRect.Top; }
  int32_t Right() const { return FRect.Right; }
  int32_t Bottom() const { return FRect.Bottom; }
  int32_t Width() const { return FRect.Width(); }
  int32_t Height() const { return FRect.Height(); }
  bool IsEmpty() const { return FRect.IsEmpty(); }
  bool IsEqualTo(const TZRKRegion& o) const { return FRect == o.FRect; }

  // "l,t,r,b"; exactly four integers are read.
  std::u16string AsString() const;
  void SetAsString(std::u16string_view text);

  bool WriteValue(IZRKXmlNode& parent, std::u16string_view name,
                  std::u16string& text) const override;
  bool ReadText(std::u16string_view text) override;

 private:
  TZRKStyleRect FRect;
};

// A colour of a style: a plain colour value or an expression over the
// platform's style colours, evaluated on every read of Value().
//
// Expressions are kept as a prefix byte code:
//   1 colour(4)                       a literal colour
//   2 ordinal(1)                      a style colour
//   3 ordinal(1)                      a style font colour
//   4 group(1) part(4) colour(1)      an element colour of a themed part
//   5 expr n(4)                       highlight of expr by n
//   6 expr n(4)                       shadow of expr by n
//   7 expr expr n(4)                  blend with n percent of the second
//   8                                 the accent colour
//   9                                 the accent text colour
// (multi-byte operands little-endian). A byte code that is one literal is
// folded into the plain value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dockstyles/core/StyleTypes.h"
#include "dockstyles/core/ValueObject.h"

using TZRKByteCode = std::vector<uint8_t>;

struct TZRKColorFormat {
  // Platform colour identifiers ("clWhite") may be read.
  bool UseColorIdents = true;
  // Literal colours are read and written with red and blue swapped.
  bool ReverseRGB = false;
};

// The options style files are read and written with.
inline constexpr TZRKColorFormat XmlColorFormat{true, false};

// Expressions nest at most this deep ("Highlight(Blend(...))" is 2).
inline constexpr int ColorExpressionMaxDepth = 16;

class TZRKColor : public TZRKValueObject {
 public:
  TZRKColor() = default;
  explicit TZRKColor(TZRKColorValue simple) : FSimple(simple) {}

  TZRKColorValue Simple() const { return FSimple; }
  const TZRKByteCode& ByteCode() const { return FByteCode; }

  void SetAs(TZRKColorValue color);
  void SetAsStyleColor(int ordinal);
  void SetAsStyleFont(int ordinal);
  void SetAsElementColor(int group, int32_t part, int colorKind);

  // The colour now: the plain value, or the expression evaluated through the
  // current style services. System colour references stay references.
  TZRKColorValue Value() const;
  // Value() with system colour references resolved: what to paint with.
  TZRKColorValue RgbValue() const;
  // True (with the colour) when there is no expression or it is one literal.
  bool IsSimple(TZRKColorValue& color) const;
  bool IsEqualTo(const TZRKColor& other) const;

  std::u16string GetAsString(TZRKColorFormat options = XmlColorFormat) const;
  // Throws EZRKValueSyntax and keeps the colour when the text is not one.
  void SetAsString(TZRKColorFormat options, std::u16string_view text);

  bool WriteValue(IZRKXmlNode& parent, std::u16string_view name,
                  std::u16string& text) const override;
  bool ReadText(std::u16string_view text) override;

 private:
  TZRKColorValue FSimple = clBlack;
  TZRKByteCode FByteCode;
};

namespace ostro::dockstyles {

// The byte code of a colour text (throws EZRKValueSyntax).
TZRKByteCode ParseColorExpression(std::u16string_view text, TZRKColorFormat options);
// The text of a byte code, in the one written form.
std::u16string ColorExpressionText(const TZRKByteCode& code, TZRKColorFormat options);
// The value of a byte code; a malformed one gives the fallback red.
TZRKColorValue EvaluateColorExpression(const TZRKByteCode& code);
// "$" and eight upper-case hexadecimal digits.
std::u16string ColorLiteralText(TZRKColorValue value);

}  // namespace ostro::dockstyles

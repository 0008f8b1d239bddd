/*
 * Keeps a style colour either as a plain value in FSimple or as prefix byte code in FByteCode, and
 * an empty byte code means the plain value is the one in use. The SetAs methods build byte code,
 * and Value evaluates it on each call. Parsing folds a lone literal back into the plain value, so
 * IsSimple and IsEqualTo mostly meet plain colours.
 */
#include "dockstyles/core/ColorValue.h"

#include "dockstyles/core/StyleServices.h"

using namespace ostro::dockstyles;

namespace {
constexpr uint8_t kOpLiteral = 1;
}

// Clearing the byte code is what makes FSimple the value again.
void TZRKColor::SetAs(TZRKColorValue color) {
  FSimple = color;
  FByteCode.clear();
}

void TZRKColor::SetAsStyleColor(int ordinal) {
  // The ordinal is stored in one byte, so only its low 8 bits reach the expression.
  FByteCode = {2, static_cast<uint8_t>(ordinal)};
}

void TZRKColor::SetAsStyleFont(int ordinal) {
  FByteCode = {3, static_cast<uint8_t>(ordinal)};
}

void TZRKColor::SetAsElementColor(int group, int32_t part, int colorKind) {
  const auto p = static_cast<uint32_t>(part);
  // Part is stored little-endian: group 1, part 0x01020304 and kind 2 give {4, 1, 4, 3, 2, 1, 2}.
  FByteCode = {4,
               static_cast<uint8_t>(group),
               static_cast<uint8_t>(p),
               static_cast<uint8_t>(p >> 8),
               static_cast<uint8_t>(p >> 16),
               static_cast<uint8_t>(p >> 24),
               static_cast<uint8_t>(colorKind)};
}

TZRKColorValue TZRKColor::Value() const {
  if (FByteCode.empty()) return FSimple;
  return EvaluateColorExpression(FByteCode);
}

TZRKColorValue TZRKColor::RgbValue() const {
  return StyleServices().ResolveSystemColor(Value());
}

bool TZRKColor::IsSimple(TZRKColorValue& color) const {
  if (FByteCode.empty()) {
    color = FSimple;
    return true;
  }
  if (FByteCode.size() == 5 && FByteCode[0] == kOpLiteral) {
    color = EvaluateColorExpression(FByteCode);
    return true;
  }
  return false;
}

bool TZRKColor::IsEqualTo(const TZRKColor& other) const {
  // A plain colour and an expression never compare equal, even when both evaluate to the same
  // colour.
  if (FByteCode.empty() && other.FByteCode.empty()) return FSimple == other.FSimple;
  return FByteCode == other.FByteCode;
}

std::u16string TZRKColor::GetAsString(TZRKColorFormat options) const {
  if (FByteCode.empty()) {
    // The plain value is written as a literal byte code so that both forms go through one text
    // writer; 0x00FF8000 becomes {1, 0x00, 0x80, 0xFF, 0x00}.
    TZRKByteCode literal{kOpLiteral, static_cast<uint8_t>(FSimple),
                         static_cast<uint8_t>(FSimple >> 8), static_cast<uint8_t>(FSimple >> 16),
                         static_cast<uint8_t>(FSimple >> 24)};
    return ColorExpressionText(literal, options);
  }
  return ColorExpressionText(FByteCode, options);
}

void TZRKColor::SetAsString(TZRKColorFormat options, std::u16string_view text) {
  TZRKByteCode code = ParseColorExpression(text, options);
  if (code.size() == 5 && code[0] == kOpLiteral) {
    SetAs(EvaluateColorExpression(code));
    return;
  }
  FByteCode = std::move(code);
}

bool TZRKColor::WriteValue(IZRKXmlNode&, std::u16string_view, std::u16string& text) const {
  text = GetAsString(XmlColorFormat);
  return false;
}

bool TZRKColor::ReadText(std::u16string_view text) {
  SetAsString(XmlColorFormat, text);
  return true;
}

// Typed attribute values and their text forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostro::xml {

// An attribute value as it was set; it becomes text only when written or read
// as text.
struct XmlValue {
  enum Kind : uint8_t { Text, Bool, Int, Float, DateTime };
  Kind kind = Text;
  union {
    bool b;
    int32_t i;
    double d;  // Float and DateTime
  };
  std::u16string text;  // Text only

  XmlValue() : d(0) {}
  static XmlValue OfText(std::u16string_view t) {
    XmlValue v;
    v.text.assign(t);
    return v;
  }
  std::u16string AsText() const;
  void AppendText(std::u16string& out) const;
};

// "1"/"0"; decimal; shortest form with up to 15 significant digits and ".";
// "YYYY-MM-DDTHH-MM-SS".
void AppendInt(int64_t value, std::u16string& out);
void AppendFloat(double value, std::u16string& out);
void AppendDateTime(double dayCount, std::u16string& out);
std::u16string HexText(uint32_t value, int digits);

// Conversions of text; false for text they cannot convert. Surrounding blanks
// are allowed.
bool ParseInt(std::u16string_view text, int32_t& out);
bool ParseFloat(std::u16string_view text, double& out);
bool ParseBool(std::u16string_view text, bool& out);
bool ParseDateTime(std::u16string_view text, double& out);

// Whether the text is an XML name the reader takes (as element, attribute and
// target names must be): a letter, "_" or ":", then also digits, "." and "-";
// beyond ASCII, the characters the parser allows in names.
bool IsXmlName(std::u16string_view name);

}  // namespace ostro::xml

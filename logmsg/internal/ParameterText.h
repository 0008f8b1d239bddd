// Reading the parameter texts of transports and layouts: lines separated by
// CR LF (a lone CR or LF also ends a line), each a name, "=" and a value. Names
// are compared without regard to ASCII case; the first line with a name wins;
// a name that is not there reads as empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostro::logmsg {

class ParameterText {
 public:
  ParameterText() = default;
  explicit ParameterText(std::u16string_view text) { Parse(text); }

  // Splits the text into lines. Always succeeds; kept as a status so callers
  // read the same whichever way the format grows.
  bool Parse(std::u16string_view text);

  // The value of the first line with this name; empty when there is none.
  std::u16string Value(std::u16string_view name) const;
  bool Has(std::u16string_view name) const;
  // A flag: a decimal integer (optional sign, spaces around it allowed); an
  // empty or missing value is false, any number other than 0 true. False as the
  // result when the value is not a number.
  bool Flag(std::u16string_view name, bool& value) const;
  // A count: a decimal integer from 0 to INT32_MAX (spaces around it allowed);
  // an empty or missing value reads as `fallback`. False as the result when the
  // value is not such a number.
  bool Count(std::u16string_view name, int64_t fallback, int64_t& value) const;

  const std::vector<std::pair<std::u16string, std::u16string>>& Lines() const { return FLines; }

 private:
  std::vector<std::pair<std::u16string, std::u16string>> FLines;
};

// "1" or "0".
inline std::u16string FlagText(bool value) {
  return value ? u"1" : u"0";
}

}  // namespace ostro::logmsg

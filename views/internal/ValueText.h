// Number <-> text conversions of the filter chain's text form. Locale-free:
// the decimal separator written is always ".".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostro::views {

std::u16string IntToText(int64_t v);
// Optional blanks, an optional sign, decimal digits, optional blanks. False
// (v untouched) for anything else or beyond 64 bits.
bool ParseInt(std::u16string_view text, int64_t& v);
// The shortest general decimal form that reads back as exactly v.
std::u16string FloatToText(long double v);
// A decimal number with "." or "," as separator and an optional exponent,
// blanks around it allowed. False (v untouched) for anything else.
bool ParseFloat(std::u16string_view text, long double& v);

}  // namespace ostro::views

/*
 * Turns a format that has passed Check, together with its type-erased arguments, into UTF-8 text.
 * FormatTo runs WalkFormat, copying literal runs straight to the output and passing each field to
 * Field. Field picks Integer, Float, Text or the pointer writer by the argument's kind. Every
 * writer ends in Aligned, which applies width, fill, alignment and zero padding, with lengths
 * counted in code points. When the walk reports an error, the partly written output is cut back
 * and the format is appended as it stands.
 */
#include "logmsg/LogFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "foundation/Utf.h"

namespace ostro::logfmt {
namespace {

// Counts every byte that is not a continuation byte (10xxxxxx), so "é" (two bytes) counts as 1.
size_t CodePoints(std::string_view utf8) {
  size_t n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// The first `count` code points of the text.
std::string_view FirstCodePoints(std::string_view utf8, size_t count) {
  // Stops at the lead byte of code point count+1: count 2 on "aéb" gives "aé" (3 bytes), and count
  // 0 gives empty text. Shorter text comes back whole.
  size_t seen = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (seen == count) return utf8.substr(0, i);
    ++seen;
  }
  return utf8;
}

// A code point as UTF-8; one that is not a character gives U+FFFD.
std::string CodePointUtf8(unsigned long long c) {
  // Surrogates and values above U+10FFFF are replaced with U+FFFD before encoding.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

void Pad(std::string& out, char fill, size_t n) {
  out.append(n, fill);
}

// Writes body (prefix: sign and base prefix) with the field's width, fill and
// alignment; `defaultRight` for numbers.
void Aligned(std::string& out, const Spec& spec, std::string_view prefix, std::string_view body,
             bool defaultRight) {
  size_t length = CodePoints(prefix) + CodePoints(body);
  size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
  // Text that is already as wide as the field, or wider, is written whole and never cut.
  if (length >= width) {
    out.append(prefix).append(body);
    return;
  }
  size_t pad = width - length;
  // Zero padding applies only without an explicit alignment, and the zeros go between the sign or
  // prefix and the digits: -42 with width 6 gives "-00042".
  if (spec.zero && spec.align == 0) {
    out.append(prefix);
    Pad(out, '0', pad);
    out.append(body);
    return;
  }
  char align = spec.align ? spec.align : (defaultRight ? '>' : '<');
  // Centring puts the odd pad after the text: a pad of 5 gives 2 before and 3 after.
  size_t before = align == '>' ? pad : align == '^' ? pad / 2 : 0;
  Pad(out, spec.fill, before);
  out.append(prefix).append(body);
  Pad(out, spec.fill, pad - before);
}

std::string_view SignText(bool negative, char sign) {
  if (negative) return "-";
  if (sign == '+') return "+";
  if (sign == ' ') return " ";
  return "";
}

void Integer(std::string& out, const Spec& spec, bool negative, unsigned long long magnitude) {
  char type = spec.type ? spec.type : 'd';
  // With type 'c' the magnitude is written as a code point with no sign or prefix, left-aligned
  // like text.
  if (type == 'c') {
    Aligned(out, spec, "", CodePointUtf8(magnitude), false);
    return;
  }
  int base = 10;
  std::string prefix(SignText(negative, spec.sign));
  switch (type) {
    case 'x':
    case 'X':
      base = 16;
      if (spec.alternate) prefix += type == 'x' ? "0x" : "0X";
      break;
    case 'o':
      base = 8;
      // The "0" prefix is added only for a non-zero value, so zero is written as "0", not "00".
      if (spec.alternate && magnitude != 0) prefix += "0";
      break;
    case 'b':
    case 'B':
      base = 2;
      if (spec.alternate) prefix += type == 'b' ? "0b" : "0B";
      break;
    default:
      break;
  }
  // 72 bytes hold the 64 binary digits of the largest unsigned long long.
  char digits[72];
  auto result = std::to_chars(digits, digits + sizeof digits, magnitude, base);
  std::string body(digits, result.ptr);
  // to_chars writes lower-case hex digits; for 'X' they are upper-cased afterwards.
  if (type == 'X')
    for (char& c : body)
      if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  Aligned(out, spec, prefix, body, true);
}

void Float(std::string& out, const Spec& spec, double value) {
  // signbit makes -0.0 print as "-0". A NaN's sign is dropped further down.
  bool negative = std::signbit(value);
  double magnitude = negative ? -value : value;
  std::string body;
  if (std::isnan(value) || std::isinf(value)) {
    bool upper = spec.type && spec.type >= 'A' && spec.type <= 'Z';
    body = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    if (std::isnan(value)) negative = false;
  } else if (spec.type == 0 && spec.precision < 0) {
    char digits[64];
    auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
    body.assign(digits, result.ptr);
    if (spec.alternate && body.find_first_of(".e") == std::string::npos) body += '.';
  } else {
    char conversion = spec.type ? spec.type : 'g';
    char pattern[16];
    // Builds a printf pattern such as "%#.*e" that takes the precision as an argument.
    std::snprintf(pattern, sizeof pattern, "%%%s.*%c", spec.alternate ? "#" : "", conversion);
    // A negative precision for 'a'/'A' counts as none in printf, so hex floats are exact; the
    // other conversions default to 6.
    int precision = spec.precision >= 0                        ? spec.precision
                    : (conversion == 'a' || conversion == 'A') ? -1
                                                               : 6;
    // The first call only measures. The second writes into a buffer one byte larger, for
    // snprintf's terminating null, which is then cut off.
    int n = std::snprintf(nullptr, 0, pattern, precision, magnitude);
    if (n > 0) {
      body.resize(static_cast<size_t>(n) + 1);
      std::snprintf(body.data(), body.size(), pattern, precision, magnitude);
      body.resize(static_cast<size_t>(n));
    }
  }
  Aligned(out, spec, SignText(negative, spec.sign), body, true);
}

void Text(std::string& out, const Spec& spec, std::string_view text) {
  if (spec.precision >= 0) text = FirstCodePoints(text, static_cast<size_t>(spec.precision));
  Aligned(out, spec, "", text, false);
}

void Field(std::string& out, const Spec& spec, const Arg& a) {
  switch (a.kind) {
    case ArgKind::Signed:
      // The magnitude is computed in unsigned arithmetic, so the lowest long long still gives
      // 9223372036854775808.
      return Integer(out, spec, a.i < 0,
                     a.i < 0 ? 0ull - static_cast<unsigned long long>(a.i)
                             : static_cast<unsigned long long>(a.i));
    case ArgKind::Unsigned:
      return Integer(out, spec, false, a.u);
    case ArgKind::Bool:
      // A bool reads "true" or "false" by default, and 0 or 1 with an integer type.
      if (spec.type == 0 || spec.type == 's') return Text(out, spec, a.u ? "true" : "false");
      return Integer(out, spec, false, a.u);
    case ArgKind::Char:
      if (spec.type == 0 || spec.type == 'c') {
        char c = static_cast<char>(a.u);
        return Text(out, spec, std::string_view(&c, 1));
      }
      return Integer(out, spec, false, a.u);
    case ArgKind::Float:
      return Float(out, spec, a.f);
    case ArgKind::Text:
      // A null text pointer is written as empty text.
      return Text(out, spec, a.s ? std::string_view(a.s, a.size) : std::string_view());
    case ArgKind::Text16:
      // UTF-16 text is converted to UTF-8 first, so precision and width count code points as for
      // other text.
      return Text(out, spec, a.s16 ? ostro::U8(std::u16string_view(a.s16, a.size)) : "");
    case ArgKind::Pointer: {
      char digits[24];
      auto result =
          std::to_chars(digits, digits + sizeof digits, reinterpret_cast<uintptr_t>(a.p), 16);
      // Pointers are always written in hex after "0x" and right-aligned.
      return Aligned(out, spec, "0x", std::string_view(digits, result.ptr - digits), true);
    }
  }
}

}  // namespace

void FormatTo(std::string& out, std::string_view format, const Arg* args, size_t count) {
  // At most 64 argument kinds are copied. A field that refers to a later argument reports
  // TooFewArguments, so the whole format is written raw.
  ArgKind kinds[64];
  size_t known = count < 64 ? count : 64;
  for (size_t i = 0; i < known; ++i) kinds[i] = args[i].kind;
  size_t start = out.size();
  FormatError error = WalkFormat(
      format, known, kinds, [&](const char* b, const char* e) { out.append(b, e); },
      [&](size_t index, const Spec& spec) { Field(out, spec, args[index]); });
  if (error != FormatError::None) {
    out.resize(start);
    out.append(format);
  }
}

}  // namespace ostro::logfmt

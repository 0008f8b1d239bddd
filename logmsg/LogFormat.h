// TZRKFormatString: text formatting in the style of std::format ("{}" fields),
// checked at compile time, for the std::format-style producer operations
// (SendFormat, WatchFormat, the ZRK_INFO ... macros).
//
// The standard library of this toolchain has no <format>, so the library
// brings this small one with the same field syntax:
//
//   "{}"            the next argument          "{0}", "{1}"  the argument by number
//   "{{" and "}}"   a literal brace            (automatic and numbered fields are not mixed)
//   "{:spec}"       spec = [[fill]align][sign][#][0][width][.precision][type]
//     align  "<" left, ">" right, "^" centre (fill: any ASCII character but "{" "}")
//     sign   "+", "-", " " (numbers)         "#"  0x / 0b / 0 prefix, or a float's point
//     "0"    pad numbers with zeros after the sign and prefix
//     width, precision: decimal numbers (no nested "{}" fields)
//     type   integers: d x X o b B c   floats: f F e E g G a A   text: s
//            bool: s or an integer type   char: c or an integer type   pointer: p
//
// Arguments: integers, bool, char, float and double, text (const char*,
// std::string, std::string_view as UTF-8; const char16_t*, std::u16string,
// std::u16string_view as UTF-16) and pointers. Without a type a float is
// written in the shortest form that reads back the same; text precision cuts
// it to that many characters. Widths count Unicode code points.
//
// A format that does not fit its arguments (too few arguments, a bad spec, a
// spec for another kind, an unmatched brace) fails to compile, with an error
// that names a function saying what is wrong. The result is UTF-8.
#pragma once

#include "logmsg/RequiresCxx20.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace ostro::logfmt {

enum class ArgKind : uint8_t { Signed, Unsigned, Bool, Char, Float, Text, Text16, Pointer };

// One argument, type-erased for the formatter.
struct Arg {
  ArgKind kind;
  union {
    long long i;
    unsigned long long u;
    double f;
    const char* s;
    const char16_t* s16;
    const void* p;
  };
  size_t size = 0;  // text length in code units
};

template <typename T>
constexpr ArgKind KindOf() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<U, char>)
    return ArgKind::Char;
  else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>)
    return ArgKind::Signed;
  else if constexpr (std::is_integral_v<U>)
    return ArgKind::Unsigned;
  else if constexpr (std::is_enum_v<U>)
    return std::is_signed_v<std::underlying_type_t<U>> ? ArgKind::Signed : ArgKind::Unsigned;
  else if constexpr (std::is_floating_point_v<U>)
    return ArgKind::Float;
  else if constexpr (std::is_convertible_v<const U&, std::string_view>)
    return ArgKind::Text;
  else if constexpr (std::is_convertible_v<const U&, std::u16string_view>)
    return ArgKind::Text16;
  else if constexpr (std::is_pointer_v<std::decay_t<U>> || std::is_null_pointer_v<U>)
    return ArgKind::Pointer;
  else
    static_assert(sizeof(U) == 0, "this argument type cannot be formatted");
}

template <typename T>
Arg MakeArg(const T& value) {
  Arg a{KindOf<T>(), {}};
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>)
    a.u = value ? 1 : 0;
  else if constexpr (std::is_same_v<U, char>)
    a.u = static_cast<unsigned char>(value);
  else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>)
    a.i = value;
  else if constexpr (std::is_integral_v<U>)
    a.u = value;
  else if constexpr (std::is_enum_v<U>) {
    if constexpr (std::is_signed_v<std::underlying_type_t<U>>)
      a.i = static_cast<long long>(value);
    else
      a.u = static_cast<unsigned long long>(value);
  } else if constexpr (std::is_floating_point_v<U>)
    a.f = static_cast<double>(value);
  else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
    std::string_view v = value;
    a.s = v.data();
    a.size = v.size();
  } else if constexpr (std::is_convertible_v<const U&, std::u16string_view>) {
    std::u16string_view v = value;
    a.s16 = v.data();
    a.size = v.size();
  } else
    a.p = static_cast<const void*>(value);
  return a;
}

// A field's spec, read from the format.
struct Spec {
  char fill = ' ';
  char align = 0;  // 0: the kind's default
  char sign = 0;
  bool alternate = false;
  bool zero = false;
  int width = -1;
  int precision = -1;
  char type = 0;
};

// What can be wrong with a format; None when it is fine.
enum class FormatError : uint8_t {
  None,
  UnmatchedOpen,
  UnmatchedClose,
  TooFewArguments,
  MixedIndexing,
  BadSpec,
  TypeNotForArgument,
};

// Reads a field's format options from [p, end) up to the closing "}". Returns
// the position of that "}", or nullptr when the options cannot be read.
constexpr const char* ParseSpec(const char* p, const char* end, Spec& spec) {
  auto isAlign = [](char c) { return c == '<' || c == '>' || c == '^'; };
  if (p == end) return nullptr;
  if (p + 1 < end && isAlign(p[1]) && *p != '{' && *p != '}') {
    spec.fill = *p;
    spec.align = p[1];
    p += 2;
  } else if (isAlign(*p)) {
    spec.align = *p++;
  }
  if (p < end && (*p == '+' || *p == '-' || *p == ' ')) spec.sign = *p++;
  if (p < end && *p == '#') {
    spec.alternate = true;
    ++p;
  }
  if (p < end && *p == '0') {
    spec.zero = true;
    ++p;
  }
  auto number = [&](int& out) {
    if (p >= end || *p < '0' || *p > '9') return false;
    long n = 0;
    while (p < end && *p >= '0' && *p <= '9') {
      n = n * 10 + (*p++ - '0');
      if (n > 100000) return false;
    }
    out = static_cast<int>(n);
    return true;
  };
  if (p < end && *p >= '1' && *p <= '9') number(spec.width);
  if (p < end && *p == '.') {
    ++p;
    if (!number(spec.precision)) return nullptr;
  }
  if (p < end && *p != '}') {
    constexpr std::string_view kTypes = "dxXobBcfFeEgGaAsp";
    if (kTypes.find(*p) == std::string_view::npos) return nullptr;
    spec.type = *p++;
  }
  if (p >= end || *p != '}') return nullptr;
  return p;
}

// Whether a spec suits an argument of that kind.
constexpr bool SpecFits(const Spec& spec, ArgKind kind) {
  constexpr std::string_view kIntegerTypes = "dxXobBc";
  constexpr std::string_view kFloatTypes = "fFeEgGaA";
  const char t = spec.type;
  const bool integerType = t != 0 && kIntegerTypes.find(t) != std::string_view::npos;
  const bool numeric =
      kind == ArgKind::Signed || kind == ArgKind::Unsigned || kind == ArgKind::Float || integerType;
  if ((spec.sign || spec.zero) && !numeric) return false;
  switch (kind) {
    case ArgKind::Signed:
    case ArgKind::Unsigned:
      return spec.precision < 0 && (t == 0 || integerType);
    case ArgKind::Bool:
      return spec.precision < 0 && !spec.alternate && (t == 0 || t == 's' || integerType);
    case ArgKind::Char:
      return spec.precision < 0 && (t == 0 || integerType);
    case ArgKind::Float:
      return t == 0 || kFloatTypes.find(t) != std::string_view::npos;
    case ArgKind::Text:
    case ArgKind::Text16:
      return !spec.alternate && (t == 0 || t == 's');
    case ArgKind::Pointer:
      return spec.precision < 0 && !spec.alternate && (t == 0 || t == 'p');
  }
  return false;
}

// Walks the format; for each field calls field(index, spec) and for each run
// of literal text literal(begin, end). Used both to check a format at compile
// time (with no-op callbacks) and to write it.
template <typename Literal, typename Field>
constexpr FormatError WalkFormat(std::string_view format, size_t argCount, const ArgKind* kinds,
                                 Literal&& literal, Field&& field) {
  const char* p = format.data();
  const char* end = p + format.size();
  const char* run = p;
  size_t next = 0;
  int numbering = 0;  // 0 not yet known, 1 automatic, 2 numbered
  while (p < end) {
    if (*p == '}') {
      if (p + 1 < end && p[1] == '}') {
        literal(run, p + 1);
        p += 2;
        run = p;
        continue;
      }
      return FormatError::UnmatchedClose;
    }
    if (*p != '{') {
      ++p;
      continue;
    }
    if (p + 1 < end && p[1] == '{') {
      literal(run, p + 1);
      p += 2;
      run = p;
      continue;
    }
    literal(run, p);
    ++p;
    size_t index = 0;
    if (p < end && *p >= '0' && *p <= '9') {
      if (numbering == 1) return FormatError::MixedIndexing;
      numbering = 2;
      while (p < end && *p >= '0' && *p <= '9') {
        index = index * 10 + static_cast<size_t>(*p++ - '0');
        if (index > 1000) return FormatError::TooFewArguments;
      }
    } else {
      if (numbering == 2) return FormatError::MixedIndexing;
      numbering = 1;
      index = next++;
    }
    if (index >= argCount) return FormatError::TooFewArguments;
    Spec spec;
    if (p < end && *p == ':') {
      p = ParseSpec(p + 1, end, spec);
      if (!p) return FormatError::BadSpec;
    } else if (p >= end) {
      return FormatError::UnmatchedOpen;
    } else if (*p != '}') {
      return FormatError::BadSpec;
    }
    if (!SpecFits(spec, kinds[index])) return FormatError::TypeNotForArgument;
    field(index, spec);
    ++p;
    run = p;
  }
  literal(run, end);
  return FormatError::None;
}

// Not constexpr on purpose: reaching one of these while a format is checked
// at compile time stops the compilation, and the name says why.
void format_error_unmatched_open_brace();
void format_error_unmatched_close_brace();
void format_error_more_fields_than_arguments();
void format_error_automatic_and_numbered_fields_mixed();
void format_error_spec_cannot_be_read();
void format_error_spec_does_not_suit_the_argument_type();

constexpr void Check(std::string_view format, size_t argCount, const ArgKind* kinds) {
  auto none = [](const char*, const char*) {};
  auto noField = [](size_t, const Spec&) {};
  switch (WalkFormat(format, argCount, kinds, none, noField)) {
    case FormatError::None:
      break;
    case FormatError::UnmatchedOpen:
      format_error_unmatched_open_brace();
      break;
    case FormatError::UnmatchedClose:
      format_error_unmatched_close_brace();
      break;
    case FormatError::TooFewArguments:
      format_error_more_fields_than_arguments();
      break;
    case FormatError::MixedIndexing:
      format_error_automatic_and_numbered_fields_mixed();
      break;
    case FormatError::BadSpec:
      format_error_spec_cannot_be_read();
      break;
    case FormatError::TypeNotForArgument:
      format_error_spec_does_not_suit_the_argument_type();
      break;
  }
}

// Writes the format with its arguments, appended to out as UTF-8. The format
// must have passed Check for these argument kinds; a field that does not
// (which a checked format never has) is written as it stands.
void FormatTo(std::string& out, std::string_view format, const Arg* args, size_t count);

template <typename... Args>
class BasicFormatString {
 public:
  template <typename S>
  requires std::convertible_to<const S&, std::string_view>
  consteval BasicFormatString(const S& text) : FText(text) {
    constexpr ArgKind kinds[sizeof...(Args) + 1] = {KindOf<Args>()..., ArgKind::Bool};
    Check(FText, sizeof...(Args), kinds);
  }
  std::string_view Text() const { return FText; }

 private:
  std::string_view FText;
};

template <typename... Args>
std::string Format(BasicFormatString<std::type_identity_t<Args>...> format, const Args&... args) {
  std::string out;
  const Arg list[sizeof...(Args) + 1] = {MakeArg(args)..., Arg{ArgKind::Bool, {}}};
  FormatTo(out, format.Text(), list, sizeof...(Args));
  return out;
}

}  // namespace ostro::logfmt

// The format parameter of the session's std::format-style operations: the
// argument types come from the arguments that follow it.
template <typename... Args>
using TZRKFormatString = ostro::logfmt::BasicFormatString<std::type_identity_t<Args>...>;

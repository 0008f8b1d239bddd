// The "{}" formatter of the std::format-style operations: a table of formats
// and what they give. That a bad format does not compile is checked by the
// test logmsg.format_checked_at_compile_time (FormatCompileCheck.cmake).
#include "logmsg/LogFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using ostro::logfmt::Format;

TEST(LogFormat, FieldsAndSpecs) {
  int x = 0;
  struct {
    std::string got, want;
  } cases[] = {
      {Format("plain"), "plain"},
      {Format("{} and {}", 1, "two"), "1 and two"},
      {Format("{1}-{0}-{1}", 'a', 'b'), "b-a-b"},
      {Format("{{}} {{{}}}", 5), "{} {5}"},
      {Format("{:5}|{:<5}|{:^5}|{:>5}", 42, 42, 42, 42), "   42|42   | 42  |   42"},
      {Format("{:*^7}", "ab"), "**ab***"},
      {Format("{:+} {:+} {: }", 3, -3, 3), "+3 -3  3"},
      {Format("{:05} {:#x} {:#X} {:#o} {:b} {:#B}", -42, 255, 255, 8, 5, 2),
       "-0042 0xff 0XFF 010 101 0B10"},
      {Format("{:#010x}", 255), "0x000000ff"},
      {Format("{} {}", LLONG_MIN, ULLONG_MAX), "-9223372036854775808 18446744073709551615"},
      {Format("{} {} {:.3f} {:e} {:.2g}", 0.1, 1e300, 3.14159, 1500.0, 0.000123),
       "0.1 1e+300 3.142 1.500000e+03 0.00012"},
      {Format("{:8.2f}|{:<8.1f}|{:+.0f}", 2.5, -1.25, 2.0), "    2.50|-1.2    |+2"},
      {Format("{} {} {}", 1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0), "inf -inf nan"},
      {Format("{} {:s} {:d}", true, false, true), "true false 1"},
      {Format("{} {:d} {:c}", 'A', 'A', 0x263A), "A 65 \xE2\x98\xBA"},
      {Format("{:.3}|{:>6.2}", "abcdef", "xyz"), "abc|    xy"},
      {Format("{} {}", std::string("s"), std::u16string(u"\u00e9t\u00e9")), "s \xC3\xA9t\xC3\xA9"},
      {Format("{:>4}|", u"\u00e9"), "   \xC3\xA9|"},
      {Format("{}", static_cast<const void*>(nullptr)), "0x0"},
      {Format("{:p}", &x).substr(0, 2), "0x"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// FormatTo is reached only with checked formats through the templates; a
// format that does not fit its arguments (a caller of the plain function)
// is written as it stands rather than read out of bounds.
TEST(LogFormat, UncheckedFormatThatDoesNotFitIsWrittenAsItStands) {
  ostro::logfmt::Arg one = ostro::logfmt::MakeArg(1);
  for (std::string_view bad : {"{} {}", "{:q}", "{", "}", "{:.2}"}) {
    std::string out = "x";
    ostro::logfmt::FormatTo(out, bad, &one, 1);
    EXPECT_EQ(out, "x" + std::string(bad));
  }
}

}  // namespace

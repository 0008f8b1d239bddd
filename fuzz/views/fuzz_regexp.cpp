// Regular-expression compile and match. The input is: one byte of modifier
// bits (i s g m x), the pattern in UTF-8 up to the first zero byte, then the
// subject in UTF-8. Compile errors and 1014 are expected outcomes; anything
// else escaping, a crash or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Utf.h"
#include "views/RegExp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  const uint8_t mods = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t zero = rest.find('\0');
  std::string_view pattern = rest.substr(0, zero);
  std::string_view subject =
      zero == std::string_view::npos ? std::string_view{} : rest.substr(zero + 1);

  TZRKRegExp re(ostro::Utf8ToUtf16Lossy(pattern));
  re.SetModifierI(mods & 1);
  re.SetModifierS(mods & 2);
  re.SetModifierG(mods & 4);
  re.SetModifierM(mods & 8);
  re.SetModifierX(mods & 16);
  const std::u16string input = ostro::Utf8ToUtf16Lossy(subject);
  try {
    int n = 0;
    for (bool found = re.Exec(input); found && n < 64; found = re.ExecNext(), ++n) {
      for (int g = 0; g <= TZRKRegExp::kMaxSubExpressions; ++g) {
        std::u16string_view m = re.Match(g);
        if (re.MatchPos(g) >= 0 && (static_cast<size_t>(re.MatchPos(g)) + m.size() > input.size()))
          __builtin_trap();
      }
    }
  } catch (const EZRKRegExprError&) {
  }
  return 0;
}

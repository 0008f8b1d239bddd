// Regular-expression compile and match. The input is: one byte of modifier
// bits (i s g m x), the pattern in UTF-8 up to the first zero byte, then the
// subject in UTF-8. Compile errors and an empty pattern are expected
// outcomes; 1014 only for the patterns that keep the budgeted backtracking
// matcher. Every engine must find what plain backtracking finds (same match,
// same position, same captures), checked wherever plain backtracking ends
// within a budget of its own. Anything else escaping, a difference, a crash
// or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Utf.h"
#include "views/RegExp.h"
#include "views/regexp/Program.h"
#include "views/regexp/Searcher.h"

namespace {

using ostro::regexp::Searcher;

struct Outcome {
  bool Found = false;
  bool Raised = false;
  int32_t Slots[32];
};

Outcome Run(Searcher& s, const std::u16string& text, size_t offset, int groups,
            Searcher::Engine engine, bool budgetAllowed) {
  Outcome o;
  try {
    o.Found = s.Run(text.data(), text.size(), offset, engine);
  } catch (const EZRKRegExprError& e) {
    if (e.ErrorCode() != 1014 || !budgetAllowed) __builtin_trap();
    o.Raised = true;
  }
  for (int i = 0; i < 32; ++i) o.Slots[i] = o.Found && i < 2 * (groups + 1) ? s.Slot(i) : -1;
  return o;
}

bool Same(const Outcome& a, const Outcome& b) {
  if (a.Found != b.Found) return false;
  for (int i = 0; i < 32; ++i)
    if (a.Slots[i] != b.Slots[i]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  const uint8_t mods = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t zero = rest.find('\0');
  std::string_view pattern = rest.substr(0, zero);
  std::string_view subject =
      zero == std::string_view::npos ? std::string_view{} : rest.substr(zero + 1);
  const std::u16string pat = ostro::Utf8ToUtf16Lossy(pattern);
  const std::u16string input = ostro::Utf8ToUtf16Lossy(subject);

  // The public face: every match of the subject, one after the other.
  TZRKRegExp re(pat);
  re.SetModifierI(mods & 1);
  re.SetModifierS(mods & 2);
  re.SetModifierG(mods & 4);
  re.SetModifierM(mods & 8);
  re.SetModifierX(mods & 16);
  try {
    re.Compile();
  } catch (const EZRKRegExprError& e) {
    if (e.ErrorCode() >= 1000 && e.ErrorCode() != 1003) __builtin_trap();
    return 0;
  }

  ostro::regexp::Program prog;
  ostro::regexp::CompileProgram(pat, static_cast<uint8_t>(mods & 31), prog);
  Searcher searcher;
  searcher.SetProgram(&prog);
  const bool budgetAllowed = searcher.MayRunOutOfBudget(input.size());

  try {
    int n = 0;
    for (bool found = re.Exec(input); found && n < 64; found = re.ExecNext(), ++n) {
      for (int g = 0; g <= TZRKRegExp::kMaxSubExpressions; ++g) {
        std::u16string_view m = re.Match(g);
        if (re.MatchPos(g) >= 0 && (static_cast<size_t>(re.MatchPos(g)) + m.size() > input.size()))
          __builtin_trap();
      }
    }
  } catch (const EZRKRegExprError& e) {
    if (e.ErrorCode() != 1014 || !budgetAllowed) __builtin_trap();
  }

  // Each engine against plain backtracking, from the start and from one
  // other offset.
  searcher.ReferenceBudget = 2'000'000;
  for (size_t offset : {size_t{0}, input.size() / 3}) {
    const Outcome ref =
        Run(searcher, input, offset, prog.GroupCount, Searcher::Engine::kReference, true);
    const Outcome got =
        Run(searcher, input, offset, prog.GroupCount, Searcher::Engine::kAuto, budgetAllowed);
    if (!ref.Raised && !got.Raised && !Same(ref, got)) __builtin_trap();
    if (budgetAllowed) continue;
    for (Searcher::Engine e : {Searcher::Engine::kBitState, Searcher::Engine::kPike}) {
      const Outcome other = Run(searcher, input, offset, prog.GroupCount, e, false);
      if (!Same(got, other)) __builtin_trap();
    }
  }
  return 0;
}

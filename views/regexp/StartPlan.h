// Where a match may start: every position, the first one only (when the
// match is anchored there or begins with a .* that reaches every later
// start), where the literal prefix starts, or where a unit of the
// first-character set stands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "views/regexp/Program.h"
#include "views/regexp/Search.h"

namespace ostro::regexp {

class StartPlan {
 public:
  StartPlan(const Program& prog, const char16_t* s, size_t len, size_t from,
            bool everyPosition = false)
      : FProg(prog), FInput(s), FLen(len), FFrom(from) {
    if (everyPosition) {
      FMode = kEvery;
    } else if (prog.AnchoredStart || prog.LeadingDotStar) {
      FMode = kOnce;
    } else if (!prog.Prefix.empty()) {
      FMode = kPrefix;
      FUnit1 = prog.Prefix[0];
      FUnit2 = prog.PrefixFold && FUnit1 >= u'a' && FUnit1 <= u'z' ? FUnit1 - 32 : FUnit1;
    } else if (prog.HasFirstSet) {
      FMode = kFirstSet;
    }
  }

  // The first position >= p where a match may start; SIZE_MAX when none.
  [[gnu::always_inline]] size_t Next(size_t p) const {
    switch (FMode) {
      case kOnce:
        return p == FFrom && At(p) ? p : SIZE_MAX;
      case kPrefix: {
        if (p >= FLen) return SIZE_MAX;
        size_t i = FindUnit(FInput, FLen, p, FUnit1, FUnit2);
        return i < FLen ? i : SIZE_MAX;
      }
      case kFirstSet:
        return NextInFirstSet(p);
      default:
        return p <= FLen ? p : SIZE_MAX;
    }
  }

  // Whether a match may start at p.
  [[gnu::always_inline]] bool At(size_t p) const {
    switch (FMode) {
      case kOnce:
        return p == FFrom && (!FProg.HasFirstSet || (p < FLen && InFirstSet(FInput[p])));
      case kPrefix:
        return p < FLen && (FInput[p] == FUnit1 || FInput[p] == FUnit2);
      case kFirstSet:
        return p < FLen && InFirstSet(FInput[p]);
      default:
        return p <= FLen;
    }
  }

 private:
  enum Mode { kEvery, kOnce, kPrefix, kFirstSet };
  bool InFirstSet(char16_t c) const { return FProg.InFirstSet(c); }
  [[gnu::noinline]] size_t NextInFirstSet(size_t p) const {
    if (p >= FLen) return SIZE_MAX;
    if (FProg.FirstUnitCount || FProg.FirstIsRange) {
      const size_t i = FProg.FirstUnitCount
                           ? FindUnit4(FInput, FLen, p, FProg.FirstUnits)
                           : FindInRange(FInput, FLen, p, FProg.FirstLo, FProg.FirstHi);
      return i < FLen ? i : SIZE_MAX;
    }
    for (; p < FLen; ++p)
      if (InFirstSet(FInput[p])) return p;
    return SIZE_MAX;
  }

  const Program& FProg;
  const char16_t* FInput;
  size_t FLen;
  size_t FFrom;
  Mode FMode = kEvery;
  char16_t FUnit1 = 0, FUnit2 = 0;
};

}  // namespace ostro::regexp

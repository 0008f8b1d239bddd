// Where the look-aheads of an expanded program hold. The table of one
// look-ahead covers the positions [from, len] of the input searched and is
// computed on first use in one pass of its reversed body from the end of the
// input towards `from`, carrying all threads at once: the look-ahead holds at
// a position when some run of its body starts there, which is what the
// reversed body reaching its end at that position says. Time and memory are
// proportional to the body's size times the input's length.
#pragma once

#include <cstdint>
#include <vector>

#include "views/regexp/LinearProgram.h"

namespace ostro::regexp {

class LookTables {
 public:
  // Forgets every table; the next look-ups are for this input.
  void Reset(const LinearProgram& lp, const char16_t* s, int32_t len, int32_t from);
  bool Holds(uint32_t look, int32_t pos) {
    if (!FDone[look]) Compute(look);
    const uint32_t i = static_cast<uint32_t>(pos - FFrom);
    return (FBits[look][i >> 6] >> (i & 63)) & 1;
  }

 private:
  void Compute(uint32_t look);

  const LinearProgram* FProg = nullptr;
  const char16_t* FInput = nullptr;
  int32_t FLen = 0;
  int32_t FFrom = 0;
  std::vector<std::vector<uint64_t>> FBits;
  std::vector<bool> FDone;
};

}  // namespace ostro::regexp

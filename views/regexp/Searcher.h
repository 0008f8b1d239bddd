// One search of a compiled pattern: the cheap rejections first (too short an
// input, a literal every match holds missing), then the engine that fits.
//
// Patterns with back-references, or with look-aheads whose captures count,
// run on the backtracking matcher with its budget, past which they raise
// 1014. Every other pattern first runs on the backtracking matcher too, which
// is fastest on ordinary input, but with a budget of steps proportional to
// the expanded program's size times the input's length; should it run out,
// the search goes on from the same start position on an engine that never
// tries an (instruction, position) pair twice: the bit-state backtracker
// while its visited set fits its budget, the thread-set simulation beyond.
// Either way the time stays proportional to pattern size times input length
// and no error is raised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "views/regexp/BitState.h"
#include "views/regexp/LinearProgram.h"
#include "views/regexp/LookTables.h"
#include "views/regexp/Matcher.h"
#include "views/regexp/PikeVM.h"
#include "views/regexp/Program.h"

namespace ostro::regexp {

class Searcher {
 public:
  // Which engine runs the search; anything but kAuto is for tests, which
  // compare the engines on the same searches. kReference is the backtracking
  // matcher alone, tried at every position within ReferenceBudget and none of the
  // rejections or skips; kBitState falls back to kPike where its visited set
  // would not fit.
  enum class Engine { kAuto, kReference, kBitState, kPike };

  // The largest expanded program the linear-time engines run.
  static constexpr size_t kMaxExpanded = 50'000;
  // Steps of the first, backtracking attempt per expanded instruction and
  // input position, and a few for tiny inputs.
  static constexpr uint64_t kStepsPerPair = 2;
  static constexpr uint64_t kStepsSlack = 4096;
  // Stack entries of that first attempt.
  static constexpr size_t kHandOverStack = size_t{1} << 17;

  // Steps the kReference engine may take before it raises 1014.
  uint64_t ReferenceBudget = UINT64_MAX;

  // Whether searches with the bound program may raise 1014 (on the
  // backtracking matcher's budget) for inputs of `len` units.
  bool MayRunOutOfBudget(size_t len);

  // Binds a newly compiled program (forgets what was derived from the last).
  void SetProgram(const Program* prog);

  // Searches s[offset, len). On success Slot(2g) and Slot(2g + 1) are the
  // start and end of group g (0 the whole match; -1 when it took no part).
  // Raises 1014 only from the backtracking matcher's budget, or for an input
  // longer than positions can count.
  bool Run(const char16_t* s, size_t len, size_t offset, Engine engine = Engine::kAuto);
  int32_t Slot(int i) const { return FResult[i]; }

  // The expanded program valid for inputs of `len` units; null when it would
  // be too large.
  const LinearProgram* Expanded(size_t len);

 private:
  bool Backtrack(const char16_t* s, int32_t len, size_t offset, bool raise, uint64_t budget,
                 size_t* gaveUpAt, bool everyPosition = false);
  bool Linear(const LinearProgram& lp, const char16_t* s, int32_t len, size_t from, Engine engine);
  void TakeSlots(const std::vector<int32_t>& slots, size_t count);

  const Program* FProg = nullptr;
  Matcher FMatcher;
  BitState FBitState;
  PikeVM FPike;
  LookTables FLooks;
  LinearProgram FExact;  // valid for every input, when built
  bool FExactTried = false;
  bool FExactBuilt = false;
  LinearProgram FBounded;  // built for inputs up to its Bound
  bool FBoundedBuilt = false;
  uint64_t FFailedBound = UINT64_MAX;  // the smallest bound found too large
  int32_t FResult[32];
};

}  // namespace ostro::regexp

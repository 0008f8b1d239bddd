/*
 * Runs the bit-state search over the expanded program. Search sizes the visited bit set and the
 * slot vector once per call, then passes each candidate start from the StartPlan to Try, which
 * walks the program with an explicit job stack instead of recursion. The visited bits are kept
 * across all starts of one Search, so a pair that failed from one start is skipped from later
 * ones. Each kSave pushes a restore job, so when a branch fails the stack puts the slot back
 * before the alternative resumes.
 */
#include "views/regexp/BitState.h"

#include <algorithm>

#include "views/regexp/StartPlan.h"
#include "views/regexp/Units.h"

namespace ostro::regexp {

bool BitState::Search(const LinearProgram& lp, LookTables& looks, const char16_t* s, int32_t len,
                      int32_t from, const StartPlan& starts) {
  FFrom = from;
  // One column per position from `from` through len inclusive, since an instruction can run at the
  // end of the input; len 10 and from 4 give 7 columns.
  FWidth = static_cast<uint32_t>(len - from + 1);
  const uint64_t bits = static_cast<uint64_t>(lp.Code.size()) * FWidth;
  // The extra word holds the remainder when the bit count is not a multiple of 64.
  FVisited.assign(static_cast<size_t>(bits / 64 + 1), 0);
  Slots.assign(static_cast<size_t>(lp.SlotCount), -1);
  // Pairs tried from an earlier start stay tried: none of them led to a match.
  for (size_t p = starts.Next(static_cast<size_t>(from)); p != SIZE_MAX; p = starts.Next(p + 1)) {
    if (Try(lp, looks, s, len, static_cast<int32_t>(p))) return true;
  }
  return false;
}

bool BitState::Try(const LinearProgram& lp, LookTables& looks, const char16_t* s, int32_t len,
                   int32_t start) {
  const Inst* code = lp.Code.data();
  const Program& base = *lp.Base;
  auto firstVisit = [this](uint32_t pc, int32_t pos) {
    const uint64_t i = static_cast<uint64_t>(pc) * FWidth + static_cast<uint32_t>(pos - FFrom);
    uint64_t& w = FVisited[i >> 6];
    const uint64_t bit = uint64_t{1} << (i & 63);
    if (w & bit) return false;
    w |= bit;
    return true;
  };

  FJobs.clear();
  FJobs.push_back(Job{0, start});
  while (!FJobs.empty()) {
    const Job job = FJobs.back();
    FJobs.pop_back();
    if (job.pc & kRestore) {
      Slots[job.pc & ~kRestore] = job.pos;
      continue;
    }
    uint32_t pc = job.pc;
    int32_t pos = job.pos;
    // Follows one thread until it fails or reaches a pair already visited; a revisit is dropped
    // because the first visit already explored everything past it.
    while (firstVisit(pc, pos)) {
      const Inst& in = code[pc];
      if (in.op == kMatch) {
        // Slots 0 and 1 hold the whole match.
        Slots[0] = start;
        Slots[1] = pos;
        return true;
      }
      if (IsConsuming(in.op)) {
        if (pos >= len || !TakesUnit(base, in.op, in.a, s[pos])) break;
        ++pos;
        ++pc;
      } else if (in.op == kSplit) {
        // Alternative b is stacked, so it runs only after everything reachable through a has
        // failed; this is the leftmost-first priority.
        FJobs.push_back(Job{in.b, pos});
        pc = in.a;
      } else if (in.op == kJmp) {
        pc = in.a;
      } else if (in.op == kSave) {
        // The old value is stacked before it is overwritten, so popping this job after the branch
        // fails undoes the save.
        FJobs.push_back(Job{in.a | kRestore, Slots[in.a]});
        Slots[in.a] = pos;
        ++pc;
      } else if (in.op == kLookHolds) {
        if (!looks.Holds(in.a, pos)) break;
        ++pc;
      } else if (IsAnchor(in.op)) {
        if (!AnchorHolds(in.op, s, len, pos)) break;
        ++pc;
      } else {
        break;  // kFail
      }
    }
  }
  return false;
}

}  // namespace ostro::regexp

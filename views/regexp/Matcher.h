// The backtracking matcher: runs a Program at one start position with an
// explicit, bounded stack on the heap. Its work is counted in steps, one per
// instruction run and one per code unit any instruction scans (a repeat's
// run, the search back for where its continuation can start, a literal, a
// back-reference), so a budget of steps bounds its time.
#pragma once

#include <cstdint>
#include <vector>

#include "views/regexp/Program.h"

namespace ostro::regexp {

struct Matcher {
  enum Kind : uint8_t { kUndo, kBranch, kRepGreedy, kRepLazy, kLookFail, kLazyLoop };
  struct Entry {
    Kind kind;
    uint32_t pc;  // kUndo: the slot
    int32_t a;    // kUndo: the old value; otherwise a position
    int32_t b;
  };
  struct LookFrame {
    size_t index;  // of its kLookFail entry
    int32_t pos;
  };
  enum Outcome { kNoMatch, kFound, kGaveUp };

  std::vector<Entry> Stack;
  std::vector<LookFrame> Looks;
  std::vector<int32_t> Slots;  // 0..31 captures (start, end), then two per loop
  uint64_t Steps = 0;
  uint64_t Budget = 0;
  size_t StackLimit = 0;  // entries
  // Past the budget or the stack's limit: raise 1014 when set, otherwise
  // give up (kGaveUp) so that another engine can take over.
  bool RaiseOnBudget = true;
  // What the caller knows of the run the instruction LeadRunPc (-1: none)
  // takes from the start position.
  uint32_t LeadRunPc = UINT32_MAX;
  int64_t LeadRunLength = 0;

  // Whether `prog` matches `in` at `start`; on success Slots[0..1] hold the
  // match.
  Outcome Run(const Program& prog, const char16_t* in, int32_t len, int32_t start);
};

}  // namespace ostro::regexp

// The backtracking matcher: runs a Program at one start position with an
// explicit, bounded stack on the heap.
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

  std::vector<Entry> Stack;
  std::vector<LookFrame> Looks;
  std::vector<int32_t> Slots;  // 0..31 captures (start, end), then two per loop
  uint64_t Steps = 0;
  uint64_t Budget = 0;

  // Whether `prog` matches `in` at `start`; on success Slots[0..1] hold the
  // match. Throws EZRKRegExprError 1014 past the stack or step budget.
  bool Run(const Program& prog, const char16_t* in, int32_t len, int32_t start);
};

}  // namespace ostro::regexp

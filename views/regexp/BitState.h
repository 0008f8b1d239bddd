// Backtracking over the expanded program that remembers every (instruction,
// position) pair it has tried, in a bit set, and never tries one twice: the
// first visit either led to the match or showed that none goes through there.
// It explores in the backtracking matcher's order, so it finds the same match
// with the same captures, in time and memory proportional to the program's
// size times the input's length. For inputs whose bit set fits a budget.
#pragma once

#include <cstdint>
#include <vector>

#include "views/regexp/LinearProgram.h"
#include "views/regexp/LookTables.h"

namespace ostro::regexp {

class StartPlan;

class BitState {
 public:
  // Bits of the visited set this engine takes on at most.
  static constexpr uint64_t kMaxBits = uint64_t{1} << 22;
  static bool Fits(const LinearProgram& lp, int32_t len, int32_t from) {
    return static_cast<uint64_t>(lp.Code.size()) * static_cast<uint64_t>(len - from + 1) <=
           kMaxBits;
  }

  // Searches s[from, len) for the leftmost-first match, trying the start
  // positions `starts` gives. On success Slots (SlotCount of them) hold it.
  bool Search(const LinearProgram& lp, LookTables& looks, const char16_t* s, int32_t len,
              int32_t from, const StartPlan& starts);

  std::vector<int32_t> Slots;

 private:
  bool Try(const LinearProgram& lp, LookTables& looks, const char16_t* s, int32_t len,
           int32_t start);

  struct Job {
    uint32_t pc;  // kRestore bit set: restore slot (pc & ~kRestore) to pos
    int32_t pos;
  };
  static constexpr uint32_t kRestore = 0x80000000u;

  std::vector<uint64_t> FVisited;
  std::vector<Job> FJobs;
  int32_t FFrom = 0;
  uint32_t FWidth = 0;  // positions per instruction: len - from + 1
};

}  // namespace ostro::regexp

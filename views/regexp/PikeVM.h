// Simulation of the expanded program that carries every thread at once, one
// input position after the other, each thread with its own captures. Threads
// are kept in the order the backtracking matcher would try them and a thread
// reaching an instruction another one already holds at that position is
// dropped, so the first thread to match, in that order, is the backtracking
// matcher's match, captures included. Time is proportional to the program's
// size times the input's length, memory to the program's size alone.
#pragma once

#include <cstdint>
#include <vector>

#include "views/regexp/LinearProgram.h"
#include "views/regexp/LookTables.h"
#include "views/regexp/SparseSet.h"

namespace ostro::regexp {

class StartPlan;

class PikeVM {
 public:
  // Searches s[from, len) for the leftmost-first match, starting threads at
  // the positions `starts` allows. On success Slots (SlotCount) hold it.
  bool Search(const LinearProgram& lp, LookTables& looks, const char16_t* s, int32_t len,
              int32_t from, const StartPlan& starts);

  std::vector<int32_t> Slots;

 private:
  struct Threads {
    SparseSet Set;              // instructions reached at this position, in order
    std::vector<int32_t> Caps;  // SlotCount per instruction
  };
  struct Frame {
    uint32_t pc;  // kRestore bit set: restore slot (pc & ~kRestore) to value
    int32_t value;
  };
  static constexpr uint32_t kRestore = 0x80000000u;

  void Add(Threads& t, uint32_t pc, int32_t pos, int32_t* caps);

  const LinearProgram* FProg = nullptr;
  LookTables* FLooks = nullptr;
  const char16_t* FInput = nullptr;
  int32_t FLen = 0;
  size_t FSlots = 0;
  Threads FA, FB;
  std::vector<Frame> FStack;
  std::vector<int32_t> FScratch;
};

}  // namespace ostro::regexp

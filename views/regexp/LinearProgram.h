// The expanded program that the linear-time engines run: one instruction per
// code unit consumed, no loop registers (repeat counts written out), no
// literals of several units, and every look-ahead replaced by a look-up in a
// table of the positions where it holds. The body of each look-ahead is kept
// as a program of its own, reversed, from which that table is computed.
//
// Without back-references, where a search can still go from an instruction at
// a position depends on nothing else, which is what lets the engines visit
// each (instruction, position) pair at most once.
#pragma once

#include <cstdint>
#include <vector>

#include "views/regexp/Program.h"

namespace ostro::regexp {

struct LinearProgram {
  // Instructions: kMatch, kChar, kCharI, kAny, kAnyNL, kClass, the anchors,
  // kSave, kSplit (a first, then b), kJmp, kFail, kLookHolds. A consuming
  // instruction goes on at the next one.
  std::vector<Inst> Code;
  // The look-ahead bodies, reversed, each ending in kMatch; a body refers
  // only to tables of lower index.
  std::vector<std::vector<Inst>> Looks;
  const Program* Base = nullptr;  // the character classes
  int SlotCount = 2;              // two per capture, the whole match first
  // Valid for inputs of at most this many code units (repeat counts beyond
  // what such an input can hold were cut to what it can); kInfinite: any.
  uint64_t Bound = kInfinite;
};

// Expands the program's tree for inputs of at most `bound` code units. False
// when the expanded program would exceed `maxInsts` instructions.
bool ExpandProgram(const Program& prog, uint64_t bound, size_t maxInsts, LinearProgram& out);

}  // namespace ostro::regexp

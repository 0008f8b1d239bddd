/*
 * Answers "does look-ahead `look` hold at position p" for one input, filling each look-ahead's
 * bitmap only when first asked. Reset records the program and input and marks every table as not
 * yet built. Compute first builds the tables that the body's nested kLookHolds instructions
 * consult. It then runs all threads of the body together, stepping back one code unit at a time
 * from len to FFrom. Bit p-FFrom is set wherever the thread set reaches the body's final
 * instruction.
 */
#include "views/regexp/LookTables.h"

#include "views/regexp/SparseSet.h"
#include "views/regexp/Units.h"

namespace ostro::regexp {

void LookTables::Reset(const LinearProgram& lp, const char16_t* s, int32_t len, int32_t from) {
  FProg = &lp;
  FInput = s;
  FLen = len;
  FFrom = from;
  FBits.resize(lp.Looks.size());
  // Only the done flags are cleared; the old bitmaps stay in FBits until Compute reassigns each
  // one.
  FDone.assign(lp.Looks.size(), false);
}

void LookTables::Compute(uint32_t look) {
  const std::vector<Inst>& code = FProg->Looks[look];
  // The tables this body consults come first (they have lower numbers).
  for (const Inst& in : code)
    if (in.op == kLookHolds && !FDone[in.a]) Compute(in.a);

  const Program& base = *FProg->Base;
  const char16_t* s = FInput;
  const int32_t len = FLen;
  std::vector<uint64_t>& bits = FBits[look];
  // There is one bit per boundary from FFrom to len inclusive. For example, with from 0 and len 64
  // there are 65 positions, which need two words.
  bits.assign(static_cast<size_t>(len - FFrom) / 64 + 1, 0);
  // The body's final instruction is the one whose presence in the thread set marks the look-ahead
  // as holding.
  const uint32_t matchPc = static_cast<uint32_t>(code.size() - 1);

  SparseSet cur, next;
  cur.Resize(code.size());
  next.Resize(code.size());
  std::vector<uint32_t> stack;

  // Adds pc and everything reachable from it without consuming, at boundary b.
  auto close = [&](SparseSet& set, uint32_t pc0, int32_t b) {
    stack.push_back(pc0);
    while (!stack.empty()) {
      uint32_t pc = stack.back();
      stack.pop_back();
      for (;;) {
        if (!set.Insert(pc)) break;
        const Inst& in = code[pc];
        if (in.op == kJmp) {
          pc = in.a;
        } else if (in.op == kSplit) {
          stack.push_back(in.b);
          pc = in.a;
        } else if (IsAnchor(in.op)) {
          if (!AnchorHolds(in.op, s, len, b)) break;
          ++pc;
        } else if (in.op == kLookHolds) {
          if (!Holds(in.a, b)) break;
          ++pc;
        } else {
          break;  // a consuming instruction, kMatch or kFail
        }
      }
    }
  };

  // Boundaries are visited from len down to FFrom. At each b, cur holds every instruction
  // reachable after closing from pc 0 at b, together with the survivors carried over from b+1.
  for (int32_t b = len;; --b) {
    close(cur, 0, b);
    if (cur.Contains(matchPc)) {
      const uint32_t i = static_cast<uint32_t>(b - FFrom);
      bits[i >> 6] |= uint64_t{1} << (i & 63);
    }
    if (b == FFrom) break;
    next.Clear();
    // Going from boundary b to b-1 crosses the unit s[b-1]. Each thread whose consuming
    // instruction accepts that unit carries on at pc+1, closed at b-1.
    const char16_t c = s[b - 1];
    for (uint32_t k = 0; k < cur.Size(); ++k) {
      const uint32_t pc = cur[k];
      const Inst& in = code[pc];
      if (IsConsuming(in.op) && TakesUnit(base, in.op, in.a, c)) close(next, pc + 1, b - 1);
    }
    std::swap(cur, next);
  }
  FDone[look] = true;
}

}  // namespace ostro::regexp

/*
 * Finds a match of a linear program by running all threads in lockstep over the input, with one
 * thread per instruction and each thread holding its own row of capture slots. Search seeds new
 * threads only at positions the StartPlan allows and steps every live thread over the unit at p.
 * It swaps the FA and FB lists after each unit. Add follows the non-consuming instructions of a
 * new thread. It consults LookTables for look-aheads and anchors at the current position. It also
 * undoes capture writes so that each branch of a split starts from the same slots.
 */
#include "views/regexp/PikeVM.h"

#include <algorithm>
#include <cstring>

#include "views/regexp/StartPlan.h"
#include "views/regexp/Units.h"

namespace ostro::regexp {

bool PikeVM::Search(const LinearProgram& lp, LookTables& looks, const char16_t* s, int32_t len,
                    int32_t from, const StartPlan& starts) {
  FProg = &lp;
  FLooks = &looks;
  FInput = s;
  FLen = len;
  FSlots = static_cast<size_t>(lp.SlotCount);
  const size_t size = lp.Code.size();
  for (Threads* t : {&FA, &FB}) {
    t->Set.Resize(size);
    // Caps is one flat array with FSlots entries per pc; the thread at pc owns the entries from
    // pc*FSlots onward.
    t->Caps.resize(size * FSlots);
  }
  FScratch.resize(FSlots);
  Slots.assign(FSlots, -1);

  const Inst* code = lp.Code.data();
  const Program& base = *lp.Base;
  Threads* cur = &FA;
  Threads* next = &FB;
  bool matched = false;
  // A fresh thread starts with every slot unset (-1) except slot 0, the match start.
  auto start = [&](size_t p) {
    std::fill(FScratch.begin(), FScratch.end(), -1);
    FScratch[0] = static_cast<int32_t>(p);
    Add(*cur, 0, static_cast<int32_t>(p), FScratch.data());
  };

  size_t p = static_cast<size_t>(from);
  for (;;) {
    if (!matched) {
      // When no thread is alive, the search jumps straight to the next allowed start. SIZE_MAX
      // from Next means none is left.
      if (cur->Set.Empty()) {
        const size_t q = starts.Next(p);
        if (q == SIZE_MAX) break;
        p = q;
        start(p);
      } else if (starts.At(p)) {
        start(p);
      }
    }
    if (cur->Set.Empty()) break;
    next->Set.Clear();
    const int32_t pos = static_cast<int32_t>(p);
    for (uint32_t k = 0; k < cur->Set.Size(); ++k) {
      const uint32_t pc = cur->Set[k];
      const Inst& in = code[pc];
      const int32_t* caps = &cur->Caps[pc * FSlots];
      // Threads later in the set rank lower. Cutting them here keeps the threads ahead of this one
      // alive, and those may still overwrite Slots with a longer match on a later step.
      if (in.op == kMatch) {
        // Threads after this one would only give later-ranked matches.
        matched = true;
        std::copy(caps, caps + FSlots, Slots.begin());
        Slots[1] = pos;
        break;
      }
      if (IsConsuming(in.op) && pos < len && TakesUnit(base, in.op, in.a, s[pos])) {
        std::copy(caps, caps + FSlots, FScratch.begin());
        Add(*next, pc + 1, pos + 1, FScratch.data());
      }
    }
    std::swap(cur, next);
    // The position len is processed before stopping, so a match that ends at the input's end is
    // still seen.
    if (pos >= len) break;
    ++p;
  }
  cur->Set.Clear();
  return matched;
}

void PikeVM::Add(Threads& t, uint32_t pc0, int32_t pos, int32_t* caps) {
  const Inst* code = FProg->Code.data();
  FStack.push_back(Frame{pc0, 0});
  while (!FStack.empty()) {
    const Frame f = FStack.back();
    FStack.pop_back();
    // A frame with kRestore set writes a saved value back. It is pushed after the split's other
    // branch, so it is popped before that branch and restores the slots as they stood at the
    // split.
    if (f.pc & kRestore) {
      caps[f.pc & ~kRestore] = f.value;
      continue;
    }
    uint32_t pc = f.pc;
    for (;;) {
      // If a higher-ranked path already reached this pc at this step, the lower-ranked one is
      // dropped.
      if (!t.Set.Insert(pc)) break;
      const Inst& in = code[pc];
      if (in.op == kJmp) {
        pc = in.a;
      } else if (in.op == kSplit) {
        FStack.push_back(Frame{in.b, 0});
        pc = in.a;
      } else if (in.op == kSave) {
        FStack.push_back(Frame{in.a | kRestore, caps[in.a]});
        caps[in.a] = pos;
        ++pc;
      } else if (IsAnchor(in.op)) {
        if (!AnchorHolds(in.op, FInput, FLen, pos)) break;
        ++pc;
      } else if (in.op == kLookHolds) {
        if (!FLooks->Holds(in.a, pos)) break;
        ++pc;
      } else {
        // The thread stops at a consuming instruction or at kMatch and snapshots its slots into
        // its own row. A kFail stays in the set but keeps no slots.
        if (in.op != kFail) std::copy(caps, caps + FSlots, &t.Caps[pc * FSlots]);
        break;
      }
    }
  }
}

}  // namespace ostro::regexp

#include "views/regexp/LinearProgram.h"

#include <algorithm>

#include "views/regexp/Ast.h"

namespace ostro::regexp {

namespace {

class Expander {
 public:
  Expander(uint64_t bound, size_t maxInsts, LinearProgram& out)
      : FBound(bound), FMax(maxInsts), FOut(out) {}

  bool Overflow() const { return FOverflow; }
  bool Clamped() const { return FClamped; }

  // Emits `n` into `code`; `reversed` emits it to be run from the end of the
  // input towards its start (no captures, priority of no account).
  void Emit(const Node& n, std::vector<Inst>& code, bool reversed) {
    if (FOverflow) return;
    switch (n.Kind) {
      case NodeKind::Empty:
        return;
      case NodeKind::Char:
        Put(code, n.Fold ? kCharI : kChar, n.Ch);
        return;
      case NodeKind::Any:
        Put(code, n.DotAll ? kAny : kAnyNL);
        return;
      case NodeKind::Class:
        Put(code, kClass, n.Index);
        return;
      case NodeKind::Assert:
        Put(code, n.AssertOp);
        return;
      case NodeKind::Backref:
        // Never expanded: such programs stay with the backtracking matcher.
        Put(code, kFail);
        return;
      case NodeKind::Group:
        if (n.Index && !reversed) Put(code, kSave, 2 * n.Index);
        Emit(*n.Kids[0], code, reversed);
        if (n.Index && !reversed) Put(code, kSave, 2 * n.Index + 1);
        return;
      case NodeKind::Look: {
        std::vector<Inst> body;
        Emit(*n.Kids[0], body, true);
        Put(body, kMatch);
        if (FOverflow) return;
        FOut.Looks.push_back(std::move(body));
        Put(code, kLookHolds, static_cast<uint32_t>(FOut.Looks.size() - 1));
        return;
      }
      case NodeKind::Concat:
        if (reversed) {
          for (size_t k = n.Kids.size(); k-- > 0;) Emit(*n.Kids[k], code, reversed);
        } else {
          for (auto& k : n.Kids) Emit(*k, code, reversed);
        }
        return;
      case NodeKind::Alt: {
        std::vector<uint32_t> jumps;
        for (size_t k = 0; k < n.Kids.size(); ++k) {
          const bool last = k + 1 == n.Kids.size();
          uint32_t split = 0;
          if (!last) split = Put(code, kSplit);
          if (FOverflow) return;
          if (!last) code[split].a = Pc(code);
          Emit(*n.Kids[k], code, reversed);
          if (!last) {
            jumps.push_back(Put(code, kJmp));
            if (FOverflow) return;
            code[split].b = Pc(code);
          }
        }
        for (uint32_t j : jumps) code[j].a = Pc(code);
        return;
      }
      case NodeKind::Repeat:
        EmitRepeat(n, code, reversed);
        return;
    }
  }

 private:
  static uint32_t Pc(const std::vector<Inst>& code) { return static_cast<uint32_t>(code.size()); }

  uint32_t Put(std::vector<Inst>& code, Op op, uint32_t a = 0) {
    if (FOverflow || ++FCount > FMax) {
      FOverflow = true;
      return 0;
    }
    Inst in{};
    in.op = op;
    in.a = a;
    code.push_back(in);
    return Pc(code) - 1;
  }

  // A repeat written out: the body `min` times, then a loop for an unbounded
  // one or `max - min` optional copies, each behind a split that prefers the
  // body when greedy and what follows otherwise.
  void EmitRepeat(const Node& n, std::vector<Inst>& code, bool reversed) {
    const Node& body = *n.Kids[0];
    uint64_t min = n.Min, max = n.Max;
    if (max == 0) return;
    if (min == 1 && max == 1) {
      Emit(body, code, reversed);
      return;
    }
    if (max > 1) {
      // Every pass takes at least `width` code units (a body that can match
      // nothing is refused for such repeats), so an input of FBound units
      // holds at most FBound / width passes.
      const uint64_t width = std::max<uint64_t>(1, MinWidth(body));
      const uint64_t most = FBound == kInfinite ? kInfinite : FBound / width;
      if (min > most) {
        FClamped = true;
        Put(code, kFail);
        return;
      }
      if (max != kInfinite && max > most) {
        FClamped = true;
        max = kInfinite;
      }
    }
    for (uint64_t i = 0; i < min && !FOverflow; ++i) Emit(body, code, reversed);
    if (FOverflow) return;
    if (max == kInfinite) {
      const uint32_t split = Put(code, kSplit);
      Emit(body, code, reversed);
      Put(code, kJmp, split);
      if (FOverflow) return;
      SetSplit(code[split], split + 1, Pc(code), n.Greedy);
      return;
    }
    std::vector<uint32_t> splits;
    for (uint64_t i = min; i < max && !FOverflow; ++i) {
      splits.push_back(Put(code, kSplit));
      Emit(body, code, reversed);
    }
    if (FOverflow) return;
    for (uint32_t s : splits) SetSplit(code[s], s + 1, Pc(code), n.Greedy);
  }

  static void SetSplit(Inst& split, uint32_t body, uint32_t exit, bool greedy) {
    split.a = greedy ? body : exit;
    split.b = greedy ? exit : body;
  }

  uint64_t FBound;
  size_t FMax;
  LinearProgram& FOut;
  size_t FCount = 0;  // instructions emitted, in every program
  bool FOverflow = false;
  bool FClamped = false;
};

}  // namespace

bool ExpandProgram(const Program& prog, uint64_t bound, size_t maxInsts, LinearProgram& out) {
  out = LinearProgram{};
  out.Base = &prog;
  out.SlotCount = 2 * (prog.GroupCount + 1);
  if (!prog.Tree) return false;
  Expander ex(bound, maxInsts, out);
  ex.Emit(*prog.Tree, out.Code, false);
  if (!ex.Overflow()) {
    Inst m{};
    m.op = kMatch;
    out.Code.push_back(m);
  }
  if (ex.Overflow()) {
    out = LinearProgram{};
    return false;
  }
  out.Bound = ex.Clamped() ? bound : kInfinite;
  return true;
}

}  // namespace ostro::regexp

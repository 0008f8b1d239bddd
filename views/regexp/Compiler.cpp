// Pattern -> syntax tree -> backtracking program, with the hints its simple
// repeats carry; the search's accelerators come from Analysis.cpp.
#include <algorithm>
#include <memory>
#include <string>

#include "views/RegExp.h"
#include "views/regexp/Ast.h"
#include "views/regexp/CharSets.h"
#include "views/regexp/Program.h"
#include "views/regexp/Units.h"

namespace ostro::regexp {

namespace {

// Appends backtracking instructions for a tree to Prog.Code. Emit returns the new instruction's
// index so that jump targets can be filled in once they are known.
class Emitter {
 public:
  explicit Emitter(Program& prog) : Prog(prog) {}

  uint32_t Pc() const { return static_cast<uint32_t>(Prog.Code.size()); }
  uint32_t Emit(Op op, uint32_t a = 0, uint32_t b = 0) {
    Inst in{};
    in.op = op;
    in.a = a;
    in.b = b;
    Prog.Code.push_back(in);
    return Pc() - 1;
  }

  // Nodes that match exactly one code unit, which is what a kRepSimple item can be.
  static bool IsSingle(const Node& n) {
    return n.Kind == NodeKind::Char || n.Kind == NodeKind::Any || n.Kind == NodeKind::Class;
  }

  // For Any, arg keeps the caller's value, 0.
  void SingleItem(const Node& n, uint8_t& op, uint32_t& arg) {
    switch (n.Kind) {
      case NodeKind::Char:
        op = n.Fold ? kCharI : kChar;
        arg = n.Ch;
        break;
      case NodeKind::Any:
        op = n.DotAll ? kAny : kAnyNL;
        break;
      default:
        op = kClass;
        arg = n.Index;
        break;
    }
  }

  void EmitNode(const Node& n) {
    switch (n.Kind) {
      case NodeKind::Empty:
        return;
      case NodeKind::Char:
      case NodeKind::Any:
      case NodeKind::Class: {
        uint8_t op;
        uint32_t arg = 0;
        SingleItem(n, op, arg);
        Emit(static_cast<Op>(op), arg);
        return;
      }
      case NodeKind::Assert:
        Emit(n.AssertOp);
        return;
      case NodeKind::Backref:
        Emit(n.Fold ? kBackrefI : kBackref, n.Index);
        return;
      case NodeKind::Group:
        // Capture n writes slots 2n and 2n+1; Index 0 is a group that does not capture and emits
        // no saves.
        if (n.Index) Emit(kSave, 2 * n.Index);
        EmitNode(*n.Kids[0]);
        if (n.Index) Emit(kSave, 2 * n.Index + 1);
        return;
      case NodeKind::Look:
        Emit(kLookBegin);
        EmitNode(*n.Kids[0]);
        Emit(kLookEnd);
        return;
      case NodeKind::Concat:
        EmitConcat(n);
        return;
      // Each alternative but the last gets a split whose a is its body and whose b is the next
      // alternative; each body then ends in a jump to the end. For a|b|c: 0 split(1,3), 1 'a', 2
      // jmp 7, 3 split(4,6), 4 'b', 5 jmp 7, 6 'c'.
      case NodeKind::Alt: {
        std::vector<uint32_t> jumps;
        for (size_t k = 0; k < n.Kids.size(); ++k) {
          uint32_t split = 0;
          if (k + 1 < n.Kids.size()) split = Emit(kSplit);
          if (k + 1 < n.Kids.size()) Prog.Code[split].a = Pc();
          EmitNode(*n.Kids[k]);
          if (k + 1 < n.Kids.size()) {
            jumps.push_back(Emit(kJmp));
            Prog.Code[split].b = Pc();
          }
        }
        for (uint32_t j : jumps) Prog.Code[j].a = Pc();
        return;
      }
      case NodeKind::Repeat:
        EmitRepeat(n);
        return;
    }
  }

  // A run of two or more adjacent Char nodes with the same Fold becomes one kStr or kStrI over a
  // string kept in Prog.Strings; a lone Char stays a kChar.
  void EmitConcat(const Node& n) {
    for (size_t k = 0; k < n.Kids.size();) {
      const Node& a = *n.Kids[k];
      size_t e = k;
      if (a.Kind == NodeKind::Char) {
        while (e + 1 < n.Kids.size() && n.Kids[e + 1]->Kind == NodeKind::Char &&
               n.Kids[e + 1]->Fold == a.Fold)
          ++e;
      }
      if (e > k) {
        std::u16string s;
        for (size_t q = k; q <= e; ++q) s += n.Kids[q]->Ch;
        Emit(a.Fold ? kStrI : kStr, static_cast<uint32_t>(Prog.Strings.size()));
        Prog.Strings.push_back(std::move(s));
        k = e + 1;
        continue;
      }
      EmitNode(a);
      ++k;
    }
  }

  void EmitRepeat(const Node& n) {
    const Node& body = *n.Kids[0];
    // A repeat of at most zero emits nothing, so the body never runs.
    if (n.Max == 0) return;
    if (n.Min == 1 && n.Max == 1) {
      EmitNode(body);
      return;
    }
    if (IsSingle(body)) {
      uint8_t op;
      uint32_t arg = 0;
      SingleItem(body, op, arg);
      // The item's argument goes in a, min in b, max in c, the item's opcode in item and
      // greediness in flag.
      uint32_t pc = Emit(kRepSimple, arg, n.Min);
      Prog.Code[pc].c = n.Max;
      Prog.Code[pc].item = op;
      Prog.Code[pc].flag = n.Greedy;
      return;
    }
    // A greedy optional tries the body first; a lazy one tries what follows first.
    if (n.Min == 0 && n.Max == 1) {
      uint32_t split = Emit(kSplit);
      uint32_t bodyPc = Pc();
      EmitNode(body);
      if (n.Greedy) {
        Prog.Code[split].a = bodyPc;
        Prog.Code[split].b = Pc();
      } else {
        Prog.Code[split].a = Pc();
        Prog.Code[split].b = bodyPc;
      }
      return;
    }
    // Other repeats each get their own loop register; kLoop's c is set to the instruction after
    // the back jump, which is the repeat's exit.
    const uint16_t reg = static_cast<uint16_t>(Prog.LoopCount++);
    uint32_t init = Emit(kLoopInit);
    Prog.Code[init].reg = reg;
    uint32_t loop = Emit(kLoop, n.Min, n.Max);
    Prog.Code[loop].reg = reg;
    Prog.Code[loop].flag = n.Greedy;
    EmitNode(body);
    Emit(kJmp, loop);
    Prog.Code[loop].c = Pc();
  }

 private:
  Program& Prog;
};

// Sets the continuation hint of each simple repeat: the code units the
// instructions after it must match first.
void SetHints(Program& prog) {
  // The last instruction is kMatch, so every simple repeat considered has a next instruction.
  for (size_t pc = 0; pc + 1 < prog.Code.size(); ++pc) {
    Inst& in = prog.Code[pc];
    if (in.op != kRepSimple) continue;
    // Group ends take no input: what follows them comes first.
    size_t at = pc + 1;
    while (at + 1 < prog.Code.size() && prog.Code[at].op == kSave) ++at;
    const Inst& next = prog.Code[at];
    char16_t first;
    bool fold;
    if (next.op == kChar || next.op == kCharI) {
      first = static_cast<char16_t>(next.a);
      fold = next.op == kCharI;
    } else if (next.op == kStr || next.op == kStrI) {
      first = prog.Strings[next.a][0];
      fold = next.op == kStrI;
    } else {
      continue;
    }
    if (!fold) {
      in.hint = in.hint2 = first;
      continue;
    }
    char16_t v[3];
    // The buffer holds three so that a count above two, too many for the two hint slots, can be
    // told apart.
    size_t count = FoldVariants(first, v, 3);
    if (count == 0 || count > 2) continue;
    in.hint = v[0];
    in.hint2 = count == 2 ? v[1] : v[0];
  }
  for (Inst& in : prog.Code) {
    // Only greedy repeats with a non-negative hint are considered.
    if (in.op != kRepSimple || !in.flag || in.hint < 0) continue;
    const char16_t h1 = static_cast<char16_t>(in.hint), h2 = static_cast<char16_t>(in.hint2);
    // When the item can take neither hint unit, giving a unit back could never let the
    // continuation start, so the repeat need not backtrack.
    in.possessive = !TakesUnit(prog, in.item, in.a, h1) && !TakesUnit(prog, in.item, in.a, h2);
  }
}

}  // namespace

void CompileProgram(std::u16string_view pattern, uint8_t modifiers, Program& out) {
  // The order matters: parsing fills the classes that SetHints reads through TakesUnit, and
  // Analyse needs the emitted program. The tree is kept last because ExpandProgram reads it.
  out = Program{};
  NodePtr root = ParsePattern(pattern, modifiers, out);
  Emitter emitter(out);
  emitter.EmitNode(*root);
  emitter.Emit(kMatch);
  SetHints(out);
  Analyse(*root, out);
  out.Tree = std::shared_ptr<const Node>(std::move(root));
}

}  // namespace ostro::regexp

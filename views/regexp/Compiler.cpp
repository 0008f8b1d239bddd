// Syntax tree -> backtracking program, and the analyses of the tree that let
// the search skip work: anchoring, a literal prefix, the first-character set,
// a leading .*, a literal every match contains, the shortest match, and
// whether the linear-time engines can run the pattern.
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

  static bool IsSingle(const Node& n) {
    return n.Kind == NodeKind::Char || n.Kind == NodeKind::Any || n.Kind == NodeKind::Class;
  }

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
    if (n.Max == 0) return;
    if (n.Min == 1 && n.Max == 1) {
      EmitNode(body);
      return;
    }
    if (IsSingle(body)) {
      uint8_t op;
      uint32_t arg = 0;
      SingleItem(body, op, arg);
      uint32_t pc = Emit(kRepSimple, arg, n.Min);
      Prog.Code[pc].c = n.Max;
      Prog.Code[pc].item = op;
      Prog.Code[pc].flag = n.Greedy;
      return;
    }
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

// ---------------------------------------------------------------------------
// Accelerators.

struct FirstSet {
  uint64_t Ascii[2] = {0, 0};
  bool Wide = false;
  bool All = false;  // no restriction known
  void AddAscii(char16_t c) { Ascii[c >> 6] |= uint64_t{1} << (c & 63); }
  void Add(char16_t c) {
    if (c < 128)
      AddAscii(c);
    else
      Wide = true;
  }
  void Merge(const FirstSet& o) {
    Ascii[0] |= o.Ascii[0];
    Ascii[1] |= o.Ascii[1];
    Wide |= o.Wide;
    All |= o.All;
  }
};

// Adds to `fs` the code units a match of `n` can start with; returns whether
// `n` can match the empty string (then what follows contributes as well).
bool First(const Node& n, const Program& prog, FirstSet& fs, int depth) {
  if (depth > kMaxNesting * 4) {
    fs.All = true;
    return true;
  }
  switch (n.Kind) {
    case NodeKind::Empty:
    case NodeKind::Assert:
    case NodeKind::Look:
      return true;
    case NodeKind::Char:
      if (n.Fold) {
        if (n.Ch < 128) {
          fs.AddAscii(n.Ch);
          if (n.Ch >= u'a' && n.Ch <= u'z') fs.AddAscii(n.Ch - 32);
          if (HasWideFoldVariant(n.Ch)) fs.Wide = true;
        } else {
          // Every unit that folds to a wide unit is wide or one of the ASCII
          // units with a wide variant; take the simple, safe answer.
          fs.All = true;
        }
      } else {
        fs.Add(n.Ch);
      }
      return false;
    case NodeKind::Any:
    case NodeKind::Backref:
      fs.All = true;
      return n.Kind == NodeKind::Backref;
    case NodeKind::Class: {
      const CharClass& c = prog.Classes[n.Index];
      fs.Ascii[0] |= c.Ascii[0];
      fs.Ascii[1] |= c.Ascii[1];
      fs.Wide |= c.AnyWide();
      return false;
    }
    case NodeKind::Group:
      return First(*n.Kids[0], prog, fs, depth + 1);
    case NodeKind::Concat:
      for (auto& k : n.Kids)
        if (!First(*k, prog, fs, depth + 1)) return false;
      return true;
    case NodeKind::Alt: {
      bool empty = false;
      for (auto& k : n.Kids) empty |= First(*k, prog, fs, depth + 1);
      return empty;
    }
    case NodeKind::Repeat: {
      bool empty = First(*n.Kids[0], prog, fs, depth + 1);
      return empty || n.Min == 0;
    }
  }
  return true;
}

bool Anchored(const Node& n, int depth) {
  if (depth > kMaxNesting * 4) return false;
  switch (n.Kind) {
    case NodeKind::Assert:
      return n.AssertOp == kBol;
    case NodeKind::Group:
      return Anchored(*n.Kids[0], depth + 1);
    case NodeKind::Concat:
      return !n.Kids.empty() && Anchored(*n.Kids[0], depth + 1);
    case NodeKind::Alt:
      for (auto& k : n.Kids)
        if (!Anchored(*k, depth + 1)) return false;
      return true;
    default:
      return false;
  }
}

void Accelerate(const Node& root, Program& prog) {
  prog.AnchoredStart = Anchored(root, 0);
  // A literal prefix: the leading code units of a top-level sequence, all of
  // one case mode.
  const Node* lead = &root;
  size_t count = 1;
  if (root.Kind == NodeKind::Concat) count = root.Kids.size();
  std::u16string prefix;
  bool fold = false;
  size_t taken = 0;
  for (size_t k = 0; k < count; ++k) {
    const Node& c = root.Kind == NodeKind::Concat ? *root.Kids[k] : *lead;
    if (c.Kind != NodeKind::Char) break;
    if (taken == 0) fold = c.Fold;
    if (c.Fold != fold) break;
    // A folded prefix is only searched for when its first unit's variants
    // are both ASCII; other units still compare folded.
    prefix += c.Ch;
    ++taken;
  }
  if (!prefix.empty() && !(fold && (prefix[0] >= 128 || HasWideFoldVariant(prefix[0])))) {
    prog.Prefix = prefix;
    prog.PrefixFold = fold;
    prog.PureLiteral = taken == count && prog.GroupCount == 0;
  }
  FirstSet fs;
  if (!First(root, prog, fs, 0) && !fs.All) {
    prog.HasFirstSet = true;
    prog.FirstAscii[0] = fs.Ascii[0];
    prog.FirstAscii[1] = fs.Ascii[1];
    prog.FirstWide = fs.Wide;
    if (!fs.Wide) {
      std::vector<char16_t> units;
      for (char16_t c = 0; c < 128; ++c)
        if ((fs.Ascii[c >> 6] >> (c & 63)) & 1) units.push_back(c);
      if (!units.empty() && units.size() <= 4) {
        prog.FirstUnitCount = static_cast<uint8_t>(units.size());
        for (size_t i = 0; i < 4; ++i) prog.FirstUnits[i] = units[std::min(i, units.size() - 1)];
      } else if (!units.empty() && units.back() - units.front() + 1u == units.size()) {
        prog.FirstIsRange = true;
        prog.FirstLo = units.front();
        prog.FirstHi = units.back();
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Analyses for the linear-time engines and the cheap rejections.

constexpr uint64_t kSaturated = uint64_t{1} << 40;

uint64_t SatAdd(uint64_t a, uint64_t b) {
  return std::min(a + b, kSaturated);
}
uint64_t SatMul(uint64_t a, uint64_t b) {
  if (a == 0 || b == 0) return 0;
  if (a >= kSaturated / b) return kSaturated;
  return std::min(a * b, kSaturated);
}

// The fewest code units any match of `n` takes; a back-reference may match
// nothing.
uint64_t MinLength(const Node& n) {
  switch (n.Kind) {
    case NodeKind::Char:
    case NodeKind::Any:
    case NodeKind::Class:
      return 1;
    case NodeKind::Group:
      return MinLength(*n.Kids[0]);
    case NodeKind::Concat: {
      uint64_t s = 0;
      for (auto& k : n.Kids) s = SatAdd(s, MinLength(*k));
      return s;
    }
    case NodeKind::Alt: {
      uint64_t m = kSaturated;
      for (auto& k : n.Kids) m = std::min(m, MinLength(*k));
      return m;
    }
    case NodeKind::Repeat:
      return n.Max == 0 ? 0 : SatMul(n.Min, MinLength(*n.Kids[0]));
    default:
      return 0;
  }
}

bool HasCapture(const Node& n) {
  if (n.Kind == NodeKind::Group && n.Index) return true;
  for (auto& k : n.Kids)
    if (HasCapture(*k)) return true;
  return false;
}

// Back-references, and look-aheads whose captures the match reports, need
// the backtracking matcher.
bool NeedsBacktracking(const Node& n) {
  if (n.Kind == NodeKind::Backref) return true;
  if (n.Kind == NodeKind::Look && HasCapture(*n.Kids[0])) return true;
  for (auto& k : n.Kids)
    if (NeedsBacktracking(*k)) return true;
  return false;
}

// Instructions of the expanded program (see LinearProgram.cpp), repeat counts
// written out in full.
uint64_t ExpandedSize(const Node& n) {
  switch (n.Kind) {
    case NodeKind::Empty:
      return 0;
    case NodeKind::Group:
      return SatAdd(ExpandedSize(*n.Kids[0]), n.Index ? 2 : 0);
    case NodeKind::Look:
      return SatAdd(1, ExpandedSize(*n.Kids[0]) + 1);
    case NodeKind::Concat: {
      uint64_t s = 0;
      for (auto& k : n.Kids) s = SatAdd(s, ExpandedSize(*k));
      return s;
    }
    case NodeKind::Alt: {
      uint64_t s = 2 * (n.Kids.size() - 1);
      for (auto& k : n.Kids) s = SatAdd(s, ExpandedSize(*k));
      return s;
    }
    case NodeKind::Repeat: {
      const uint64_t body = ExpandedSize(*n.Kids[0]);
      if (n.Max == 0) return 0;
      uint64_t s = SatMul(n.Min, body);
      if (n.Max == kInfinite) return SatAdd(s, body + 2);
      return SatAdd(s, SatMul(n.Max - n.Min, body + 1));
    }
    default:
      return 1;
  }
}

// A greedy or lazy .{m,} with dot matching everything, first in every match.
bool LeadingDotStar(const Node& n, int depth) {
  if (depth > kMaxNesting * 4) return false;
  switch (n.Kind) {
    case NodeKind::Group:
      return LeadingDotStar(*n.Kids[0], depth + 1);
    case NodeKind::Concat:
      return !n.Kids.empty() && LeadingDotStar(*n.Kids[0], depth + 1);
    case NodeKind::Repeat:
      return n.Max == kInfinite && n.Kids[0]->Kind == NodeKind::Any && n.Kids[0]->DotAll;
    default:
      return false;
  }
}

// Whether the first thing an anchored match does is a repeat, whose first
// attempt may run far into the input.
bool StartsWithRepeat(const Node& n, int depth) {
  if (depth > kMaxNesting * 4) return true;
  switch (n.Kind) {
    case NodeKind::Group:
      return StartsWithRepeat(*n.Kids[0], depth + 1);
    case NodeKind::Concat:
      for (auto& k : n.Kids) {
        if (k->Kind == NodeKind::Assert) continue;
        return StartsWithRepeat(*k, depth + 1);
      }
      return false;
    case NodeKind::Repeat:
      return n.Max > 1;
    case NodeKind::Alt:
      for (auto& k : n.Kids)
        if (StartsWithRepeat(*k, depth + 1)) return true;
      return false;
    default:
      return false;
  }
}

// How rarely an ASCII code unit shows up in log text (higher: rarer).
int Rarity(char16_t c) {
  if (c >= 128) return 6;
  if (c == u' ') return 0;
  static constexpr const char* kCommon = "etaoinsrhldcu";
  static constexpr const char* kMiddle = "mfpgwybvETAOINSRHLDCU0123456789.,:=-_/\"'()";
  for (const char* p = kCommon; *p; ++p)
    if (c == static_cast<char16_t>(*p)) return 1;
  for (const char* p = kMiddle; *p; ++p)
    if (c == static_cast<char16_t>(*p)) return 3;
  return 5;
}

struct LiteralCandidate {
  std::u16string Text;
  bool Fold = false;
};

// Collects literal runs that every match of `n` contains (or, inside a
// look-ahead, that the input holds after the position tried).
void CollectLiterals(const Node& n, std::vector<LiteralCandidate>& out, int depth) {
  if (depth > kMaxNesting * 4) return;
  switch (n.Kind) {
    case NodeKind::Char:
      out.push_back({std::u16string(1, n.Ch), n.Fold});
      return;
    case NodeKind::Group:
    case NodeKind::Look:
      CollectLiterals(*n.Kids[0], out, depth + 1);
      return;
    case NodeKind::Repeat:
      if (n.Min >= 1 && n.Max >= 1) CollectLiterals(*n.Kids[0], out, depth + 1);
      return;
    case NodeKind::Concat: {
      LiteralCandidate run;
      auto flush = [&] {
        if (!run.Text.empty()) out.push_back(std::move(run));
        run = LiteralCandidate{};
      };
      for (auto& k : n.Kids) {
        if (k->Kind == NodeKind::Char) {
          if (!run.Text.empty() && run.Fold != k->Fold) flush();
          run.Fold = k->Fold;
          run.Text += k->Ch;
        } else if (k->Kind == NodeKind::Assert || k->Kind == NodeKind::Empty) {
          // Zero-width: the run goes on in the input.
        } else {
          flush();
          CollectLiterals(*k, out, depth + 1);
        }
      }
      flush();
      return;
    }
    default:
      return;
  }
}

// Fills in the position of `lit` searched for first: the rarest unit whose
// variants are at most two.
bool PlanLiteral(Literal& lit) {
  int best = -1;
  for (uint32_t i = 0; i < lit.Text.size(); ++i) {
    char16_t v[2] = {lit.Text[i], lit.Text[i]};
    if (lit.Fold) {
      char16_t all[3];
      size_t count = FoldVariants(lit.Text[i], all, 3);
      if (count == 0 || count > 2) continue;
      v[0] = all[0];
      v[1] = count == 2 ? all[1] : all[0];
    }
    int score = Rarity(lit.Text[i]);
    if (score > best) {
      best = score;
      lit.Anchor = i;
      lit.Unit1 = v[0];
      lit.Unit2 = v[1];
    }
  }
  return best >= 0;
}

void FindRequired(const Node& root, Program& prog) {
  std::vector<LiteralCandidate> cands;
  CollectLiterals(root, cands, 0);
  int bestScore = 0;
  const LiteralCandidate* best = nullptr;
  for (const LiteralCandidate& c : cands) {
    int score = 0;
    for (char16_t u : c.Text) score += 1 + Rarity(u);
    if (score > bestScore) {
      bestScore = score;
      best = &c;
    }
  }
  if (!best) return;
  // The prefix search already looks for what the prefix holds.
  if (!prog.Prefix.empty() && best->Fold == prog.PrefixFold &&
      prog.Prefix.find(best->Text) != std::u16string::npos)
    return;
  // An anchored match that starts with a fixed part fails at once where the
  // literal is missing; a search for it would only cost.
  if (prog.AnchoredStart && !StartsWithRepeat(root, 0)) return;
  Literal lit;
  lit.Text = best->Text;
  lit.Fold = best->Fold;
  if (PlanLiteral(lit)) prog.Required = std::move(lit);
}

// Sets the continuation hint of each simple repeat: the code units the
// instructions after it must match first.
void SetHints(Program& prog) {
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
    size_t count = FoldVariants(first, v, 3);
    if (count == 0 || count > 2) continue;
    in.hint = v[0];
    in.hint2 = count == 2 ? v[1] : v[0];
  }
  for (Inst& in : prog.Code) {
    if (in.op != kRepSimple || !in.flag || in.hint < 0) continue;
    const char16_t h1 = static_cast<char16_t>(in.hint), h2 = static_cast<char16_t>(in.hint2);
    in.possessive = !TakesUnit(prog, in.item, in.a, h1) && !TakesUnit(prog, in.item, in.a, h2);
  }
}

// The leading unbounded simple repeat, reached from the first instruction
// through nothing that could branch.
int32_t FindLeadingRun(const Program& prog) {
  std::vector<bool> initialised(static_cast<size_t>(prog.LoopCount), false);
  for (size_t pc = 0; pc < prog.Code.size(); ++pc) {
    const Inst& in = prog.Code[pc];
    switch (in.op) {
      case kSave:
        continue;
      case kLoopInit:
        initialised[in.reg] = true;
        continue;
      case kLoop:
        // The first pass of a loop that must run at least once.
        if (!initialised[in.reg] || in.a < 1) return -1;
        initialised[in.reg] = false;
        continue;
      case kRepSimple:
        return in.c == kInfinite ? static_cast<int32_t>(pc) : -1;
      default:
        return -1;
    }
  }
  return -1;
}

}  // namespace

void CompileProgram(std::u16string_view pattern, uint8_t modifiers, Program& out) {
  out = Program{};
  NodePtr root = ParsePattern(pattern, modifiers, out);
  Emitter emitter(out);
  emitter.EmitNode(*root);
  emitter.Emit(kMatch);
  SetHints(out);
  Accelerate(*root, out);
  out.LeadingDotStar = !out.AnchoredStart && LeadingDotStar(*root, 0);
  out.MinLength = MinLength(*root);
  if (out.PureLiteral) {
    // The whole pattern is searched for as a literal.
    out.Required.Text = out.Prefix;
    out.Required.Fold = out.PrefixFold;
    if (!PlanLiteral(out.Required)) out.PureLiteral = false;
  }
  if (!out.PureLiteral) FindRequired(*root, out);
  out.NeedsBacktracking = NeedsBacktracking(*root);
  if (!out.NeedsBacktracking) out.LeadingRun = FindLeadingRun(out);
  out.ExpandedSize = SatAdd(ExpandedSize(*root), 1);
  out.Tree = std::shared_ptr<const Node>(std::move(root));
}

}  // namespace ostro::regexp

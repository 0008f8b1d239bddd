// What the search knows of a pattern before matching, from its syntax tree
// and its backtracking program: anchoring, a literal prefix, the
// first-character set, a leading .*, a literal every match contains, the
// shortest match, a leading run of items whose failure rules out starts
// inside it, and whether the linear-time engines can run the pattern.
#include <algorithm>
#include <string>
#include <vector>

#include "views/regexp/Ast.h"
#include "views/regexp/CharSets.h"
#include "views/regexp/Program.h"
#include "views/regexp/Search.h"

namespace ostro::regexp {

namespace {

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

}  // namespace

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

namespace {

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

void Analyse(const Node& root, Program& out) {
  Accelerate(root, out);
  out.LeadingDotStar = !out.AnchoredStart && LeadingDotStar(root, 0);
  out.MinLength = MinLength(root);
  if (out.PureLiteral) {
    // The whole pattern is searched for as a literal.
    out.Required.Text = out.Prefix;
    out.Required.Fold = out.PrefixFold;
    if (!PlanLiteral(out.Required)) out.PureLiteral = false;
  }
  if (!out.PureLiteral) FindRequired(root, out);
  out.NeedsBacktracking = NeedsBacktracking(root);
  out.LeadingRun = FindLeadingRun(out);
  out.ExpandedSize = SatAdd(ExpandedSize(root), 1);
}

}  // namespace ostro::regexp

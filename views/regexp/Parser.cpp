// The pattern parser: text -> syntax tree. It recurses over group nesting
// only, which is bounded (kMaxNesting), so no pattern can exhaust the native
// stack.
#include <algorithm>
#include <string>

#include "views/RegExp.h"
#include "views/regexp/Ast.h"
#include "views/regexp/CharSets.h"

namespace ostro::regexp {

namespace {

NodePtr Make(NodeKind k) {
  auto n = std::make_unique<Node>();
  n->Kind = k;
  return n;
}

bool IsHex(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
// This expects a unit that passed IsHex. For example, 'c' gives 'c'-'a'+10 = 12, and 'F' gives 15.
uint32_t HexVal(char16_t c) {
  if (c <= u'9') return c - u'0';
  if (c >= u'a') return c - u'a' + 10;
  return c - u'A' + 10;
}

class Parser {
 public:
  Parser(std::u16string_view p, uint8_t mods, Program& prog) : P(p), Mods(mods), Prog(prog) {}

  NodePtr ParseAll() {
    NodePtr n = ParseAlt(0);
    if (I < P.size()) Error(103, I);  // a ')' without its '('
    return n;
  }

 private:
  // Positions are reported one-based: a fault at offset 0 is reported as 1.
  [[noreturn]] void Error(int code, size_t at) { ThrowError(code, static_cast<int>(at) + 1); }

  bool AtEnd() const { return I >= P.size(); }

  // With x off, this does nothing. With x on, it skips white space and '#' comments; a comment
  // stops before its line break, which the loop then skips as white space.
  void SkipExtended() {
    if (!(Mods & kModX)) return;
    while (I < P.size()) {
      char16_t c = P[I];
      if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v') {
        ++I;
      } else if (c == u'#') {
        while (I < P.size() && P[I] != u'\n' && P[I] != u'\r') ++I;
      } else {
        break;
      }
    }
  }

  NodePtr ParseAlt(int depth) {
    NodePtr first = ParseConcat(depth);
    // A single branch is returned as it is. For "a|", the second branch is an empty Concat.
    if (AtEnd() || P[I] != u'|') return first;
    NodePtr alt = Make(NodeKind::Alt);
    alt->Kids.push_back(std::move(first));
    while (!AtEnd() && P[I] == u'|') {
      ++I;
      alt->Kids.push_back(ParseConcat(depth));
    }
    return alt;
  }

  static bool IsQuantifier(char16_t c) { return c == u'*' || c == u'+' || c == u'?' || c == u'{'; }

  NodePtr ParseConcat(int depth) {
    NodePtr cat = Make(NodeKind::Concat);
    for (;;) {
      SkipExtended();
      // '|' and ')' are left for the caller to consume.
      if (AtEnd() || P[I] == u'|' || P[I] == u')') break;
      if (IsQuantifier(P[I])) Error(115, I);
      NodePtr atom = ParseAtom(depth);
      if (!atom) continue;  // a comment or a modifier switch
      SkipExtended();
      if (!AtEnd() && IsQuantifier(P[I])) atom = ParseQuantifier(std::move(atom));
      cat->Kids.push_back(std::move(atom));
    }
    // A lone item is unwrapped, while no items at all gives an empty Concat.
    if (cat->Kids.size() == 1) return std::move(cat->Kids[0]);
    return cat;
  }

  // Reads the digits at `at` and advances past them; no digit gives 0. A ninth digit raises 122,
  // so a value of at most 99999999 always fits in uint32_t.
  uint32_t ReadCount(size_t& at) {
    size_t start = at;
    uint64_t v = 0;
    while (at < P.size() && P[at] >= u'0' && P[at] <= u'9') {
      if (at - start >= 8) Error(122, start);
      v = v * 10 + (P[at] - u'0');
      ++at;
    }
    return static_cast<uint32_t>(v);
  }

  // For example, "{3}" gives min = max = 3, "{2,}" gives 2 and kInfinite, "{,4}" gives 0 and 4,
  // and "{,}" or "{x" raises 129.
  NodePtr ParseQuantifier(NodePtr atom) {
    const size_t qpos = I;
    uint32_t min = 0, max = kInfinite;
    char16_t q = P[I++];
    if (q == u'*') {
    } else if (q == u'+') {
      min = 1;
    } else if (q == u'?') {
      max = 1;
    } else {
      size_t at = I;
      bool hasMin = at < P.size() && P[at] >= u'0' && P[at] <= u'9';
      min = ReadCount(at);
      bool comma = at < P.size() && P[at] == u',';
      if (comma) {
        ++at;
        bool hasMax = at < P.size() && P[at] >= u'0' && P[at] <= u'9';
        if (hasMax) max = ReadCount(at);
        if (!hasMin && !hasMax) Error(129, qpos);
      } else {
        if (!hasMin) Error(129, qpos);
        max = min;
      }
      if (at >= P.size() || P[at] != u'}') Error(129, qpos);
      I = at + 1;
      if (max != kInfinite && min > max) Error(124, qpos);
    }
    // Without the g modifier a quantifier is lazy; a trailing '?' makes it lazy in either case.
    bool greedy = (Mods & kModG) != 0;
    if (!AtEnd() && P[I] == u'?') {
      greedy = false;
      ++I;
    }
    SkipExtended();
    // A second quantifier straight after a first one, as in "a*+", is rejected.
    if (!AtEnd() && IsQuantifier(P[I])) Error(107, I);
    if (atom->Kind == NodeKind::Look) Error(141, qpos);
    // Repeating something that can match nothing more than once is refused; for example, "(a|)*"
    // has MinWidth 0.
    if (max > 1 && MinWidth(*atom) == 0) Error(106, qpos);
    NodePtr r = Make(NodeKind::Repeat);
    r->Min = min;
    r->Max = max;
    r->Greedy = greedy;
    r->Kids.push_back(std::move(atom));
    return r;
  }

  NodePtr CharNode(char16_t c) {
    NodePtr n = Make(NodeKind::Char);
    n->Fold = (Mods & kModI) != 0;
    // With i on, the unit is stored folded, and the Fold flag tells the later stages to fold the
    // input too.
    n->Ch = n->Fold ? Fold(c) : c;
    return n;
  }

  NodePtr ClassNode(const ClassBuilder& b) {
    NodePtr n = Make(NodeKind::Class);
    n->Index = static_cast<uint32_t>(Prog.Classes.size());
    Prog.Classes.push_back(b.Build());
    return n;
  }

  NodePtr AssertNode(Op op) {
    NodePtr n = Make(NodeKind::Assert);
    n->AssertOp = op;
    return n;
  }

  NodePtr ParseAtom(int depth) {
    const size_t at = I;
    char16_t c = P[I++];
    switch (c) {
      case u'.': {
        NodePtr n = Make(NodeKind::Any);
        n->DotAll = (Mods & kModS) != 0;
        return n;
      }
      case u'^':
        return AssertNode((Mods & kModM) ? kBolM : kBol);
      case u'$':
        return AssertNode((Mods & kModM) ? kEolM : kEol);
      case u'[':
        return ParseBracket(at);
      case u'(':
        return ParseGroup(at, depth);
      case u'\\':
        return ParseEscape(at);
      // Any unit without a role here is a literal, including ']', '}' and a stray ')' reaching
      // this point.
      default:
        return CharNode(c);
    }
  }

  // \x.. \u.. \U.. after the letter; I is at the first character after it.
  char16_t ParseHex(char16_t letter) {
    // "\x{h}" takes one to four hex digits, for example "\x{41}" gives 0x41. A missing brace, an
    // empty pair of braces or more than four digits each raise an error.
    if (letter == u'x' && !AtEnd() && P[I] == u'{') {
      size_t start = ++I;
      while (I < P.size() && P[I] != u'}') {
        if (!IsHex(P[I])) Error(108, I);
        ++I;
      }
      if (AtEnd()) Error(108, start - 1);
      size_t n = I - start;
      if (n == 0) Error(111, start - 1);
      if (n > 4) Error(112, start - 1);
      uint32_t v = 0;
      for (size_t k = start; k < I; ++k) v = v * 16 + HexVal(P[k]);
      ++I;
      return static_cast<char16_t>(v);
    }
    // Plain \x takes exactly two hex digits.
    if (letter == u'x') {
      if (AtEnd() || !IsHex(P[I])) Error(111, I);
      if (I + 1 >= P.size() || !IsHex(P[I + 1])) Error(108, I + 1);
      uint32_t v = HexVal(P[I]) * 16 + HexVal(P[I + 1]);
      I += 2;
      return static_cast<char16_t>(v);
    }
    size_t start = I;
    uint32_t v = 0;
    while (I < P.size() && I - start < 4 && IsHex(P[I])) v = v * 16 + HexVal(P[I++]);
    if (I == start) Error(111, start);
    return static_cast<char16_t>(v);
  }

  // \p{..} or \pL after the letter; adds the category to `b`.
  void ParseCategory(ClassBuilder& b, bool negated) {
    // The name is either one unit after the letter or the text up to the next '}'. Names longer
    // than two units and names that AddCategory refuses raise 132.
    const size_t at = I;
    std::u16string_view name;
    if (!AtEnd() && P[I] == u'{') {
      size_t close = P.find(u'}', I + 1);
      if (close == std::u16string_view::npos) Error(132, at);
      name = P.substr(I + 1, close - I - 1);
      I = close + 1;
    } else if (!AtEnd()) {
      name = P.substr(I, 1);
      ++I;
    }
    if (name.empty() || name.size() > 2 || !b.AddCategory(name, negated)) Error(132, at);
  }

  // A class escape (\d \D \s \S \w \W) into a fresh builder; false if `c` is none.
  static bool ClassEscape(char16_t c, ClassBuilder& b) {
    // The upper-case forms negate the whole builder, which is why a fresh builder is passed in.
    switch (c) {
      case u'd':
        b.AddDigits();
        return true;
      case u's':
        b.AddSpaces();
        return true;
      case u'w':
        b.AddWord();
        return true;
      case u'D':
        b.AddDigits();
        b.Negate();
        return true;
      case u'S':
        b.AddSpaces();
        b.Negate();
        return true;
      case u'W':
        b.AddWord();
        b.Negate();
        return true;
      default:
        return false;
    }
  }

  // A single-character escape after the backslash, I past the letter.
  bool SimpleEscape(char16_t c, char16_t& out) {
    switch (c) {
      case u't':
        out = 9;
        return true;
      case u'n':
        out = 10;
        return true;
      case u'r':
        out = 13;
        return true;
      case u'f':
        out = 12;
        return true;
      case u'a':
        out = 7;
        return true;
      case u'e':
        out = 27;
        return true;
      case u'x':
      case u'u':
      case u'U':
        out = ParseHex(c);
        return true;
      default:
        return false;
    }
  }

  NodePtr ParseEscape(size_t at) {
    if (AtEnd()) Error(110, at);
    char16_t c = P[I++];
    ClassBuilder b;
    // The order of the checks decides what each letter means: class escapes first, then
    // categories, assertions and back-references, then simple escapes.
    if (ClassEscape(c, b)) return ClassNode(b);
    switch (c) {
      case u'p':
      case u'P':
        ParseCategory(b, c == u'P');
        return ClassNode(b);
      case u'b':
        return AssertNode(kWordB);
      case u'B':
        return AssertNode(kNotWordB);
      case u'A':
        return AssertNode(kBol);
      case u'Z':
        return AssertNode(kEol);
      default:
        break;
    }
    // A back-reference takes every following digit, so "\12" refers to group 12. The number is not
    // checked against GroupCount here, and "\0" falls through to a literal '0'.
    if (c >= u'1' && c <= u'9') {
      size_t p = I - 1;
      uint32_t n = ReadCount(p);
      I = p;
      NodePtr r = Make(NodeKind::Backref);
      r->Index = n;
      r->Fold = (Mods & kModI) != 0;
      return r;
    }
    char16_t ch;
    if (SimpleEscape(c, ch)) return CharNode(ch);
    // Any other escaped unit stands for itself, as "\." does.
    return CharNode(c);
  }

  // Literals are kept apart from classes so that folding under i widens only the literals, not \w
  // or \p sets.
  NodePtr ParseBracket(size_t at) {
    ClassBuilder lits;   // folded when i is on
    ClassBuilder fixed;  // classes and categories, never folded
    bool negate = false;
    if (!AtEnd() && P[I] == u'^') {
      negate = true;
      ++I;
    }
    bool first = true;
    for (;;) {
      if (AtEnd()) Error(113, at);
      char16_t c = P[I];
      // A ']' straight after '[' or "[^" is a literal, as in "[]a]".
      if (c == u']' && !first) {
        ++I;
        break;
      }
      first = false;
      // One member: a literal (possibly the start of a range) or a class.
      char16_t lo;
      if (!ReadBracketMember(lits, fixed, lo)) continue;
      // A dash before ']' is not a range, so in "[a-]" the '-' is read as a literal on the next
      // round.
      if (I + 1 < P.size() && P[I] == u'-' && P[I + 1] != u']') {
        size_t dash = I++;
        char16_t hi;
        ClassBuilder dummy1, dummy2;
        // When the range's upper end is a class, lo and '-' become literals and the class joins
        // fixed.
        if (!ReadBracketMember(dummy1, dummy2, hi)) {
          // "a-\d": the dash is a literal.
          lits.Add(lo);
          lits.Add(u'-');
          fixed.Merge(dummy2);
          continue;
        }
        // A reversed range such as "[z-a]" raises 109 at the dash.
        if (hi < lo) Error(109, dash);
        lits.AddRange(lo, hi);
      } else {
        lits.Add(lo);
      }
    }
    // Folding comes before negation, so "[^a]" under i excludes 'A' as well.
    if (Mods & kModI) lits.CloseUnderFolding();
    lits.Merge(fixed);
    if (negate) lits.Negate();
    NodePtr n = Make(NodeKind::Class);
    n->Index = static_cast<uint32_t>(Prog.Classes.size());
    Prog.Classes.push_back(lits.Build());
    return n;
  }

  // Reads one bracket member. A literal code unit goes to `ch` (true); a class
  // member is added to `fixed` (false).
  bool ReadBracketMember(ClassBuilder& lits, ClassBuilder& fixed, char16_t& ch) {
    if (AtEnd()) Error(113, I);
    char16_t c = P[I++];
    if (c != u'\\') {
      ch = c;
      return true;
    }
    if (AtEnd()) Error(116, I - 1);
    const size_t at = I - 1;
    c = P[I++];
    // Negated class escapes are refused inside brackets with 130; \d, \s, \w and \p join fixed
    // instead.
    if (c == u'D' || c == u'S' || c == u'W') Error(130, at);
    ClassBuilder b;
    if (ClassEscape(c, b)) {
      fixed.Merge(b);
      return false;
    }
    if (c == u'p' || c == u'P') {
      ParseCategory(fixed, c == u'P');
      return false;
    }
    if (SimpleEscape(c, ch)) return true;
    // Any other escaped unit is literal, so "\]" and "\-" give a bracket or a dash.
    ch = c;
    (void)lits;
    return true;
  }

  // Handles "(?#...)" comments and "(?modifiers)" switches, both of which return nullptr. It also
  // handles "(?:...)", "(?=...)" and "(?modifiers:...)", as well as plain capturing groups.
  NodePtr ParseGroup(size_t at, int depth) {
    bool capture = true;
    bool look = false;
    const uint8_t saved = Mods;
    if (!AtEnd() && P[I] == u'?') {
      ++I;
      if (AtEnd()) Error(127, I);
      char16_t c = P[I];
      if (c == u'#') {
        // A comment ends at the first ')', with no nesting and no escapes.
        size_t close = P.find(u')', I);
        if (close == std::u16string_view::npos) Error(125, at);
        I = close + 1;
        return nullptr;
      }
      if (c == u':') {
        capture = false;
        ++I;
      } else if (c == u'=') {
        capture = false;
        look = true;
        ++I;
      } else {
        uint8_t mods = Mods;
        bool off = false;
        for (;;) {
          if (AtEnd()) Error(127, I);
          char16_t m = P[I];
          uint8_t bit = ModifierBit(m);
          // A '-' turns off the letters after it, so "(?i-s)" sets i and clears s.
          if (m == u'-') {
            off = true;
          } else if (bit) {
            mods = off ? (mods & ~bit) : (mods | bit);
          } else if (m == u')') {
            ++I;
            // A bare switch outlasts this call because the enclosing group's restore at its own
            // ')' is what ends it.
            Mods = mods;  // to the end of the enclosing group
            return nullptr;
          } else if (m == u':') {
            ++I;
            Mods = mods;  // for this group only
            capture = false;
            break;
          } else {
            Error(127, I);
          }
          ++I;
        }
      }
    }
    // Limits are checked before numbering, and the number is taken before the body is parsed, so
    // groups are numbered by the order of their '('.
    if (Prog.GroupCount >= TZRKRegExp::kMaxSubExpressions || depth >= kMaxNesting) Error(102, at);
    uint32_t number = 0;
    if (capture) number = static_cast<uint32_t>(++Prog.GroupCount);
    NodePtr body = ParseAlt(depth + 1);
    if (AtEnd() || P[I] != u')') Error(103, at);
    ++I;
    // Restores the modifiers, undoing both a scoped "(?i:...)" and any bare switches inside the
    // body.
    Mods = saved;
    NodePtr g = Make(look ? NodeKind::Look : NodeKind::Group);
    g->Index = number;
    g->Kids.push_back(std::move(body));
    return g;
  }

  std::u16string_view P;
  size_t I = 0;
  uint8_t Mods;
  Program& Prog;
};

}  // namespace

NodePtr ParsePattern(std::u16string_view pattern, uint8_t modifiers, Program& prog) {
  Parser parser(pattern, modifiers, prog);
  return parser.ParseAll();
}

// Gives the fewest code units a node can match, counting a back-reference as one unit.
uint64_t MinWidth(const Node& n) {
  switch (n.Kind) {
    case NodeKind::Char:
    case NodeKind::Any:
    case NodeKind::Class:
    case NodeKind::Backref:
      return 1;
    case NodeKind::Empty:
    case NodeKind::Assert:
    case NodeKind::Look:
      return 0;
    case NodeKind::Group:
      return MinWidth(*n.Kids[0]);
    case NodeKind::Concat: {
      uint64_t s = 0;
      for (auto& k : n.Kids) s += MinWidth(*k);
      return s;
    }
    // An alternation is as short as its shortest branch, so "a|" gives 0.
    case NodeKind::Alt: {
      uint64_t m = UINT64_MAX;
      for (auto& k : n.Kids) m = std::min(m, MinWidth(*k));
      return m;
    }
    case NodeKind::Repeat:
      // A repeat with Min 0 can match nothing; otherwise this returns one copy's width, which is
      // enough to tell zero from non-zero.
      return n.Min ? MinWidth(*n.Kids[0]) : 0;
  }
  return 0;
}

}  // namespace ostro::regexp

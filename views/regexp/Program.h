// The compiled form of a pattern: instructions for the backtracking matcher,
// the character classes and literals they refer to, what the search loop
// knows before running them (anchoring, a literal prefix, the set of
// characters a match can start with, a literal every match contains), and the
// syntax tree from which the linear-time engines' program is expanded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ostro::regexp {

struct Node;

// Modifier bits: i, s, g, m, x.
enum : uint8_t { kModI = 1, kModS = 2, kModG = 4, kModM = 8, kModX = 16 };

// The bit of a modifier letter of either case; 0 for any other character.
inline uint8_t ModifierBit(char16_t c) {
  switch (c | 0x20) {
    case u'i':
      return kModI;
    case u's':
      return kModS;
    case u'g':
      return kModG;
    case u'm':
      return kModM;
    case u'x':
      return kModX;
    default:
      return 0;
  }
}

enum Op : uint8_t {
  kMatch,
  kChar,   // a: the code unit
  kCharI,  // a: the folded code unit, compared with the folded input
  kStr,    // a: index into Strings
  kStrI,   // a: index into Strings (folded)
  kAny,    // any code unit
  kAnyNL,  // any code unit but a line separator
  kClass,  // a: index into Classes
  kBol,    // start of input
  kEol,    // end of input
  kBolM,   // start of input or of a line
  kEolM,   // end of input or of a line
  kWordB,
  kNotWordB,
  kSave,       // a: slot
  kSplit,      // go to a, on failure to b
  kJmp,        // a: target
  kRepSimple,  // a single-code-unit item repeated: item op, a item arg, b min, c max
  kLoopInit,   // reg: loop register
  kLoop,       // reg, a min, b max, c exit, flag greedy
  kBackref,    // a: group
  kBackrefI,   // a: group
  kLookBegin,
  kLookEnd,
  kFail,
  kLookHolds,  // expanded programs only: a: the look-ahead's table
};

inline constexpr uint32_t kInfinite = 0xFFFFFFFFu;

struct Inst {
  Op op;
  uint8_t flag = 0;  // kLoop, kRepSimple: greedy
  uint8_t item = 0;  // kRepSimple: the item's op (kChar, kCharI, kAny, kAnyNL, kClass)
  // kRepSimple, greedy: no item can be the continuation's first unit, so
  // giving items back never helps.
  bool possessive = false;
  uint16_t reg = 0;  // kLoopInit, kLoop: loop register
  // kRepSimple: the code units the continuation must start with (one of the
  // two), or -1 when it may start with anything.
  int32_t hint = -1;
  int32_t hint2 = -1;
  uint32_t a = 0;
  uint32_t b = 0;
  uint32_t c = 0;
};

// A set of code units: ASCII as a bitmap, the rest as sorted inclusive ranges.
class CharClass {
 public:
  bool Has(char16_t c) const {
    if (c < 128) return (Ascii[c >> 6] >> (c & 63)) & 1;
    return HasWide(c);
  }
  bool HasWide(char16_t c) const;
  bool AnyWide() const { return !Wide.empty(); }

  uint64_t Ascii[2] = {0, 0};
  std::vector<char16_t> Wide;  // lo, hi pairs, all >= 128, ascending
  // The units outside the set when there are one or two of them ([^x]), so
  // that a run of members is found by searching for them; 0 otherwise.
  uint8_t OutsideCount = 0;
  char16_t Outside[2] = {0, 0};
};

// A literal searched for in the input: the code units, folded when Fold, and
// the one position of it (Anchor) whose variants (Unit1, Unit2) are looked
// for first.
struct Literal {
  std::u16string Text;
  bool Fold = false;
  uint32_t Anchor = 0;
  char16_t Unit1 = 0, Unit2 = 0;
  bool Searchable() const { return !Text.empty(); }
};

struct Program {
  std::vector<Inst> Code;
  std::vector<CharClass> Classes;
  std::vector<std::u16string> Strings;
  int GroupCount = 0;  // capturing groups
  int LoopCount = 0;   // loop registers

  // Search accelerators.
  bool AnchoredStart = false;  // a match can only start at the input's start
  std::u16string Prefix;       // every match starts with this (folded when PrefixFold)
  bool PrefixFold = false;
  bool PureLiteral = false;  // the pattern is exactly Prefix, with no groups
  bool HasFirstSet = false;  // FirstAscii/FirstWide restrict where a match starts
  uint64_t FirstAscii[2] = {0, 0};
  bool FirstWide = false;
  // The same set when it is small enough to search for SIMD-fast: one to
  // four ASCII units, or one range of them.
  uint8_t FirstUnitCount = 0;
  char16_t FirstUnits[4] = {0, 0, 0, 0};
  bool FirstIsRange = false;
  char16_t FirstLo = 0, FirstHi = 0;
  // Every match lies after a leading .* that matches everything: a match
  // exists only if one starts at the first position tried.
  bool LeadingDotStar = false;
  Literal Required;  // occurs in every match (empty: none worth a search)
  // The instruction of an unbounded simple repeat that every attempt runs
  // first, the same way wherever it starts (only captures and first passes
  // of loops before it); -1 when there is none. Without back-references, an
  // attempt that failed at p has then tried every continuation a start inside
  // the run of items from p could try.
  int32_t LeadingRun = -1;
  uint64_t MinLength = 0;  // the fewest code units a match takes (saturated)

  // What the linear-time engines need. Back-references, and look-aheads that
  // capture, keep the backtracking matcher with its budget.
  bool NeedsBacktracking = false;
  uint64_t ExpandedSize = 0;  // instructions of the expanded program (saturated)
  std::shared_ptr<const Node> Tree;

  size_t SlotCount() const { return 32 + 2 * static_cast<size_t>(LoopCount); }
  // Whether a match can start with c (HasFirstSet only).
  bool InFirstSet(char16_t c) const {
    return c < 128 ? (FirstAscii[c >> 6] >> (c & 63)) & 1 : FirstWide;
  }
};

// Compiles `pattern` with the modifier bits of TZRKRegExp (i 1, s 2, g 4, m 8,
// x 16); throws EZRKRegExprError.
void CompileProgram(std::u16string_view pattern, uint8_t modifiers, Program& out);

// Simple case folding of one code unit.
char16_t FoldWide(char16_t c);
inline char16_t Fold(char16_t c) {
  if (c < 128) return (c >= u'A' && c <= u'Z') ? c + 32 : c;
  return FoldWide(c);
}
// Whether a code unit is a line separator (\n \r U+0085 U+2028 U+2029).
inline bool IsLineSep(char16_t c) {
  return c == u'\n' || c == u'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}
// Whether a code unit is a word character (\w).
bool IsWordChar(char16_t c);
// Whether a code unit is a blank (\s).
bool IsSpaceChar(char16_t c);

[[noreturn]] void ThrowError(int code, int position);

}  // namespace ostro::regexp

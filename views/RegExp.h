// The program's regular-expression engine, on UTF-16 text.
//
// Dialect: literals; . ^ $ \A \Z \b \B; \d \D \s \S \w \W; \p{..} \P{..}
// (Unicode general categories: L Lu Ll Lt Lm Lo M Mn Mc Me N Nd Nl No P Pc Pd
// Ps Pe Pi Pf Po S Sm Sc Sk So Z Zs Zl Zp C Cc Cf Cs Co Cn, also \pL); bracket
// sets with ranges and the members \d \s \w \p{..}; escapes \t \n \r \f \a \e
// \xHH \x{H..HHHH} \uH..HHHH \UH..HHHH, any other escaped character standing
// for itself; groups ( ) (?: ) (?= ) (?#...) and inline modifiers
// (?imsgx-imsgx), which last to the end of the enclosing group; | ; back-
// references \1 \2 ...; repeats * + ? {n} {n,} {n,m}, lazy with a trailing ?.
// Character classes: \d is 0-9; \w is letters (L), decimal digits (Nd) and _;
// \s is the blanks \t \n \v \f \r, U+0085 and the separators (Z). Line
// separators (for . without s and ^ $ with m) are \n, \r, U+0085, U+2028 and
// U+2029. Characters are UTF-16 code units; case-insensitive matching uses the
// simple one-to-one Unicode case mappings.
//
// Modifiers of a new engine: i off, s on, g on, m off, x off.
//
// Time. A search finds the match a backtracking matcher finds (leftmost, then
// the first alternative and the greedy or lazy choice in pattern order, with
// the same captures), and for every pattern without back-references it takes
// time proportional to the pattern's size (repeat counts written out) times
// the input's length, whatever pattern and input: no (instruction, position)
// pair is tried twice. Before any matching, an input shorter than any match,
// or missing a literal that every match contains, is turned down; a pattern
// that starts with .* is tried at the first position only.
//
// Budgets. Patterns with back-references, or with look-aheads that capture,
// run on a backtracking matcher with an explicit heap stack, never recursion:
// one Exec may hold at most kMaxBacktrackEntries entries on its stack and
// take at most kBaseStepBudget + kStepsPerChar * (the input's length) steps,
// one per instruction run and one per character any instruction scans; beyond
// either it raises error 1014 "Loop Stack Exceeded". So do the rare patterns
// whose repeat counts, written out as far as the input at hand could use
// them, would exceed 50,000 instructions (such as (?:a|b{1,900}){1,900}). No
// other search raises an error, except on inputs of 2^31 - 1 code units or
// more. Compiling is linear in the pattern's length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ostro::regexp {
struct Program;
class Searcher;
}  // namespace ostro::regexp

// A compile error (code below 1000: the message is "%s (pos: %d)" with the
// 1-based position in the pattern where it was found) or a run-time error
// (the message alone).
class EZRKRegExprError : public std::runtime_error {
 public:
  EZRKRegExprError(int code, int position, const std::string& message)
      : std::runtime_error(message), FErrorCode(code), FCompilerErrorPos(position) {}
  int ErrorCode() const { return FErrorCode; }
  int CompilerErrorPos() const { return FCompilerErrorPos; }

 private:
  int FErrorCode;
  int FCompilerErrorPos;
};

class TZRKRegExp {
 public:
  static constexpr int kMaxSubExpressions = 15;
  static constexpr size_t kMaxBacktrackEntries = size_t{1} << 21;
  static constexpr uint64_t kBaseStepBudget = 5'000'000;
  static constexpr uint64_t kStepsPerChar = 256;

  TZRKRegExp();
  explicit TZRKRegExp(std::u16string_view expression);
  ~TZRKRegExp();
  TZRKRegExp(const TZRKRegExp&) = delete;
  TZRKRegExp& operator=(const TZRKRegExp&) = delete;

  const std::u16string& Expression() const { return FExpression; }
  // Takes a new pattern; it is compiled on the next Compile or Exec.
  void SetExpression(std::u16string_view expression);

  bool ModifierI() const { return FModifiers & kModI; }
  bool ModifierS() const { return FModifiers & kModS; }
  bool ModifierG() const { return FModifiers & kModG; }
  bool ModifierM() const { return FModifiers & kModM; }
  bool ModifierX() const { return FModifiers & kModX; }
  void SetModifierI(bool on) { SetModifier(kModI, on); }
  void SetModifierS(bool on) { SetModifier(kModS, on); }
  void SetModifierG(bool on) { SetModifier(kModG, on); }
  void SetModifierM(bool on) { SetModifier(kModM, on); }
  void SetModifierX(bool on) { SetModifier(kModX, on); }
  // The modifiers in the inline form: the letters switched on, "-", the letters
  // switched off ("sg-imx").
  std::u16string ModifierStr() const;
  // Applies a modifier text of the inline form ("i", "-g", "im-sx"); raises
  // error 127 for any other letter.
  void SetModifierStr(std::u16string_view text);

  // Compiles the expression unless it is already compiled; raises the compile
  // error, or 1003 for an empty expression.
  void Compile();

  // Searches `input` from its start / from `offset` (0-based). The input is not
  // copied: it must stay alive and unchanged while ExecNext and the match
  // accessors are used.
  bool Exec(std::u16string_view input);
  bool ExecPos(std::u16string_view input, size_t offset);
  // Searches again after the last match (one character further after an empty
  // match). False when there was no last match.
  bool ExecNext();

  // Results of the last successful search: 0 is the whole match, 1..15 the
  // capturing groups. Positions are 0-based offsets in the input; a group that
  // took no part has position -1 and length -1.
  int SubExprMatchCount() const;
  ptrdiff_t MatchPos(int index) const;
  ptrdiff_t MatchLen(int index) const;
  std::u16string_view Match(int index) const;

  // The message of an error code.
  static std::string ErrorMsg(int code);

 private:
  enum : uint8_t { kModI = 1, kModS = 2, kModG = 4, kModM = 8, kModX = 16 };
  void SetModifier(uint8_t bit, bool on);
  bool Run(size_t offset);

  std::u16string FExpression;
  uint8_t FModifiers = kModS | kModG;
  std::unique_ptr<ostro::regexp::Program> FProgram;
  std::unique_ptr<ostro::regexp::Searcher> FSearcher;
  std::u16string_view FInput;
  bool FMatched = false;
  int FGroupCount = 0;
  ptrdiff_t FStart[TZRKRegExp::kMaxSubExpressions + 1];
  ptrdiff_t FEnd[TZRKRegExp::kMaxSubExpressions + 1];
};

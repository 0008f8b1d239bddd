/*
 * Keeps the pattern and modifier bits and compiles them into a program only when needed. The
 * program goes to a reusable searcher, whose capture slots are copied into per-group start and end
 * offsets. Any change of pattern or modifiers drops the compiled program and the last match, so
 * the next Exec compiles again. Compile errors carry their code and 1-based position.
 */
#include "views/RegExp.h"

#include <cstdio>

#include "views/regexp/Program.h"
#include "views/regexp/Searcher.h"

namespace ostro::regexp {

// Appends the position to the code's message; code 127 at position 3 gives "TZRKRegExpr(comp):
// Urecognized Modifier (pos: 3)".
void ThrowError(int code, int position) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " (pos: %d)", position);
  throw EZRKRegExprError(code, position, TZRKRegExp::ErrorMsg(code) + buf);
}

}  // namespace ostro::regexp

TZRKRegExp::TZRKRegExp() = default;

TZRKRegExp::TZRKRegExp(std::u16string_view expression) : FExpression(expression) {}

TZRKRegExp::~TZRKRegExp() = default;

void TZRKRegExp::SetExpression(std::u16string_view expression) {
  // An unchanged pattern keeps its compiled program; before the first compile the same text is
  // simply stored again.
  if (FProgram && expression == FExpression) return;
  FExpression = expression;
  FProgram.reset();
  FMatched = false;
}

void TZRKRegExp::SetModifier(uint8_t bit, bool on) {
  uint8_t m = on ? (FModifiers | bit) : (FModifiers & ~bit);
  if (m == FModifiers) return;
  FModifiers = m;
  FProgram.reset();
  FMatched = false;
}

std::u16string TZRKRegExp::ModifierStr() const {
  static constexpr char16_t kLetters[] = u"isgmx";
  static constexpr uint8_t kBits[] = {kModI, kModS, kModG, kModM, kModX};
  std::u16string on, off;
  for (int i = 0; i < 5; ++i) (FModifiers & kBits[i] ? on : off) += kLetters[i];
  if (!off.empty()) on += u'-' + off;
  return on;
}

void TZRKRegExp::SetModifierStr(std::u16string_view text) {
  // Works on a copy, so text rejected partway leaves the modifiers as they were.
  uint8_t m = FModifiers;
  bool off = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    uint8_t bit = ostro::regexp::ModifierBit(c);
    // A "-" turns every later letter into a switch-off; from the default s and g, "im-sx" leaves
    // i, g and m on.
    if (c == u'-')
      off = true;
    else if (bit)
      m = off ? (m & ~bit) : (m | bit);
    else
      ostro::regexp::ThrowError(127, static_cast<int>(i) + 1);
  }
  if (m != FModifiers) {
    FModifiers = m;
    FProgram.reset();
    FMatched = false;
  }
}

void TZRKRegExp::Compile() {
  if (FProgram) return;
  if (FExpression.empty()) throw EZRKRegExprError(1003, 0, ErrorMsg(1003));
  // FProgram takes the new program only after compiling succeeds, so a failed compile leaves
  // nothing compiled and the next call tries again.
  auto prog = std::make_unique<ostro::regexp::Program>();
  ostro::regexp::CompileProgram(FExpression, FModifiers, *prog);
  // One searcher is kept across recompiles and pointed at each new program.
  if (!FSearcher) FSearcher = std::make_unique<ostro::regexp::Searcher>();
  FSearcher->SetProgram(prog.get());
  FGroupCount = prog->GroupCount;
  FProgram = std::move(prog);
}

bool TZRKRegExp::Exec(std::u16string_view input) {
  return ExecPos(input, 0);
}

bool TZRKRegExp::ExecPos(std::u16string_view input, size_t offset) {
  Compile();
  FInput = input;
  return Run(offset);
}

bool TZRKRegExp::ExecNext() {
  if (!FMatched) return false;
  size_t next = static_cast<size_t>(FEnd[0]);
  // After an empty match the search starts one code unit further; otherwise it would find the same
  // empty match again.
  if (FEnd[0] == FStart[0]) ++next;
  Compile();
  return Run(next);
}

bool TZRKRegExp::Run(size_t offset) {
  FMatched = false;
  if (!FSearcher->Run(FInput.data(), FInput.size(), offset)) return false;
  FMatched = true;
  // Slots 2g and 2g+1 hold group g's bounds. Groups beyond the pattern's count, or with unset or
  // reversed bounds, are stored as -1.
  for (int g = 0; g <= kMaxSubExpressions; ++g) {
    const int32_t b = FSearcher->Slot(2 * g), e = FSearcher->Slot(2 * g + 1);
    if (g > FGroupCount || b < 0 || e < b) {
      FStart[g] = FEnd[g] = -1;
    } else {
      FStart[g] = b;
      FEnd[g] = e;
    }
  }
  return true;
}

int TZRKRegExp::SubExprMatchCount() const {
  if (!FMatched) return -1;
  // The highest group that took part, not how many did: with groups 1 and 3 matched and 2 not, the
  // result is 3; it is 0 when no group matched.
  int last = 0;
  for (int g = 1; g <= FGroupCount; ++g)
    if (FStart[g] >= 0) last = g;
  return last;
}

ptrdiff_t TZRKRegExp::MatchPos(int index) const {
  if (!FMatched || index < 0 || index > kMaxSubExpressions) return -1;
  return FStart[index];
}

ptrdiff_t TZRKRegExp::MatchLen(int index) const {
  if (!FMatched || index < 0 || index > kMaxSubExpressions || FStart[index] < 0) return -1;
  return FEnd[index] - FStart[index];
}

std::u16string_view TZRKRegExp::Match(int index) const {
  // MatchLen's -1 covers no match, an index out of range and a group that took no part; each gives
  // an empty view.
  if (MatchLen(index) < 0) return {};
  return FInput.substr(static_cast<size_t>(FStart[index]),
                       static_cast<size_t>(FEnd[index] - FStart[index]));
}

// Codes below 1000 are compile errors, while 1003 and 1014 are run-time errors; any other code
// gets the generic text.
std::string TZRKRegExp::ErrorMsg(int code) {
  switch (code) {
    case 0:
      return "No errors";
    case 102:
      return "TZRKRegExpr(comp): ParseReg Too Many ()";
    case 103:
      return "TZRKRegExpr(comp): ParseReg Unmatched ()";
    case 106:
      return "TZRKRegExpr(comp): *+ Operand Could Be Empty";
    case 107:
      return "TZRKRegExpr(comp): Nested *?+";
    case 108:
      return "TZRKRegExpr(comp): Bad Hex Digit";
    case 109:
      return "TZRKRegExpr(comp): Invalid [] Range";
    case 110:
      return "TZRKRegExpr(comp): Parse Atom Trailing \\";
    case 111:
      return "TZRKRegExpr(comp): No Hex Code After \\x or \\u or \\U";
    case 112:
      return "TZRKRegExpr(comp): Hex Code After \\x or \\u or \\U Is Too Big";
    case 113:
      return "TZRKRegExpr(comp): Unmatched []";
    case 115:
      return "TZRKRegExpr(comp): ?+*{ Follows Nothing";
    case 116:
      return "TZRKRegExpr(comp): Trailing \\";
    case 122:
      return "TZRKRegExpr(comp): BRACES Argument Too Big";
    case 124:
      return "TZRKRegExpr(comp): BRACE Min Param Greater then Max";
    case 125:
      return "TZRKRegExpr(comp): Unclosed (?#Comment)";
    case 127:
      return "TZRKRegExpr(comp): Urecognized Modifier";
    case 129:
      return "TZRKRegExpr(comp): BRACEs are not balansed";
    case 130:
      return "TZRKRegExpr(comp): \\S, \\D, \\W are not supported in ranges operator ([...]) yet. "
             "Sorry.";
    case 132:
      return "TZRKRegExpr(comp): Bad format for Unicode category";
    case 141:
      return "TZRKRegExpr(comp): this construct ( \"+?\", \"*?\", \"{min, max}\" ) is not "
             "supported for lookahead group. Use (?= (subgroup){min,max} ) instead of (?= group "
             "){min,max}.";
    case 1003:
      return "TZRKRegExpr(exec): Not Assigned Expression Property";
    case 1014:
      return "TZRKRegExpr(exec): Loop Stack Exceeded";
    default:
      return "TZRKRegExpr: Unknown error";
  }
}

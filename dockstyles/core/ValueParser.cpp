/*
 * Splits a style value text into tokens one at a time: brackets, commas, decimal or $ hex integers
 * and ASCII identifiers. The constructor reads the first token. Expect and ExpectInteger each
 * check the current token and then move to the next one, so callers look at Token before they
 * consume it. Every syntax error goes through Fail, which throws EZRKValueSyntax.
 */
#include "dockstyles/core/ValueParser.h"

#include "dockstyles/core/DockStyleErrors.h"

namespace {

// Only ASCII letters fold, so the SameTextAscii overloads compare all other characters exactly.
char16_t Lower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? c + 32 : c;
}
bool IsLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
int HexDigit(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

bool SameTextAscii(std::u16string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Each byte is widened through unsigned char so bytes above 127 do not turn negative before
    // comparison.
    if (Lower(a[i]) != Lower(static_cast<char16_t>(static_cast<unsigned char>(b[i])))) return false;
  }
  return true;
}

bool SameTextAscii(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

TZRKValueParser::TZRKValueParser(std::u16string_view text) : FText(text) {
  Next();
}

void TZRKValueParser::Fail() {
  throw EZRKValueSyntax();
}

bool TZRKValueParser::IdentIs(std::string_view name) const {
  return FToken == vtIdent && SameTextAscii(FIdent, name);
}

void TZRKValueParser::Next() {
  while (FPos < FText.size() && FText[FPos] >= 1 && FText[FPos] <= 32) ++FPos;
  if (FPos >= FText.size()) {
    FToken = vtEof;
    return;
  }
  const char16_t c = FText[FPos];
  switch (c) {
    case u'(':
      FToken = vtOpenRound;
      ++FPos;
      return;
    case u')':
      FToken = vtCloseRound;
      ++FPos;
      return;
    case u',':
      FToken = vtComma;
      ++FPos;
      return;
    case u'{':
      FToken = vtOpenBrace;
      ++FPos;
      return;
    case u'}':
      FToken = vtCloseBrace;
      ++FPos;
      return;
    case u'[':
      FToken = vtOpenBlock;
      ++FPos;
      return;
    case u']':
      FToken = vtCloseBlock;
      ++FPos;
      return;
    default:
      break;
  }
  if (c == u'$') {
    ++FPos;
    uint32_t v = 0;
    int digits = 0;
    bool any = false;
    for (int d; FPos < FText.size() && (d = HexDigit(FText[FPos])) >= 0; ++FPos) {
      any = true;
      // Leading zeros do not count towards the eight digits a value may have.
      if (v != 0 || d != 0) ++digits;
      // "$000000001" counts one digit and passes, but nine significant digits fail.
      if (digits > 8) Fail();
      v = (v << 4) | static_cast<uint32_t>(d);
    }
    if (!any) Fail();  // "$" alone
    // Values above 7FFFFFFF wrap to negative, so $FFFFFFFF reads as -1.
    FInteger = static_cast<int32_t>(v);
    FToken = vtInteger;
    return;
  }
  if (c == u'-' || IsDigit(c)) {
    const bool negative = c == u'-';
    if (negative) ++FPos;
    // The digit must follow the minus directly, so "-" alone or "- 5" fails.
    if (FPos >= FText.size() || !IsDigit(FText[FPos])) Fail();
    // The negative limit is one higher, so -2147483648 is accepted while 2147483648 fails.
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t v = 0;
    for (; FPos < FText.size() && IsDigit(FText[FPos]); ++FPos) {
      v = v * 10 + (FText[FPos] - u'0');
      if (v > limit) Fail();
    }
    FInteger = static_cast<int32_t>(negative ? -v : v);
    FToken = vtInteger;
    return;
  }
  if (IsLetter(c)) {
    const size_t start = FPos;
    while (FPos < FText.size() && (IsLetter(FText[FPos]) || IsDigit(FText[FPos]))) ++FPos;
    FIdent = FText.substr(start, FPos - start);
    FToken = vtIdent;
    return;
  }
  Fail();
}

void TZRKValueParser::Expect(TZRKValToken t) {
  if (FToken != t) Fail();
  // Expecting the end does not advance, since Next at the end would only yield vtEof again.
  if (t != vtEof) Next();
}

int32_t TZRKValueParser::ExpectInteger() {
  if (FToken != vtInteger) Fail();
  // The value is saved before Next, because Next overwrites FInteger when the following token is
  // also an integer.
  const int32_t v = FInteger;
  Next();
  return v;
}

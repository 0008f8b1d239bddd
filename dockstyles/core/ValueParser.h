// The one tokenizer every value text of a style file is read with: margins,
// metrics, regions, colours, sets, Booleans and enumerations.
//
// Characters 1 to 32 between tokens are skipped. Integers are decimal
// ("-" for negative, at most a 32-bit signed value) or "$" and at most eight
// hexadecimal digits (a 32-bit pattern, so $FFFFFFFF is -1); longer literals
// are refused. Anything out of place throws EZRKValueSyntax("Invalid value
// syntax").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum TZRKValToken {
  vtInteger,
  vtIdent,
  vtOpenRound,
  vtCloseRound,
  vtComma,
  vtOpenBrace,
  vtCloseBrace,
  vtOpenBlock,
  vtCloseBlock,
  vtEof,
};

class TZRKValueParser {
 public:
  // Reads the first token.
  explicit TZRKValueParser(std::u16string_view text);

  TZRKValToken Token() const { return FToken; }
  // The value of a vtInteger token.
  int32_t Integer() const { return FInteger; }
  // The text of a vtIdent token.
  std::u16string_view Ident() const { return FIdent; }
  // Whether the current identifier equals name without regard to ASCII case.
  bool IdentIs(std::string_view name) const;

  void Next();
  // Throws unless the current token is t, then moves on.
  void Expect(TZRKValToken t);
  int32_t ExpectInteger();
  // Throws unless the whole text has been read.
  void ExpectEof() { Expect(vtEof); }

  [[noreturn]] static void Fail();

 private:
  std::u16string_view FText;
  size_t FPos = 0;
  TZRKValToken FToken = vtEof;
  int32_t FInteger = 0;
  std::u16string_view FIdent;
};

// ASCII case-insensitive comparison of a UTF-16 text with an ASCII name.
bool SameTextAscii(std::u16string_view a, std::string_view b);
bool SameTextAscii(std::u16string_view a, std::u16string_view b);

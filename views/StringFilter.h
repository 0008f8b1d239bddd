#pragma once

#include <memory>
#include <string>

#include "views/Filter.h"
#include "views/RegExp.h"
#include "views/regexp/Program.h"

// A condition on a text property: substring search, equality (both
// case-sensitive) or a regular expression.
class TZRKStringFilter : public TZRKFilter {
 public:
  static TZRKFilterClass Class();
  TZRKFilterClass ClassType() const override { return Class(); }

  const std::u16string& Value() const { return FValue; }
  // The text form has no escape for a double quote, so a value holding one is
  // refused with EPropertyError (a regular expression can match one as \x22).
  void SetValue(std::u16string value);

  std::u16string GetValueAsString() const override { return FValue; }
  void SetValueAsString(std::u16string_view text) override {
    FValue = text;
    ValueChanged();
    NoteEdit();
  }
  TZRKLogFilterOperations GetAvailableOpertaions() const override { return 0x0073; }
  bool SameValue(const TZRKFilter& other) const override {
    return FValue == static_cast<const TZRKStringFilter&>(other).FValue;
  }

  // Whether `value` passes. Contains with an empty Value never passes. RegExp
  // raises EZRKRegExprError when Value does not compile (1003 when it is empty)
  // or the match runs out of its budget.
  bool Accept(std::u16string_view value);

  // The regular-expression test: the first match of Value in `value`, with the
  // characters at or below U+0020 at both ends removed, is not empty. The
  // pattern is compiled only when it differs from the one compiled last.
  bool MatchesRegExp(std::u16string_view value);
  // Compiles Value now if it is not the last pattern compiled (throws as
  // MatchesRegExp does).
  void PrepareRegExp();

 protected:
  void AssignValue(const TZRKFilter& source) override;
  // The engine for Value; created on first use.
  TZRKRegExp& Engine();

  std::u16string FValue;

 private:
  // After every change of FValue: the pattern is to be compiled again and
  // the part searched for is planned anew.
  void ValueChanged();
  // Whether `text` holds Value (not empty), as the literal search of the
  // regular expressions finds it.
  bool Holds(std::u16string_view text) const;

  std::unique_ptr<TZRKRegExp> FRegExp;
  // Whether the engine holds Value compiled.
  bool FPrepared = false;
  ostro::regexp::Literal FPart;
};

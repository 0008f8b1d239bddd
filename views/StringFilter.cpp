/*
 * A changed value clears the compiled-pattern flag and plans a literal search for the contains
 * tests. The regular-expression engine is created and compiled lazily, on first use.
 */
#include "views/StringFilter.h"

#include "views/FilterErrors.h"
#include "views/regexp/Search.h"

namespace {

std::unique_ptr<TZRKFilter> New() {
  return std::make_unique<TZRKStringFilter>();
}
const TZRKFilterClassInfo kClass{u"TZRKStringFilter", TZRKFilterKind::String, &New};

}  // namespace

TZRKFilterClass TZRKStringFilter::Class() {
  return &kClass;
}

void TZRKStringFilter::SetValue(std::u16string value) {
  if (value.find(u'"') != std::u16string::npos)
    throw EPropertyError(
        "A text value cannot hold a double quote (\"): the filter's text form could not keep "
        "it. Use the regular-expression operation and match the quote as \\x22");
  FValue = std::move(value);
  ValueChanged();
  NoteEdit();
}

TZRKRegExp& TZRKStringFilter::Engine() {
  if (!FRegExp) FRegExp = std::make_unique<TZRKRegExp>();
  return *FRegExp;
}

void TZRKStringFilter::PrepareRegExp() {
  if (FPrepared) return;
  TZRKRegExp& re = Engine();
  // Setting the expression only when it differs keeps a program already compiled for the same
  // text.
  if (re.Expression() != FValue) re.SetExpression(FValue);
  re.Compile();
  // Set only after Compile returns, so a pattern that throws is compiled again on the next test.
  FPrepared = true;
}

void TZRKStringFilter::ValueChanged() {
  FPrepared = false;
  FPart = {};
  FPart.Text = FValue;
  // When the literal planner declines the value, both units are set to the value's first code unit
  // and the anchor to 0.
  if (!FPart.Text.empty() && !ostro::regexp::PlanLiteral(FPart)) {
    FPart.Unit1 = FPart.Unit2 = FPart.Text[0];
    FPart.Anchor = 0;
  }
}

bool TZRKStringFilter::Holds(std::u16string_view text) const {
  // FindLiteral reports a position; one at or past the text's size means not found.
  return ostro::regexp::FindLiteral(text.data(), text.size(), 0, FPart) < text.size();
}

bool TZRKStringFilter::MatchesRegExp(std::u16string_view value) {
  PrepareRegExp();
  TZRKRegExp& re = *FRegExp;
  if (!re.Exec(value)) return false;
  std::u16string_view m = re.Match(0);
  // Trims code units at or below U+0020 from both ends, so a match of only blanks, such as "  ",
  // counts as no match.
  size_t b = 0, e = m.size();
  while (b < e && m[b] <= u' ') ++b;
  while (e > b && m[e - 1] <= u' ') --e;
  return e > b;
}

bool TZRKStringFilter::Accept(std::u16string_view value) {
  switch (Operation()) {
    case cmpContains:
      return !FValue.empty() && Holds(value);
    case cmpNotContains:
      return FValue.empty() || !Holds(value);
    case cmpEqual:
      return value == FValue;
    case cmpNotEqual:
      return value != FValue;
    case cmpRegExp:
      return MatchesRegExp(value);
    default:
      return true;
  }
}

void TZRKStringFilter::AssignValue(const TZRKFilter& source) {
  FValue = static_cast<const TZRKStringFilter&>(source).FValue;
  ValueChanged();
}

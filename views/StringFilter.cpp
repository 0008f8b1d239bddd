#include "views/StringFilter.h"

#include <cstring>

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
  FPrepared = false;
  NoteEdit();
}

TZRKRegExp& TZRKStringFilter::Engine() {
  if (!FRegExp) FRegExp = std::make_unique<TZRKRegExp>();
  return *FRegExp;
}

void TZRKStringFilter::PrepareRegExp() {
  if (FPrepared) return;
  TZRKRegExp& re = Engine();
  if (re.Expression() != FValue) re.SetExpression(FValue);
  re.Compile();
  FPrepared = true;
}

bool TZRKStringFilter::Holds(std::u16string_view text, std::u16string_view part) {
  const size_t m = part.size();
  if (m == 0) return true;
  if (text.size() < m) return false;
  // Candidates are found by the first unit; the rest is compared in one go.
  const size_t last = text.size() - m;
  const char16_t* s = text.data();
  for (size_t i = 0; i <= last; ++i) {
    i = ostro::regexp::FindUnit(s, last + 1, i, part[0], part[0]);
    if (i > last) return false;
    if (std::memcmp(s + i + 1, part.data() + 1, (m - 1) * sizeof(char16_t)) == 0) return true;
  }
  return false;
}

bool TZRKStringFilter::MatchesRegExp(std::u16string_view value) {
  PrepareRegExp();
  TZRKRegExp& re = *FRegExp;
  if (!re.Exec(value)) return false;
  std::u16string_view m = re.Match(0);
  size_t b = 0, e = m.size();
  while (b < e && m[b] <= u' ') ++b;
  while (e > b && m[e - 1] <= u' ') --e;
  return e > b;
}

bool TZRKStringFilter::Accept(std::u16string_view value) {
  switch (Operation()) {
    case cmpContains:
      return !FValue.empty() && Holds(value, FValue);
    case cmpNotContains:
      return FValue.empty() || !Holds(value, FValue);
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
  FPrepared = false;
}

/*
 * Names the operations for the text form and implements the parts that every condition kind
 * shares: copying from another object, and writing Field WORD "value". kOperations is indexed by
 * operation ordinal, so its order follows the enumeration.
 */
#include "views/Filter.h"

#include <array>

#include "views/FilterErrors.h"

namespace {

struct OperationNames {
  std::u16string_view Name;
  std::u16string_view Word;
};

constexpr std::array<OperationNames, 9> kOperations = {{
    {u"cmpContains", u"CONTAINS"},
    {u"cmpNotContains", u"NOTCONTAINS"},
    {u"cmpGreater", u"GREATER"},
    {u"cmpLess", u"LESS"},
    {u"cmpNotEqual", u"NOTEQUAL"},
    {u"cmpEqual", u"EQUAL"},
    {u"cmpRegExp", u"REGEXP"},
    {u"cmpGreaterOrEqual", u"GREATEROREQUAL"},
    {u"cmpLessOrEqual", u"LESSOREQUAL"},
}};

char16_t Upper(char16_t c) {
  return c >= u'a' && c <= u'z' ? c - 32 : c;
}

}  // namespace

std::u16string_view FilterOperationWord(TZRKFilterOperation op) {
  // An ordinal past the table, such as kNoFilterOperation, writes NONE. Reading NONE back matches
  // no name and gives kNoFilterOperation again, so the unknown operation survives a round trip.
  return op < kOperations.size() ? kOperations[op].Word : std::u16string_view(u"NONE");
}

std::u16string_view FilterOperationName(TZRKFilterOperation op) {
  return op < kOperations.size() ? kOperations[op].Name : std::u16string_view{};
}

TZRKFilterOperation FilterOperationFromWord(std::u16string_view word) {
  // The word without its prefix equals the name without "cmp" in any case.
  for (size_t i = 0; i < kOperations.size(); ++i) {
    std::u16string_view rest = kOperations[i].Name.substr(3);
    if (rest.size() != word.size()) continue;
    bool same = true;
    // Only ASCII letters are folded, so "greaterorequal" matches GreaterOrEqual.
    for (size_t k = 0; k < word.size() && same; ++k) same = Upper(rest[k]) == Upper(word[k]);
    if (same) return static_cast<TZRKFilterOperation>(i);
  }
  return kNoFilterOperation;
}

void TZRKFilter::Assign(const TZRKBasePersistent& source) {
  const auto* other = dynamic_cast<const TZRKFilter*>(&source);
  if (!other) throw EPropertyError("Cannot assign a join word to a condition");
  SetField(other->FField);
  FOperation = other->FOperation;
  // A condition of another class keeps its own value, since its value fields differ.
  if (other->ClassType() == ClassType()) AssignValue(*other);
}

std::u16string TZRKFilter::AsString() const {
  std::u16string out = FField;
  out += u' ';
  out += FilterOperationWord(FOperation);
  out += u" \"";
  out += GetValueAsString();
  out += u'"';
  return out;
}

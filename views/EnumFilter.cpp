/*
 * Implements the enumeration condition: the class record, whose Create pointer makes an empty
 * TZRKEnumFilter for the factory, and the conversion of the value to and from "Name(ordinal)"
 * text.
 */
#include "views/EnumFilter.h"

#include "views/internal/ValueText.h"

namespace {

std::unique_ptr<TZRKFilter> New() {
  return std::make_unique<TZRKEnumFilter>();
}
const TZRKFilterClassInfo kClass{u"TZRKEnumFilter", TZRKFilterKind::Enum, &New};

bool IsWordChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
         c == u'_';
}

}  // namespace

TZRKFilterClass TZRKEnumFilter::Class() {
  return &kClass;
}

std::u16string TZRKEnumFilter::GetValueAsString() const {
  return FTypeName + u"(" + ostro::views::IntToText(FValue) + u")";
}

void TZRKEnumFilter::SetValueAsString(std::u16string_view text) {
  NoteEdit();
  // The first "Name(digits)" in the text.
  for (size_t open = text.find(u'('); open != std::u16string_view::npos;
       open = text.find(u'(', open + 1)) {
    // Walks back from the parenthesis over the letters, digits and underscores of the name. A
    // candidate is skipped when the name or the digits are empty or no ')' follows the digits, as
    // in "(2)" or "T(2".
    size_t b = open;
    while (b > 0 && IsWordChar(text[b - 1])) --b;
    size_t e = open + 1;
    while (e < text.size() && text[e] >= u'0' && text[e] <= u'9') ++e;
    if (b == open || e == open + 1 || e >= text.size() || text[e] != u')') continue;
    int64_t v = 0;
    ostro::views::ParseInt(text.substr(open + 1, e - open - 1), v);
    // The ordinal is one byte, as the field that stores it.
    FValue = static_cast<uint8_t>(v);
    FTypeName = text.substr(b, open - b);
    return;
  }
}

void TZRKEnumFilter::AssignValue(const TZRKFilter& source) {
  const auto& s = static_cast<const TZRKEnumFilter&>(source);
  FValue = s.FValue;
  FTypeName = s.FTypeName;
}

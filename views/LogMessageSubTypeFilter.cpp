/*
 * Holds a subtype GUID as a condition value, with one shared class descriptor, and converts it
 * from text.
 */
#include "views/LogMessageSubTypeFilter.h"

namespace {

std::unique_ptr<TZRKFilter> New() {
  return std::make_unique<TZRKLogMessageSubTypeFilter>();
}
const TZRKFilterClassInfo kClass{u"TZRKLogMessageSubTypeFilter", TZRKFilterKind::SubType, &New};

}  // namespace

TZRKFilterClass TZRKLogMessageSubTypeFilter::Class() {
  return &kClass;
}

void TZRKLogMessageSubTypeFilter::SetValueAsString(std::u16string_view text) {
  // When FromString throws, no assignment happens and NoteEdit is not reached, so a bad text
  // leaves the condition exactly as it was.
  FValue = ostro::Guid::FromString(text);
  NoteEdit();
}

void TZRKLogMessageSubTypeFilter::AssignValue(const TZRKFilter& source) {
  // Reads source as a subtype condition and copies its GUID.
  FValue = static_cast<const TZRKLogMessageSubTypeFilter&>(source).FValue;
}

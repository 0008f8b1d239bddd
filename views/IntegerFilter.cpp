/*
 * Holds a 32-bit integer condition value and converts it to and from text, with one shared class
 * descriptor that names the class, gives its kind and points to its factory.
 */
#include "views/IntegerFilter.h"

#include <limits>

#include "views/internal/ValueText.h"

namespace {

std::unique_ptr<TZRKFilter> New() {
  return std::make_unique<TZRKIntegerFilter>();
}
const TZRKFilterClassInfo kClass{u"TZRKIntegerFilter", TZRKFilterKind::Integer, &New};

}  // namespace

// Every call returns the address of the same static descriptor, so two conditions are of the same
// class exactly when these pointers are equal.
TZRKFilterClass TZRKIntegerFilter::Class() {
  return &kClass;
}

std::u16string TZRKIntegerFilter::GetValueAsString() const {
  return ostro::views::IntToText(FValue);
}

void TZRKIntegerFilter::SetValueAsString(std::u16string_view text) {
  // Parsing goes through 64 bits so the range can be checked. For example "-5" gives -5, while
  // "3000000000" or "abc" gives 0.
  int64_t v = 0;
  if (!ostro::views::ParseInt(text, v) || v < std::numeric_limits<int32_t>::min() ||
      v > std::numeric_limits<int32_t>::max())
    v = 0;
  FValue = static_cast<int32_t>(v);
  NoteEdit();
}

void TZRKIntegerFilter::AssignValue(const TZRKFilter& source) {
  // Reads source as an integer condition and copies its value field.
  FValue = static_cast<const TZRKIntegerFilter&>(source).FValue;
}

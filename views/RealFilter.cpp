/*
 * Registers the floating-point filter's class under its name with a factory, and converts the
 * filter's value to and from text.
 */
#include "views/RealFilter.h"

#include "views/internal/ValueText.h"

namespace {

std::unique_ptr<TZRKFilter> New() {
  return std::make_unique<TZRKRealFilter>();
}
const TZRKFilterClassInfo kClass{u"TZRKRealFilter", TZRKFilterKind::Real, &New};

}  // namespace

TZRKFilterClass TZRKRealFilter::Class() {
  return &kClass;
}

std::u16string TZRKRealFilter::GetValueAsString() const {
  return ostro::views::FloatToText(FValue);
}

void TZRKRealFilter::SetValueAsString(std::u16string_view text) {
  long double v = 0;
  // Text that does not parse leaves 0, never the previous value.
  FValue = ostro::views::ParseFloat(text, v) ? v : 0;
  NoteEdit();
}

void TZRKRealFilter::AssignValue(const TZRKFilter& source) {
  FValue = static_cast<const TZRKRealFilter&>(source).FValue;
}

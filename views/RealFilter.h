#pragma once

#include "views/Filter.h"

// A condition on a floating-point property (the two date-times, in days).
class TZRKRealFilter : public TZRKFilter {
 public:
  static TZRKFilterClass Class();
  TZRKFilterClass ClassType() const override { return Class(); }

  long double Value() const { return FValue; }
  void SetValue(long double value) {
    FValue = value;
    NoteEdit();
  }

  // The shortest decimal form that reads back as the same value, with "." as
  // the decimal separator.
  std::u16string GetValueAsString() const override;
  // A decimal number ("," is taken for "." as well); anything else gives 0.
  void SetValueAsString(std::u16string_view text) override;
  TZRKLogFilterOperations GetAvailableOpertaions() const override { return 0x01BC; }
  bool SameValue(const TZRKFilter& other) const override {
    return FValue == static_cast<const TZRKRealFilter&>(other).FValue;
  }

  bool Accept(double value) const {
    const long double v = value;
    switch (Operation()) {
      case cmpGreater:
        return v > FValue;
      case cmpLess:
        return v < FValue;
      case cmpNotEqual:
        return v != FValue;
      case cmpEqual:
        return v == FValue;
      case cmpGreaterOrEqual:
        return v >= FValue;
      case cmpLessOrEqual:
        return v <= FValue;
      default:
        return true;
    }
  }

 protected:
  void AssignValue(const TZRKFilter& source) override;

 private:
  long double FValue = 0;
};

#pragma once

#include <cstdint>

#include "views/Filter.h"

// A condition on an integer property (levels, ids, colours), compared as
// signed 32-bit values.
class TZRKIntegerFilter : public TZRKFilter {
 public:
  static TZRKFilterClass Class();
  TZRKFilterClass ClassType() const override { return Class(); }

  int32_t Value() const { return FValue; }
  void SetValue(int32_t value) {
    FValue = value;
    NoteEdit();
  }

  std::u16string GetValueAsString() const override;
  // Decimal with an optional sign; anything else, or a number outside 32 bits,
  // gives 0.
  void SetValueAsString(std::u16string_view text) override;
  TZRKLogFilterOperations GetAvailableOpertaions() const override { return 0x01BC; }
  bool SameValue(const TZRKFilter& other) const override {
    return FValue == static_cast<const TZRKIntegerFilter&>(other).FValue;
  }

  bool Accept(int32_t value) const {
    switch (Operation()) {
      case cmpGreater:
        return value > FValue;
      case cmpLess:
        return value < FValue;
      case cmpNotEqual:
        return value != FValue;
      case cmpEqual:
        return value == FValue;
      case cmpGreaterOrEqual:
        return value >= FValue;
      case cmpLessOrEqual:
        return value <= FValue;
      default:
        return true;
    }
  }

 protected:
  void AssignValue(const TZRKFilter& source) override;

 private:
  int32_t FValue = 0;
};

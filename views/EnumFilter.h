#pragma once

#include <cstdint>
#include <string>

#include "views/Filter.h"

// A condition on an enumeration property: the value is the type's name and an
// ordinal, written TZRKLogMessageType(2).
class TZRKEnumFilter : public TZRKFilter {
 public:
  static TZRKFilterClass Class();
  TZRKFilterClass ClassType() const override { return Class(); }

  uint8_t Value() const { return FValue; }
  void SetValue(uint8_t value) {
    FValue = value;
    NoteEdit();
  }
  const std::u16string& TypeName() const { return FTypeName; }
  void SetTypeName(std::u16string name) {
    FTypeName = std::move(name);
    NoteEdit();
  }

  std::u16string GetValueAsString() const override;
  // Reads "Name(ordinal)"; a text of another form leaves both unchanged.
  void SetValueAsString(std::u16string_view text) override;
  TZRKLogFilterOperations GetAvailableOpertaions() const override { return 0x0030; }
  bool SameValue(const TZRKFilter& other) const override {
    const auto& o = static_cast<const TZRKEnumFilter&>(other);
    return FValue == o.FValue && FTypeName == o.FTypeName;
  }

  // Operations other than Equal and NotEqual fail.
  bool Accept(std::u16string_view typeName, uint8_t value) const {
    switch (Operation()) {
      case cmpEqual:
        return value == FValue && typeName == FTypeName;
      case cmpNotEqual:
        return value != FValue || typeName != FTypeName;
      default:
        return false;
    }
  }

 protected:
  void AssignValue(const TZRKFilter& source) override;

 private:
  uint8_t FValue = 0;
  std::u16string FTypeName;
};

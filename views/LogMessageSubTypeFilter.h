#pragma once

#include "foundation/Guid.h"
#include "views/Filter.h"

// A condition on the message's subtype GUID, written in braced upper-case form.
class TZRKLogMessageSubTypeFilter : public TZRKFilter {
 public:
  static TZRKFilterClass Class();
  TZRKFilterClass ClassType() const override { return Class(); }

  const ostro::Guid& Value() const { return FValue; }
  void SetValue(const ostro::Guid& value) {
    FValue = value;
    NoteEdit();
  }

  std::u16string GetValueAsString() const override { return FValue.ToString(); }
  // Throws ostro::ConvertError for a text that is not a braced GUID.
  void SetValueAsString(std::u16string_view text) override;
  TZRKLogFilterOperations GetAvailableOpertaions() const override { return 0x0030; }
  bool SameValue(const TZRKFilter& other) const override {
    return FValue == static_cast<const TZRKLogMessageSubTypeFilter&>(other).FValue;
  }

  bool Accept(const ostro::Guid& value) const {
    switch (Operation()) {
      case cmpEqual:
        return value == FValue;
      case cmpNotEqual:
        return !(value == FValue);
      default:
        return true;
    }
  }

 protected:
  void AssignValue(const TZRKFilter& source) override;

 private:
  ostro::Guid FValue;
};

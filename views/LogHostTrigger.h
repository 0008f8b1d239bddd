// The auto-view rule that opens one view per computer name.
#pragma once

#include "logmsg/LogMessage.h"
#include "views/LogBaseTrigger.h"

class TZRKLogHostTrigger : public TZRKLogBaseTrigger {
 public:
  // Computer-name text that identifies this rule kind.
  static std::u16string_view Description() { return u"Computer name"; }
  static std::u16string_view Macros() { return u"%hostname%"; }
  std::u16string_view GetDescription() const override { return Description(); }
  std::u16string_view GetMacros() const override { return Macros(); }

  // The computer name itself is the key, so scratch is not used and the returned view refers to
  // the message's own text.
  std::u16string_view MessageKey(const TZRKLogMessage& message,
                                 std::array<char16_t, 8>& /*scratch*/) const override {
    return message.ComputerName();
  }

 protected:
  // ComputerName is the property name the condition chain looks up. A name with a double quote in
  // it becomes a regular expression condition.
  void AppendCondition(TZRKFilterController& chain, const TZRKLogMessage& message) const override {
    AppendTextCondition(chain, u"ComputerName", message.ComputerName());
  }
};

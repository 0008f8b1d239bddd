// The auto-view rule that opens one view per process id.
#pragma once

#include "logmsg/LogMessage.h"
#include "views/LogBaseTrigger.h"
#include "views/internal/TriggerText.h"

class TZRKLogProcessIdTrigger : public TZRKLogBaseTrigger {
 public:
  static std::u16string_view Description() { return u"ProcessId"; }
  static std::u16string_view Macros() { return u"%processid%"; }
  std::u16string_view GetDescription() const override { return Description(); }
  std::u16string_view GetMacros() const override { return Macros(); }

  std::u16string_view MessageKey(const TZRKLogMessage& message,
                                 std::array<char16_t, 8>& scratch) const override {
    return zrk_views::HexKey(message.ProcessId(), scratch);
  }

 protected:
  // The integer condition compares signed 32-bit values, the id's bits unchanged.
  void AppendCondition(TZRKFilterController& chain, const TZRKLogMessage& message) const override {
    chain.Add(u"ProcessId", cmpEqual, static_cast<int32_t>(message.ProcessId()));
  }
};

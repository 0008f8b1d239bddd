// The auto-view rule that opens one view per thread id.
#pragma once

#include "logmsg/LogMessage.h"
#include "views/LogBaseTrigger.h"
#include "views/internal/TriggerText.h"

class TZRKLogThreadIdTrigger : public TZRKLogBaseTrigger {
 public:
  static std::u16string_view Description() { return u"ThreadId"; }
  static std::u16string_view Macros() { return u"%threadid%"; }
  std::u16string_view GetDescription() const override { return Description(); }
  std::u16string_view GetMacros() const override { return Macros(); }

  std::u16string_view MessageKey(const TZRKLogMessage& message,
                                 std::array<char16_t, 8>& scratch) const override {
    return zrk_views::HexKey(message.ThreadId(), scratch);
  }

 protected:
  // The integer condition compares signed 32-bit values, the id's bits unchanged.
  void AppendCondition(TZRKFilterController& chain, const TZRKLogMessage& message) const override {
    chain.Add(u"ThreadId", cmpEqual, static_cast<int32_t>(message.ThreadId()));
  }
};

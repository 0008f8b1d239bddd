// The general session, registered as "zrk_general_session".
#pragma once

#include "logmsg/LogCustomSession.h"

// Adds only a registered class name to the inherited session; the constructors are taken unchanged
// from TZRKLogCustomSession.
class TZRKLogSession : public TZRKLogCustomSession {
 public:
  using TZRKLogCustomSession::TZRKLogCustomSession;
  static std::u16string ClassName() { return u"zrk_general_session"; }
  std::u16string GetName() const override { return ClassName(); }
};

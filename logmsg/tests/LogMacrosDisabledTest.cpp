// Built with OSTROLOG_NO_LOGGING: every macro is compiled away, sends nothing
// and evaluates none of its arguments.
#include <gtest/gtest.h>

#include "logmsg/LogMacros.h"
#include "logmsg/LogSession.h"
#include "logmsg/tests/CaptureTransport.h"

#ifndef OSTROLOG_NO_LOGGING
#error "this file is meant to be compiled with OSTROLOG_NO_LOGGING"
#endif

namespace {

int Touch(int& calls) {
  return ++calls;
}

TEST(LogMacrosDisabled, SendNothingAndEvaluateNoArgument) {
  auto transport = std::make_shared<CaptureTransport>();
  TZRKLogSession session(nullptr, u"Off", transport);
  int calls = 0;
  {
    ZRK_SESSION_METHOD(&session);
    ZRK_SESSION_INFO(&session, "{}", Touch(calls));
    ZRK_SESSION_ERROR(&session, "plain");
    ZRK_SESSION_LOG(&session, SendInteger, "n", Touch(calls));
    ZRK_INFO("{}", Touch(calls));
    ZRK_METHOD();
  }
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(transport->messages.empty());
}

}  // namespace

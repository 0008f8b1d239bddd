// The scoped method and the logging macros.
#include "logmsg/LogMethodScope.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/Utf.h"
#include "logmsg/LogMacros.h"
#include "logmsg/LogSession.h"
#include "logmsg/tests/CaptureTransport.h"

namespace {

using ostro::U8;

struct Captured {
  std::shared_ptr<CaptureTransport> transport = std::make_shared<CaptureTransport>();
  // Declared after transport, so the transport is constructed first and is ready when the session
  // takes it.
  TZRKLogSession session{nullptr, u"Scope", transport};

  std::vector<std::string> Titles() {
    std::vector<std::string> out;
    for (const auto& m : transport->messages) out.push_back(U8(m->Title()));
    return out;
  }
};

// The scope sends EnterMethod on construction; its destructor sends LeaveMethod while the
// exception unwinds the stack.
void Throws(TZRKLogCustomSession* s) {
  TZRKMethodScope scope(s, "Throws");
  s->SendString("inside", "yes");
  throw std::runtime_error("boom");
}

TEST(MethodScope, LeavesAlsoWhenAnExceptionUnwindsIt) {
  Captured c;
  EXPECT_THROW(Throws(&c.session), std::runtime_error);
  EXPECT_EQ(c.Titles(),
            (std::vector<std::string>{"EnterMethod=Throws", "inside=yes", "LeaveMethod=Throws"}));
  // Without a level, scope messages use the session's default, Debug (200).
  for (const auto& m : c.transport->messages) EXPECT_EQ(m->LogLevel(), 200u);
  EXPECT_EQ(c.transport->messages[2]->MessageType(), mtFlowMessage);
}

TEST(MethodScope, LeaveFollowsTheEnterWhateverTheAllowLevelSaysMeanwhile) {
  Captured c;
  {
    // The scope records whether its enter was sent; the leave follows that record, not the allow
    // level at destruction, and uses the enter's level, here Information (500).
    TZRKMethodScope scope(&c.session, LogLevelInformation(), u"Work");
    EXPECT_TRUE(scope.Entered());
    c.session.SetAllowLogLevel(LogLevelOff());
  }
  EXPECT_EQ(c.Titles(), (std::vector<std::string>{"EnterMethod=Work", "LeaveMethod=Work"}));
  EXPECT_EQ(c.transport->messages[1]->LogLevel(), 500u);

  c.transport->messages.clear();
  {
    TZRKMethodScope scope(&c.session, "Dropped");  // below the allow level: no enter
    EXPECT_FALSE(scope.Entered());
    c.session.SetAllowLogLevel(LogLevelAll());
  }
  EXPECT_TRUE(c.transport->messages.empty());

  // With no session nothing is entered and the destructor sends nothing.
  TZRKMethodScope none(nullptr, "no session");
  EXPECT_FALSE(none.Entered());
}

int MacroUser(TZRKLogCustomSession* s, int value) {
  // Opens a scope that ends at return, so its LeaveMethod is the fifth message, after the watch.
  ZRK_SESSION_METHOD(s);
  ZRK_SESSION_INFO(s, "value {:03}", value);
  ZRK_SESSION_WARNING(s, "careful");
  ZRK_SESSION_LOG(s, WatchInteger, "v", value);
  return value;
}

TEST(LogMacros, AddTheSourcePositionAndLevel) {
  Captured c;
  MacroUser(&c.session, 7);
  std::vector<std::string> titles = c.Titles();
  ASSERT_EQ(titles.size(), 5u);
  // Source line numbers change with edits, so only the file name part is checked.
  EXPECT_TRUE(titles[0].starts_with("EnterMethod=MacroUser (LogMethodScopeTest.cpp:")) << titles[0];
  EXPECT_TRUE(titles[1].starts_with("LogMethodScopeTest.cpp:")) << titles[1];
  EXPECT_TRUE(titles[1].ends_with(" MacroUser=value 007")) << titles[1];
  EXPECT_EQ(c.transport->messages[1]->LogLevel(), 500u);
  EXPECT_TRUE(c.transport->messages[2]->MessageSubType().Equal(SubtypeWarning));
  EXPECT_EQ(c.transport->messages[2]->LogLevel(), 1000u);
  EXPECT_EQ(titles[3], "v=7");
  // The leave title repeats the enter's method text exactly.
  EXPECT_EQ(titles[4], "LeaveMethod=" + titles[0].substr(std::string("EnterMethod=").size()));
}

TEST(LogMacros, PositionTexts) {
  // Only the base file name is kept, and '=' in the method name becomes '_', which keeps the
  // title's first '=' where the value begins.
  EXPECT_EQ(U8(ostro::logmsg::SourcePlace("/src/app/main.cpp", 12, "operator=")),
            "main.cpp:12 operator_");
  EXPECT_EQ(U8(ostro::logmsg::MethodPlace("Load", "loader.cpp", 3)), "Load (loader.cpp:3)");
}

TEST(SessionFormat, FormatsOnlyWhatTheLevelLetsThrough) {
  Captured c;
  // Each call returns whether it sent; the "{:.1f}" of 0.25 is expected as "0.2".
  EXPECT_TRUE(c.session.SendFormat("n", "{} of {}", 3, u"t\u00e9n"));
  EXPECT_TRUE(c.session.WatchFormat(LogLevelError(), "w", "{:.1f}", 0.25));
  c.session.SetAllowLogLevel(LogLevelWarning());
  // Below the Warning threshold the call returns false and the transport sees nothing.
  EXPECT_FALSE(c.session.SendFormat("dropped", "{}", 1));
  ASSERT_EQ(c.transport->messages.size(), 2u);
  EXPECT_EQ(U8(c.transport->messages[0]->Title()), "n=3 of t\xC3\xA9n");
  EXPECT_EQ(c.transport->messages[0]->MessageType(), mtDataMessage);
  EXPECT_EQ(U8(c.transport->messages[1]->Title()), "w=0.2");
  EXPECT_EQ(c.transport->messages[1]->MessageType(), mtWatchMessage);
  EXPECT_EQ(c.transport->messages[1]->LogLevel(), 5000u);
}

}  // namespace

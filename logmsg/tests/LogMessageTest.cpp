#include <gtest/gtest.h>

#include "foundation/Stream.h"
#include "logmsg/LogLevel.h"
#include "logmsg/LogMessage.h"

TEST(LogMessage, NameAndValueSplitAtFirstEquals) {
  struct Case {
    const char16_t* title;
    const char16_t* name;
    const char16_t* value;
  } cases[] = {{u"Count=5", u"Count", u"5"},
               {u"a=b=c", u"a", u"b=c"},
               {u"no equals", u"", u"no equals"},
               {u"=rest", u"", u"rest"},
               {u"", u"", u""}};
  for (const auto& c : cases) {
    TZRKLogMessage m;
    m.SetTitle(c.title);
    EXPECT_EQ(m.MessageName(), c.name);
    EXPECT_EQ(m.MessageValue(), c.value);
  }
}

TEST(LogMessage, NewMessageDefaults) {
  TZRKLogMessage m;
  EXPECT_EQ(m.MessageSubType().AsString(), u"{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(m.MessageType(), mtControlMessage);
  EXPECT_GT(m.DateTimeSent(), 40000.0);
  EXPECT_NE(m.ThreadId(), 0u);
  EXPECT_EQ(m.DateTimeReceived(), 0.0);
  EXPECT_TRUE(m.Storage().Empty());
}

TEST(LogMessage, EmptyMessageEncodesTo78Bytes) {
  TZRKLogMessage m;
  ostro::MemoryStream s;
  m.SaveToStream(s);
  ASSERT_EQ(s.Length(), kMinEncodedMessageSize);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Data()), 4), "ZRKL");
  EXPECT_EQ(s.Data()[4], 1);
}

TEST(LogMessage, RoundTripKeepsEveryField) {
  TZRKLogMessage m;
  m.SetMessageType(mtWatchMessage);
  m.MessageSubType().SetAsGUID(SubtypeControl);
  m.SetProcessId(1234);
  m.SetThreadId(77);
  m.SetDateTimeReceived(46000.25);
  m.SetBackgroundColor(0x000000FF);
  m.SetLogLevel(5000);
  m.SetSessionName(u"Root");
  m.SetComputerName(u"host");
  m.SetUserName(u"\u0416enya");
  m.SetAppName(u"app.exe");
  m.SetTitle(u"smile=\U0001F600");
  m.Storage().Write("abc", 3);
  ostro::MemoryStream s;
  m.SaveToStream(s);
  s.SetPosition(0);
  TZRKLogMessage r;
  r.LoadFromStream(s);
  EXPECT_EQ(r.MessageType(), mtWatchMessage);
  EXPECT_TRUE(r.MessageSubType().Equal(SubtypeControl));
  EXPECT_EQ(r.ProcessId(), 1234u);
  EXPECT_EQ(r.ThreadId(), 77u);
  EXPECT_EQ(r.DateTimeSent(), m.DateTimeSent());
  EXPECT_EQ(r.DateTimeReceived(), 46000.25);
  EXPECT_EQ(r.BackgroundColor(), 0x000000FFu);
  EXPECT_EQ(r.LogLevel(), 5000u);
  EXPECT_EQ(r.SessionName(), u"Root");
  EXPECT_EQ(r.ComputerName(), u"host");
  EXPECT_EQ(r.UserName(), u"\u0416enya");
  EXPECT_EQ(r.AppName(), u"app.exe");
  EXPECT_EQ(r.Title(), u"smile=\U0001F600");
  EXPECT_EQ(r.Storage().Length(), 3u);
  EXPECT_EQ(r.Storage().Position(), 0);
}

TEST(LogLevel, AllowRules) {
  TZRKLogLevel value0(0, u"x");
  TZRKLogLevel offValue(4294967295u, u"y");
  EXPECT_TRUE(LogLevelAll().IsAllow(&value0));
  EXPECT_FALSE(LogLevelOff().IsAllow(&LogLevelFatal()));
  EXPECT_TRUE(LogLevelOff().IsAllow(&offValue));
  EXPECT_FALSE(LogLevelDebug().IsAllow(nullptr));
  EXPECT_TRUE(LogLevelWarning().IsGreater(LogLevelDebug()));
  EXPECT_TRUE(LogLevelDebug().IsLesser(LogLevelWarning()));
  EXPECT_TRUE(LogLevelDebug().IsEqual(TZRKLogLevel(200, u"other")));
}

TEST(Subtypes, ConstantsMatchTheirRegistryForm) {
  size_t n = 0;
  const ZRKNamedSubtype* all = PredefinedSubtypes(&n);
  ASSERT_EQ(n, 35u);
  EXPECT_EQ(SubtypeControl.ToAscii(), "{30E820E9-3BD8-4DD1-8827-E4B7D4625B77}");
  EXPECT_EQ(SubtypeBoolean.ToAscii(), "{46A47F8B-8BBB-405D-AEE3-30672305D11A}");
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) EXPECT_NE(all[i].Value, all[j].Value) << all[i].Name;
}

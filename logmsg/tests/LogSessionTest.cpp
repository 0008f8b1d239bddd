// The session's message building: titles, types, subtypes and levels of every
// operation, the level threshold, the pending colour, the filter and the
// hand-over to the transport.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <thread>

#include "foundation/Utf.h"
#include "logmsg/LogDBSession.h"
#include "logmsg/LogSession.h"
#include "logmsg/tests/CaptureTransport.h"
#include "platform/OsErrorText.h"
#include "platform/Process.h"

namespace {

using ostro::U16;
using ostro::U8;

// Each test gets a fresh capturing transport and a session named "S"; the transport is declared
// first so it exists when the session is built from it.
class SessionTest : public ::testing::Test {
 protected:
  std::shared_ptr<CaptureTransport> transport = std::make_shared<CaptureTransport>();
  TZRKLogSession session{nullptr, u"S", transport};
};

// A small published class: two ordinals (one at its default), a float, a
// string, an enumeration, a set, a nested object and one unsendable kind.
const TZRKEnumType kAlign{u"TAlign", {u"alNone", u"alTop", u"alBottom", u"alLeft"}};
const TZRKEnumType kStyle{u"TFontStyle", {u"fsBold", u"fsItalic", u"fsUnderline"}};

// Gives Button's Font property an object to point at.
struct Font : IZRKPublished {
  std::u16string ClassName() const override { return u"TFont"; }
  void GetProperties(std::vector<TZRKPropertyInfo>& out) const override {
    TZRKPropertyInfo size{.Name = u"Size", .Kind = pkInteger, .Ordinal = 9};
    out.push_back(size);
  }
};

// Covers the property kinds SendProperty is asked about, plus OnClick of a kind it cannot send and
// entries with a default or not writable.
struct Button : IZRKPublished {
  Font font;
  std::u16string ClassName() const override { return u"TButton"; }
  std::u16string ComponentName() const override { return u"OkButton"; }
  void GetProperties(std::vector<TZRKPropertyInfo>& out) const override {
    out.push_back({.Name = u"Left", .Kind = pkInteger, .Ordinal = 12});
    out.push_back(
        {.Name = u"Tag", .Kind = pkInteger, .Ordinal = 0, .HasDefault = true, .Default = 0});
    out.push_back({.Name = u"Big", .Kind = pkInt64, .Ordinal = 0x100000007LL});
    out.push_back({.Name = u"Ratio", .Kind = pkFloat, .Float = 1.5});
    out.push_back({.Name = u"Zero", .Kind = pkFloat, .Float = 0});
    out.push_back({.Name = u"Caption", .Kind = pkString, .Text = u"O'k"});
    out.push_back({.Name = u"Hint", .Kind = pkString});
    out.push_back({.Name = u"Align", .Kind = pkEnumeration, .Ordinal = 2, .EnumType = &kAlign});
    out.push_back({.Name = u"Style", .Kind = pkSet, .Ordinal = 5, .EnumType = &kStyle});
    out.push_back({.Name = u"Accel", .Kind = pkChar, .Ordinal = 'K'});
    out.push_back({.Name = u"Font", .Kind = pkObject, .Object = &font});
    out.push_back({.Name = u"OnClick", .Kind = pkOther});
    out.push_back({.Name = u"ReadOnlyCount", .Kind = pkInteger, .Ordinal = 4, .Writable = false});
  }
};

// One row: the call to make, and the title, subtype, message type and level the single sent
// message must carry.
struct OperationCase {
  const char* op;
  std::function<bool(TZRKLogSession&)> call;
  const char16_t* title;
  ostro::Guid subtype;
  TZRKLogMessageType type;
  uint32_t level;
};

// Every value, flow and control operation with the title, subtype, type and
// level it must produce (default level Debug, 200).
std::vector<OperationCase> Operations() {
  // Static so the button and its Font outlive the returned lambdas that refer to them.
  static Button button;
  return {
      {"EnterMethod", [](auto& s) { return s.EnterMethod("Load"); }, u"EnterMethod=Load",
       SubtypeFlow, mtFlowMessage, 200},
      {"LeaveMethod", [](auto& s) { return s.LeaveMethod("Load"); }, u"LeaveMethod=Load",
       SubtypeFlow, mtFlowMessage, 200},
      {"EnterProcess", [](auto& s) { return s.EnterProcess("p"); }, u"EnterProcess=p", SubtypeFlow,
       mtFlowMessage, 200},
      {"LeaveProcess", [](auto& s) { return s.LeaveProcess("p"); }, u"LeaveProcess=p", SubtypeFlow,
       mtFlowMessage, 200},
      {"EnterThread", [](auto& s) { return s.EnterThread("t"); }, u"EnterThread=t", SubtypeFlow,
       mtFlowMessage, 200},
      {"LeaveThread", [](auto& s) { return s.LeaveThread("t"); }, u"LeaveThread=t", SubtypeFlow,
       mtFlowMessage, 200},
      {"TouchCounter", [](auto& s) { return s.TouchCounter("c"); }, u"TouchCounter=c", SubtypeFlow,
       mtFlowMessage, 200},
      {"ReleaseCounter", [](auto& s) { return s.ReleaseCounter("c"); }, u"ReleaseCounter=c",
       SubtypeFlow, mtFlowMessage, 200},
      {"TimeMark", [](auto& s) { return s.TimeMark("m"); }, u"TimeMark=m", SubtypeTimeMark,
       mtFlowMessage, 200},
      {"CreateCounter", [](auto& s) { return s.CreateCounter("c"); }, u"CreateCounter=c",
       SubtypeCounter, mtFlowMessage, 200},
      {"DeleteCounter", [](auto& s) { return s.DeleteCounter("c"); }, u"DeleteCounter=c",
       SubtypeCounter, mtFlowMessage, 200},
      {"IncCounter", [](auto& s) { return s.IncCounter("hits", 3); }, u"hits=3", SubtypeCounterInc,
       mtFlowMessage, 200},
      {"DecCounter", [](auto& s) { return s.DecCounter("hits", -2); }, u"hits=-2",
       SubtypeCounterDec, mtFlowMessage, 200},
      {"SendSeparator", [](auto& s) { return s.SendSeparator(); }, u"-=-", SubtypeControl,
       mtControlMessage, 200},
      {"ClearLog", [](auto& s) { return s.ClearLog(); }, u"Command=ClearLog", SubtypeControl,
       mtControlMessage, 200},
      {"ClearWatch", [](auto& s) { return s.ClearWatch(); }, u"Command=ClearWatch", SubtypeControl,
       mtControlMessage, 200},
      {"ClearCallStack", [](auto& s) { return s.ClearCallStack(); }, u"Command=ClearCallStack",
       SubtypeControl, mtControlMessage, 200},
      {"SendString", [](auto& s) { return s.SendString("a", "b"); }, u"a=b", SubtypeString,
       mtDataMessage, 200},
      {"SendString empty name", [](auto& s) { return s.SendString("", "just"); }, u"just",
       SubtypeString, mtDataMessage, 200},
      {"SendString UTF-16", [](auto& s) { return s.SendString(u"\u0436", u"\u00e9"); },
       u"\u0436=\u00e9", SubtypeString, mtDataMessage, 200},
      {"WatchString", [](auto& s) { return s.WatchString("a", "b"); }, u"a=b", SubtypeString,
       mtWatchMessage, 200},
      {"SendFormatString", [](auto& s) { return s.SendFormatString("f", "%d-%s", 7, "x"); },
       u"f=7-x", SubtypeString, mtDataMessage, 200},
      {"WatchFormatString", [](auto& s) { return s.WatchFormatString("f", "%05.1f", 2.25); },
       u"f=002.2", SubtypeString, mtWatchMessage, 200},
      {"SendInteger", [](auto& s) { return s.SendInteger("Count", 5); }, u"Count=5", SubtypeNumber,
       mtDataMessage, 200},
      {"WatchInteger", [](auto& s) { return s.WatchInteger("Count", -5); }, u"Count=-5",
       SubtypeNumber, mtWatchMessage, 200},
      {"SendFloat", [](auto& s) { return s.SendFloat("x", 0.1); }, u"x=0.1", SubtypeNumber,
       mtDataMessage, 200},
      {"WatchFloat", [](auto& s) { return s.WatchFloat("x", 1e20); }, u"x=1E20", SubtypeNumber,
       mtWatchMessage, 200},
      {"SendCurrency",
       [](auto& s) { return s.SendCurrency("m", ostro::regional::Currency{12345678}); },
       u"m=1234.57", SubtypeCurrency, mtDataMessage, 200},
      {"WatchCurrency",
       [](auto& s) { return s.WatchCurrency("m", ostro::regional::Currency{-5000}); }, u"m=-0.50",
       SubtypeNumber, mtWatchMessage, 200},
      // 45000.75 is 2023-03-15 18:00.
      {"SendDate", [](auto& s) { return s.SendDate("d", 45000.75); }, u"d=2023-03-15",
       SubtypeDateTime, mtDataMessage, 200},
      {"WatchDate", [](auto& s) { return s.WatchDate("d", 45000.75); }, u"d=2023-03-15",
       SubtypeDateTime, mtWatchMessage, 200},
      {"SendTime", [](auto& s) { return s.SendTime("t", 45000.75); }, u"t=18:00:00",
       SubtypeDateTime, mtDataMessage, 200},
      {"WatchTime", [](auto& s) { return s.WatchTime("t", 45000.75); }, u"t=18:00:00",
       SubtypeDateTime, mtWatchMessage, 200},
      {"SendDateTime", [](auto& s) { return s.SendDateTime("dt", 45000.75); },
       u"dt=2023-03-15 18:00:00", SubtypeDateTime, mtDataMessage, 200},
      {"SendDateTime midnight", [](auto& s) { return s.SendDateTime("dt", 45000.0); },
       u"dt=2023-03-15", SubtypeDateTime, mtDataMessage, 200},
      {"WatchDateTime", [](auto& s) { return s.WatchDateTime("dt", 45000.5); },
       u"dt=2023-03-15 12:00:00", SubtypeDateTime, mtWatchMessage, 200},
      {"SendBoolean", [](auto& s) { return s.SendBoolean("b", true); }, u"b=True", SubtypeBoolean,
       mtDataMessage, 200},
      {"WatchBoolean", [](auto& s) { return s.WatchBoolean("b", false); }, u"b=False",
       SubtypeBoolean, mtWatchMessage, 200},
      {"SendEnum", [](auto& s) { return s.SendEnum("al", kAlign, 3); }, u"al=alLeft",
       SubtypeEnumeration, mtDataMessage, 200},
      {"SendEnum out of range", [](auto& s) { return s.SendEnum("al", kAlign, 9); }, u"al=9",
       SubtypeEnumeration, mtDataMessage, 200},
      {"SendSet", [](auto& s) { return s.SendSet("st", kStyle, 0b101); },
       u"st=[fsBold, fsUnderline]", SubtypeSet, mtDataMessage, 200},
      {"SendSet empty", [](auto& s) { return s.SendSet("st", kStyle, 0); }, u"st=[]", SubtypeSet,
       mtDataMessage, 200},
      {"SendPointer", [](auto& s) { return s.SendPointer("p", reinterpret_cast<void*>(0xBEEF)); },
       u"p=$0000BEEF", SubtypePointer, mtDataMessage, 200},
      {"SendPoint",
       [](auto& s) {
         // A point is written with its field names, signs kept.
         return s.SendPoint("pt", TZRKPoint{3, -4});
       },
       u"pt=(X: 3, Y: -4)", SubtypePoint, mtDataMessage, 200},
      {"SendRect",
       [](auto& s) {
         // A rectangle lists its four edges in Left, Top, Right, Bottom order.
         return s.SendRect("r", TZRKRect{1, 2, 3, 4});
       },
       u"r=(Left: 1, Top: 2, Right: 3, Bottom: 4)", SubtypeRect, mtDataMessage, 200},
      {"SendHResult", [](auto& s) { return s.SendHResult("hr", 0x80004005u); },
       u"hr=Unspecified error", SubtypeError, mtDataMessage, 200},
      {"SendHResult unknown", [](auto& s) { return s.SendHResult("hr", 0x8123ABCDu); },
       u"hr=Unknown error 0x8123ABCD", SubtypeError, mtDataMessage, 200},
      {"SendError", [](auto& s) { return s.SendError("boom"); }, u"Error=boom", SubtypeError,
       mtDataMessage, 5000},
      {"SendFatal", [](auto& s) { return s.SendFatal("dead"); }, u"Fatal=dead", SubtypeFatal,
       mtDataMessage, 10000},
      {"SendWarning", [](auto& s) { return s.SendWarning("hm"); }, u"Warning=hm", SubtypeWarning,
       mtDataMessage, 1000},
      {"SendException", [](auto& s) { return s.SendException(EZRKLogException("bad")); },
       u"EZRKLogException=bad", SubtypeException, mtDataMessage, 5000},
      {"SendException std", [](auto& s) { return s.SendException(std::out_of_range("idx")); },
       u"std::out_of_range=idx", SubtypeException, mtDataMessage, 5000},
      {"SendComment", [](auto& s) { return s.SendComment("note"); }, u"Comment=note",
       SubtypeComment, mtDataMessage, 200},
      {"SendWindowMessage", [](auto& s) { return s.SendWindowMessage(0x0010, 1, -2); },
       u"Message=Message: WM_CLOSE, WPARAM: 1, LPARAM: -2", SubtypeWindowMessage, mtDataMessage,
       200},
      {"SendWindowMessage unknown", [](auto& s) { return s.SendWindowMessage(0x7777); },
       u"Message=Message: Unknown or Custom Message (30583), WPARAM: 0, LPARAM: 0",
       SubtypeWindowMessage, mtDataMessage, 200},
      {"SendAssigned none", [](auto& s) { return s.SendAssigned("p", nullptr); },
       u"Assined(p)=False", SubtypeBoolean, mtDataMessage, 200},
      {"SendAssigned set", [](auto& s) { return s.SendAssigned("p", &s); }, u"Assined(p)=True",
       SubtypeBoolean, mtDataMessage, 200},
      {"SendProperty integer", [](auto& s) { return s.SendProperty("L", button, "Left"); }, u"L=12",
       SubtypeNumber, mtDataMessage, 200},
      {"SendProperty int64 cut to 32 bits",
       [](auto& s) { return s.SendProperty("B", button, "Big"); }, u"B=7", SubtypeNumber,
       mtDataMessage, 200},
      {"SendProperty enumeration", [](auto& s) { return s.SendProperty("A", button, "Align"); },
       u"A=alBottom", SubtypeEnumeration, mtDataMessage, 200},
      {"SendProperty set", [](auto& s) { return s.SendProperty("S", button, "Style"); },
       u"S=[fsBold, fsUnderline]", SubtypeSet, mtDataMessage, 200},
      {"SendProperty float", [](auto& s) { return s.SendProperty("R", button, "Ratio"); }, u"R=1.5",
       SubtypeNumber, mtDataMessage, 200},
      {"SendProperty string", [](auto& s) { return s.SendProperty("C", button, "Caption"); },
       u"C=O'k", SubtypeString, mtDataMessage, 200},
      {"SendProperty char", [](auto& s) { return s.SendProperty("K", button, "Accel"); }, u"K=K",
       SubtypeString, mtDataMessage, 200},
      {"SendProperty object", [](auto& s) { return s.SendProperty("F", button, "Font"); },
       u"Object=F", SubtypeObject, mtDataMessage, 200},
      {"SendIf string", [](auto& s) { return s.SendIf("n", true, "v"); }, u"n=v", SubtypeString,
       mtDataMessage, 200},
      {"SendIf integer", [](auto& s) { return s.SendIf("n", true, 4); }, u"n=4", SubtypeNumber,
       mtDataMessage, 200},
      {"SendIf float", [](auto& s) { return s.SendIf("n", true, 2.5); }, u"n=2.5", SubtypeNumber,
       mtDataMessage, 200},
      {"SendIf boolean", [](auto& s) { return s.SendIf("n", true, false); }, u"n=False",
       SubtypeBoolean, mtDataMessage, 200},
      {"SendIf object",
       [](auto& s) { return s.SendIf("n", true, static_cast<const IZRKPublished*>(&button)); },
       u"Object=n", SubtypeObject, mtDataMessage, 200},
      {"SendIfThen false branch", [](auto& s) { return s.SendIfThen("n", false, "yes", "no"); },
       u"n=no", SubtypeString, mtDataMessage, 200},
      {"SendIfThen integer", [](auto& s) { return s.SendIfThen("n", true, 1, 2); }, u"n=1",
       SubtypeNumber, mtDataMessage, 200},
      {"SendIfThen boolean", [](auto& s) { return s.SendIfThen("n", false, true, false); },
       u"n=False", SubtypeBoolean, mtDataMessage, 200},
      {"level variant", [](auto& s) { return s.SendString(LogLevelWarning(), "a", "b"); }, u"a=b",
       SubtypeString, mtDataMessage, 1000},
      {"level variant flow", [](auto& s) { return s.EnterMethod(LogLevelInformation(), "m"); },
       u"EnterMethod=m", SubtypeFlow, mtFlowMessage, 500},
  };
}

// Each operation must return true and hand exactly one message to the transport, carrying the
// session's name. Worked values from the table: Currency{12345678} prints 1234.57, so the currency
// holds ten-thousandths shown to two places. Set 0b101 has bits 0 and 2, fsBold and fsUnderline.
// The Big property 0x100000007 keeps its low 32 bits, 7. Window message 0x7777 prints as 30583.
// "%05.1f" of 2.25 pads to 002.2.
TEST_F(SessionTest, EveryOperationBuildsItsTitleSubtypeTypeAndLevel) {
  for (const OperationCase& c : Operations()) {
    SCOPED_TRACE(c.op);
    // Cleared per row so Last and the size check see only this row's message.
    transport->messages.clear();
    ASSERT_TRUE(c.call(session));
    ASSERT_EQ(transport->messages.size(), 1u);
    const TZRKLogMessage& m = transport->Last();
    EXPECT_EQ(U8(m.Title()), U8(c.title));
    // On a mismatch the actual subtype is printed in text form.
    EXPECT_TRUE(m.MessageSubType().Equal(c.subtype)) << U8(m.MessageSubType().AsString());
    EXPECT_EQ(m.MessageType(), c.type);
    EXPECT_EQ(m.LogLevel(), c.level);
    EXPECT_EQ(U8(m.SessionName()), "S");
  }
}

TEST_F(SessionTest, SendLastOSErrorUsesTheCLibraryText) {
  // Without an explicit code the current errno is used, so it is set just before the call; the
  // text must match the platform's own error text.
  errno = ENOENT;
  ASSERT_TRUE(session.SendLastOSError("open"));
  EXPECT_EQ(U8(transport->Last().Title()), "open=" + ostro::platform::OsErrorText(ENOENT));
  ASSERT_TRUE(session.SendLastOSError("perm", EACCES));
  EXPECT_EQ(U8(transport->Last().Title()), "perm=" + ostro::platform::OsErrorText(EACCES));
}

// Each call here has nothing to send: a false condition, an unknown property, an OnClick of a kind
// that cannot be sent, or a null object. Each returns false and leaves the transport empty.
TEST_F(SessionTest, ConditionalOperationsSendNothingWhenFalse) {
  static Button button;
  EXPECT_FALSE(session.SendIf("n", false, "v"));
  EXPECT_FALSE(session.SendIf("n", false, 1));
  EXPECT_FALSE(session.SendIf("n", false, 1.0));
  EXPECT_FALSE(session.SendIf("n", false, true));
  EXPECT_FALSE(session.SendIf("n", false, static_cast<const IZRKPublished*>(&button)));
  EXPECT_FALSE(session.SendProperty("x", button, "NoSuchProperty"));
  EXPECT_FALSE(session.SendProperty("x", button, "OnClick"));
  EXPECT_FALSE(session.SendObject("x", nullptr));
  EXPECT_TRUE(transport->messages.empty());
}

TEST_F(SessionTest, MessageCarriesIdentityAndTimes) {
  ASSERT_TRUE(session.SendString("a", "b"));
  const TZRKLogMessage& m = transport->Last();
  EXPECT_EQ(m.ProcessId(), session.ProcessId());
  EXPECT_FALSE(m.UserName().empty());
  EXPECT_FALSE(m.ComputerName().empty());
  // The application name is expected to be the test program's own name.
  EXPECT_EQ(U8(m.AppName()), "logmsg_tests");
  // Both times carry the same value when the session builds the message.
  EXPECT_EQ(m.DateTimeSent(), m.DateTimeReceived());
  EXPECT_GT(m.DateTimeSent(), 40000.0);
  // The computer name is expected to be at most 15 characters.
  EXPECT_LE(m.ComputerName().size(), 15u);
}

// A colour set on the session waits for the next message that is actually sent.
TEST_F(SessionTest, AllowLevelDropsLowerMessagesAndKeepsThePendingColour) {
  session.SetAllowLogLevel(LogLevelWarning());
  session.SetBackgroundColor(0x00FF00);
  // Debug is below the Warning threshold: the call returns false and the pending colour survives.
  EXPECT_FALSE(session.SendString(LogLevelDebug(), "a", "b"));
  EXPECT_TRUE(transport->messages.empty());
  EXPECT_EQ(session.BackgroundColor(), 0x00FF00u);
  // Warning is at the threshold, so it passes and takes the pending colour.
  EXPECT_TRUE(session.SendWarning("w"));
  ASSERT_EQ(transport->messages.size(), 1u);
  EXPECT_EQ(transport->Last().BackgroundColor(), 0x00FF00u);
  // The colour went to exactly one message.
  EXPECT_TRUE(session.SendError("e"));
  // After one message took it, the session's colour is back to 0, so the next message is
  // uncoloured.
  EXPECT_EQ(transport->Last().BackgroundColor(), 0u);
  EXPECT_EQ(session.BackgroundColor(), 0u);
}

TEST_F(SessionTest, LevelsAtAndAboveTheThresholdPass) {
  struct {
    const TZRKLogLevel& allow;
    const TZRKLogLevel& level;
    bool sent;
  } cases[] = {
      {LogLevelAll(), LogLevelTrace(), true},    {LogLevelDebug(), LogLevelDebug(), true},
      {LogLevelDebug(), LogLevelTrace(), false}, {LogLevelFatal(), LogLevelError(), false},
      {LogLevelOff(), LogLevelFatal(), false},
  };
  // A message passes when its level's value is at least the allow level's: Debug 200 passes Debug
  // 200, Trace 100 does not, and Off lies above Fatal so nothing passes it.
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.allow.Name()) + " / " + U8(c.level.Name()));
    session.SetAllowLogLevel(c.allow);
    EXPECT_EQ(session.SendInteger(c.level, "n", 1), c.sent);
  }
}

TEST_F(SessionTest, DefaultLevelIsUsedByOperationsWithoutALevel) {
  session.SetDefaultLogLevel(LogLevelInformation());
  ASSERT_TRUE(session.SendInteger("n", 1));
  EXPECT_EQ(transport->Last().LogLevel(), 500u);
  // Control commands such as ClearLog also take the default level.
  ASSERT_TRUE(session.ClearLog());
  EXPECT_EQ(transport->Last().LogLevel(), 500u);
}

TEST_F(SessionTest, FilterEventIsAskedOnlyWhenFiltered) {
  int asked = 0;
  // The handler sees the sending session and filtered already false; setting it true drops the
  // message and makes the send return false.
  session.OnFilterMessage = [&](TZRKLogCustomSession* sender, TZRKLogMessage& m, bool& filtered) {
    ++asked;
    EXPECT_EQ(sender, &session);
    EXPECT_FALSE(filtered);
    filtered = m.MessageValue() == u"drop";
  };
  EXPECT_TRUE(session.SendString("a", "drop"));
  // Until SetFiltered(true) the handler is not called.
  EXPECT_EQ(asked, 0);
  session.SetFiltered(true);
  session.SetBackgroundColor(0xFF);
  EXPECT_FALSE(session.SendString("a", "drop"));
  EXPECT_TRUE(session.SendString("a", "keep"));
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(transport->messages.size(), 2u);
  // The filtered message took the colour with it.
  EXPECT_EQ(transport->Last().BackgroundColor(), 0u);
}

TEST_F(SessionTest, TransportSwitchedOnForTheSessionsLifetime) {
  auto t = std::make_shared<CaptureTransport>();
  {
    // The session activates the transport on construction and deactivates it on destruction.
    TZRKLogSession s(nullptr, u"X", t);
    EXPECT_TRUE(t->active);
  }
  EXPECT_FALSE(t->active);
  // A use count of 1 shows the destroyed session kept no reference to the transport.
  EXPECT_EQ(t.use_count(), 1);
}

TEST_F(SessionTest, RefusedMessageIsReportedAndSessionWithoutTransportSendsNothing) {
  // A transport that refuses the message makes the send return false; a session with no transport
  // returns false as well.
  transport->refuse = true;
  EXPECT_FALSE(session.SendString("a", "b"));
  TZRKLogSession bare(nullptr, u"bare", nullptr);
  EXPECT_FALSE(bare.SendString("a", "b"));
}

TEST_F(SessionTest, CustomFileSendsTheWholeFileOrFailsBeforeBuilding) {
  std::string path = ::testing::TempDir() + "session_custom_file.bin";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // Four bytes including a zero, so a copy that stopped at the zero would show.
    std::fwrite("\x01\x02\x00\x03", 1, 4, f);
    std::fclose(f);
  }
  ASSERT_TRUE(session.SendCustomFile("n", "v", path, mtDataMessage, SubtypeBinary));
  EXPECT_EQ(transport->LastData(), std::string("\x01\x02\x00\x03", 4));
  std::remove(path.c_str());
  // Once the file is gone the send throws StreamError and no second message appears, so the file
  // is read before any message is handed on.
  EXPECT_THROW(session.SendCustomFile("n", "v", path, mtDataMessage, SubtypeBinary),
               ostro::StreamError);
  EXPECT_EQ(transport->messages.size(), 1u);
  // A message the level drops reads no file.
  session.SetAllowLogLevel(LogLevelOff());
  // With the level Off the message is dropped before the file is opened, so the missing file
  // raises nothing.
  EXPECT_NO_THROW(session.SendCustomFile("n", "v", path, mtDataMessage, SubtypeBinary));
}

TEST_F(SessionTest, CustomStreamCopiesFromTheFirstByte) {
  ostro::MemoryStream s;
  s.WriteBuffer("abcdef", 6);  // position now at the end
  // The copy starts at byte 0 whatever the source stream's position, and the message's data is
  // left at position 0.
  ASSERT_TRUE(session.SendCustomStream("n", "v", &s, mtDataMessage, SubtypeBinary));
  EXPECT_EQ(transport->LastData(), "abcdef");
  EXPECT_EQ(transport->messages.back()->Storage().Position(), 0);
}

TEST(SessionBase, BaseClassHasNoTypeName) {
  // The base session has no name of its own and GetName throws, while each concrete session
  // returns its registered name.
  TZRKLogCustomSession base(nullptr, u"b", nullptr);
  EXPECT_THROW(
      {
        try {
          base.GetName();
        } catch (const EZRKLogException& e) {
          EXPECT_STREQ(e.what(), "This method must be overriden");
          throw;
        }
      },
      EZRKLogException);
  EXPECT_EQ(U8(TZRKLogSession(nullptr, u"s", nullptr).GetName()), "zrk_general_session");
  EXPECT_EQ(U8(TZRKLogDBSession(nullptr, u"s", nullptr).GetName()), "zrk_db_session");
}

TEST_F(SessionTest, ConcurrentSendsCarryEachThreadsId) {
  std::vector<std::thread> threads;
  // Each slot is written by one thread only and read after all joins.
  std::vector<uint32_t> ids(4);
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&, i] {
      ids[i] = ostro::platform::CurrentThreadId();
      // All four threads send through the one session, and all 400 messages must arrive.
      for (int k = 0; k < 100; ++k) session.SendInteger("k", k);
    });
  for (auto& t : threads) t.join();
  ASSERT_EQ(transport->messages.size(), 400u);
  // next[id] starts at 0 through the map's default, and each message from a thread must carry that
  // thread's next value, 0 to 99.
  std::map<uint32_t, int> next;
  for (const auto& m : transport->messages) {
    // Per thread, the values arrive in order.
    int value = std::stoi(U8(m->MessageValue()));
    EXPECT_EQ(value, next[m->ThreadId()]++);
  }
  // Each thread's own id must have reached 100, which also shows ThreadId matches CurrentThreadId
  // on the sending thread.
  for (uint32_t id : ids) EXPECT_EQ(next[id], 100);
}

}  // namespace

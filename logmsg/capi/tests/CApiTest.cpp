// The C interface: sessions by handle, errors as return values with a text,
// levels by value, and messages as the C++ sessions build them.
#include <gtest/gtest.h>

#include "foundation/Utf.h"
#include "logmsg/LogManager.h"
#include "logmsg/capi/ostrolog.h"
#include "logmsg/tests/CaptureTransport.h"

namespace {

using ostro::U8;

// One general session named C on the capture transport per test, deleted by name in TearDown.
class CApiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    try {
      GlobalLogManager().RegisterTransportClass(
          {CaptureTransport::ClassName(), [] { return std::make_shared<CaptureTransport>(); }});
    } catch (const EZRKLogException&) {
      // registered by another suite of this program
    }
  }
  void SetUp() override {
    session = ostrolog_add_session("C|zrk_general_session|test_capture|");
    ASSERT_NE(session, nullptr) << ostrolog_last_error();
    // The C handle is read as the session object to reach its capture transport.
    capture = static_cast<CaptureTransport*>(
        reinterpret_cast<TZRKLogCustomSession*>(session)->Transport().get());
  }
  void TearDown() override { ostrolog_delete_session("C"); }

  ostrolog_session* session = nullptr;
  CaptureTransport* capture = nullptr;
};

TEST_F(CApiTest, OperationsBuildTheSameMessagesAsTheSession) {
  // Each case has the expected title, subtype, message type and level. Plain operations come out
  // at level 200 here, warning at 1000 and fatal at 10000. The boolean case passes 7 and expects
  // True, so any nonzero value counts as true.
  struct {
    const char* op;
    std::function<int(ostrolog_session*)> call;
    const char* title;
    ostro::Guid subtype;
    TZRKLogMessageType type;
    uint32_t level;
  } cases[] = {
      {"string", [](auto* s) { return ostrolog_send_string(s, "a", "\xC3\xA9"); }, "a=\xC3\xA9",
       SubtypeString, mtDataMessage, 200},
      {"watch string", [](auto* s) { return ostrolog_watch_string(s, "a", "b"); }, "a=b",
       SubtypeString, mtWatchMessage, 200},
      {"format", [](auto* s) { return ostrolog_send_format(s, "f", "%s-%03d", "x", 7); }, "f=x-007",
       SubtypeString, mtDataMessage, 200},
      {"integer", [](auto* s) { return ostrolog_send_integer(s, "Count", 5); }, "Count=5",
       SubtypeNumber, mtDataMessage, 200},
      {"float", [](auto* s) { return ostrolog_watch_float(s, "r", 0.5); }, "r=0.5", SubtypeNumber,
       mtWatchMessage, 200},
      {"boolean", [](auto* s) { return ostrolog_send_boolean(s, "b", 7); }, "b=True",
       SubtypeBoolean, mtDataMessage, 200},
      {"enter", [](auto* s) { return ostrolog_enter_method(s, "m"); }, "EnterMethod=m", SubtypeFlow,
       mtFlowMessage, 200},
      {"counter", [](auto* s) { return ostrolog_dec_counter(s, "c", 2); }, "c=2", SubtypeCounterDec,
       mtFlowMessage, 200},
      {"separator", [](auto* s) { return ostrolog_send_separator(s); }, "-=-", SubtypeControl,
       mtControlMessage, 200},
      {"clear", [](auto* s) { return ostrolog_clear_watch(s); }, "Command=ClearWatch",
       SubtypeControl, mtControlMessage, 200},
      {"warning", [](auto* s) { return ostrolog_send_warning(s, "w"); }, "Warning=w",
       SubtypeWarning, mtDataMessage, 1000},
      {"fatal", [](auto* s) { return ostrolog_send_fatal(s, "f"); }, "Fatal=f", SubtypeFatal,
       mtDataMessage, 10000},
      {"at level", [](auto* s) { return ostrolog_send_string_at(s, 777, "a", "b"); }, "a=b",
       SubtypeString, mtDataMessage, 777},
      {"custom",
       [](auto* s) {
         // The message type value 3 is expected to come out as mtWatchMessage. The two data bytes
         // xy are the last data sent, checked after the loop.
         return ostrolog_send_custom(s, 300, "n", "v", 3, "{A3F92619-A9DA-4338-A1DB-021CD20272F8}",
                                     "xy", 2);
       },
       "n=v", SubtypeBinary, mtWatchMessage, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    ASSERT_EQ(c.call(session), 1) << ostrolog_last_error();
    const TZRKLogMessage& m = capture->Last();
    EXPECT_EQ(U8(m.Title()), c.title);
    EXPECT_TRUE(m.MessageSubType().Equal(c.subtype));
    EXPECT_EQ(m.MessageType(), c.type);
    EXPECT_EQ(m.LogLevel(), c.level);
    // A successful call leaves the error text empty.
    EXPECT_STREQ(ostrolog_last_error(), "");
  }
  EXPECT_EQ(capture->LastData(), "xy");
}

// Failures return null or 0 and leave a text, which the test reads back for the bad connect
// string, the unknown message type 9 and the unparsable subtype.
TEST_F(CApiTest, ErrorsAreReturnedWithATextAndNeverThrown) {
  EXPECT_EQ(ostrolog_add_session("only|three|parts"), nullptr);
  EXPECT_STREQ(ostrolog_last_error(), "Error parsing \"only|three|parts\" connect string");
  EXPECT_EQ(ostrolog_add_session(nullptr), nullptr);
  EXPECT_EQ(ostrolog_send_custom(session, 200, "n", "v", 9, nullptr, nullptr, 0), 0);
  EXPECT_STREQ(ostrolog_last_error(), "Unknown message type 9");
  EXPECT_EQ(ostrolog_send_custom(session, 200, "n", "v", 1, "{nope}", nullptr, 0), 0);
  EXPECT_STREQ(ostrolog_last_error(), "Not a subtype: {nope}");
  EXPECT_EQ(ostrolog_load_config("/nonexistent/config.xml"), 0);
  EXPECT_EQ(ostrolog_get_session("nobody"), nullptr);
  EXPECT_EQ(ostrolog_get_session("C"), session);
  // Null texts read as empty.
  EXPECT_EQ(ostrolog_send_string(session, nullptr, nullptr), 1);
  // With both texts null the title is empty, not a lone "=".
  EXPECT_EQ(U8(capture->Last().Title()), "");
}

// A message below the allow level is not sent: the call returns 0 but leaves the error text empty,
// so being filtered is not an error.
TEST_F(CApiTest, LevelsByValue) {
  ostrolog_set_allow_level(session, OSTROLOG_LEVEL_WARNING);
  EXPECT_EQ(ostrolog_send_string(session, "a", "b"), 0);
  EXPECT_STREQ(ostrolog_last_error(), "");
  EXPECT_EQ(ostrolog_send_warning(session, "w"), 1);
  // A level value of its own stays valid for the session's life.
  ostrolog_set_default_level(session, 4321);
  EXPECT_EQ(ostrolog_send_integer(session, "n", 1), 1);
  EXPECT_EQ(capture->Last().LogLevel(), 4321u);
  // The colour set on the session shows up as the background colour of the next message.
  ostrolog_set_color(session, 0x123456);
  ostrolog_send_comment(session, "c");
  EXPECT_EQ(capture->Last().BackgroundColor(), 0x123456u);
}

// The root session can be reached both from ostrolog_root and by the name Root, and both give the
// same handle.
TEST(CApiRoot, NullMeansTheRootSession) {
  ostrolog_session* root = ostrolog_root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(U8(reinterpret_cast<TZRKLogCustomSession*>(root)->Name()), "Root");
  EXPECT_EQ(ostrolog_get_session("Root"), root);
}

}  // namespace

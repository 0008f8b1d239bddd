// Runs the Python producer example against a real window, so the protocol
// description and the example stay in step with the code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ChannelTestSupport.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "logmsg/Subtypes.h"
#include "platform/Clock.h"
#include "platform/ComputerName.h"
#include "platform/UserName.h"

namespace ostro::platform {
namespace {

using namespace std::chrono_literals;

// True only when the shell finds python3; command -v exits 0 just then, and its output is
// discarded.
bool HavePython() {
  return std::system("command -v python3 >/dev/null 2>&1") == 0;
}

// stderrFile: where the example's standard error goes, when not empty.
pid_t RunExample(std::vector<std::string> args, const std::string& stderrFile = {}) {
  // The script comes from the source tree, so the test runs the copy the docs describe; the
  // interpreter and script path are put in front of args to form the child's argv.
  std::string script = std::string(OSTRO_SOURCE_DIR) + "/docs/examples/send_message.py";
  args.insert(args.begin(), {"python3", script});
  return testing::Fork([&] {
    if (!stderrFile.empty()) {
      // Standard error is truncated for each run and made owner-only, so a case reads only its own
      // output; if the file cannot be opened, the inherited stderr stays.
      int fd = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) ::dup2(fd, 2);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp("python3", argv.data());
    // Reached only when execvp fails; 127 is the shell's exit status for a command that could not
    // be run.
    return 127;
  });
}

class PythonExampleTest : public testing::ChannelTest {
 protected:
  void SetUp() override {
    ChannelTest::SetUp();
    // Without python3, every test of the fixture is skipped rather than failed.
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
  }
};

TEST_F(PythonExampleTest, SendsOneMessageTheConsoleDecodes) {
  std::vector<std::unique_ptr<TZRKLogMessage>> received;
  bool decodeFailed = false;
  // The window stands in for the console: each packet is decoded into a message, and a packet that
  // fails to decode is refused and flagged instead of stored.
  MessageWindow window(u"TZRKLogHelperWindow", u"ZRKLogHelper",
                       [&](const uint8_t* data, size_t size) {
                         auto message = std::make_unique<TZRKLogMessage>();
                         ViewStream stream(data, size);
                         try {
                           message->LoadFromStream(stream);
                         } catch (const EZRKLogException&) {
                           decodeFailed = true;
                           return false;
                         }
                         received.push_back(std::move(message));
                         return true;
                       });
  // Title and data go in as UTF-8 bytes and must come out as the UTF-16 text and raw bytes checked
  // below.
  pid_t child =
      RunExample({"--title",
                  "Temperature=21.5 \xc2\xb0"
                  "C",
                  "--app", "probe.py", "--level", "1000", "--data", "attached \xe2\x82\xac"});
  int exitCode = -1;
  // The window is pumped every 10 ms until the child is reaped, so the packet is answered while
  // the example waits.
  window.RunUntil([&] { return testing::Reaped(child, &exitCode); }, 10ms);
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(decodeFailed);
  ASSERT_EQ(received.size(), 1u);
  const TZRKLogMessage& m = *received[0];
  EXPECT_EQ(m.Title(), u"Temperature=21.5 \u00b0C");
  // Here the message name is the title's part before the equals sign.
  EXPECT_EQ(m.MessageName(), u"Temperature");
  EXPECT_EQ(m.AppName(), u"probe.py");
  EXPECT_EQ(m.SessionName(), u"Root");
  EXPECT_EQ(m.UserName(), CurrentUserName());
  EXPECT_EQ(m.ComputerName(), CurrentComputerName());
  EXPECT_EQ(m.ProcessId(), static_cast<uint32_t>(child));
  EXPECT_EQ(m.LogLevel(), 1000u);
  EXPECT_EQ(m.MessageType(), mtDataMessage);
  EXPECT_TRUE(m.MessageSubType().Equal(SubtypeString));
  std::string data(reinterpret_cast<const char*>(m.Storage().Data()), m.Storage().Length());
  EXPECT_EQ(data, "attached \xe2\x82\xac");
  // Same clock, same day count: the two agree to well within a day.
  EXPECT_LT(std::fabs(m.DateTimeSent() - NowAsDayCount()), 1.0);
}

TEST_F(PythonExampleTest, ExitStatusTellsTheAnswer) {
  {
    // A window that refuses every packet must give exit status 1.
    MessageWindow refusing(u"TZRKLogHelperWindow", u"ZRKLogHelper",
                           [](const uint8_t*, size_t) { return false; });
    pid_t child = RunExample({});
    int exitCode = -1;
    refusing.RunUntil([&] { return testing::Reaped(child, &exitCode); }, 10ms);
    EXPECT_EQ(exitCode, 1);
  }
  // The refusing window is gone, so nothing listens; with no window to pump, the loop just waits 1
  // ms between checks.
  pid_t child = RunExample({});
  int exitCode = -1;
  while (!testing::Reaped(child, &exitCode)) ::usleep(1000);
  EXPECT_EQ(exitCode, 2);  // no console
}

// Text the example cannot send (bytes that are not UTF-8 in an argument, a
// level beyond 32 bits) is a usage error: exit status 2 and one line, never a
// traceback, and nothing is sent.
TEST_F(PythonExampleTest, TextItCannotSendIsAUsageError) {
  // Counts packets that reach the window; every case below must leave it at zero.
  int packets = 0;
  MessageWindow window(u"TZRKLogHelperWindow", u"ZRKLogHelper", [&](const uint8_t*, size_t) {
    ++packets;
    return true;
  });
  const std::string err = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/example.err";
  for (std::vector<std::string> args : {std::vector<std::string>{"--title", "a\xff\xfe"},
                                        {"--data", "x\xed\xa0\x80"},
                                        {"--level", "4294967296"}}) {
    pid_t child = RunExample(args, err);
    int exitCode = -1;
    window.RunUntil([&] { return testing::Reaped(child, &exitCode); }, 10ms);
    EXPECT_EQ(exitCode, 2) << args[0];
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    // The error line must name the offending option, which args[0] holds in each case.
    EXPECT_NE(s.find(args[0]), std::string::npos) << s;
    EXPECT_EQ(s.find("Traceback"), std::string::npos) << s;
    // Only the --level case is not held to a single line.
    if (args[0] != "--level") EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 1) << s;
  }
  EXPECT_EQ(packets, 0);
}

}  // namespace
}  // namespace ostro::platform

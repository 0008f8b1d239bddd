// Screenshots and window details against a real X server: a private Xvfb,
// started for this test when the program is installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "foundation/Utf.h"
#include "logmsg/LogSession.h"
#include "logmsg/tests/CaptureTransport.h"
#include "platform/XDisplay.h"

extern char** environ;

namespace {

// One private server for the suite. Xvfb picks a free display number itself
// (-displayfd), so the test never talks to somebody else's server.
class XServerTest : public ::testing::Test {
 protected:
  // Runs once per suite. Any failure leaves display_ empty, so SetUp skips every test. The
  // 64x48x24 screen gives the sizes the tests check.
  static void SetUpTestSuite() {
    const char* xvfb = "/usr/bin/Xvfb";
    if (access(xvfb, X_OK) != 0) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {xvfb,       "-displayfd", fd,    "-screen", "0",
                                     "64x48x24", "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The server's stdout and stderr go to /dev/null, keeping its output out of the test log.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&pid_, xvfb, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end, so the read below sees end-of-file if the server dies
    // without reporting, rather than blocking.
    close(fds[1]);
    if (rc != 0) {
      pid_ = -1;
      close(fds[0]);
      return;
    }
    // The server writes its display number once it is ready.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return;
    display_ = ":" + number;
  }
  // SIGTERM followed by waitpid, so the server is both stopped and reaped.
  static void TearDownTestSuite() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  // Records whether DISPLAY was set at all, since an unset variable and an empty one are told
  // apart when it is restored.
  void SetUp() override {
    if (display_.empty()) GTEST_SKIP() << "no private Xvfb server";
    const char* old = std::getenv("DISPLAY");
    saved_ = old ? old : "";
    hadDisplay_ = old != nullptr;
    setenv("DISPLAY", display_.c_str(), 1);
  }
  void TearDown() override {
    if (hadDisplay_) {
      setenv("DISPLAY", saved_.c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }

  static inline pid_t pid_ = -1;
  static inline std::string display_;
  std::string saved_;
  bool hadDisplay_ = false;
  // Each test gets a fresh capture transport and session, so Last() and messages only see that
  // test's sends.
  std::shared_ptr<CaptureTransport> transport = std::make_shared<CaptureTransport>();
  TZRKLogSession session{nullptr, u"X", transport};
};

// Reads four bytes at offset at as a little-endian unsigned value; e.g. 40 00 00 00 gives 64. The
// caller must ensure at+4 does not pass b.size().
uint32_t U32At(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

TEST_F(XServerTest, DesktopScreenshotIsABitmapOfTheScreen) {
  ASSERT_TRUE(session.SendDesktopScreenshot());
  EXPECT_EQ(ostro::U8(transport->Last().Title()), "Bitmap=Current desktop");
  std::string bmp = transport->LastData();
  // 54 bytes is the 14-byte BMP file header plus the 40-byte info header, which holds the width at
  // offset 18 and the height at offset 22.
  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(U32At(bmp, 18), 64u);
  EXPECT_EQ(U32At(bmp, 22), 48u);
  // Rows of 64 pixels at 3 bytes are 192 bytes, already a multiple of 4, so no row padding: 54 +
  // 192*48 = 9270.
  EXPECT_EQ(bmp.size(), 54u + 64 * 3 * 48);
}

TEST_F(XServerTest, WindowDetailsOfTheRootWindow) {
  ASSERT_TRUE(session.SendWindowInfo("root", 0));
  EXPECT_EQ(ostro::U8(transport->Last().Title()), "Window Details=root");
  std::string ini = transport->LastData();
  // The INI text uses CRLF line ends, and Bottom and Right equal the screen's height and width.
  EXPECT_NE(ini.find("[Window Rect]\r\nTop=0\r\nLeft=0\r\nBottom=48\r\nRight=64\r\n"),
            std::string::npos)
      << ini;
  EXPECT_NE(ini.find("Style=, InputOutput, IsViewable"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[Creator]\r\nCreator Version=11.0."), std::string::npos) << ini;
}

TEST_F(XServerTest, BadWindowHandleFailsWithoutEndingTheProcess) {
  // Both calls must raise XDisplayError for this handle instead of letting the X error end the
  // process. No message may reach the transport.
  EXPECT_THROW(session.SendScreenShot("w", 0x7FFFFFF), ostro::platform::XDisplayError);
  EXPECT_THROW(session.SendWindowInfo("w", 0x7FFFFFF), ostro::platform::XDisplayError);
  EXPECT_TRUE(transport->messages.empty());
  // The connection is still good afterwards.
  EXPECT_TRUE(session.SendDesktopScreenshot());
}

}  // namespace

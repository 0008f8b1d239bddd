/*
 * Tests the collector that receives packets through a platform message window. The collector
 * registers a window under fixed class and window names that senders look up, and the window is
 * gone once the collector is destroyed. A forked child sends through PacketSender while the parent
 * pumps the window with RunUntil and polls for the child's exit. The parent then checks the title,
 * type and storage of every message, in order.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "CollectorTestUtil.h"
#include "platform/MessageWindow.h"
#include "reception/WMCopyDataCollector.h"

namespace {

// Every test gets a runtime folder of its own, so windows of other test runs
// on this machine are neither found nor disturbed.
class WMCopyDataCollectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string t = (std::filesystem::temp_directory_path() / "ostro-wm-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so the string buffer must be writable; the 1 passed to
    // setenv replaces any inherited value.
    ASSERT_NE(::mkdtemp(t.data()), nullptr);
    FDir = t;
    ::setenv("XDG_RUNTIME_DIR", FDir.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }

  std::string FDir;
};

// Runs in a child process: sends count messages titled "msg <i>", and in the
// middle one packet that is not a message. Exit status 0 when every message
// was answered true and the garbage false.
[[noreturn]] void SendFromChild(int count) {
  // Bit 1 is set when a message was not answered true, and bit 2 when the garbage packet got no
  // answer or was answered true.
  int status = 0;
  {
    ostro::platform::PacketSender sender(kZRKLogHelperWindowClass, kZRKLogHelperWindowName);
    for (int i = 0; i < count; ++i) {
      if (i == count / 2) {
        const char garbage[] = "ZRKX this is not a message at all, but it is long enough....";
        auto answer = sender.Send(garbage, sizeof garbage);
        if (!answer || *answer) status |= 2;
      }
      auto m = MakeMessage("msg " + std::to_string(i), static_cast<TZRKLogMessageType>(i % 4));
      // Each message carries its index as raw bytes, so the parent can check content as well as
      // order.
      m->Storage().Write(&i, sizeof i);
      auto bytes = Encoded(*m);
      auto answer = sender.Send(bytes.data(), bytes.size());
      if (!answer || !*answer) status |= 1;
    }
  }
  ::_exit(status);
}

}  // namespace

TEST_F(WMCopyDataCollectorTest, RegistersTheWindowProducersLookFor) {
  {
    TZRKWMCopyDataCollector c;
    EXPECT_EQ(c.GetName(), u"zrk_wmcopydata_log");
    EXPECT_EQ(c.Window().ClassName(), u"TZRKLogHelperWindow");
    EXPECT_EQ(c.Window().WindowName(), u"ZRKLogHelper");
    EXPECT_TRUE(ostro::platform::FindMessageWindow(u"TZRKLogHelperWindow", u"ZRKLogHelper"));
  }
  EXPECT_FALSE(ostro::platform::FindMessageWindow(u"TZRKLogHelperWindow", u"ZRKLogHelper"));
}

TEST_F(WMCopyDataCollectorTest, PacketsFromAnotherProcessArriveInOrder) {
  constexpr int kCount = 3000;
  TZRKWMCopyDataCollector c;
  c.SetLogged(true);
  int events = 0;
  c.OnNewMessage = [&](TZRKLogCollector&, TZRKLogMessage&) { ++events; };
  // The child never returns from SendFromChild; it leaves through _exit, so the test framework
  // does not run again in the child.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) SendFromChild(kCount);

  int status = -1;
  bool done = false;
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  // The predicate runs every 20 ms between window pumps; WNOHANG checks for the child's exit
  // without blocking, and the two-minute deadline bounds the wait.
  c.Window().RunUntil(
      [&] {
        if (::waitpid(child, &status, WNOHANG) == child) done = true;
        return done || std::chrono::steady_clock::now() > giveUp;
      },
      std::chrono::milliseconds(20));
  // A child that is still running is killed and reaped before the failure is reported.
  if (!done) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the sender did not finish";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a message was not answered true, 2: garbage was not "
                                       "answered false";
  ASSERT_EQ(c.MessageList().size(), static_cast<size_t>(kCount));
  EXPECT_EQ(events, kCount);
  for (int i = 0; i < kCount; ++i) {
    const auto& m = *c.MessageList()[i];
    ASSERT_EQ(m.Title(), ostro::U16("msg " + std::to_string(i)));
    // The sender chose type i % 4, so a mismatch here means a message was reordered or altered.
    ASSERT_EQ(m.MessageType(), i % 4);
    int data = -1;
    ASSERT_EQ(m.Storage().Length(), sizeof data);
    std::memcpy(&data, m.Storage().Data(), sizeof data);
    ASSERT_EQ(data, i);
  }
}

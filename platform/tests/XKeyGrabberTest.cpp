// Key grabs against a private Xvfb server: a grab holds the keys against
// other programs until it is released, and a press of them (faked with the
// XTEST extension) reaches the grabber once, whatever Caps Lock says.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/XKeyGrabber.h"

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <dlfcn.h>

using ostro::platform::XKeyGrabber;
using namespace std::chrono_literals;

namespace {

constexpr uint32_t kR = 0x72, kControlL = 0xFFE3, kAltL = 0xFFE9, kCapsLock = 0xFFE5;

class PrivateXServer {
 public:
  PrivateXServer() {
    if (::access("/usr/bin/Xvfb", X_OK) != 0) return;
    // Tests run side by side: start from a number of our own, and take a
    // display only when our own server is the one that came up on it.
    const int first = 150 + static_cast<int>(::getpid() % 100);
    for (int i = 0; i < 100; ++i) {
      int n = first + i;
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (std::filesystem::exists(socket) || std::filesystem::exists(lock)) continue;
      display_ = ":" + std::to_string(n);
      pid_ = ::fork();
      if (pid_ == 0) {
        ::execl("/usr/bin/Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "640x480x24",
                "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
      }
      bool exited = false;
      for (int t = 0; t < 100 && !exited && !std::filesystem::exists(socket); ++t) {
        std::this_thread::sleep_for(50ms);
        exited = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
      }
      // A server that lost the number to another one ends soon after.
      std::this_thread::sleep_for(100ms);
      if (!exited) exited = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
      if (exited) {
        pid_ = -1;  // another server took the number first
        continue;
      }
      if (std::filesystem::exists(socket)) return;
      Stop();
    }
  }
  ~PrivateXServer() { Stop(); }
  bool Running() const { return pid_ > 0; }
  const std::string& Display() const { return display_; }

 private:
  void Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  std::string display_;
  pid_t pid_ = -1;
};

// Presses keys as a user would, through XTEST (when the library is there).
class FakeKeyboard {
 public:
  FakeKeyboard() {
    x11_ = ::dlopen("libX11.so.6", RTLD_NOW);
    xtst_ = ::dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11_ || !xtst_) return;
    open_ = reinterpret_cast<decltype(open_)>(::dlsym(x11_, "XOpenDisplay"));
    close_ = reinterpret_cast<decltype(close_)>(::dlsym(x11_, "XCloseDisplay"));
    code_ = reinterpret_cast<decltype(code_)>(::dlsym(x11_, "XKeysymToKeycode"));
    flush_ = reinterpret_cast<decltype(flush_)>(::dlsym(x11_, "XFlush"));
    fake_ = reinterpret_cast<decltype(fake_)>(::dlsym(xtst_, "XTestFakeKeyEvent"));
    if (open_ && close_ && code_ && flush_ && fake_) display_ = open_(nullptr);
  }
  ~FakeKeyboard() {
    if (display_) close_(display_);
  }
  bool Usable() const { return display_ != nullptr; }
  void Key(uint32_t keySym, bool down) {
    fake_(display_, code_(display_, keySym), down ? True : False, 0);
    flush_(display_);
  }
  void Chord(std::initializer_list<uint32_t> keys) {
    for (uint32_t k : keys) Key(k, true);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) Key(*it, false);
  }

 private:
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  ::Display* (*open_)(const char*) = nullptr;
  int (*close_)(::Display*) = nullptr;
  KeyCode (*code_)(::Display*, KeySym) = nullptr;
  int (*flush_)(::Display*) = nullptr;
  int (*fake_)(::Display*, unsigned, Bool, unsigned long) = nullptr;
  ::Display* display_ = nullptr;
};

// Waits until count presses came, or the time is up (a short time where none
// should come).
std::vector<int> WaitForPresses(XKeyGrabber& g, size_t count,
                                std::chrono::milliseconds limit = 5000ms) {
  std::vector<int> all;
  auto until = std::chrono::steady_clock::now() + limit;
  while (all.size() < count && std::chrono::steady_clock::now() < until) {
    pollfd p{g.Fd(), POLLIN, 0};
    ::poll(&p, 1, 50);
    for (int id : g.TakePresses()) all.push_back(id);
  }
  // Anything more that is on its way.
  std::this_thread::sleep_for(100ms);
  for (int id : g.TakePresses()) all.push_back(id);
  return all;
}

class XKeyGrabberTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << "Xvfb is not available";
    ::setenv("DISPLAY", server_.Display().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("XDG_SESSION_TYPE");
  }
  PrivateXServer server_;
};

TEST_F(XKeyGrabberTest, AGrabHoldsTheKeysUntilReleased) {
  XKeyGrabber mine, other;
  ASSERT_TRUE(mine.Available()) << mine.Problem();
  std::string error;
  int id = mine.Grab(kR, 4 | 8, &error);
  ASSERT_GT(id, 0) << error;
  EXPECT_EQ(other.Grab(kR, 4 | 8, &error), 0);
  EXPECT_NE(error.find("already taken"), std::string::npos) << error;
  EXPECT_GT(other.Grab(kR, 4, &error), 0) << "other modifiers are other keys";
  mine.Ungrab(id);
  EXPECT_GT(other.Grab(kR, 4 | 8, &error), 0) << error;
  EXPECT_EQ(mine.Grab(0x10028FF /* a braille key this keyboard lacks */, 0, &error), 0);
  EXPECT_FALSE(error.empty());
}

TEST_F(XKeyGrabberTest, APressReachesTheGrabberOnceWithOrWithoutCapsLock) {
  FakeKeyboard keyboard;
  if (!keyboard.Usable()) GTEST_SKIP() << "the XTEST library (libXtst) is not available";
  XKeyGrabber grabber;
  std::string error;
  int restore = grabber.Grab(kR, 4 | 8, &error);
  ASSERT_GT(restore, 0) << error;
  keyboard.Chord({kControlL, kAltL, kR});
  EXPECT_EQ(WaitForPresses(grabber, 1), std::vector<int>{restore});

  keyboard.Chord({kCapsLock});  // Caps Lock on
  keyboard.Chord({kControlL, kAltL, kR});
  EXPECT_EQ(WaitForPresses(grabber, 1), std::vector<int>{restore});
  keyboard.Chord({kCapsLock});

  keyboard.Chord({kControlL, kR});  // other modifiers: not the hotkey
  EXPECT_TRUE(WaitForPresses(grabber, 1, 400ms).empty());

  grabber.Ungrab(restore);
  keyboard.Chord({kControlL, kAltL, kR});
  EXPECT_TRUE(WaitForPresses(grabber, 1, 400ms).empty());
}

TEST(XKeyGrabber, UnavailableWithoutADisplayOrUnderWayland) {
  const char* saved = std::getenv("DISPLAY");
  std::string keep = saved ? saved : "";
  ::unsetenv("DISPLAY");
  {
    XKeyGrabber g;
    EXPECT_FALSE(g.Available());
    EXPECT_FALSE(g.Problem().empty());
    std::string error;
    EXPECT_EQ(g.Grab(kR, 4, &error), 0);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(g.TakePresses().empty());
  }
  ::setenv("DISPLAY", ":0", 1);
  ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
  {
    XKeyGrabber g;
    EXPECT_FALSE(g.Available());
    EXPECT_NE(g.Problem().find("Wayland"), std::string::npos);
  }
  ::unsetenv("WAYLAND_DISPLAY");
  if (saved)
    ::setenv("DISPLAY", keep.c_str(), 1);
  else
    ::unsetenv("DISPLAY");
}

}  // namespace

#endif  // X headers

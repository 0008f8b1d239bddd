// Messages a program queued just before it ends are delivered while it exits:
// the global manager frees its sessions at exit and each transport drains its
// queue first.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "foundation/Stream.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "logmsg/capi/ostrolog.h"
#include "platform/MessageWindow.h"

// The forked child inherits the parent's objects but not its threads (the
// console's window lives on one), so a leak check in the child would report
// the parent's live objects. The child turns it off.
bool gInForkedChild = false;
extern "C" int __lsan_is_turned_off() {
  return gInForkedChild ? 1 : 0;
}

namespace {

TEST(ExitDelivery, QueuedMessagesReachTheConsoleWhenTheProgramExits) {
  const std::string cls = "OstrologExitTest-" + std::to_string(getpid());
  constexpr int kMessages = 600;  // more than one queue's worth
  std::mutex mutex;
  std::vector<std::string> titles;
  std::atomic<bool> ready{false}, stop{false};
  std::thread console([&] {
    ostro::platform::MessageWindow window(ostro::U16(cls), u"ZRKLogHelper",
                                          [&](const uint8_t* d, size_t n) {
                                            TZRKLogMessage m;
                                            ostro::ViewStream s(d, n);
                                            m.LoadFromStream(s);
                                            std::lock_guard lock(mutex);
                                            titles.push_back(ostro::U8(m.Title()));
                                            return true;
                                          });
    ready = true;
    window.RunUntil([&] { return stop.load(); }, std::chrono::milliseconds(20));
  });
  while (!ready) std::this_thread::yield();

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    gInForkedChild = true;
    std::string connect =
        "Exit|zrk_general_session|zrk_wmcopydata_log|WindowClass=" + cls + ";WindowName=";
    ostrolog_session* s = ostrolog_add_session(connect.c_str());
    if (!s) _exit(3);
    for (int i = 0; i < kMessages; ++i)
      if (!ostrolog_send_integer(s, "i", i)) _exit(4);
    std::exit(0);  // runs the library's exit path
  }
  int status = 0;
  waitpid(child, &status, 0);
  stop = true;
  console.join();
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_EQ(titles.size(), static_cast<size_t>(kMessages));
  for (int i = 0; i < kMessages; ++i) EXPECT_EQ(titles[i], "i=" + std::to_string(i));
}

}  // namespace

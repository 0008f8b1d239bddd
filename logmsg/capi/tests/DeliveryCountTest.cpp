// What a C program learns about its messages after ostrolog_flush: only those
// the console answered TRUE count as delivered, everything else as dropped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "foundation/Stream.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "logmsg/capi/ostrolog.h"
#include "platform/MessageWindow.h"

namespace {

// A console on a thread of its own that takes messages titled "ok=..." and
// answers FALSE to the others.
class PickyConsole {
 public:
  // Blocks until the thread has created its window, so a session made right after construction
  // finds it; `ready` is only touched before that point, so a local can be captured by reference.
  explicit PickyConsole(const std::string& cls) {
    std::atomic<bool> ready{false};
    thread_ = std::thread([&, cls] {
      ostro::platform::MessageWindow window(ostro::U16(cls), u"ZRKLogHelper",
                                            [](const uint8_t* d, size_t n) {
                                              TZRKLogMessage m;
                                              ostro::ViewStream s(d, n);
                                              m.LoadFromStream(s);
                                              // The answer is what the sender counts: a title such
                                              // as "ok=x" answers TRUE and counts as delivered,
                                              // and every other title answers FALSE and counts as
                                              // dropped.
                                              return m.Title().starts_with(u"ok=");
                                            });
      ready = true;
      window.RunUntil([&] { return stop_.load(); }, std::chrono::milliseconds(10));
    });
    while (!ready) std::this_thread::yield();
  }
  // The window loop checks stop_ between its 10 ms waits, so the join returns once the loop has
  // seen the flag.
  ~PickyConsole() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(CApiDelivery, OnlyMessagesTheConsoleTookCountAsDelivered) {
  const std::string cls = "OstrologDeliveryTest-" + std::to_string(::getpid());
  struct Case {
    const char* name;
    bool console;
    uint64_t delivered, dropped;
  } cases[] = {{"console", true, 3, 2}, {"no console", false, 0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<PickyConsole> console;
    if (c.console) console = std::make_unique<PickyConsole>(cls);
    std::string connect = std::string(c.name) + "|zrk_general_session|zrk_wmcopydata_log|" +
                          "WindowClass=" + cls + ";WindowName=";
    ostrolog_session* s = ostrolog_add_session(connect.c_str());
    ASSERT_NE(s, nullptr) << ostrolog_last_error();
    for (const char* name : {"ok", "no", "ok", "no", "ok"})
      ASSERT_EQ(ostrolog_send_string(s, name, "x"), 1) << "handed to the transport";
    // Flush is expected to succeed in both cases; what got through is read from the counts alone.
    EXPECT_EQ(ostrolog_flush(s, 30000), 1);
    EXPECT_EQ(ostrolog_delivered_count(s), c.delivered);
    EXPECT_EQ(ostrolog_dropped_count(s), c.dropped);
    ostrolog_delete_session(c.name);
  }
}

}  // namespace

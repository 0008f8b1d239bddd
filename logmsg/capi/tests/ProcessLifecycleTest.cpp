// The producer across fork() and at exit: a child logs through a queue and a
// send thread of its own while the parent delivers what it had queued, once;
// a program whose console does not answer still ends, after the transport's
// exit time-out, counting what was left as dropped.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "foundation/Stream.h"
#include "foundation/Utf.h"
#include "logmsg/LogCustomTransport.h"
#include "logmsg/LogMessage.h"
#include "logmsg/LogSession.h"
#include "logmsg/WMCopyDataTransport.h"
#include "logmsg/capi/ostrolog.h"
#include "logmsg/tests/internal/ReceiverProcess.h"
#include "platform/MessageWindow.h"

// Defined with the leak-check hook; each forked child below sets it so the parent's inherited
// objects are not reported there.
extern bool gInForkedChild;

namespace {

using namespace std::chrono_literals;
using ostro::testing::ReceiverProcess;

// A console in a thread of this process whose answers can be held back.
class GatedConsole {
 public:
  // The class name carries the pid so parallel test runs do not share a window; the constructor
  // returns only once the window exists.
  GatedConsole() : FClass("OstrologForkTest-" + std::to_string(getpid())) {
    FThread = std::thread([this] {
      ostro::platform::MessageWindow window(
          ostro::U16(FClass), u"ZRKLogHelper",
          [this](const uint8_t* d, size_t n) { return Take(d, n); });
      FReady = true;
      window.RunUntil([this] { return FStop.load(); }, std::chrono::milliseconds(20));
    });
    while (!FReady) std::this_thread::yield();
  }
  // Opens the gate first: a Take blocked waiting for FOpen would keep the window thread from ever
  // checking FStop, and the join would hang.
  ~GatedConsole() {
    Open();
    FStop = true;
    FThread.join();
  }
  const std::string& ClassName() const { return FClass; }
  // Opening is permanent: FOpen is never cleared, so every later Take answers without waiting.
  void Open() {
    std::lock_guard lock(FLock);
    FOpen = true;
    FChanged.notify_all();
  }
  // Returns once any Take holds a message; FHeld is never reset, so later calls return at once.
  void WaitUntilHeld() {
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return FHeld; });
  }
  std::map<std::string, int> Titles() {
    std::lock_guard lock(FLock);
    return FTitles;
  }
  std::vector<std::string> Order() {
    std::lock_guard lock(FLock);
    return FOrder;
  }

 private:
  // Runs on the window thread. Until Open, each message is held unanswered, which keeps the
  // sending transport waiting and the rest of its queue in the sender; only released messages are
  // recorded, in arrival order and with a count per title.
  bool Take(const uint8_t* d, size_t n) {
    TZRKLogMessage m;
    ostro::ViewStream s(d, n);
    m.LoadFromStream(s);
    std::unique_lock lock(FLock);
    FHeld = true;
    FChanged.notify_all();
    // The wait gives up FLock, so Open and the readers can take it meanwhile.
    FChanged.wait(lock, [this] { return FOpen; });
    std::string title = ostro::U8(m.Title());
    ++FTitles[title];
    FOrder.push_back(title);
    return true;
  }

  std::string FClass;
  std::thread FThread;
  std::atomic<bool> FReady{false}, FStop{false};
  std::mutex FLock;
  std::condition_variable FChanged;
  bool FOpen = false;
  bool FHeld = false;
  std::map<std::string, int> FTitles;
  std::vector<std::string> FOrder;
};

TEST(ForkSafety, ChildGetsItsOwnQueueAndTheParentsMessagesArriveOnce) {
  GatedConsole console;
  auto transport =
      std::make_shared<TZRKWMCopyDataTransport>(ostro::U16(console.ClassName()), u"ZRKLogHelper");
  TZRKLogSession session(nullptr, u"Fork", transport);
  constexpr int kBefore = 50, kChild = 300, kAfter = 50;  // the child sends more than a queue holds
  for (int i = 0; i < kBefore; ++i) ASSERT_TRUE(session.SendInteger("before", i));
  console.WaitUntilHeld();  // one message in the console's hands, the rest queued here

  // At this fork the parent has one message in the console's hands and the rest of its 50 queued;
  // the child must not send any of them again.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    gInForkedChild = true;
    // After fork the child has its own empty queue and send thread, so only these 300 go out from
    // it.
    for (int i = 0; i < kChild; ++i)
      if (!session.SendInteger("child", i)) _exit(3);
    if (!session.Flush(30s)) _exit(4);
    // The child's counts cover only its own messages: the parent's inherited queue counts neither
    // as delivered nor as dropped there.
    if (session.DeliveredCount() != kChild || session.DroppedCount() != 0) _exit(5);
    _exit(0);
  }
  // Opened only after fork, so the held message is answered while both processes are sending.
  console.Open();
  for (int i = 0; i < kAfter; ++i) ASSERT_TRUE(session.SendInteger("after", i));
  ASSERT_TRUE(session.Flush(30s));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The parent counts 100, its before and after messages; the child's 300 are not added.
  EXPECT_EQ(session.DeliveredCount(), static_cast<uint64_t>(kBefore + kAfter));

  std::map<std::string, int> titles = console.Titles();
  // Each message has its own title, so 400 entries each counted once means every message arrived
  // and none arrived twice.
  EXPECT_EQ(titles.size(), static_cast<size_t>(kBefore + kChild + kAfter));
  for (const auto& [title, count] : titles) EXPECT_EQ(count, 1) << title;
  // The parent's own messages keep their order.
  std::vector<std::string> parent;
  // The child's messages can fall anywhere between the parent's, so they are left out before the
  // order check.
  for (const std::string& t : console.Order())
    if (!t.starts_with("child")) parent.push_back(t);
  ASSERT_EQ(parent.size(), static_cast<size_t>(kBefore + kAfter));
  for (int i = 0; i < kBefore; ++i) EXPECT_EQ(parent[i], "before=" + std::to_string(i));
  for (int i = 0; i < kAfter; ++i) EXPECT_EQ(parent[kBefore + i], "after=" + std::to_string(i));
}

// The locks the library holds across fork() are usable in the child, the
// manager's recursive one included.
TEST(ForkSafety, ChildUsesTheManagerAfterTheParentDid) {
  // Creates and uses the manager before fork, so the child inherits it and has to take its lock
  // again.
  ASSERT_NE(ostrolog_root(), nullptr);
  ASSERT_NE(ostrolog_add_session("BeforeFork|zrk_general_session|zrk_wmcopydata_log|"), nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    gInForkedChild = true;
    // Adding a session and both look-ups take the manager's lock in the child; a lock left held
    // across fork would make this hang.
    bool ok = ostrolog_add_session("InChild|zrk_general_session|zrk_wmcopydata_log|") &&
              ostrolog_get_session("BeforeFork") && ostrolog_get_session("InChild");
    _exit(ok ? 0 : 3);
  }
  int status = 0;
  pid_t done = 0;
  // Polled with WNOHANG for up to 30 s so a hung child fails the test instead of stalling it; it
  // is then killed and reaped.
  auto started = std::chrono::steady_clock::now();
  while ((done = waitpid(child, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() - started < 30s)
    std::this_thread::sleep_for(5ms);
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  // Deleted before the assertions, since a failed ASSERT returns from the test and would skip
  // this.
  ostrolog_delete_session("BeforeFork");
  ASSERT_EQ(done, child) << "the child hung on a lock";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ForkSafety, FileTransportChildAppendsToTheParentsFile) {
  const std::string path = "fork_child_" + std::to_string(getpid()) + ".log";
  std::remove(path.c_str());
  ostrolog_session* s = ostrolog_add_session(
      ("ForkFile|zrk_general_session|zrk_file_log|Layout=zrk_patterned_layout;Pattern=%title;"
       "FileName=" +
       path)
          .c_str());
  ASSERT_NE(s, nullptr) << ostrolog_last_error();
  ASSERT_EQ(ostrolog_send_string(s, "parent", "1"), 1);
  // Flushed before fork so "parent=1" is in the file before the child writes its line.
  ASSERT_EQ(ostrolog_flush(s, 10000), 1);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    gInForkedChild = true;
    int ok = ostrolog_send_string(s, "child", "1") && ostrolog_flush(s, 10000);
    _exit(ok ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(ostrolog_send_string(s, "parent", "2"), 1);
  // No flush follows "parent=2", yet the expected text holds it, so deleting the session has to
  // write it out.
  ostrolog_delete_session("ForkFile");
  ostro::FileStream file(path, ostro::FileMode::Read);
  ostro::MemoryStream bytes;
  bytes.CopyFrom(file, 0);
  // The file holds UTF-16 text, two bytes per code unit, with each %title line ended by CR LF.
  std::u16string text(reinterpret_cast<const char16_t*>(bytes.Data()), bytes.Length() / 2);
  EXPECT_EQ(ostro::U8(text), "parent=1\r\nchild=1\r\nparent=2\r\n");
  std::remove(path.c_str());
}

// The console's process is stopped: it accepts the connection but never
// answers. A program that logged to it still exits, after its exit time-out.
TEST(ExitDelivery, ProgramEndsWhileTheConsoleIsStopped) {
  ReceiverProcess receiver(ReceiverProcess::UniqueName("stopped-cls"),
                           ReceiverProcess::UniqueName("stopped-win"));
  ASSERT_TRUE(receiver.Ready());
  // Stopped once ready: its window exists, but no send to it is answered until SIGCONT.
  ASSERT_EQ(kill(receiver.Pid(), SIGSTOP), 0);
  auto started = std::chrono::steady_clock::now();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    gInForkedChild = true;
    std::string connect = "Stopped|zrk_general_session|zrk_wmcopydata_log|WindowClass=" +
                          ostro::U8(receiver.ClassName()) +
                          ";WindowName=" + ostro::U8(receiver.WindowName()) + ";ExitTimeout=300";
    ostrolog_session* s = ostrolog_add_session(connect.c_str());
    if (!s) _exit(3);
    for (int i = 0; i < 5; ++i)
      if (!ostrolog_send_integer(s, "0", i)) _exit(4);
    std::exit(0);  // the library's exit path
  }
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(child, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() - started < 30s)
    std::this_thread::sleep_for(10ms);
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  // Resumed before the assertions so the receiver can still be ended when one of them fails.
  kill(receiver.Pid(), SIGCONT);
  ASSERT_EQ(done, child) << "the program did not end while the console was stopped";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ExitDelivery, StopForExitGivesUpAtTheDeadlineAndCountsWhatIsLeft) {
  // A receiver that holds its first packet unanswered until released.
  ReceiverProcess receiver(ReceiverProcess::UniqueName("stall-cls"),
                           ReceiverProcess::UniqueName("stall-win"), /*stallFirst=*/true);
  ASSERT_TRUE(receiver.Ready());
  // Never freed: its send thread, given up on, may still use it.
  static auto* kept = new std::vector<std::shared_ptr<TZRKWMCopyDataTransport>>();
  auto t = std::make_shared<TZRKWMCopyDataTransport>(receiver.ClassName(), receiver.WindowName());
  kept->push_back(t);
  TZRKLogSession session(nullptr, u"Stall", t);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(session.SendInteger("0", i));
  auto start = std::chrono::steady_clock::now();
  // Nothing can be delivered while the first packet is held, so StopForExit waits out the whole
  // 200 ms and returns false.
  EXPECT_FALSE(t->StopForExit(start + 200ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
  EXPECT_EQ(t->DeliveredCount(), 0u);
  // All five count as dropped, the one in the receiver's hands included.
  EXPECT_EQ(t->DroppedCount(), 5u);
  EXPECT_FALSE(session.SendInteger("0", 5));  // stopped for good
  // Lets the receiver answer and end; the abandoned send thread may then finish using the kept
  // transport.
  receiver.Release();
}

TEST(ExitDelivery, StopForExitDeliversEverythingWhileTheConsoleAnswers) {
  ReceiverProcess receiver(ReceiverProcess::UniqueName("live-cls"),
                           ReceiverProcess::UniqueName("live-win"));
  ASSERT_TRUE(receiver.Ready());
  auto t = std::make_shared<TZRKWMCopyDataTransport>(receiver.ClassName(), receiver.WindowName());
  TZRKLogSession session(nullptr, u"Live", t);
  for (int i = 0; i < 150; ++i) ASSERT_TRUE(session.SendInteger("0", i));
  // StopForExit returns true once all 150 have been answered before the deadline.
  EXPECT_TRUE(t->StopForExit(std::chrono::steady_clock::now() + 20s));
  EXPECT_EQ(t->DeliveredCount(), 150u);
  EXPECT_EQ(t->DroppedCount(), 0u);
}

// No ExitTimeout means 5000 ms and nothing written back; spaces around the number are dropped when
// it is written back; a word, a negative number or one too large is rejected.
TEST(ExitTimeoutParameter, ReadWrittenAndChecked) {
  struct {
    std::u16string text;
    bool ok;
    int64_t ms;
    std::u16string written;
  } cases[] = {
      {u"WindowClass=a\r\nWindowName=b", true, 5000, u"WindowClass=a\r\nWindowName=b"},
      {u"WindowClass=a\r\nWindowName=b\r\nExitTimeout=250", true, 250,
       u"WindowClass=a\r\nWindowName=b\r\nExitTimeout=250"},
      {u"WindowClass=a\r\nWindowName=b\r\nExitTimeout= 0 ", true, 0,
       u"WindowClass=a\r\nWindowName=b\r\nExitTimeout=0"},
      {u"WindowClass=a\r\nExitTimeout=soon", false, 0, u""},
      {u"WindowClass=a\r\nExitTimeout=-1", false, 0, u""},
      {u"WindowClass=a\r\nExitTimeout=99999999999", false, 0, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ostro::U8(c.text));
    // A fresh transport per case, so a rejected text is checked against an untouched default.
    TZRKWMCopyDataTransport t;
    if (!c.ok) {
      EXPECT_THROW(t.SetParameters(c.text), EZRKLogException);
      EXPECT_EQ(t.ExitTimeout(), TZRKLogCustomTransport::kDefaultExitTimeout);
      continue;
    }
    t.SetParameters(c.text);
    EXPECT_EQ(t.ExitTimeout().count(), c.ms);
    EXPECT_EQ(ostro::U8(t.GetParameters()), ostro::U8(c.written));
  }
}

}  // namespace

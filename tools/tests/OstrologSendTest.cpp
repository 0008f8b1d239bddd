// ostrolog-send against a receiving window in this process: what each command
// sends, and the exit status with and without a console.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Stream.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "platform/MessageWindow.h"

extern char** environ;

namespace {

using ostro::U8;

// Runs the tool with the arguments and the text on its standard input;
// returns its exit status.
int RunTool(std::vector<std::string> args, const std::string& input = "") {
  args.insert(args.begin(), OSTRO_SEND_TOOL);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int in[2];
  if (pipe(in) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  if (rc != 0) {
    close(in[1]);
    return -1;
  }
  if (!input.empty()) (void)!write(in[1], input.data(), input.size());
  close(in[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A receiving window on a thread of its own, keeping the decoded messages.
class Console {
 public:
  // Blocks until the receiving window exists on its thread, so a tool started right after
  // construction finds the class registered.
  explicit Console(std::u16string cls, bool accept = true) : cls_(std::move(cls)) {
    // ready lives on the constructor's stack; the thread writes it once, before running the
    // window, and the constructor does not return until it sees that write.
    std::atomic<bool> ready{false};
    thread_ = std::thread([this, accept, &ready] {
      ostro::platform::MessageWindow window(cls_, u"ZRKLogHelper",
                                            [this, accept](const uint8_t* d, size_t n) {
                                              // Each packet is decoded into a message of its own
                                              // and kept under the mutex, because Count and Last
                                              // read the list from the test's thread.
                                              auto m = std::make_unique<TZRKLogMessage>();
                                              ostro::ViewStream s(d, n);
                                              m->LoadFromStream(s);
                                              std::lock_guard lock(mutex_);
                                              messages_.push_back(std::move(m));
                                              // The message is kept even when accept is false;
                                              // only the sender learns of the refusal, as the
                                              // status test checks.
                                              return accept;
                                            });
      // Set only after the window is made, so the class is registered once the constructor
      // returns.
      ready = true;
      // The loop checks stop_ every 20 ms, so the destructor waits at most about that long after
      // setting it.
      window.RunUntil([this] { return stop_.load(); }, std::chrono::milliseconds(20));
    });
    while (!ready) std::this_thread::yield();
  }
  ~Console() {
    // stop_ must be set before the join; the window loop would otherwise never end and the join
    // would hang.
    stop_ = true;
    thread_.join();
  }
  size_t Count() {
    std::lock_guard lock(mutex_);
    return messages_.size();
  }
  // Needs at least one message. The reference stays valid as the list grows, since the vector
  // holds pointers.
  const TZRKLogMessage& Last() {
    std::lock_guard lock(mutex_);
    return *messages_.back();
  }

 private:
  std::u16string cls_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::unique_ptr<TZRKLogMessage>> messages_;
  std::thread thread_;
};

// The process id keeps concurrent test runs apart, and the tag keeps the tests of one run apart.
// Example: tag "status" in process 812 gives "OstrologSendTest-status-812".
std::string UniqueClass(const char* tag) {
  return std::string("OstrologSendTest-") + tag + "-" + std::to_string(getpid());
}

TEST(OstrologSend, EachCommandSendsItsMessage) {
  std::string cls = UniqueClass("commands");
  // One console serves every case, so each case counts only the messages added during its own run.
  Console console(ostro::U16(cls));
  // A case lists the tool's own arguments, its standard input and the expected message. For
  // example, {"--name","n","string","v"} gives the title "n=v", and "--level information" gives
  // level 500.
  struct {
    std::vector<std::string> args;
    std::string input;
    const char* title;
    TZRKLogMessageType type;
    uint32_t level;
    ostro::Guid subtype;
  } cases[] = {
      {{"string", "hello"}, "", "hello", mtDataMessage, 200, SubtypeString},
      {{"--name", "n", "string", "v"}, "", "n=v", mtDataMessage, 200, SubtypeString},
      {{"--level", "information", "string", "x"}, "", "x", mtDataMessage, 500, SubtypeString},
      {{"--level", "1234", "string", "x"}, "", "x", mtDataMessage, 1234, SubtypeString},
      {{"string", "-"}, "from stdin\n", "from stdin", mtDataMessage, 200, SubtypeString},
      {{"warning", "careful"}, "", "Warning=careful", mtDataMessage, 1000, SubtypeWarning},
      {{"--level", "trace", "error", "bad"}, "", "Error=bad", mtDataMessage, 5000, SubtypeError},
      {{"separator"}, "", "-=-", mtControlMessage, 200, SubtypeControl},
      {{"clear"}, "", "Command=ClearLog", mtControlMessage, 200, SubtypeControl},
      {{"clear", "watch"}, "", "Command=ClearWatch", mtControlMessage, 200, SubtypeControl},
      {{"clear", "callstack"}, "", "Command=ClearCallStack", mtControlMessage, 200, SubtypeControl},
      {{"enter", "Load"}, "", "EnterMethod=Load", mtFlowMessage, 200, SubtypeFlow},
      {{"leave", "Load"}, "", "LeaveMethod=Load", mtFlowMessage, 200, SubtypeFlow},
      {{"watch", "temp", "21.5"}, "", "temp=21.5", mtWatchMessage, 200, SubtypeString},
  };
  for (const auto& c : cases) {
    // These options come before each case's arguments, so every message must carry session
    // "script" and app "backup.sh", as the case's last checks require.
    std::vector<std::string> args = {"--window-class", cls,     "--session",
                                     "script",         "--app", "backup.sh"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.title);
    size_t before = console.Count();
    // ASSERT stops the test. A missing message would make every later Last() read an earlier
    // case's message.
    ASSERT_EQ(RunTool(args, c.input), 0);
    ASSERT_EQ(console.Count(), before + 1);
    const TZRKLogMessage& m = console.Last();
    EXPECT_EQ(U8(m.Title()), c.title);
    EXPECT_EQ(m.MessageType(), c.type);
    EXPECT_EQ(m.LogLevel(), c.level);
    EXPECT_TRUE(m.MessageSubType().Equal(c.subtype));
    EXPECT_EQ(U8(m.SessionName()), "script");
    EXPECT_EQ(U8(m.AppName()), "backup.sh");
  }
}

TEST(OstrologSend, ExitStatusTellsWhetherTheConsoleTookTheMessage) {
  // A single class serves three phases: no listener, a refusing console, and an accepting one.
  // Each must exist only in its own phase.
  std::string cls = UniqueClass("status");
  // Nobody listens under this class.
  EXPECT_EQ(RunTool({"--window-class", cls, "string", "lost"}), 1);
  {
    // The refusing console is scoped so it is gone before the accepting one registers the same
    // class at 157.
    Console refusing(ostro::U16(cls), false);
    EXPECT_EQ(RunTool({"--window-class", cls, "string", "refused"}), 1);
    // The refused message was still received and decoded, yet the tool exits with 1.
    EXPECT_EQ(refusing.Count(), 1u);
  }
  Console console(ostro::U16(cls));
  // The hex colour option arrives unchanged as BackgroundColor.
  EXPECT_EQ(RunTool({"--window-class", cls, "--color", "0x00FF00", "string", "ok"}), 0);
  EXPECT_EQ(console.Last().BackgroundColor(), 0x00FF00u);
}

// Producers that keep a connection and send nothing, more of them than a
// console used to serve, do not lock a script out.
TEST(OstrologSend, ManyIdleProducersDoNotLockTheToolOut) {
  std::string cls = UniqueClass("crowd");
  Console console(ostro::U16(cls));
  // The window's socket address is looked up the same way a producer finds the window.
  auto window = ostro::platform::FindMessageWindow(ostro::U16(cls), u"ZRKLogHelper");
  ASSERT_TRUE(window);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // addr was zero-filled, so the bytes after the copied address stay zero.
  std::memcpy(addr.sun_path, window->address.data(), window->address.size());
  std::vector<int> idle;
  // 300 connections are opened and never written to. All stay open while the tool runs at 178.
  for (int i = 0; i < 300; ++i) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    idle.push_back(fd);
  }
  EXPECT_EQ(RunTool({"--window-class", cls, "string", "still heard"}), 0);
  // Exactly one message: the idle connections produced none.
  ASSERT_EQ(console.Count(), 1u);
  EXPECT_EQ(U8(console.Last().Title()), "still heard");
  for (int fd : idle) ::close(fd);
}

TEST(OstrologSend, UsageErrors) {
  // Each case is malformed: missing or extra operands, an unknown command or option, or a bad
  // value for level, timeout or colour. Each must exit with 2.
  std::vector<std::vector<std::string>> cases = {
      {},
      {"shout", "x"},
      {"string"},
      {"string", "a", "b"},
      {"watch", "only-name"},
      {"clear", "everything"},
      {"--level", "loud", "string", "x"},
      {"--level", "-5", "string", "x"},
      {"--timeout", "0", "string", "x"},
      {"--color", "green", "string", "x"},
      {"--session"},
      {"--frobnicate", "1", "string", "x"},
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    // The joined arguments name the failing case in the test output.
    SCOPED_TRACE(joined);
    EXPECT_EQ(RunTool(args), 2);
  }
  // --help is not an error: it exits with 0.
  EXPECT_EQ(RunTool({"--help"}), 0);
}

}  // namespace

/*
 * Checks a per-name single-instance lock and the local socket through which later starts pass
 * requests to the first. Acquire decides whether this object is the first. Only the first gets a
 * listening socket, whose pending requests TakeRequests drains; a later one uses Send instead.
 * Several tests fork children so that two processes contend for one name, and a pipe or an exit
 * status carries the child's answer back.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/RuntimeFolder.h"
#include "platform/SingleInstance.h"

using namespace ostro::platform;
using namespace std::chrono_literals;

namespace {

// Each test gets its own instance name, so they never see each other's lock.
std::string UniqueName() {
  // The pid keeps names of concurrent test processes apart, and the counter keeps tests within one
  // process apart.
  static int n = 0;
  return "TestInstance-" + std::to_string(::getpid()) + "-" + std::to_string(++n);
}

// A child process that runs body and ends with its result; it never returns
// into the test framework.
template <typename F>
pid_t Spawn(F body) {
  pid_t pid = ::fork();
  // _exit ends the child without running atexit handlers or flushing stdio buffers copied from the
  // parent.
  if (pid == 0) ::_exit(body());
  return pid;
}

int ExitCode(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal, such as the killed holder, gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Polls the listening socket in 100 ms steps for up to 10 s, collecting requests until count have
// arrived; it returns fewer if the deadline passes.
std::vector<InstanceRequest> WaitForRequests(SingleInstance& first, size_t count) {
  std::vector<InstanceRequest> all;
  auto until = std::chrono::steady_clock::now() + 10s;
  while (all.size() < count && std::chrono::steady_clock::now() < until) {
    pollfd p{first.ListenFd(), POLLIN, 0};
    if (::poll(&p, 1, 100) > 0)
      for (InstanceRequest r : first.TakeRequests()) all.push_back(r);
  }
  return all;
}

TEST(SingleInstance, ASecondProcessSeesTheLockUntilTheHolderIsKilled) {
  std::string name = UniqueName();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t holder = Spawn([&] {
    SingleInstance first(name);
    char ok = first.Acquire() ? '1' : '0';
    (void)!::write(ready[1], &ok, 1);
    // The holder never lets go of the lock; only SIGKILL ends it.
    for (;;) ::pause();
    return 0;
  });
  char answer = 0;
  // Blocks until the holder has tried Acquire, so the second instance below cannot race it.
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, '1');

  {
    SingleInstance second(name);
    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.IsFirst());
    // A later instance gets no listening socket.
    EXPECT_EQ(second.ListenFd(), -1);
    EXPECT_FALSE(second.Acquire());  // asking again gives the same answer
  }
  // Killed without any chance to clean up: the kernel frees the lock.
  ::kill(holder, SIGKILL);
  ExitCode(holder);
  SingleInstance next(name);
  EXPECT_TRUE(next.Acquire());
  EXPECT_NE(next.ListenFd(), -1) << next.ChannelProblem();  // the dead holder's socket replaced
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(SingleInstance, TheLockIsFreedWhenTheHolderIsDestroyedAndFilesArePrivate) {
  std::string name = UniqueName();
  std::string socketPath;
  {
    SingleInstance first(name);
    ASSERT_TRUE(first.Acquire());
    socketPath = first.SocketPath();
    struct stat st;
    ASSERT_EQ(::stat(first.LockPath().c_str(), &st), 0);
    // Lock file and socket are owner read-write only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(first.SocketPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(IsPrivateFolder(std::filesystem::path(first.LockPath()).parent_path()));
    SingleInstance other(name);  // another open of the same file, same process
    EXPECT_FALSE(other.Acquire());
  }
  // Destroying the holder removes its socket file and frees the lock for a new object.
  EXPECT_FALSE(std::filesystem::exists(socketPath));
  SingleInstance again(name);
  EXPECT_TRUE(again.Acquire());
}

TEST(SingleInstance, ALaterStartPassesItsRequestsThroughTheChannel) {
  std::string name = UniqueName();
  SingleInstance first(name);
  ASSERT_TRUE(first.Acquire());
  ASSERT_GE(first.ListenFd(), 0) << first.ChannelProblem();

  struct Case {
    const char* argument;
    InstanceRequest request;
  } cases[] = {{"--restore", InstanceRequest::Restore},
               {"--toggle-ignore", InstanceRequest::ToggleIgnore}};
  for (const Case& c : cases) {
    pid_t later = Spawn([&] {
      SingleInstance second(name);
      // Exit codes tell where a child failed: 2 if it wrongly won the lock, 3 if no request was
      // found in its arguments, 4 if sending failed.
      if (second.Acquire()) return 2;
      // The unknown option comes first, so the request must be found past arguments that are not
      // known.
      const char* argv[] = {"OstrologConsole", "--unknown", c.argument, nullptr};
      auto request = InstanceRequestFromArguments(3, const_cast<char**>(argv));
      if (!request) return 3;
      return second.Send(*request) ? 0 : 4;
    });
    std::vector<InstanceRequest> got = WaitForRequests(first, 1);
    EXPECT_EQ(ExitCode(later), 0);
    ASSERT_EQ(got.size(), 1u) << c.argument;
    EXPECT_EQ(got[0], c.request);
  }
}

TEST(SingleInstance, AnythingButOneKnownRequestLineIsIgnored) {
  std::string name = UniqueName();
  SingleInstance first(name);
  ASSERT_TRUE(first.Acquire());
  // Each text breaks the accepted form in one way: no line end, other case, an unknown word, two
  // lines, 4096 bytes without a line end, nothing at all, or the option spelling.
  const std::string junk[] = {
      "restore", "RESTORE\n",  "quit\n", "restore\nrestore\n", std::string(4096, 'x'),
      "",        "--restore\n"};
  for (const std::string& text : junk) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, first.SocketPath().c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    if (!text.empty()) (void)!::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    ::close(fd);
  }
  std::vector<InstanceRequest> got;
  // Five 50 ms polls give the rejected connections time to be read and dropped.
  for (int i = 0; i < 5; ++i) {
    pollfd p{first.ListenFd(), POLLIN, 0};
    if (::poll(&p, 1, 50) > 0)
      for (InstanceRequest r : first.TakeRequests()) got.push_back(r);
  }
  EXPECT_TRUE(got.empty());
  // A connection that never writes holds the first instance only briefly.
  int idle = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, first.SocketPath().c_str());
  ASSERT_EQ(::connect(idle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Many idle connections: one call still returns within its budget.
  std::vector<int> idlers;
  for (int i = 0; i < 8; ++i) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    idlers.push_back(fd);
  }
  // Nine connections that never write are open now; TakeRequests must still come back empty within
  // 500 ms instead of waiting on them.
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(first.TakeRequests().empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
  ::close(idle);
  for (int fd : idlers) ::close(fd);
}

TEST(SingleInstance, SendingWithoutARunningInstanceFailsQuickly) {
  SingleInstance lone(UniqueName());
  auto start = std::chrono::steady_clock::now();
  // With no first instance the send fails; the 5 s bound only catches a wait far beyond the 300 ms
  // timeout.
  EXPECT_FALSE(lone.Send(InstanceRequest::Restore, 300ms));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(SingleInstance, AFolderThatIsNotPrivateIsRefused) {
  std::string folder = std::filesystem::temp_directory_path() / ("open-" + UniqueName());
  std::filesystem::create_directories(folder);
  ::chmod(folder.c_str(), 0777);
  SingleInstance instance(UniqueName(), folder);
  try {
    instance.Acquire();
    ADD_FAILURE() << "an open folder was used";
  } catch (const SingleInstanceError& e) {
    // The what() text is fixed, while Reason() carries the detail.
    EXPECT_STREQ(e.what(), "Failed to initialize KwOneInstance object");
    EXPECT_NE(e.Reason().find("other users"), std::string::npos) << e.Reason();
  }
  std::filesystem::remove_all(folder);
}

TEST(SingleInstance, RequestArguments) {
  EXPECT_EQ(ParseInstanceRequest("--restore"), InstanceRequest::Restore);
  EXPECT_EQ(ParseInstanceRequest("--toggle-ignore"), InstanceRequest::ToggleIgnore);
  // Matching is exact: case matters and the leading dashes are required.
  EXPECT_EQ(ParseInstanceRequest("--Restore"), std::nullopt);
  EXPECT_EQ(ParseInstanceRequest("restore"), std::nullopt);
  const char* none[] = {"OstrologConsole", "file.lgl", nullptr};
  // argc counts the program name; a file argument is no request, so none is found.
  EXPECT_EQ(InstanceRequestFromArguments(2, const_cast<char**>(none)), std::nullopt);
  EXPECT_STREQ(InstanceRequestArgument(InstanceRequest::ToggleIgnore), "--toggle-ignore");
}

}  // namespace

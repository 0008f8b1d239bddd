// Only one console per user: a lock that the first instance holds for its
// whole run, and a small channel through which a later start can pass one of
// two requests to it.
//
// The lock is flock() on "<name>.lock" in the per-user runtime folder
// (RuntimeFolder(), private to the user, under /tmp when XDG_RUNTIME_DIR is
// not set). The kernel releases it when the holder ends in any way, SIGKILL
// included, so a crashed console never blocks the next start. The descriptor
// is close-on-exec: programs the console starts do not inherit the lock.
//
// The first instance also listens on "<name>.sock" beside the lock (mode
// 0600). A later start that is given "--restore" or "--toggle-ignore" sends
// that request there and ends; a later start without one sends nothing. The
// channel carries these two requests and nothing else: one line ("restore" or
// "toggle-ignore"), from a process of the same user.
//
//   int main(int argc, char** argv) {
//     ostro::platform::SingleInstance instance;
//     if (!instance.Acquire()) {              // before anything else is opened
//       if (auto request = ostro::platform::InstanceRequestFromArguments(argc, argv))
//         instance.Send(*request);
//       return 0;
//     }
//     ... QApplication, main window; serve instance.ListenFd() (controls/OneInstance.h)
//   }
#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ostro::platform {

// Raised by Acquire when neither lock nor folder can be made; what() is the
// component's own text, Reason() says why.
class SingleInstanceError : public std::runtime_error {
 public:
  explicit SingleInstanceError(std::string reason)
      : std::runtime_error("Failed to initialize KwOneInstance object"),
        FReason(std::move(reason)) {}
  const std::string& Reason() const { return FReason; }

 private:
  std::string FReason;
};

enum class InstanceRequest { Restore, ToggleIgnore };

// "--restore" / "--toggle-ignore"; nothing for any other argument.
std::optional<InstanceRequest> ParseInstanceRequest(std::string_view argument);
// The first request among argv[1..]; nothing when there is none.
std::optional<InstanceRequest> InstanceRequestFromArguments(int argc, char** argv);
const char* InstanceRequestArgument(InstanceRequest request);

class SingleInstance {
 public:
  static constexpr const char* DefaultName = "OstrologConsoleOneInstanceObject";

  // folder empty: RuntimeFolder().
  explicit SingleInstance(std::string name = DefaultName, std::string folder = {});
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes the lock without waiting. True: this is the first instance; it
  // holds the lock until it is destroyed and listens for requests (unless the
  // socket cannot be made: ChannelProblem() then says why, and the console
  // runs without the channel). False: another instance holds the lock; this
  // one reads or writes nothing else. Calling it again returns the first
  // answer. Throws SingleInstanceError when the folder or the lock file
  // cannot be made.
  bool Acquire();
  bool IsFirst() const { return FFirst; }
  const std::string& LockPath() const { return FLockPath; }
  const std::string& SocketPath() const { return FSocketPath; }

  // The listening socket (non-blocking) of the first instance, -1 otherwise.
  // When it is readable, call TakeRequests.
  int ListenFd() const { return FListenFd; }
  const std::string& ChannelProblem() const { return FChannelProblem; }

  // Accepts waiting connections and returns the requests they carried, in
  // arrival order. Connections from other users, and anything that is not
  // exactly one known request line, are closed without effect. Takes at most
  // about 50 ms (20 ms for one connection's line); connections left over stay
  // for the next call.
  std::vector<InstanceRequest> TakeRequests();

  // Sends a request to the instance that holds the lock, waiting up to
  // timeout for it to listen (it may be starting). True when the request was
  // handed over.
  bool Send(InstanceRequest request,
            std::chrono::milliseconds timeout = std::chrono::milliseconds(2000)) const;

 private:
  void Listen();

  std::string FFolder;
  std::string FLockPath;
  std::string FSocketPath;
  int FLockFd = -1;
  int FListenFd = -1;
  bool FAcquired = false;
  bool FFirst = false;
  std::string FChannelProblem;
};

}  // namespace ostro::platform

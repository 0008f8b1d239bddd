#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/ChannelError.h"
#include "platform/RuntimeFolder.h"
#include "platform/internal/SocketIo.h"
#include "platform/internal/UniqueFd.h"

namespace ostro::platform {
namespace {

constexpr size_t kMaxLine = 32;
// How long a connection may take to deliver its line; the sender writes it
// right after connecting, so this is only reached by a misbehaving peer.
constexpr int kLineWaitMs = 20;

const char* LineOf(InstanceRequest r) {
  return r == InstanceRequest::Restore ? "restore\n" : "toggle-ignore\n";
}

bool FillAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.data(), path.size());
  return true;
}

// All connections of one call together: the event loop is never held longer.
constexpr int kCallBudgetMs = 50;

// Reads the single line of one accepted connection, waiting no later than limit.
std::optional<InstanceRequest> ReadRequest(int fd, std::chrono::steady_clock::time_point limit) {
  std::optional<uid_t> peer = PeerUid(fd);
  if (!peer || *peer != ::geteuid()) return std::nullopt;
  std::string line;
  auto deadline =
      std::min(limit, std::chrono::steady_clock::now() + std::chrono::milliseconds(kLineWaitMs));
  while (line.size() <= kMaxLine) {
    char buffer[kMaxLine + 1];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      line.append(buffer, static_cast<size_t>(n));
      if (line.find('\n') != std::string::npos) break;
      continue;
    }
    if (n == 0) break;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return std::nullopt;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(left.count()));
  }
  if (line == "restore\n") return InstanceRequest::Restore;
  if (line == "toggle-ignore\n") return InstanceRequest::ToggleIgnore;
  return std::nullopt;
}

}  // namespace

std::optional<InstanceRequest> ParseInstanceRequest(std::string_view argument) {
  if (argument == "--restore") return InstanceRequest::Restore;
  if (argument == "--toggle-ignore") return InstanceRequest::ToggleIgnore;
  return std::nullopt;
}

std::optional<InstanceRequest> InstanceRequestFromArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (auto r = ParseInstanceRequest(argv[i] ? argv[i] : "")) return r;
  return std::nullopt;
}

const char* InstanceRequestArgument(InstanceRequest request) {
  return request == InstanceRequest::Restore ? "--restore" : "--toggle-ignore";
}

SingleInstance::SingleInstance(std::string name, std::string folder)
    : FFolder(folder.empty() ? RuntimeFolder() : std::move(folder)) {
  FLockPath = FFolder + "/" + name + ".lock";
  FSocketPath = FFolder + "/" + name + ".sock";
}

SingleInstance::~SingleInstance() {
  if (FListenFd >= 0) {
    // Only the lock holder may remove the socket file, and only its own.
    ::unlink(FSocketPath.c_str());
    ::close(FListenFd);
  }
  if (FLockFd >= 0) ::close(FLockFd);  // releases the lock
}

bool SingleInstance::Acquire() {
  if (FAcquired) return FFirst;
  try {
    EnsurePrivateFolder(FFolder);
  } catch (const ChannelError& e) {
    throw SingleInstanceError(e.what());
  }
  int fd = ::open(FLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    throw SingleInstanceError("Cannot open \"" + FLockPath + "\": " + std::strerror(errno));
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    int code = errno;
    ::close(fd);
    if (code != EWOULDBLOCK)
      throw SingleInstanceError("Cannot lock \"" + FLockPath + "\": " + std::strerror(code));
    FAcquired = true;
    FFirst = false;
    return false;
  }
  FLockFd = fd;
  FAcquired = true;
  FFirst = true;
  // For whoever looks: which process holds the lock.
  std::string owner = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    ssize_t written = ::pwrite(fd, owner.data(), owner.size(), 0);
    (void)written;  // only informative
  }
  Listen();
  return true;
}

void SingleInstance::Listen() {
  sockaddr_un address;
  if (!FillAddress(FSocketPath, &address)) {
    FChannelProblem = "The path \"" + FSocketPath + "\" is too long for a socket";
    return;
  }
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd.Valid()) {
    FChannelProblem = std::string("Cannot create a socket: ") + std::strerror(errno);
    return;
  }
  // A socket left by a holder that died; we hold the lock, so it is nobody's.
  ::unlink(FSocketPath.c_str());
  if (::bind(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(FSocketPath.c_str(), 0600) != 0 || ::listen(fd.Get(), 8) != 0) {
    FChannelProblem = "Cannot listen on \"" + FSocketPath + "\": " + std::strerror(errno);
    ::unlink(FSocketPath.c_str());
    return;
  }
  FListenFd = fd.Release();
}

std::vector<InstanceRequest> SingleInstance::TakeRequests() {
  std::vector<InstanceRequest> requests;
  if (FListenFd < 0) return requests;
  // A bounded number and time per call, so a flood cannot hold the caller; the
  // rest wait for the next call (the socket stays readable).
  auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCallBudgetMs);
  for (int i = 0; i < 16 && std::chrono::steady_clock::now() < limit; ++i) {
    UniqueFd connection(::accept4(FListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!connection.Valid()) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      break;
    }
    if (auto r = ReadRequest(connection.Get(), limit)) requests.push_back(*r);
  }
  return requests;
}

bool SingleInstance::Send(InstanceRequest request, std::chrono::milliseconds timeout) const {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int error = 0;
    UniqueFd fd =
        ConnectToWindow(FSocketPath, DeadlineAfter(std::chrono::milliseconds(200)), &error);
    if (fd.Valid()) {
      const char* line = LineOf(request);
      size_t size = std::strlen(line);
      pollfd p{fd.Get(), POLLOUT, 0};
      if (::poll(&p, 1, 200) <= 0) return false;
      ssize_t n = ::send(fd.Get(), line, size, MSG_NOSIGNAL);
      return n == static_cast<ssize_t>(size);
    }
    // The holder may be starting and not listen yet.
    if ((error != ENOENT && error != ECONNREFUSED) || std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace ostro::platform

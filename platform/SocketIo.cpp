/*
 * Client-side helpers for Unix stream sockets: connecting to a window's socket path, sending one
 * length-prefixed frame, reading a one-byte answer, reading the peer's user id and checking an
 * idle connection. A Deadline is an optional steady-clock instant. DeadlineAfter turns a positive
 * timeout into one, and no deadline means waiting without end. ConnectToWindow returns the
 * descriptor in non-blocking mode. SendFrame and ReceiveAnswer therefore retry after EAGAIN, and
 * WaitFor polls until the deadline passes.
 */
#include "platform/internal/SocketIo.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/internal/FrameReader.h"

namespace ostro::platform {
namespace {

// Milliseconds left for poll(); -1 waits forever.
int PollTimeout(const Deadline& deadline) {
  if (!deadline) return -1;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                  *deadline - std::chrono::steady_clock::now())
                  .count();
  if (left <= 0) return 0;
  // duration_cast truncates, so one millisecond is added to keep poll from waking just before the
  // deadline: 2.7 ms left gives 2, then 3. Very large values are clamped to INT_MAX.
  return left > INT_MAX ? INT_MAX : static_cast<int>(left) + 1;
}

// Waits for the events; false on time-out or error.
bool WaitFor(int fd, short events, const Deadline& deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    int timeout = PollTimeout(deadline);
    int n = ::poll(&p, 1, timeout);
    // A signal restarts the wait with a recomputed timeout, so interruptions never stretch the
    // total wait past the deadline.
    if (n < 0 && errno == EINTR) continue;
    // Any reported event counts as ready, errors and hang-ups included; the caller's next send or
    // recv then reports the failure.
    if (n <= 0) return false;
    return true;
  }
}

}  // namespace

Deadline DeadlineAfter(std::chrono::milliseconds timeout) {
  // Zero or negative means no deadline, which PollTimeout turns into -1, an endless wait.
  if (timeout.count() <= 0) return std::nullopt;
  return std::chrono::steady_clock::now() + timeout;
}

UniqueFd ConnectToWindow(const std::string& path, const Deadline& deadline, int* error) {
  sockaddr_un addr{};
  // The zero-filled address must keep room for a terminating NUL in sun_path.
  if (path.size() >= sizeof addr.sun_path) {
    *error = ENAMETOOLONG;
    return {};
  }
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.data(), path.size());
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd.Valid()) {
    *error = errno;
    return {};
  }
  // A blocking connect waits while the window's backlog is full; the send
  // time-out bounds that wait.
  if (deadline) {
    int ms = PollTimeout(deadline);
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    // A zero timeval would disable SO_SNDTIMEO, so an expired deadline becomes 1 ms. 2500 ms gives
    // {2, 500000}.
    if (ms == 0) tv.tv_usec = 1000;
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  }
  int rc;
  do {
    rc = ::connect(fd.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    *error = errno;
    return {};
  }
  // The send time-out is cleared again because later sends rely on non-blocking mode and poll.
  timeval none{0, 0};
  ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none);
  int flags = ::fcntl(fd.Get(), F_GETFL);
  ::fcntl(fd.Get(), F_SETFL, flags | O_NONBLOCK);
  return fd;
}

std::optional<uid_t> PeerUid(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  // A short credential structure is treated as unknown.
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
    return std::nullopt;
  return cred.uid;
}

bool SendFrame(int fd, const void* data, size_t size, const Deadline& deadline, bool* complete) {
  *complete = false;
  uint8_t header[kFrameHeaderSize];
  EncodeFrameHeader(static_cast<uint32_t>(size), header);
  iovec iov[2] = {{header, kFrameHeaderSize}, {const_cast<void*>(data), size}};
  int first = 0;
  // With an empty payload only the header is sent, so no zero-length iovec takes part.
  int count = size > 0 ? 2 : 1;
  while (first < count) {
    msghdr msg{};
    msg.msg_iov = iov + first;
    msg.msg_iovlen = static_cast<size_t>(count - first);
    // MSG_NOSIGNAL makes a closed peer fail with EPIPE instead of raising SIGPIPE.
    ssize_t n = ::sendmsg(fd, &msg, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        if (!WaitFor(fd, POLLOUT, deadline)) return false;
        continue;
      }
      return false;
    }
    size_t left = static_cast<size_t>(n);
    // Drops the fully sent iovecs and advances into the partly sent one. With a header of H bytes
    // and n = H + 2, the header is dropped and the payload start moves on by 2 bytes.
    while (first < count && left >= iov[first].iov_len) {
      left -= iov[first].iov_len;
      ++first;
    }
    if (first < count) {
      iov[first].iov_base = static_cast<uint8_t*>(iov[first].iov_base) + left;
      iov[first].iov_len -= left;
    }
  }
  *complete = true;
  return true;
}

std::optional<uint8_t> ReceiveAnswer(int fd, const Deadline& deadline) {
  for (;;) {
    uint8_t answer;
    ssize_t n = ::recv(fd, &answer, 1, 0);
    if (n == 1) return answer;
    // Zero bytes means the peer closed without answering.
    if (n == 0) return std::nullopt;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return std::nullopt;
    if (!WaitFor(fd, POLLIN, deadline)) return std::nullopt;
  }
}

bool IdleConnectionBroken(int fd) {
  pollfd p{fd, POLLIN | POLLRDHUP, 0};
  int n;
  do {
    n = ::poll(&p, 1, 0);
  } while (n < 0 && errno == EINTR);
  // On an idle connection any event (data, hang-up via POLLRDHUP, error) or a poll failure counts
  // as broken.
  return n != 0;
}

}  // namespace ostro::platform

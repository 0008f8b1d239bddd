#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/MessageWindow.h"
#include "platform/RuntimeFolder.h"
#include "platform/internal/FrameReader.h"
#include "platform/internal/SocketIo.h"
#include "platform/internal/WindowDirectory.h"

namespace ostro::platform {
namespace {

// Connects and makes sure the window belongs to the current user.
UniqueFd Connect(const std::string& address, const Deadline& deadline) {
  int error = 0;
  UniqueFd fd = ConnectToWindow(address, deadline, &error);
  if (!fd.Valid()) {
    if (error == ECONNREFUSED) RemoveStaleSocket(RuntimeFolder(), address);
    return {};
  }
  if (PeerUid(fd.Get()) != ::geteuid()) return {};
  return fd;
}

// Attempts per packet: a connection closed by the window to make room is
// replaced by a new one and the packet sent again, a few times at most.
constexpr int kMaxAttempts = 4;

enum class Outcome {
  True,
  False,
  NotTaken,  // the window closed the connection before reading the packet
  Lost,      // no answer: refused, broken, timed out
};

// One packet over an open connection. *complete tells whether the packet was
// wholly handed over.
Outcome Exchange(int fd, const void* data, size_t size, const Deadline& deadline, bool* complete) {
  std::optional<uint8_t> answer;
  if (SendFrame(fd, data, size, deadline, complete)) {
    answer = ReceiveAnswer(fd, deadline);
  } else {
    // A window that closed the connection while the packet was going out
    // says so before it closes.
    answer = ReceiveAnswer(fd, std::chrono::steady_clock::now());
  }
  if (!answer) return Outcome::Lost;
  switch (*answer) {
    case kAnswerTrue:
      return Outcome::True;
    case kAnswerFalse:
      return Outcome::False;
    case kAnswerClosedIdle:
      return Outcome::NotTaken;
    default:
      return Outcome::Lost;
  }
}

std::optional<bool> Answer(Outcome outcome) {
  if (outcome == Outcome::True) return true;
  if (outcome == Outcome::False) return false;
  return std::nullopt;
}

}  // namespace

std::optional<bool> SendPacket(const WindowHandle& window, const void* data, size_t size,
                               std::chrono::milliseconds timeout) {
  if (size > kMaxPacketSize) return std::nullopt;
  Deadline deadline = DeadlineAfter(timeout);
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    UniqueFd fd = Connect(window.address, deadline);
    if (!fd.Valid()) return std::nullopt;
    bool complete;
    Outcome outcome = Exchange(fd.Get(), data, size, deadline, &complete);
    if (outcome != Outcome::NotTaken) return Answer(outcome);
  }
  return std::nullopt;
}

struct PacketSender::Impl {
  std::u16string className;
  std::u16string windowName;
  UniqueFd fd;
};

PacketSender::PacketSender(std::u16string className, std::u16string windowName)
    : impl_(std::make_unique<Impl>()) {
  impl_->className = std::move(className);
  impl_->windowName = std::move(windowName);
}

PacketSender::~PacketSender() = default;

std::optional<bool> PacketSender::Send(const void* data, size_t size,
                                       std::chrono::milliseconds timeout) {
  if (size > kMaxPacketSize) return std::nullopt;
  Deadline deadline = DeadlineAfter(timeout);
  bool retriedLookup = false;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    bool fresh = false;
    // A connection the window closed while it was idle (it says so, or the
    // stream ended) is replaced before the packet goes out.
    if (impl_->fd.Valid() && IdleConnectionBroken(impl_->fd.Get())) impl_->fd.Reset();
    if (!impl_->fd.Valid()) {
      std::optional<WindowHandle> window = FindMessageWindow(impl_->className, impl_->windowName);
      if (!window) return std::nullopt;
      impl_->fd = Connect(window->address, deadline);
      // Nothing was sent yet: one more lookup may find the right window when
      // this one was a dead window's leftover (its process id reused).
      if (!impl_->fd.Valid()) {
        if (retriedLookup) return std::nullopt;
        retriedLookup = true;
        continue;
      }
      fresh = true;
    }
    bool complete = false;
    Outcome outcome = Exchange(impl_->fd.Get(), data, size, deadline, &complete);
    if (outcome == Outcome::True || outcome == Outcome::False) return Answer(outcome);
    // The connection is out of step now (a late answer may still come).
    impl_->fd.Reset();
    if (outcome == Outcome::NotTaken) continue;
    // A packet that may have reached the window is never sent twice.
    if (fresh || complete) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace ostro::platform

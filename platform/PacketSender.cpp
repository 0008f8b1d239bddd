#include <unistd.h>

#include <cerrno>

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

// One packet over an open connection. *complete tells whether the packet was
// wholly handed over.
std::optional<bool> Exchange(int fd, const void* data, size_t size, const Deadline& deadline,
                             bool* complete) {
  if (!SendFrame(fd, data, size, deadline, complete)) return std::nullopt;
  std::optional<uint8_t> answer = ReceiveAnswer(fd, deadline);
  if (!answer || *answer == kAnswerRefused) return std::nullopt;
  return *answer != kAnswerFalse;
}

}  // namespace

std::optional<bool> SendPacket(const WindowHandle& window, const void* data, size_t size,
                               std::chrono::milliseconds timeout) {
  if (size > kMaxPacketSize) return std::nullopt;
  Deadline deadline = DeadlineAfter(timeout);
  UniqueFd fd = Connect(window.address, deadline);
  if (!fd.Valid()) return std::nullopt;
  bool complete;
  return Exchange(fd.Get(), data, size, deadline, &complete);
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
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool fresh = false;
    if (impl_->fd.Valid() && IdleConnectionBroken(impl_->fd.Get())) impl_->fd.Reset();
    if (!impl_->fd.Valid()) {
      std::optional<WindowHandle> window = FindMessageWindow(impl_->className, impl_->windowName);
      if (!window) return std::nullopt;
      impl_->fd = Connect(window->address, deadline);
      // Nothing was sent yet: one more lookup may find the right window when
      // this one was a dead window's leftover (its process id reused).
      if (!impl_->fd.Valid()) {
        if (attempt == 0) continue;
        return std::nullopt;
      }
      fresh = true;
    }
    bool complete = false;
    std::optional<bool> answer = Exchange(impl_->fd.Get(), data, size, deadline, &complete);
    if (answer) return answer;
    // The connection is out of step now (a late answer may still come).
    impl_->fd.Reset();
    if (fresh || complete) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace ostro::platform

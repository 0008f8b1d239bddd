// The local message channel: our stand-in for a hidden receiving window that
// other processes find by class and window name and send one packet to
// synchronously (the sender blocks until the receiving thread has handled the
// packet and gets that thread's answer back).
//
// Receiving: a MessageWindow registers under (class name, window name) for the
// current user. Packets are handled on the thread that calls ProcessPending(),
// the window's owning thread; Fd() is a descriptor that becomes readable when
// there is something to do, so an event loop (Qt's QSocketNotifier, poll) can
// drive it. RunUntil() is a small loop for programs without one.
//
// Sending: FindMessageWindow() looks a window up by class and name (an empty
// string matches any); SendPacket() sends one packet and waits for the answer.
//
// Only processes of the same user can find or reach a window. See
// docs/local-message-channel.md for the wire protocol.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostro::platform {

class ChannelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The largest packet a window accepts; a larger one is refused unread.
inline constexpr size_t kMaxPacketSize = 64u * 1024 * 1024;

class MessageWindow {
 public:
  // Called on the owning thread for each packet; its result is the answer the
  // sender receives. It must not throw (a throw is answered with false).
  using PacketHandler = std::function<bool(const uint8_t* data, size_t size)>;

  // Registers the window; throws ChannelError when it cannot.
  MessageWindow(std::u16string className, std::u16string windowName, PacketHandler handler);
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  const std::u16string& ClassName() const;
  const std::u16string& WindowName() const;

  // Readable when ProcessPending() has work to do.
  int Fd() const;
  // Handles everything that is ready now (new senders, whole packets) without
  // waiting for more; returns the number of packets handled.
  size_t ProcessPending();
  // Runs ProcessPending() as packets come until stop() returns true (checked at
  // least every poll interval) or the time-out, if any, passes.
  void RunUntil(const std::function<bool()>& stop,
                std::chrono::milliseconds pollInterval = std::chrono::milliseconds(100));

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// What a sender holds to reach one window: its address, found by lookup.
struct WindowHandle {
  std::string address;  // implementation detail: where the window listens
  std::u16string className;
  std::u16string windowName;
};

// Finds a window of the current user by class and name; an empty string
// matches any. Returns nullopt when none is registered and alive.
std::optional<WindowHandle> FindMessageWindow(std::u16string_view className,
                                              std::u16string_view windowName);

// Sends one packet and blocks until the window's thread answered. Returns the
// answer, or nullopt when the window could not be reached, refused the packet,
// or did not answer within the time-out (a zero time-out waits forever).
std::optional<bool> SendPacket(const WindowHandle& window, const void* data, size_t size,
                               std::chrono::milliseconds timeout = std::chrono::milliseconds(0));

// A sender that keeps its connection to one window between packets (the fast
// path for a producer's send thread). Reconnects by lookup when the window went
// away and a new one with the same class and name exists.
class PacketSender {
 public:
  PacketSender(std::u16string className, std::u16string windowName);
  ~PacketSender();
  PacketSender(const PacketSender&) = delete;
  PacketSender& operator=(const PacketSender&) = delete;
  std::optional<bool> Send(const void* data, size_t size,
                           std::chrono::milliseconds timeout = std::chrono::milliseconds(0));

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ostro::platform

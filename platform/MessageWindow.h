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
#include <string>
#include <string_view>
#include <vector>

#include "platform/ChannelError.h"

namespace ostro::platform {

// The largest packet a window accepts; a larger one is refused unread.
inline constexpr size_t kMaxPacketSize = 64u * 1024 * 1024;
// A connection holding part of a packet that has not grown for this long is
// dropped (the packet is lost); other senders never wait on it meanwhile.
inline constexpr std::chrono::milliseconds kStallTimeout{10000};
// Connections a window keeps at once unless told otherwise: as many as the
// process may open descriptors, less a reserve for its other files. Creating
// the first window raises the process's soft limit of open descriptors to the
// hard limit. When a new sender comes and the table is full (or no descriptor
// is left), the connection idle longest is closed to make room; its sender
// sends its next packet over a new connection and loses nothing.
size_t DefaultMaxConnections();

class MessageWindow {
 public:
  // Called on the owning thread for each packet; its result is the answer the
  // sender receives. The bytes are valid during the call only. A throw is
  // caught and answered with false. It must not destroy the window.
  using PacketHandler = std::function<bool(const uint8_t* data, size_t size)>;

  // Registers the window in the runtime folder (RuntimeFolder.h), creating
  // the folder when needed; throws ChannelError when it cannot (an unsafe
  // folder, a name holding U+0000, a socket path too long). The constructing
  // thread should be the one that calls ProcessPending().
  MessageWindow(std::u16string className, std::u16string windowName, PacketHandler handler);
  // Unregisters; senders waiting for an answer get none.
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  const std::u16string& ClassName() const;
  const std::u16string& WindowName() const;

  // Readable when ProcessPending() has work to do.
  int Fd() const;
  // Handles what is ready now (new senders, whole packets, stalled senders)
  // without waiting for more; returns the number of packets handled. A call
  // made from inside the handler does nothing and returns 0. When it returns
  // with work left (it takes a bounded share per call), Fd() stays readable.
  size_t ProcessPending();
  // Runs ProcessPending() as packets come until stop() returns true; stop()
  // is asked before each wait and at least every poll interval.
  void RunUntil(const std::function<bool()>& stop,
                std::chrono::milliseconds pollInterval = std::chrono::milliseconds(100));

  // Replaces kStallTimeout for this window.
  void SetStallTimeout(std::chrono::milliseconds timeout);
  // Senders connected now.
  size_t ConnectionCount() const;
  // Replaces DefaultMaxConnections() for this window (at least 1); closes the
  // connections idle longest when more are open.
  void SetMaxConnections(size_t count);
  size_t MaxConnections() const;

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
// matches any, and ASCII letters match without regard to case. Returns
// nullopt when none is registered and alive, or when the
// runtime folder is missing or not private. When several live windows match,
// the one registered last is found. Descriptions of dead windows met on the
// way are removed.
std::optional<WindowHandle> FindMessageWindow(std::u16string_view className,
                                              std::u16string_view windowName);

// Sends one packet over a new connection and blocks until the window's thread
// answered. Returns the answer, or nullopt when the window could not be
// reached, is not the current user's, refused the packet (over
// kMaxPacketSize), or did not answer within the time-out (a zero time-out
// waits forever). A window that closes the connection unread to make room
// for other senders gets the packet again over a new connection.
std::optional<bool> SendPacket(const WindowHandle& window, const void* data, size_t size,
                               std::chrono::milliseconds timeout = std::chrono::milliseconds(0));

// A sender that keeps its connection to one window between packets (the fast
// path for a producer's send thread). Looks the window up on the first send
// and again whenever the connection was lost, so a console that restarted is
// found. A connection that the window closed while it was idle is noticed
// before the next packet goes out. A packet is sent again on a new connection
// only when the window cannot have handled it: the old connection broke before
// the packet was wholly handed over, or the window said it closed the
// connection without reading on. So no packet is ever handled twice, and none
// is lost because the window made room for other senders. One object serves
// one thread at a time.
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

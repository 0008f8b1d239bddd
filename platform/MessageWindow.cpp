#include "platform/MessageWindow.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/RuntimeFolder.h"
#include "platform/internal/ConnectionTable.h"
#include "platform/internal/FrameReader.h"
#include "platform/internal/SocketIo.h"
#include "platform/internal/UniqueFd.h"
#include "platform/internal/WindowDirectory.h"

namespace ostro::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Work taken per ProcessPending() call, so that an event loop driving the
// window stays responsive under a flood; what is left keeps Fd() readable.
constexpr size_t kMaxPacketsPerCall = 256;
constexpr int kMaxRoundsPerCall = 16;
// Bytes read from one connection before the others get their turn.
constexpr size_t kReadBudget = 4 * 1024 * 1024;
constexpr int kMaxAcceptsPerRound = 64;

[[noreturn]] void Fail(const std::string& what) {
  throw ChannelError(what + ": " + std::strerror(errno));
}

uint64_t Nonce() {
  uint64_t value = 0;
  if (::getrandom(&value, sizeof value, 0) != sizeof value)
    value = static_cast<uint64_t>(Clock::now().time_since_epoch().count()) ^
            (uint64_t{static_cast<uint32_t>(::getpid())} << 32);
  return value;
}

uint64_t WallClockNs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  std::string pending = path + ".new";
  UniqueFd fd(::open(pending.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd.Valid()) Fail("Cannot write \"" + pending + "\"");
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::unlink(pending.c_str());
      Fail("Cannot write \"" + pending + "\"");
    }
    done += static_cast<size_t>(n);
  }
  fd.Reset();
  if (::rename(pending.c_str(), path.c_str()) != 0) {
    ::unlink(pending.c_str());
    Fail("Cannot write \"" + path + "\"");
  }
}

// Descriptors kept free for everything else the process opens (files it
// saves, plug-ins, its display connection) when connections fill the table.
constexpr size_t kReservedDescriptors = 256;
constexpr size_t kMinConnections = 16;
// Connections with bytes waiting that are passed over when looking for the
// idle one to close.
constexpr size_t kMaxBusySkips = 32;

// Raises the soft limit of open descriptors to the hard limit, once per
// process, and returns the soft limit then in force.
size_t OpenFileLimit() {
  static const size_t limit = [] {
    rlimit rl{};
    if (::getrlimit(RLIMIT_NOFILE, &rl) != 0) return size_t{1024};
    if (rl.rlim_cur < rl.rlim_max) {
      rlimit raised = rl;
      raised.rlim_cur = rl.rlim_max;
      if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) rl = raised;
    }
    if (rl.rlim_cur == RLIM_INFINITY) return size_t{1} << 20;
    return static_cast<size_t>(rl.rlim_cur);
  }();
  return limit;
}

}  // namespace

size_t DefaultMaxConnections() {
  size_t limit = OpenFileLimit();
  return limit > kReservedDescriptors + kMinConnections ? limit - kReservedDescriptors
                                                        : kMinConnections;
}

struct MessageWindow::Impl {
  std::u16string className;
  std::u16string windowName;
  PacketHandler handler;
  std::string socketPath;
  std::string infoPath;
  UniqueFd listener;
  UniqueFd epoll;
  UniqueFd timer;
  // Held open so that, with every descriptor in use and no connection to
  // close, a waiting sender can still be taken from the backlog and told no.
  UniqueFd spare;
  ConnectionTable connections;
  size_t maxConnections = DefaultMaxConnections();
  std::chrono::milliseconds stallTimeout = kStallTimeout;
  bool inside = false;
  std::optional<Clock::time_point> armedFor;  // the timer's deadline, if armed
  uid_t uid = ::geteuid();

  void Watch(int fd) {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    if (::epoll_ctl(epoll.Get(), EPOLL_CTL_ADD, fd, &ev) != 0) Fail("Cannot watch a socket");
  }

  void Close(Connection& c) {
    ::epoll_ctl(epoll.Get(), EPOLL_CTL_DEL, c.fd.Get(), nullptr);
    connections.Remove(c);
  }

  // Closes the connection idle longest to make room for a new one. Its
  // sender is told that nothing more was read, so it sends its packet again
  // on a new connection. False when there is none to close.
  bool CloseIdlest() {
    Connection* victim = connections.Idlest(
        [](const Connection& c) {
          int waiting = 0;
          return ::ioctl(c.fd.Get(), FIONREAD, &waiting) == 0 && waiting > 0;
        },
        kMaxBusySkips);
    if (!victim) return false;
    ::send(victim->fd.Get(), &kAnswerClosedIdle, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    Close(*victim);
    return true;
  }

  // Takes one sender from the backlog when no descriptor is left for it, so
  // that it learns at once that it was not served.
  void TurnAwayOne() {
    if (!spare.Valid()) return;
    spare.Reset();
    ::close(::accept4(listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    spare.Reset(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  }

  void AcceptAll() {
    for (int i = 0; i < kMaxAcceptsPerRound; ++i) {
      int fd = ::accept4(listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EMFILE || errno == ENFILE) {
          // Out of descriptors: an idle sender makes room for the new one.
          if (CloseIdlest()) continue;
          TurnAwayOne();
        }
        return;  // EAGAIN: the backlog is empty
      }
      UniqueFd socket(fd);
      // Another user's process is never served, whatever reached the socket.
      if (PeerUid(fd) != uid) continue;
      // The newcomer is never the one turned away: the sender idle longest
      // makes room.
      while (connections.Size() >= maxConnections && CloseIdlest()) {
      }
      epoll_event ev{};
      ev.events = EPOLLIN;
      ev.data.fd = fd;
      if (::epoll_ctl(epoll.Get(), EPOLL_CTL_ADD, fd, &ev) != 0) continue;
      // Closing the descriptor, should this throw, also takes it out of epoll.
      connections.Add(std::move(socket), kMaxPacketSize, Clock::now());
    }
  }

  bool RunHandler(const uint8_t* data, size_t size) {
    if (!handler) return false;
    try {
      return handler(data, size);
    } catch (...) {
      return false;
    }
  }

  // Reads what the connection has and handles its whole packets. Returns
  // false when the connection was closed.
  bool Service(Connection& c, size_t* handled) {
    size_t budget = kReadBudget;
    for (;;) {
      std::span<uint8_t> space = c.reader.WritableSpace();
      ssize_t n = ::recv(c.fd.Get(), space.data(), space.size(), 0);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
        return false;
      }
      if (n == 0) return false;  // gone; a partial packet is lost with it
      c.reader.Commit(static_cast<size_t>(n));
      for (;;) {
        const uint8_t* data;
        size_t size;
        FrameReader::Result r = c.reader.Next(&data, &size);
        if (r == FrameReader::Result::NeedMore) break;
        uint8_t answer = kAnswerRefused;
        if (r == FrameReader::Result::Packet) {
          answer = RunHandler(data, size) ? kAnswerTrue : kAnswerFalse;
          ++*handled;
        }
        // The answer always fits: a sender waits for it before sending more.
        // One that does not read its answers is dropped rather than waited on.
        if (::send(c.fd.Get(), &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) return false;
        if (r == FrameReader::Result::Refused) return false;
      }
      connections.Touched(c, Clock::now());
      budget -= std::min(budget, static_cast<size_t>(n));
      if (budget == 0 || *handled >= kMaxPacketsPerCall) return true;
    }
  }

  void DropStalled() {
    Clock::time_point now = Clock::now();
    while (Connection* c = connections.LongestStalled()) {
      if (now - c->lastActivity < stallTimeout) break;
      Close(*c);
    }
  }

  // Arms the timer for the first stall deadline, so that a stalled sender is
  // dropped even when nothing else happens.
  void ArmTimer() {
    std::optional<Clock::time_point> first;
    if (Connection* c = connections.LongestStalled()) first = c->lastActivity + stallTimeout;
    // Re-arming costs a system call per packet; skip it when nothing changed.
    if (first == armedFor) return;
    armedFor = first;
    itimerspec spec{};
    if (first) {
      auto left = *first - Clock::now();
      auto ns = std::max<int64_t>(
          std::chrono::duration_cast<std::chrono::nanoseconds>(left).count(), 1000000);
      spec.it_value.tv_sec = ns / 1000000000;
      spec.it_value.tv_nsec = ns % 1000000000;
    }
    ::timerfd_settime(timer.Get(), 0, &spec, nullptr);
  }
};

MessageWindow::MessageWindow(std::u16string className, std::u16string windowName,
                             PacketHandler handler)
    : impl_(std::make_unique<Impl>()) {
  if (className.find(u'\0') != std::u16string::npos ||
      windowName.find(u'\0') != std::u16string::npos)
    throw ChannelError("A window's class and name cannot hold the character U+0000");
  impl_->className = std::move(className);
  impl_->windowName = std::move(windowName);
  impl_->handler = std::move(handler);

  std::string folder = RuntimeFolder();
  EnsurePrivateFolder(folder);
  SweepStaleWindows(folder);
  std::string base = folder + "/" + WindowBaseName(static_cast<uint32_t>(::getpid()), Nonce());
  impl_->socketPath = base + ".sock";
  sockaddr_un addr{};
  if (impl_->socketPath.size() >= sizeof addr.sun_path)
    throw ChannelError("The socket path \"" + impl_->socketPath + "\" is too long");
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, impl_->socketPath.data(), impl_->socketPath.size());

  impl_->listener.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!impl_->listener.Valid()) Fail("Cannot create a socket");
  if (::bind(impl_->listener.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    Fail("Cannot listen at \"" + impl_->socketPath + "\"");
  try {
    // The socket file takes its rights from the umask; only its owner may
    // reach it, whatever the umask. Nothing can connect before listen().
    if (::chmod(impl_->socketPath.c_str(), 0600) != 0)
      Fail("Cannot protect \"" + impl_->socketPath + "\"");
    if (::listen(impl_->listener.Get(), SOMAXCONN) != 0)
      Fail("Cannot listen at \"" + impl_->socketPath + "\"");
    impl_->epoll.Reset(::epoll_create1(EPOLL_CLOEXEC));
    if (!impl_->epoll.Valid()) Fail("Cannot create an event queue");
    impl_->timer.Reset(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
    if (!impl_->timer.Valid()) Fail("Cannot create a timer");
    impl_->Watch(impl_->listener.Get());
    impl_->Watch(impl_->timer.Get());
    impl_->spare.Reset(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    // Described only once it listens: a description always names a live socket.
    impl_->infoPath = base + ".window";
    WriteFileAtomically(impl_->infoPath,
                        EncodeWindowInfo(impl_->className, impl_->windowName,
                                         static_cast<uint32_t>(::getpid()), WallClockNs()));
  } catch (...) {
    ::unlink(impl_->socketPath.c_str());
    throw;
  }
}

MessageWindow::~MessageWindow() {
  // The description goes first, so that no lookup finds a closing window.
  ::unlink(impl_->infoPath.c_str());
  ::unlink(impl_->socketPath.c_str());
}

const std::u16string& MessageWindow::ClassName() const {
  return impl_->className;
}
const std::u16string& MessageWindow::WindowName() const {
  return impl_->windowName;
}
int MessageWindow::Fd() const {
  return impl_->epoll.Get();
}

size_t MessageWindow::ProcessPending() {
  Impl& d = *impl_;
  if (d.inside) return 0;
  d.inside = true;
  struct Leave {
    bool& inside;
    ~Leave() { inside = false; }
  } leave{d.inside};
  size_t handled = 0;
  for (int round = 0; round < kMaxRoundsPerCall && handled < kMaxPacketsPerCall; ++round) {
    epoll_event events[64];
    int n = ::epoll_wait(d.epoll.Get(), events, 64, 0);
    if (n <= 0) break;
    for (int i = 0; i < n; ++i) {
      int fd = events[i].data.fd;
      if (fd == d.listener.Get()) {
        try {
          d.AcceptAll();
        } catch (const std::bad_alloc&) {
          // The senders still in the backlog are taken on a later call.
        }
      } else if (fd == d.timer.Get()) {
        uint64_t expirations;
        while (::read(fd, &expirations, sizeof expirations) > 0) {
        }
      } else {
        Connection* c = d.connections.Find(fd);
        if (!c) continue;
        bool keep;
        try {
          keep = d.Service(*c, &handled);
        } catch (const std::bad_alloc&) {
          keep = false;  // no memory for this packet: it is lost, the others go on
        }
        if (!keep) d.Close(*c);
      }
    }
  }
  d.DropStalled();
  d.ArmTimer();
  return handled;
}

void MessageWindow::RunUntil(const std::function<bool()>& stop,
                             std::chrono::milliseconds pollInterval) {
  int timeout = static_cast<int>(std::max<int64_t>(pollInterval.count(), 1));
  while (!stop()) {
    pollfd p{Fd(), POLLIN, 0};
    ::poll(&p, 1, timeout);
    ProcessPending();
  }
}

void MessageWindow::SetStallTimeout(std::chrono::milliseconds timeout) {
  impl_->stallTimeout = timeout;
  impl_->armedFor.reset();
  impl_->DropStalled();
  impl_->ArmTimer();
}

size_t MessageWindow::ConnectionCount() const {
  return impl_->connections.Size();
}

size_t MessageWindow::MaxConnections() const {
  return impl_->maxConnections;
}

void MessageWindow::SetMaxConnections(size_t count) {
  impl_->maxConnections = std::max<size_t>(count, 1);
  while (impl_->connections.Size() > impl_->maxConnections && impl_->CloseIdlest()) {
  }
}

}  // namespace ostro::platform

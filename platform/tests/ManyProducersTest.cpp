// The receiving window with many producers at once: idle connections cost the
// active ones nothing, a full table makes room by closing the connection idle
// longest (never the new one), a producer whose connection was closed sends
// its next packet over a new one without losing it, and half packets of
// stalled producers cost only what arrived and go back to the system when
// they are dropped.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "ChannelTestSupport.h"
#include "platform/MessageWindow.h"

namespace ostro::platform {
namespace {

using namespace std::chrono_literals;
using testing::ChannelTest;
using testing::Fork;
using testing::Frame;
using testing::RawConnect;
using testing::RawReadToEnd;
using testing::RawSend;
using testing::Reaped;

constexpr char16_t kClass[] = u"TZRKLogHelperWindow";
constexpr char16_t kName[] = u"ZRKLogHelper";

// Runs the window until done() holds or the time is up; true when it held.
bool RunFor(MessageWindow& window, const std::function<bool()>& done,
            std::chrono::milliseconds limit = 30s) {
  auto end = std::chrono::steady_clock::now() + limit;
  bool held = false;
  window.RunUntil([&] { return (held = done()) || std::chrono::steady_clock::now() > end; }, 5ms);
  return held;
}

std::vector<uint8_t> Numbered(uint32_t n) {
  std::vector<uint8_t> bytes(64, static_cast<uint8_t>(n));
  std::memcpy(bytes.data(), &n, sizeof n);
  return bytes;
}

// Keeps the numbers of the packets handled, in order.
struct Numbers {
  bool operator()(const uint8_t* data, size_t size) {
    uint32_t n = 0;
    if (size >= sizeof n) std::memcpy(&n, data, sizeof n);
    seen.push_back(n);
    return true;
  }
  std::vector<uint32_t> seen;
};

std::vector<uint32_t> Upto(uint32_t n) {
  std::vector<uint32_t> v(n);
  for (uint32_t i = 0; i < n; ++i) v[i] = i;
  return v;
}

// One frame over a raw connection; the answer byte, or -1 when the
// connection ended first.
int Exchange(MessageWindow& window, int fd, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> frame = Frame(payload);
  if (!RawSend(fd, frame.data(), frame.size())) return -1;
  std::atomic<int> answer{-2};
  std::thread reader([&] {
    uint8_t byte;
    answer = ::recv(fd, &byte, 1, 0) == 1 ? byte : -1;
  });
  RunFor(window, [&] { return answer != -2; });
  reader.join();
  return answer;
}

size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

class ManyProducersTest : public ChannelTest {};

// A thousand producers that keep a connection and send nothing do not keep
// the one that sends from being served.
TEST_F(ManyProducersTest, AThousandIdleConnectionsAndOneActiveProducer) {
  constexpr size_t kIdle = 1000;
  constexpr uint32_t kPackets = 2000;
  Numbers numbers;
  MessageWindow window(kClass, kName, std::ref(numbers));
  if (window.MaxConnections() < kIdle + 1)
    GTEST_SKIP() << "the process may open only " << window.MaxConnections() << " connections";
  auto handle = FindMessageWindow(kClass, kName);
  ASSERT_TRUE(handle);

  int release[2];
  ASSERT_EQ(::pipe(release), 0);
  pid_t idle = Fork([&] {
    ::close(release[1]);
    std::vector<UniqueFd> held;
    for (size_t i = 0; i < kIdle; ++i) {
      held.push_back(RawConnect(handle->address));
      if (!held.back().Valid()) return 2;
    }
    char c;
    (void)!::read(release[0], &c, 1);  // holds them until the parent is done
    return 0;
  });
  ::close(release[0]);
  ASSERT_TRUE(RunFor(window, [&] { return window.ConnectionCount() == kIdle; }));

  pid_t active = Fork([&] {
    PacketSender sender(kClass, kName);
    for (uint32_t i = 0; i < kPackets; ++i) {
      auto packet = Numbered(i);
      if (sender.Send(packet.data(), packet.size()) != std::optional<bool>(true)) return 1;
    }
    return 0;
  });
  int activeExit = -1;
  EXPECT_TRUE(RunFor(window, [&] { return Reaped(active, &activeExit); }));
  EXPECT_EQ(activeExit, 0);
  EXPECT_EQ(numbers.seen, Upto(kPackets));
  EXPECT_TRUE(RunFor(window, [&] { return window.ConnectionCount() == kIdle; }))
      << "every idle producer is still connected";

  ::close(release[1]);
  int idleExit = -1;
  EXPECT_TRUE(RunFor(window, [&] { return Reaped(idle, &idleExit); }));
  EXPECT_EQ(idleExit, 0);
}

// With the table full, a new producer is served and the connection idle
// longest is closed, with a note that nothing more was read from it.
TEST_F(ManyProducersTest, AFullTableClosesTheIdlestConnectionNeverTheNewOne) {
  Numbers numbers;
  MessageWindow window(kClass, kName, std::ref(numbers));
  window.SetMaxConnections(3);
  auto handle = FindMessageWindow(kClass, kName);
  ASSERT_TRUE(handle);
  UniqueFd a = RawConnect(handle->address);
  UniqueFd b = RawConnect(handle->address);
  UniqueFd c = RawConnect(handle->address);
  ASSERT_TRUE(RunFor(window, [&] { return window.ConnectionCount() == 3; }));
  // a was accepted first but has just been busy: b is now idle longest.
  ASSERT_EQ(Exchange(window, a.Get(), Numbered(1)), kAnswerTrue);

  UniqueFd d = RawConnect(handle->address);
  std::vector<uint8_t> toB;
  std::atomic<bool> bClosed{false};
  std::thread watcher([&] {
    toB = RawReadToEnd(b.Get());
    bClosed = true;
  });
  EXPECT_TRUE(RunFor(window, [&] { return bClosed.load(); }));
  watcher.join();
  EXPECT_EQ(toB, std::vector<uint8_t>{kAnswerClosedIdle});
  EXPECT_EQ(window.ConnectionCount(), 3u);

  EXPECT_EQ(Exchange(window, d.Get(), Numbered(2)), kAnswerTrue) << "the newcomer is served";
  EXPECT_EQ(Exchange(window, c.Get(), Numbered(3)), kAnswerTrue);
  EXPECT_EQ(Exchange(window, a.Get(), Numbered(4)), kAnswerTrue);
  EXPECT_EQ(numbers.seen, (std::vector<uint32_t>{1, 2, 3, 4}));
}

// A producer keeps its connection between packets. When the window closes it
// to make room, whether while the producer waits or with the producer's next
// packet already sent but unread, that packet still arrives exactly once.
TEST_F(ManyProducersTest, AProducerWhoseConnectionWasClosedLosesNothing) {
  struct Case {
    const char* name;
    bool packetAlreadySent;
  } cases[] = {{"closed while idle", false}, {"closed with the next packet unread", true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Numbers numbers;
    MessageWindow window(kClass, kName, std::ref(numbers));
    auto handle = FindMessageWindow(kClass, kName);
    ASSERT_TRUE(handle);
    std::atomic<int> step{0};
    std::vector<std::optional<bool>> answers;
    std::thread producer([&] {
      PacketSender sender(kClass, kName);
      for (uint32_t i = 0; i < 2; ++i) {
        while (step < int(2 * i)) std::this_thread::sleep_for(1ms);
        auto packet = Numbered(i);
        answers.push_back(sender.Send(packet.data(), packet.size()));
        step = int(2 * i + 1);
      }
    });
    step = 0;
    ASSERT_TRUE(RunFor(window, [&] { return step == 1; }));
    ASSERT_EQ(window.ConnectionCount(), 1u);

    // Another producer comes with half a packet; nothing is read meanwhile.
    UniqueFd other = RawConnect(handle->address);
    ASSERT_TRUE(RunFor(window, [&] { return window.ConnectionCount() == 2; }));
    std::vector<uint8_t> half = Frame(Numbered(99));
    ASSERT_TRUE(RawSend(other.Get(), half.data(), 4));
    if (k.packetAlreadySent) {
      step = 2;
      // The producer's second packet lies unread in its connection.
      std::this_thread::sleep_for(200ms);
    }
    // Room for one: the producer's connection, idle longest, is closed.
    window.SetMaxConnections(1);
    EXPECT_EQ(window.ConnectionCount(), 1u);
    step = 2;
    EXPECT_TRUE(RunFor(window, [&] { return step == 3; }));
    producer.join();
    EXPECT_EQ(answers, (std::vector<std::optional<bool>>{true, true}));
    EXPECT_EQ(numbers.seen, (std::vector<uint32_t>{0, 1}));
  }
}

// Producers that stop in the middle of large packets cost the window what
// they sent, not what their headers announce, and once they are dropped the
// memory goes back to the system, round after round, even while the window
// keeps what another producer sends meanwhile (as the console keeps its log).
TEST_F(ManyProducersTest, StalledHalfPacketsCostWhatArrivedAndGoBackWhenDropped) {
  constexpr size_t kStalled = 16;
  constexpr size_t kSent = (5u << 20) + 12345;  // of an 8 MiB packet each
  constexpr size_t kPiece = 64 * 1024;
  std::vector<std::vector<uint8_t>> kept;
  MessageWindow window(kClass, kName, [&](const uint8_t* data, size_t size) {
    kept.emplace_back(data, data + size);
    return true;
  });
  auto handle = FindMessageWindow(kClass, kName);
  ASSERT_TRUE(handle);
  const size_t before = ResidentBytes();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    window.SetStallTimeout(kStallTimeout);
    std::vector<UniqueFd> stalled;
    for (size_t i = 0; i < kStalled; ++i) stalled.push_back(RawConnect(handle->address));
    std::atomic<bool> written{false};
    std::thread writer([&] {
      std::vector<uint8_t> header = Frame({});
      EncodeFrameHeader(8u << 20, header.data());
      for (UniqueFd& p : stalled) RawSend(p.Get(), header.data(), header.size());
      std::vector<uint8_t> piece(kPiece, 'x');
      // All of them a piece at a time, so that their buffers grow side by side.
      for (size_t at = header.size(); at < kSent; at += kPiece)
        for (UniqueFd& p : stalled) RawSend(p.Get(), piece.data(), std::min(kPiece, kSent - at));
      written = true;
    });
    std::atomic<bool> chatted{false};
    std::thread chatter([&] {
      PacketSender sender(kClass, kName);
      // Bounded, so that what the window keeps stays small beside the rest.
      for (uint32_t i = 0; i < 3000 && (!written || i < 100); ++i) {
        auto packet = Numbered(i);
        packet.resize(200 + i % 300);
        sender.Send(packet.data(), packet.size());
      }
      chatted = true;
    });
    // Everything sent has been read once no socket holds unsent bytes.
    auto allRead = [&] {
      if (!written || !chatted) return false;
      for (UniqueFd& p : stalled) {
        int unsent = 0;
        if (::ioctl(p.Get(), TIOCOUTQ, &unsent) != 0 || unsent > 0) return false;
      }
      return true;
    };
    ASSERT_TRUE(RunFor(window, allRead));
    writer.join();
    chatter.join();
    const size_t peak = ResidentBytes();
    EXPECT_LE(peak - std::min(peak, before), kStalled * kSent * 12 / 10)
        << "at most 1.2 times the bytes sent";

    window.SetStallTimeout(1ms);
    ASSERT_TRUE(RunFor(window, [&] { return window.ConnectionCount() == 0; }));
    const size_t after = ResidentBytes();
    EXPECT_LE(after - std::min(after, before), size_t{16} << 20)
        << "the half packets are given back";
  }
}

}  // namespace
}  // namespace ostro::platform

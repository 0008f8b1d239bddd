/*
 * Tests the receiving MessageWindow together with the senders that reach it: SendPacket with a
 * found handle, and PacketSender, which finds the window by its names. Each test builds a window
 * whose handler records packets and returns the answer to send back; the handler's bool reaches
 * the sender, and nullopt means no answer came. Senders run in threads or forked processes, while
 * the test thread drives the window with RunUntil until an atomic flag or a reaped child shows
 * they are done, because the window serves only while it is being run. Raw connections from
 * ChannelTestSupport feed it broken framing, half-sent packets and stalls, and the fixture keeps
 * every window in a private runtime folder.
 */
#include "platform/MessageWindow.h"

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "ChannelTestSupport.h"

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

// The names under which every window in this file registers and is found.
constexpr char16_t kClass[] = u"TZRKLogHelperWindow";
constexpr char16_t kName[] = u"ZRKLogHelper";

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// A packet that names its sender and its place in the sender's sequence.
struct Tagged {
  uint32_t sender;
  uint32_t seq;
  uint32_t answer;  // what the handler is to answer
};

// The packet is never shorter than Tagged; each filler byte at offset i is (i * 7 + seq) cut to 8
// bits, so with seq 2 the byte at offset 20 is 142.
std::vector<uint8_t> TaggedPacket(uint32_t sender, uint32_t seq, bool answer, size_t size) {
  std::vector<uint8_t> out(std::max(size, sizeof(Tagged)));
  Tagged t{sender, seq, answer ? 1u : 0u};
  std::memcpy(out.data(), &t, sizeof t);
  for (size_t i = sizeof t; i < out.size(); ++i) out[i] = static_cast<uint8_t>(i * 7 + seq);
  return out;
}

// Records tagged packets per sender and checks that each arrived whole.
class Recorder {
 public:
  // A packet too short for a tag is answered false and not recorded; one whose filler is wrong is
  // counted as broken but still recorded, so the order checks see it.
  bool operator()(const uint8_t* data, size_t size) {
    Tagged t;
    if (size < sizeof t) return false;
    std::memcpy(&t, data, sizeof t);
    bool whole = true;
    for (size_t i = sizeof t; i < size; ++i)
      whole = whole && data[i] == static_cast<uint8_t>(i * 7 + t.seq);
    if (!whole) ++broken;
    order[t.sender].push_back(t.seq);
    ++total;
    return t.answer != 0;
  }
  std::map<uint32_t, std::vector<uint32_t>> order;
  size_t total = 0;
  size_t broken = 0;
};

std::vector<uint32_t> Sequence(uint32_t n) {
  std::vector<uint32_t> v(n);
  for (uint32_t i = 0; i < n; ++i) v[i] = i;
  return v;
}

class MessageWindowTest : public ChannelTest {};

TEST_F(MessageWindowTest, PacketsArriveWholeAndTheAnswerComesBack) {
  struct Case {
    const char* name;
    size_t size;
    bool answer;
  } cases[] = {
      {"empty", 0, true},
      {"one byte", 1, false},
      {"typical message", 300, true},
      {"larger than one read", 3 * 1024 * 1024 + 17, true},
      {"exactly the cap", kMaxPacketSize, false},
  };
  // One window serves every case in turn; each case resets the answer and the call count, then
  // sends from a fresh thread.
  std::vector<uint8_t> received;
  bool answer = false;
  size_t calls = 0;
  MessageWindow window(kClass, kName, [&](const uint8_t* data, size_t size) {
    received.assign(data, data + size);
    ++calls;
    return answer;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> payload(c.size);
    // Bytes that vary with their offset, so a truncated or shifted packet would not compare equal.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i ^ (i >> 9));
    answer = c.answer;
    calls = 0;
    std::optional<bool> got;
    std::atomic<bool> done{false};
    std::thread sender([&] {
      auto handle = FindMessageWindow(kClass, kName);
      if (handle) got = SendPacket(*handle, payload.data(), payload.size());
      done = true;
    });
    window.RunUntil([&] { return done.load(); }, 10ms);
    sender.join();
    EXPECT_EQ(got, std::optional<bool>(c.answer));
    // Exactly one handler call per packet, even for the empty one and the one at kMaxPacketSize.
    EXPECT_EQ(calls, 1u);
    EXPECT_TRUE(received == payload);
  }
}

TEST_F(MessageWindowTest, AnswersReachTheirOwnSenderAndOrderIsKeptPerSender) {
  constexpr uint32_t kThreads = 4;
  constexpr uint32_t kPackets = 300;
  Recorder recorder;
  MessageWindow window(kClass, kName, std::ref(recorder));
  std::atomic<int> finished{0};
  std::atomic<int> wrongAnswers{0};
  std::vector<std::thread> senders;
  for (uint32_t t = 0; t < kThreads; ++t) {
    senders.emplace_back([&, t] {
      PacketSender sender(kClass, kName);
      for (uint32_t i = 0; i < kPackets; ++i) {
        // Each sender wants its own pattern of answers back.
        bool want = (i + t) % 3 == 0;
        auto packet = TaggedPacket(t, i, want, 16 + (i * 37 + t) % 5000);
        if (sender.Send(packet.data(), packet.size()) != std::optional<bool>(want)) ++wrongAnswers;
      }
      ++finished;
    });
  }
  window.RunUntil([&] { return finished == int(kThreads); }, 10ms);
  for (auto& s : senders) s.join();
  EXPECT_EQ(wrongAnswers, 0);
  EXPECT_EQ(recorder.broken, 0u);
  // Packets from different threads may interleave, but each sender's own sequence must arrive
  // complete and in order.
  for (uint32_t t = 0; t < kThreads; ++t) EXPECT_EQ(recorder.order[t], Sequence(kPackets));
}

TEST_F(MessageWindowTest, ManyPacketsFromAnotherProcessArriveInOrder) {
  constexpr uint32_t kPackets = 3000;
  Recorder recorder;
  MessageWindow window(kClass, kName, std::ref(recorder));
  // The child reports through its exit code: 1 at the first answer that is not true, 0 when all
  // 3000 were answered true.
  pid_t child = Fork([] {
    PacketSender sender(kClass, kName);
    for (uint32_t i = 0; i < kPackets; ++i) {
      auto packet = TaggedPacket(7, i, true, 100 + i % 700);
      if (sender.Send(packet.data(), packet.size()) != std::optional<bool>(true)) return 1;
    }
    return 0;
  });
  int exitCode = -1;
  window.RunUntil([&] { return Reaped(child, &exitCode); }, 10ms);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(recorder.order[7], Sequence(kPackets));
  EXPECT_EQ(recorder.broken, 0u);
}

// Bad framing is answered "refused" and the connection closed; the handler
// never sees it, and the window serves the next sender as before.
TEST_F(MessageWindowTest, BadFramingIsRefusedAndCostsNothingElse) {
  uint8_t oversize[kFrameHeaderSize];
  // Only a header announcing one byte over the cap is sent; the payload never follows.
  EncodeFrameHeader(static_cast<uint32_t>(kMaxPacketSize + 1), oversize);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"over the cap", std::vector<uint8_t>(oversize, oversize + kFrameHeaderSize)},
      {"wrong marker", Bytes(std::string("ZRKL\x05\0\0\0hello", 13))},
      {"text", Bytes("hello, window\n")},
  };
  size_t calls = 0;
  MessageWindow window(kClass, kName, [&](const uint8_t*, size_t) {
    ++calls;
    return true;
  });
  auto handle = FindMessageWindow(kClass, kName);
  ASSERT_TRUE(handle);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> reply;
    std::atomic<bool> done{false};
    std::thread client([&] {
      UniqueFd fd = RawConnect(handle->address);
      RawSend(fd.Get(), c.bytes.data(), c.bytes.size());
      reply = RawReadToEnd(fd.Get());
      done = true;
    });
    window.RunUntil([&] { return done.load(); }, 10ms);
    client.join();
    // Each bad stream gets exactly one kAnswerRefused byte and then the end of the connection.
    EXPECT_EQ(reply, std::vector<uint8_t>{kAnswerRefused});
  }
  EXPECT_EQ(calls, 0u);

  // After the three refusals, an ordinary packet is still served and reaches the handler.
  std::optional<bool> got;
  std::atomic<bool> done{false};
  std::thread sender([&] {
    got = SendPacket(*handle, "ok", 2);
    done = true;
  });
  window.RunUntil([&] { return done.load(); }, 10ms);
  sender.join();
  EXPECT_EQ(got, std::optional<bool>(true));
  EXPECT_EQ(calls, 1u);
}

// A sender that writes several frames before reading gets one answer per
// frame, in order.
TEST_F(MessageWindowTest, FramesSentAheadAreAnsweredInOrder) {
  std::vector<std::vector<uint8_t>> received;
  MessageWindow window(kClass, kName, [&](const uint8_t* data, size_t size) {
    received.emplace_back(data, data + size);
    // Odd sizes are answered true, so "one" (3) gives true, "four" (4) false, "seven" (5) true and
    // the empty frame false.
    return size % 2 == 1;
  });
  auto handle = FindMessageWindow(kClass, kName);
  ASSERT_TRUE(handle);
  std::vector<uint8_t> stream;
  for (const char* text : {"one", "four", "seven", ""}) {
    auto frame = Frame(Bytes(text));
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  std::vector<uint8_t> answers;
  std::atomic<bool> done{false};
  std::thread client([&] {
    UniqueFd fd = RawConnect(handle->address);
    RawSend(fd.Get(), stream.data(), stream.size());
    ::shutdown(fd.Get(), SHUT_WR);
    answers = RawReadToEnd(fd.Get());
    done = true;
  });
  window.RunUntil([&] { return done.load(); }, 10ms);
  client.join();
  EXPECT_EQ(answers, (std::vector<uint8_t>{kAnswerTrue, kAnswerFalse, kAnswerTrue, kAnswerFalse}));
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[2], Bytes("seven"));
}

TEST_F(MessageWindowTest, SenderRefusesOversizePacketsWithoutSending) {
  MessageWindow window(kClass, kName, [](const uint8_t*, size_t) { return true; });
  auto handle = FindMessageWindow(kClass, kName);
  ASSERT_TRUE(handle);
  static const uint8_t byte = 0;
  // The size alone decides; the bytes are never touched.
  EXPECT_EQ(SendPacket(*handle, &byte, kMaxPacketSize + 1), std::nullopt);
  PacketSender sender(kClass, kName);
  EXPECT_EQ(sender.Send(&byte, kMaxPacketSize + 1), std::nullopt);
  EXPECT_EQ(window.ConnectionCount(), 0u);
}

TEST_F(MessageWindowTest, SenderDyingMidPacketCostsOnlyThatPacket) {
  std::vector<std::vector<uint8_t>> received;
  MessageWindow window(kClass, kName, [&](const uint8_t* data, size_t size) {
    received.emplace_back(data, data + size);
    return true;
  });
  auto handle = FindMessageWindow(kClass, kName);
  ASSERT_TRUE(handle);
  // The child sends 500 bytes of a frame holding 1000 payload bytes, then exits, which closes its
  // socket in the middle of the packet.
  pid_t child = Fork([&] {
    UniqueFd fd = RawConnect(handle->address);
    std::vector<uint8_t> frame = Frame(std::vector<uint8_t>(1000, 'd'));
    RawSend(fd.Get(), frame.data(), 500);
    return 0;  // dies with the packet half sent
  });
  int exitCode = -1;
  window.RunUntil([&] { return Reaped(child, &exitCode); }, 10ms);
  EXPECT_EQ(exitCode, 0);
  // Runs the window until it has dropped the dead connection, so the later check sees that the
  // half packet was never delivered.
  window.RunUntil([&] { return window.ConnectionCount() == 0; }, 10ms);

  std::optional<bool> got;
  std::atomic<bool> done{false};
  std::thread sender([&] {
    got = SendPacket(*handle, "after", 5);
    done = true;
  });
  window.RunUntil([&] { return done.load(); }, 10ms);
  sender.join();
  EXPECT_EQ(got, std::optional<bool>(true));
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], Bytes("after"));
}

// A sender that stops in the middle of a packet holds up nobody; once its
// packet has not grown for the stall time-out, its connection is dropped.
TEST_F(MessageWindowTest, StalledSenderDoesNotHoldOthersAndIsDroppedLater) {
  Recorder recorder;
  MessageWindow window(kClass, kName, std::ref(recorder));
  auto handle = FindMessageWindow(kClass, kName);
  ASSERT_TRUE(handle);
  UniqueFd stalled = RawConnect(handle->address);
  std::vector<uint8_t> frame = Frame(TaggedPacket(99, 0, true, 4000));
  // Only 2000 bytes of a frame holding 4000 payload bytes are sent, leaving this connection in the
  // middle of a packet.
  ASSERT_TRUE(RawSend(stalled.Get(), frame.data(), 2000));

  std::atomic<bool> done{false};
  std::atomic<int> wrong{0};
  std::thread sender([&] {
    PacketSender s(kClass, kName);
    for (uint32_t i = 0; i < 50; ++i) {
      auto packet = TaggedPacket(1, i, true, 64);
      if (s.Send(packet.data(), packet.size()) != std::optional<bool>(true)) ++wrong;
    }
    done = true;
  });
  window.RunUntil([&] { return done.load(); }, 10ms);
  sender.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(recorder.order[1], Sequence(50));

  // Once the half packet has not grown for 20 ms, the window closes the connection without a reply
  // byte, unlike a framing refusal; sender 99 is never recorded.
  window.SetStallTimeout(20ms);
  std::atomic<bool> closed{false};
  std::vector<uint8_t> reply;
  std::thread watcher([&] {
    reply = RawReadToEnd(stalled.Get());
    closed = true;
  });
  window.RunUntil([&] { return closed.load(); }, 10ms);
  watcher.join();
  EXPECT_TRUE(reply.empty());
  EXPECT_EQ(recorder.order.count(99), 0u);
}

TEST_F(MessageWindowTest, HandlerFailureIsAnsweredFalse) {
  MessageWindow window(kClass, kName, [](const uint8_t*, size_t size) -> bool {
    // A throwing handler is answered false, and the next packet on the same sender is served
    // normally.
    if (size == 1) throw std::runtime_error("bad");
    return true;
  });
  std::vector<std::optional<bool>> answers;
  std::atomic<bool> done{false};
  std::thread sender([&] {
    PacketSender s(kClass, kName);
    answers.push_back(s.Send("x", 1));
    answers.push_back(s.Send("xy", 2));
    done = true;
  });
  window.RunUntil([&] { return done.load(); }, 10ms);
  sender.join();
  EXPECT_EQ(answers, (std::vector<std::optional<bool>>{false, true}));
}

TEST_F(MessageWindowTest, ProcessPendingInsideTheHandlerDoesNothing) {
  MessageWindow* self = nullptr;
  // Starts at 99, so the check shows that the nested call really ran and returned 0.
  size_t nested = 99;
  MessageWindow window(kClass, kName, [&](const uint8_t*, size_t) {
    nested = self->ProcessPending();
    return true;
  });
  // Set only after construction; the handler reads it through its reference capture, and it runs
  // only once RunUntil serves a packet.
  self = &window;
  std::atomic<bool> done{false};
  std::thread sender([&] {
    auto handle = FindMessageWindow(kClass, kName);
    if (handle) SendPacket(*handle, "a", 1);
    done = true;
  });
  window.RunUntil([&] { return done.load(); }, 10ms);
  sender.join();
  EXPECT_EQ(nested, 0u);
}

TEST_F(MessageWindowTest, PacketSenderFollowsARestartedWindow) {
  // Both threads advance step in turn: each side waits for the other's value before going on, so
  // each send meets the intended window state.
  std::atomic<int> step{0};
  std::vector<std::optional<bool>> answers(3);
  // Registered before the sender starts, so its first packet finds a window.
  auto first =
      std::make_unique<MessageWindow>(kClass, kName, [](const uint8_t*, size_t) { return true; });
  std::thread sender([&] {
    PacketSender s(kClass, kName);
    answers[0] = s.Send("1", 1);
    step = 1;
    while (step != 2) std::this_thread::yield();
    // Sent after the first window is destroyed and before the second exists, so no answer comes
    // and the result is nullopt.
    answers[1] = s.Send("2", 1);  // no window now
    step = 3;
    while (step != 4) std::this_thread::yield();
    // The same PacketSender reaches the new window, which answers false.
    answers[2] = s.Send("3", 1);  // a new window, same names
    step = 5;
  });
  first->RunUntil([&] { return step == 1; }, 10ms);
  first.reset();
  step = 2;
  while (step != 3) std::this_thread::yield();
  MessageWindow second(kClass, kName, [](const uint8_t*, size_t) { return false; });
  step = 4;
  second.RunUntil([&] { return step == 5; }, 10ms);
  sender.join();
  EXPECT_EQ(answers, (std::vector<std::optional<bool>>{true, std::nullopt, false}));
}

// The window is never run, so the answer never comes, and the 30 ms limit makes SendPacket give up
// with nullopt.
TEST_F(MessageWindowTest, SendWithTimeOutGivesUpOnABusyWindow) {
  MessageWindow window(kClass, kName, [](const uint8_t*, size_t) { return true; });
  auto handle = FindMessageWindow(kClass, kName);
  ASSERT_TRUE(handle);
  // Nobody runs the window: the answer never comes.
  EXPECT_EQ(SendPacket(*handle, "late", 4, 30ms), std::nullopt);
}

// Even a process that reached the socket is refused when it runs as another
// user. Needs root to become another user while keeping access to the folder.
TEST_F(MessageWindowTest, AnotherUsersProcessIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  size_t calls = 0;
  MessageWindow window(kClass, kName, [&](const uint8_t*, size_t) {
    ++calls;
    return true;
  });
  auto handle = FindMessageWindow(kClass, kName);
  ASSERT_TRUE(handle);
  pid_t child = Fork([&] {
    // Another effective user, but root's file-system identity, so that the
    // private folder does not already stop it.
    if (::seteuid(65534) != 0) return 3;
    ::setfsuid(0);
    UniqueFd fd = RawConnect(handle->address);
    if (!fd.Valid()) return 4;
    std::vector<uint8_t> frame = Frame(Bytes("intruder"));
    RawSend(fd.Get(), frame.data(), frame.size());
    return RawReadToEnd(fd.Get()).empty() ? 0 : 1;
  });
  int exitCode = -1;
  window.RunUntil([&] { return Reaped(child, &exitCode); }, 10ms);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(calls, 0u);
}

// Only the owner may reach the window, whatever the umask the process runs
// under: the socket and the description are private files.
TEST_F(MessageWindowTest, ItsFilesArePrivateWhateverTheUmask) {
  // The mask is restored right after the window is built, so only its construction runs under it;
  // each window is destroyed at the end of its pass, before the next one registers.
  for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
    SCOPED_TRACE(mask);
    mode_t old = ::umask(mask);
    auto window =
        std::make_unique<MessageWindow>(kClass, kName, [](const uint8_t*, size_t) { return true; });
    ::umask(old);
    auto handle = FindMessageWindow(kClass, kName);
    ASSERT_TRUE(handle);
    // Replaces the last five characters of the socket path with .window to get the description
    // file's path.
    std::string info = handle->address.substr(0, handle->address.size() - 5) + ".window";
    for (const std::string& path : {handle->address, info}) {
      struct stat st {};
      // lstat checks the entry itself, so a symbolic link would not pass on its target's mode.
      ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
      EXPECT_EQ(st.st_mode & 07777, 0600u) << path;
    }
    struct stat folder {};
    ASSERT_EQ(::stat(RuntimeFolder().c_str(), &folder), 0);
    // The runtime folder must allow only its owner, whatever the mask.
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
  }
}

TEST_F(MessageWindowTest, NamesHoldingNulAreRefused) {
  // The three-unit class name holds a NUL in the middle, and construction throws ChannelError.
  EXPECT_THROW(MessageWindow(std::u16string(u"a\0b", 3), kName, nullptr), ChannelError);
}

}  // namespace
}  // namespace ostro::platform

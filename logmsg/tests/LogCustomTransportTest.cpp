/*
 * Tests the queued sending of a custom transport through a fake subclass that reports into a
 * shared Sink. FakeTransport's CreateSendThread makes a SinkThread bound to the test's Sink, and
 * that thread records each message's level as a tag. Before recording, the thread waits at the
 * Sink's gate, so a test that closes the gate can hold the thread on one message while later ones
 * pile up in the queue. The tests check how many threads are made, delivery order, blocking on a
 * full queue, the refusal paths, Flush, and that destruction drains the queue and runs Finish.
 */
#include "logmsg/LogCustomTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "logmsg/LogException.h"
#include "logmsg/LogMessage.h"

namespace {

// What a fake transport's send thread saw, and a gate that holds it before
// each message until opened.
struct Sink {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<uint32_t> delivered;
  bool gateOpen = true;
  bool finished = false;
  // Counts send threads blocked at the gate. WaitForWaiting uses it to know that the send thread
  // has taken a message and is holding it.
  int waiting = 0;

  void Open() {
    std::lock_guard l(lock);
    gateOpen = true;
    changed.notify_all();
  }
  size_t Count() {
    std::lock_guard l(lock);
    return delivered.size();
  }
  void WaitForWaiting() {
    std::unique_lock l(lock);
    changed.wait(l, [&] { return waiting > 0; });
  }
};

class SinkThread : public TZRKLogCustomSendThread {
 public:
  SinkThread(TZRKThreadBuffer& buffer, Sink& sink) : TZRKLogCustomSendThread(buffer), sink_(sink) {}

 protected:
  // Raises waiting and notifies before blocking, so a test in WaitForWaiting wakes up. Once the
  // gate opens it records the tag and notifies again. The wait releases the lock, but delivered is
  // only appended while the lock is held.
  bool SendOne(std::unique_ptr<TZRKLogMessage> message) override {
    std::unique_lock l(sink_.lock);
    ++sink_.waiting;
    sink_.changed.notify_all();
    sink_.changed.wait(l, [&] { return sink_.gateOpen; });
    --sink_.waiting;
    sink_.delivered.push_back(message->LogLevel());
    sink_.changed.notify_all();
    return true;
  }
  // FirstMessageStartsOneThreadAndOrderIsKept checks that this has run by the time the transport
  // is destroyed.
  void Finish() override {
    std::lock_guard l(sink_.lock);
    sink_.finished = true;
  }

 private:
  Sink& sink_;
};

class FakeTransport : public TZRKLogCustomTransport {
 public:
  explicit FakeTransport(Sink& sink, int32_t bufferSize = 200) : sink_(sink), size_(bufferSize) {}
  // Stops the thread while this object's members and overrides still exist. Once the base
  // destructor runs, sink_ is already gone and virtual calls no longer reach this class.
  ~FakeTransport() override { StopSendThread(); }

  std::u16string GetParameters() const override { return {}; }
  void SetParameters(std::u16string_view) override {}
  int32_t GetBufferSize() const override { return size_; }
  int threadsMade = 0;
  // The number of upcoming CreateSendThread calls that throw instead of making a thread. Each
  // failure uses one up.
  int failThreadCreation = 0;

 protected:
  std::unique_ptr<TZRKLogCustomSendThread> CreateSendThread(TZRKThreadBuffer& buffer) override {
    if (failThreadCreation > 0) {
      --failThreadCreation;
      throw std::runtime_error("no thread");
    }
    ++threadsMade;
    return std::make_unique<SinkThread>(buffer, sink_);
  }

 private:
  Sink& sink_;
  int32_t size_;
};

// Puts the tag in the log level, which SinkThread records, so a test can check delivery order by
// tag.
std::unique_ptr<TZRKLogMessage> Msg(uint32_t tag) {
  auto m = std::make_unique<TZRKLogMessage>();
  m->SetLogLevel(tag);
  return m;
}

}  // namespace

TEST(LogCustomTransport, InactiveTransportRefusesAndMakesNoThread) {
  Sink sink;
  FakeTransport t(sink);
  EXPECT_FALSE(t.GetActive());
  auto m = Msg(1);
  EXPECT_FALSE(t.SendMsg(m));
  EXPECT_NE(m, nullptr) << "a refused message stays with the caller";
  EXPECT_FALSE(t.HasSendThread());
  EXPECT_EQ(t.threadsMade, 0);
}

TEST(LogCustomTransport, BaseHasNoName) {
  Sink sink;
  FakeTransport t(sink);
  try {
    t.GetName();
    FAIL();
  } catch (const EZRKLogException& e) {
    EXPECT_STREQ(e.what(), "This method must be overriden");
  }
}

TEST(LogCustomTransport, FirstMessageStartsOneThreadAndOrderIsKept) {
  Sink sink;
  {
    FakeTransport t(sink);
    t.SetActive(true);
    for (uint32_t i = 0; i < 1000; ++i) {
      auto m = Msg(i);
      ASSERT_TRUE(t.SendMsg(m));
      EXPECT_EQ(m, nullptr);
    }
    EXPECT_EQ(t.threadsMade, 1);
  }
  ASSERT_EQ(sink.delivered.size(), 1000u);
  for (uint32_t i = 0; i < 1000; ++i) ASSERT_EQ(sink.delivered[i], i);
  EXPECT_TRUE(sink.finished);
}

// Messages still queued when the transport goes are delivered before the
// destructor returns.
TEST(LogCustomTransport, DestroyingDeliversEverythingQueuedFirst) {
  // There is one held message plus the queued ones. With 199 queued, the total is 200, the default
  // buffer size, so the queue is full when the destructor starts.
  for (uint32_t queued : {5u, 199u}) {
    Sink sink;
    sink.gateOpen = false;
    auto t = std::make_unique<FakeTransport>(sink);
    t->SetActive(true);
    // The first message is held by the send thread; the rest wait in the queue.
    for (uint32_t i = 0; i <= queued; ++i) {
      auto m = Msg(i);
      ASSERT_TRUE(t->SendMsg(m));
    }
    // Waits until message 0 is held, so every other message is still queued when reset begins.
    sink.WaitForWaiting();
    // Opens the gate only after the destructor has probably started, so the destructor has to wait
    // for the held message and the whole queue. The 30 ms delay makes this ordering likely, not
    // certain.
    std::thread opener([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      sink.Open();
    });
    t.reset();
    opener.join();
    ASSERT_EQ(sink.delivered.size(), queued + 1);
    for (uint32_t i = 0; i <= queued; ++i) EXPECT_EQ(sink.delivered[i], i);
  }
}

TEST(LogCustomTransport, FullQueueBlocksProducerUntilThereIsRoom) {
  Sink sink;
  sink.gateOpen = false;
  FakeTransport t(sink, 4);  // three queued, one held by the send thread
  t.SetActive(true);
  std::atomic<int> accepted{0};
  std::thread producer([&] {
    for (uint32_t i = 0; i < 10; ++i) {
      auto m = Msg(i);
      if (t.SendMsg(m)) ++accepted;
    }
  });
  sink.WaitForWaiting();
  // Give a faulty, non-blocking producer every chance to run ahead.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // A buffer size of 4 is one held message plus three queued. So exactly four sends return before
  // the producer blocks, and the count must still be 4 after the pause.
  EXPECT_EQ(accepted.load(), 4);
  sink.Open();
  producer.join();
  EXPECT_EQ(accepted.load(), 10);
}

// A queue that could not be built refuses messages at once instead of
// waiting forever for room.
TEST(LogCustomTransport, QueueThatCannotBeBuiltRefusesMessages) {
  Sink sink;
  // A size one past kMaxSize cannot be built. Each send is then refused at once, the message stays
  // with the caller, and no thread is ever made.
  FakeTransport t(sink, TZRKThreadBuffer::kMaxSize + 1);
  t.SetActive(true);
  for (int i = 0; i < 3; ++i) {
    auto m = Msg(i);
    EXPECT_FALSE(t.SendMsg(m));
    EXPECT_NE(m, nullptr);
  }
  EXPECT_EQ(t.threadsMade, 0);
}

TEST(LogCustomTransport, ThreadThatCannotBeMadeRefusesThatMessageOnly) {
  Sink sink;
  {
    FakeTransport t(sink);
    t.SetActive(true);
    // Only the next CreateSendThread call throws. The first send is refused, and the second send
    // tries again and succeeds.
    t.failThreadCreation = 1;
    auto first = Msg(1);
    EXPECT_FALSE(t.SendMsg(first));
    EXPECT_NE(first, nullptr);
    auto second = Msg(2);
    EXPECT_TRUE(t.SendMsg(second));
  }
  // Only tag 2 reaches the sink. The refused first message was never queued.
  EXPECT_EQ(sink.delivered, std::vector<uint32_t>{2});
}

TEST(LogCustomTransport, SwitchedOffTransportRefusesAgain) {
  Sink sink;
  FakeTransport t(sink);
  t.SetActive(true);
  auto m = Msg(1);
  EXPECT_TRUE(t.SendMsg(m));
  t.SetActive(false);
  auto n = Msg(2);
  EXPECT_FALSE(t.SendMsg(n));
  EXPECT_NE(n, nullptr);
}

TEST(LogCustomTransport, ManyProducersAllArriveInPerThreadOrder) {
  constexpr int kThreads = 8;
  constexpr uint32_t kEach = 5000;
  Sink sink;
  {
    FakeTransport t(sink);
    t.SetActive(true);
    std::vector<std::thread> producers;
    for (int p = 0; p < kThreads; ++p)
      producers.emplace_back([&, p] {
        for (uint32_t i = 0; i < kEach; ++i) {
          // Puts the producer index in the top byte and the sequence number in the low 24 bits.
          // For example, p=3 and i=7 give 0x03000007, and 5000 fits well within 24 bits.
          auto m = Msg(p << 24 | i);
          ASSERT_TRUE(t.SendMsg(m));
        }
      });
    for (auto& th : producers) th.join();
    EXPECT_EQ(t.threadsMade, 1);
  }
  ASSERT_EQ(sink.delivered.size(), size_t{kThreads} * kEach);
  std::vector<uint32_t> next(kThreads, 0);
  // Producers may interleave in any way, but each producer's numbers must arrive as 0, 1, 2, ...
  // with none missing or repeated.
  for (uint32_t v : sink.delivered) {
    uint32_t p = v >> 24;
    ASSERT_EQ(v & 0xFFFFFF, next[p]);
    ++next[p];
  }
}

TEST(LogCustomTransport, FlushWaitsForEverythingAcceptedBefore) {
  Sink sink;
  FakeTransport t(sink);
  EXPECT_TRUE(t.Flush()) << "nothing sent yet";
  t.SetActive(true);
  sink.gateOpen = false;
  for (uint32_t i = 0; i < 3; ++i) {
    auto m = Msg(i);
    ASSERT_TRUE(t.SendMsg(m));
  }
  sink.WaitForWaiting();
  // Message 0 is held at the gate, so a 20 ms flush times out. After the gate opens, an unbounded
  // Flush must see all three messages delivered.
  EXPECT_FALSE(t.Flush(std::chrono::milliseconds(20))) << "the send thread is held";
  sink.Open();
  EXPECT_TRUE(t.Flush());
  EXPECT_EQ(sink.Count(), 3u);
}

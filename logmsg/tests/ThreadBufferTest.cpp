/*
 * Tests for TZRKThreadBuffer, a bounded ring of owned log messages that one or more threads fill
 * with PutItem and drain with GetItem. SetSize makes the ring usable; its size is clamped up to
 * two and always keeps one slot empty. An uninitialized or reset ring refuses every call at once.
 * A full or empty ring makes the caller sleep rather than spin, ResetState wakes such sleepers
 * with failure, and each producer's order survives concurrent use. Messages are tagged through
 * their log level and process id so the consumer can check order and source.
 */
#include "logmsg/ThreadBuffer.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "logmsg/LogMessage.h"

namespace {

// Puts the sequence tag in the log level and the producer index in the process id, the two fields
// the tests read back.
std::unique_ptr<TZRKLogMessage> Msg(uint32_t tag, uint32_t producer = 0) {
  auto m = std::make_unique<TZRKLogMessage>();
  m->SetLogLevel(tag);
  m->SetProcessId(producer);
  return m;
}

// Gives the processor time the thread has consumed, in seconds, or -1 when its clock cannot be
// obtained; comparing two readings tells a sleeping waiter from a spinning one.
double ThreadCpuSeconds(pthread_t thread) {
  clockid_t clock;
  if (pthread_getcpuclockid(thread, &clock) != 0) return -1;
  timespec ts{};
  clock_gettime(clock, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Spins (yielding) until the condition holds; a fault shows as a test that
// never ends, which the test runner's time-out reports.
template <class F>
void WaitUntil(F condition) {
  while (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

TEST(ThreadBuffer, SizeIsAtLeastTwoAndHoldsOneItemLess) {
  struct Case {
    int32_t requested;
    int32_t size;
  } cases[] = {{-5, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 3}, {200, 200}};
  for (const auto& c : cases) {
    TZRKThreadBuffer buffer;
    ASSERT_TRUE(buffer.SetSize(c.requested)) << c.requested;
    EXPECT_EQ(buffer.Size(), c.size);
    int32_t free = -1, used = -1;
    ASSERT_TRUE(buffer.GetFreeSlots(free));
    ASSERT_TRUE(buffer.GetUsedSlots(used));
    EXPECT_EQ(free, c.size - 1);
    EXPECT_EQ(used, 0);
    // A successful PutItem takes the message, leaving the caller's pointer null.
    for (int32_t i = 0; i < c.size - 1; ++i) {
      auto m = Msg(i);
      ASSERT_TRUE(buffer.PutItem(m));
      EXPECT_EQ(m, nullptr);
    }
    ASSERT_TRUE(buffer.GetFreeSlots(free));
    EXPECT_EQ(free, 0);
  }
}

// Size 4 holds 3; each round puts 3 and takes 3, so both ends advance 3 per round and pass the end
// of the ring many times over ten rounds.
TEST(ThreadBuffer, TakesItemsInOrderAcrossWrapAround) {
  TZRKThreadBuffer buffer;
  ASSERT_TRUE(buffer.SetSize(4));
  uint32_t next = 0, expected = 0;
  for (int round = 0; round < 10; ++round) {
    for (int i = 0; i < 3; ++i) {
      auto m = Msg(next++);
      ASSERT_TRUE(buffer.PutItem(m));
    }
    for (int i = 0; i < 2; ++i) {
      std::unique_ptr<TZRKLogMessage> m;
      ASSERT_TRUE(buffer.GetItem(m));
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->LogLevel(), expected++);
    }
    std::unique_ptr<TZRKLogMessage> m;
    ASSERT_TRUE(buffer.GetItem(m));
    EXPECT_EQ(m->LogLevel(), expected++);
  }
}

// The null pointer occupies a slot, and GetItem overwrites the caller's Msg(1) with it.
TEST(ThreadBuffer, NullItemIsAnItem) {
  TZRKThreadBuffer buffer;
  ASSERT_TRUE(buffer.SetSize(3));
  std::unique_ptr<TZRKLogMessage> none;
  ASSERT_TRUE(buffer.PutItem(none));
  std::unique_ptr<TZRKLogMessage> got = Msg(1);
  ASSERT_TRUE(buffer.GetItem(got));
  EXPECT_EQ(got, nullptr);
}

// Three routes to an unusable ring: never sized, an oversize request, and a reset after a good
// size.
TEST(ThreadBuffer, UnusableRingRefusesEverythingAtOnce) {
  TZRKThreadBuffer never;  // SetSize never called
  TZRKThreadBuffer tooBig;
  EXPECT_FALSE(tooBig.SetSize(TZRKThreadBuffer::kMaxSize + 1));
  TZRKThreadBuffer reset;
  ASSERT_TRUE(reset.SetSize(10));
  reset.ResetState();
  for (TZRKThreadBuffer* b : {&never, &tooBig, &reset}) {
    EXPECT_FALSE(b->Initialized());
    auto m = Msg(7);
    EXPECT_FALSE(b->PutItem(m));
    ASSERT_NE(m, nullptr) << "a refused item stays with the caller";
    std::unique_ptr<TZRKLogMessage> got;
    EXPECT_FALSE(b->GetItem(got));
    int32_t n;
    EXPECT_FALSE(b->GetFreeSlots(n));
    EXPECT_FALSE(b->GetUsedSlots(n));
  }
}

// Resizing discards what was queued.
TEST(ThreadBuffer, SetSizeAgainStartsEmpty) {
  TZRKThreadBuffer buffer;
  ASSERT_TRUE(buffer.SetSize(5));
  auto m = Msg(1);
  ASSERT_TRUE(buffer.PutItem(m));
  ASSERT_TRUE(buffer.SetSize(3));
  int32_t used = -1;
  ASSERT_TRUE(buffer.GetUsedSlots(used));
  EXPECT_EQ(used, 0);
}

// A producer that finds the ring full waits, asleep, until the consumer has
// made room, and then its item goes in.
TEST(ThreadBuffer, FullRingBlocksPutterWithoutBurningProcessor) {
  TZRKThreadBuffer buffer;
  ASSERT_TRUE(buffer.SetSize(3));
  for (int i = 0; i < 2; ++i) {
    auto m = Msg(i);
    ASSERT_TRUE(buffer.PutItem(m));
  }
  std::atomic<bool> started{false}, done{false};
  std::atomic<pthread_t> handle{};
  std::thread putter([&] {
    handle = pthread_self();
    started = true;
    auto m = Msg(2);
    EXPECT_TRUE(buffer.PutItem(m));
    done = true;
  });
  // The handle is stored before started, so it is valid once started reads true; the further 50 ms
  // lets the putter reach its wait.
  WaitUntil([&] { return started.load(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  double before = ThreadCpuSeconds(handle);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  double after = ThreadCpuSeconds(handle);
  EXPECT_FALSE(done) << "a put into a full ring must wait for room";
  // A spinning waiter would use most of the 400 ms, even on a busy machine.
  EXPECT_LT(after - before, 0.02);

  std::unique_ptr<TZRKLogMessage> got;
  // Taking the oldest item frees the one slot the putter needs, so its put finishes and the order
  // continues 1, 2.
  ASSERT_TRUE(buffer.GetItem(got));
  EXPECT_EQ(got->LogLevel(), 0u);
  putter.join();
  EXPECT_TRUE(done);
  for (uint32_t want : {1u, 2u}) {
    ASSERT_TRUE(buffer.GetItem(got));
    EXPECT_EQ(got->LogLevel(), want);
  }
}

TEST(ThreadBuffer, ResetWakesWaitersWhoThenFail) {
  struct Case {
    const char* name;
    bool fill;  // true: a putter waits on a full ring; false: a getter on an empty one
  } cases[] = {{"putter", true}, {"getter", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TZRKThreadBuffer buffer;
    // Size 2 holds one item: one put makes it full for the putter, none leaves it empty for the
    // getter.
    ASSERT_TRUE(buffer.SetSize(2));
    if (c.fill) {
      auto m = Msg(0);
      ASSERT_TRUE(buffer.PutItem(m));
    }
    std::atomic<bool> started{false};
    std::atomic<int> result{-1};
    std::thread waiter([&] {
      started = true;
      if (c.fill) {
        auto m = Msg(1);
        result = buffer.PutItem(m);
      } else {
        std::unique_ptr<TZRKLogMessage> m;
        result = buffer.GetItem(m);
      }
    });
    WaitUntil([&] { return started.load(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Even if the waiter had not yet begun waiting, it would then meet a reset ring, which refuses
    // at once, so result is 0 either way.
    buffer.ResetState();
    waiter.join();
    EXPECT_EQ(result, 0);
  }
}

// 80000 items pass through 16 slots; producers interleave freely, but each one's tags must arrive
// as 0, 1, 2, … in turn.
TEST(ThreadBuffer, ManyProducersOneConsumerKeepEachProducersOrder) {
  constexpr int kProducers = 4;
  constexpr uint32_t kEach = 20000;
  TZRKThreadBuffer buffer;
  ASSERT_TRUE(buffer.SetSize(16));
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&, p] {
      for (uint32_t i = 0; i < kEach; ++i) {
        auto m = Msg(i, p);
        ASSERT_TRUE(buffer.PutItem(m));
      }
    });
  std::vector<uint32_t> next(kProducers, 0);
  for (uint32_t n = 0; n < kProducers * kEach; ++n) {
    std::unique_ptr<TZRKLogMessage> m;
    ASSERT_TRUE(buffer.GetItem(m));
    ASSERT_NE(m, nullptr);
    uint32_t p = m->ProcessId();
    // Checked before it is used as an index into next.
    ASSERT_LT(p, uint32_t{kProducers});
    ASSERT_EQ(m->LogLevel(), next[p]) << "producer " << p;
    ++next[p];
  }
  for (auto& t : producers) t.join();
  int32_t used = -1;
  ASSERT_TRUE(buffer.GetUsedSlots(used));
  EXPECT_EQ(used, 0);
}

/*
 * Tests for TZRKWMCopyDataTransport, which queues log messages from any thread and hands them to a
 * receiving window found by class and window name. The parameter text sets those two names. The
 * other tests check delivery and per-producer order to a separate ReceiverProcess, waiting by
 * producers while the receiver stalls, draining the queue on destruction, dropping without
 * blocking when nobody listens, and finding a restarted receiver again. They also check that the
 * names in use at the first send are kept. An in-process TitleWindow, serviced only while the test
 * thread runs it, shows how the receiver's answer and a closed connection affect the delivered and
 * dropped counts.
 */
#include "logmsg/WMCopyDataTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "foundation/Stream.h"
#include "foundation/Utf.h"
#include "logmsg/LogException.h"
#include "logmsg/LogMessage.h"
#include "logmsg/tests/internal/ReceiverProcess.h"
#include "platform/MessageWindow.h"

using ostro::testing::ReceiverProcess;

namespace {

std::unique_ptr<TZRKLogMessage> Titled(std::u16string title) {
  auto m = std::make_unique<TZRKLogMessage>();
  m->SetTitle(std::move(title));
  return m;
}

// Each test's transport is made active before any SendMsg.
std::shared_ptr<TZRKWMCopyDataTransport> TransportTo(const ReceiverProcess& receiver) {
  auto t = std::make_shared<TZRKWMCopyDataTransport>(receiver.ClassName(), receiver.WindowName());
  t->SetActive(true);
  return t;
}

// STOP is sent last in each test before the receiver's summary is read; it counts as one delivered
// message but is not in the summary's total.
void Stop(TZRKWMCopyDataTransport& t) {
  auto m = Titled(u"STOP");
  ASSERT_TRUE(t.SendMsg(m));
}

template <class F>
void WaitUntil(F condition) {
  while (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace

// Parameters are key=value lines joined by CRLF; an unnamed transport yields empty values.
TEST(WMCopyDataTransport, ParameterText) {
  TZRKWMCopyDataTransport plain;
  EXPECT_EQ(plain.GetName(), u"zrk_wmcopydata_log");
  EXPECT_EQ(plain.GetParameters(), u"WindowClass=\r\nWindowName=");

  TZRKWMCopyDataTransport named(u"TZRKLogHelperWindow", u"ZRKLogHelper");
  EXPECT_EQ(named.GetParameters(), u"WindowClass=TZRKLogHelperWindow\r\nWindowName=ZRKLogHelper");

  struct Case {
    const char16_t* text;
    const char16_t* cls;
    const char16_t* name;
  } cases[] = {
      {u"WindowClass=TZRKLogHelperWindow\r\nWindowName=ZRKLogHelper", u"TZRKLogHelperWindow",
       u"ZRKLogHelper"},
      {u"WindowName=N\r\nWindowClass=C\r\n", u"C", u"N"},
      {u"WindowClass=A=B", u"A=B", u""},
      {u"", u"", u""},
      {u"Other=1", u"", u""},
  };
  for (const auto& c : cases) {
    TZRKWMCopyDataTransport t(u"x", u"y");
    t.SetParameters(c.text);
    EXPECT_EQ(t.WindowClass(), c.cls) << ostro::U8(c.text);
    EXPECT_EQ(t.WindowName(), c.name) << ostro::U8(c.text);
  }
}

// Eight producer threads share one transport; the receiver in another process
// gets every message, each thread's in the order sent.
TEST(WMCopyDataTransport, ManyProducersReachAnotherProcessCompleteAndInOrder) {
  constexpr int kThreads = 8;
  constexpr uint64_t kEach = 10000;
  ReceiverProcess receiver(ReceiverProcess::UniqueName("cls"), ReceiverProcess::UniqueName("win"));
  ASSERT_TRUE(receiver.Ready());
  auto t = TransportTo(receiver);
  std::atomic<uint64_t> refused{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < kThreads; ++p)
    producers.emplace_back([&, p] {
      for (uint64_t i = 0; i < kEach; ++i) {
        auto m = Titled(ReceiverProcess::Title(p, i));
        // Counts any refusal; none is expected.
        if (!t->SendMsg(m)) ++refused;
      }
    });
  for (auto& th : producers) th.join();
  Stop(*t);
  ASSERT_TRUE(t->Flush());
  // 8 × 10000 messages plus STOP.
  EXPECT_EQ(t->DeliveredCount(), kThreads * kEach + 1);
  EXPECT_EQ(t->DroppedCount(), 0u);
  // The transport's only owner is released before the summary is read.
  t.reset();
  EXPECT_EQ(refused.load(), 0u);
  ReceiverProcess::Summary s;
  ASSERT_TRUE(receiver.WaitForSummary(s));
  EXPECT_EQ(s.total, kThreads * kEach);
  EXPECT_EQ(s.outOfOrder, 0u);
  EXPECT_EQ(s.undecodable, 0u);
  for (int p = 0; p < kThreads; ++p) EXPECT_EQ(s.counts[p], kEach) << "producer " << p;
}

// While the receiver does not answer, the queue fills and the producer waits;
// once it answers again everything arrives.
TEST(WMCopyDataTransport, StalledReceiverMakesProducersWaitThenAllArrives) {
  constexpr uint64_t kCount = 1000;
  ReceiverProcess receiver(ReceiverProcess::UniqueName("cls"), ReceiverProcess::UniqueName("win"),
                           /*stallFirst=*/true);
  ASSERT_TRUE(receiver.Ready());
  auto t = TransportTo(receiver);
  std::atomic<uint64_t> accepted{0};
  std::thread producer([&] {
    for (uint64_t i = 0; i < kCount; ++i) {
      auto m = Titled(ReceiverProcess::Title(0, i));
      if (t->SendMsg(m)) ++accepted;
    }
  });
  // One message is with the stalled receiver, 199 fill the queue.
  WaitUntil([&] { return accepted.load() >= 200; });
  auto stallStart = std::chrono::steady_clock::now();
  // A refused send would also leave the count at 200, but then the producer would finish with
  // fewer than kCount and the check after join would fail.
  std::this_thread::sleep_until(stallStart + std::chrono::seconds(2));
  EXPECT_EQ(accepted.load(), 200u) << "the producer must wait while the queue is full";
  receiver.Release();
  producer.join();
  EXPECT_EQ(accepted.load(), kCount);
  Stop(*t);
  t.reset();
  ReceiverProcess::Summary s;
  ASSERT_TRUE(receiver.WaitForSummary(s));
  EXPECT_EQ(s.total, kCount);
  EXPECT_EQ(s.outOfOrder, 0u);
}

TEST(WMCopyDataTransport, DestroyingDeliversEverythingQueuedFirst) {
  ReceiverProcess receiver(ReceiverProcess::UniqueName("cls"), ReceiverProcess::UniqueName("win"),
                           /*stallFirst=*/true);
  ASSERT_TRUE(receiver.Ready());
  auto t = TransportTo(receiver);
  // 150 stays below the 200 that fill the queue with the stalled receiver, so no send blocks here.
  for (uint64_t i = 0; i < 150; ++i) {
    auto m = Titled(ReceiverProcess::Title(0, i));
    ASSERT_TRUE(t->SendMsg(m));
  }
  Stop(*t);
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    receiver.Release();
  });
  // The receiver is released only after 100 ms, so this destruction must wait for it.
  t.reset();  // returns only once everything queued was handed over
  releaser.join();
  ReceiverProcess::Summary s;
  ASSERT_TRUE(receiver.WaitForSummary(s));
  EXPECT_EQ(s.total, 150u);
  EXPECT_EQ(s.outOfOrder, 0u);
}

// With no receiver every message is taken and dropped at once: nothing
// blocks, and freeing the transport returns.
TEST(WMCopyDataTransport, NoReceiverNothingHangs) {
  // Fresh unique names that no window uses.
  auto t = std::make_shared<TZRKWMCopyDataTransport>(ReceiverProcess::UniqueName("none"),
                                                     ReceiverProcess::UniqueName("none"));
  t->SetActive(true);
  std::vector<std::thread> producers;
  for (int p = 0; p < 4; ++p)
    producers.emplace_back([&, p] {
      for (uint64_t i = 0; i < 2000; ++i) {
        auto m = Titled(ReceiverProcess::Title(p, i));
        EXPECT_TRUE(t->SendMsg(m));
      }
    });
  for (auto& th : producers) th.join();
  ASSERT_TRUE(t->Flush());
  // 4 × 2000.
  EXPECT_EQ(t->DroppedCount(), 8000u);
  EXPECT_EQ(t->DeliveredCount(), 0u);
  t.reset();
}

// A console that went away and came back under the same names is found again
// by the same transport.
TEST(WMCopyDataTransport, RestartedReceiverIsFoundAgain) {
  std::u16string cls = ReceiverProcess::UniqueName("cls");
  std::u16string win = ReceiverProcess::UniqueName("win");
  auto t = std::make_shared<TZRKWMCopyDataTransport>(cls, win);
  t->SetActive(true);
  // Each round starts a new receiver under the same names; it is gone again at the end of the
  // inner block.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    {
      ReceiverProcess receiver(cls, win);
      ASSERT_TRUE(receiver.Ready());
      for (uint64_t i = 0; i < 20; ++i) {
        auto m = Titled(ReceiverProcess::Title(1, i));
        ASSERT_TRUE(t->SendMsg(m));
      }
      Stop(*t);
      ReceiverProcess::Summary s;
      ASSERT_TRUE(receiver.WaitForSummary(s));
      EXPECT_EQ(s.counts[1], 20u);
      EXPECT_EQ(s.outOfOrder, 0u);
    }
    // Nobody listens now: these are dropped, without blocking.
    for (int i = 0; i < 5; ++i) {
      auto m = Titled(u"lost");
      ASSERT_TRUE(t->SendMsg(m));
    }
  }
}

TEST(WMCopyDataTransport, SendThreadKeepsTheNamesItStartedWith) {
  ReceiverProcess receiver(ReceiverProcess::UniqueName("cls"), ReceiverProcess::UniqueName("win"));
  ASSERT_TRUE(receiver.Ready());
  auto t = TransportTo(receiver);
  auto first = Titled(ReceiverProcess::Title(2, 0));
  ASSERT_TRUE(t->SendMsg(first));
  // Changing the parameters after the first message does not move the thread.
  t->SetParameters(u"WindowClass=elsewhere\r\nWindowName=elsewhere");
  auto second = Titled(ReceiverProcess::Title(2, 1));
  ASSERT_TRUE(t->SendMsg(second));
  Stop(*t);
  t.reset();
  ReceiverProcess::Summary s;
  ASSERT_TRUE(receiver.WaitForSummary(s));
  EXPECT_EQ(s.counts[2], 2u);
}

namespace {

// A receiving window in this process, driven by the test's thread, that keeps
// the titles of the messages it takes and answers as told.
class TitleWindow {
 public:
  // Decodes each received buffer into a message, keeps its title, and gives the fixed answer as
  // the reply.
  TitleWindow(const std::u16string& cls, const std::u16string& win, bool answer = true)
      : window_(cls, win, [this, answer](const uint8_t* data, size_t size) {
          TZRKLogMessage m;
          ostro::ViewStream s(data, size);
          m.LoadFromStream(s);
          titles.push_back(m.Title());
          return answer;
        }) {}
  void RunUntil(const std::function<bool()>& done) {
    // Caps each wait at 30 s so a failing test ends instead of hanging.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    window_.RunUntil([&] { return done() || std::chrono::steady_clock::now() > end; },
                     std::chrono::milliseconds(5));
  }
  ostro::platform::MessageWindow& Window() { return window_; }
  std::vector<std::u16string> titles;

 private:
  ostro::platform::MessageWindow window_;
};

}  // namespace

// Only a message the console answered TRUE counts as delivered; one it
// answered FALSE is counted as dropped.
TEST(WMCopyDataTransport, OnlyATrueAnswerCountsAsDelivered) {
  for (bool answer : {true, false}) {
    SCOPED_TRACE(answer);
    std::u16string cls = ReceiverProcess::UniqueName("cls"),
                   win = ReceiverProcess::UniqueName("win");
    TitleWindow console(cls, win, answer);
    auto t = std::make_shared<TZRKWMCopyDataTransport>(cls, win);
    t->SetActive(true);
    for (int i = 0; i < 3; ++i) {
      auto m = Titled(u"m");
      ASSERT_TRUE(t->SendMsg(m));
    }
    // Runs the window until all three messages have an outcome either way.
    console.RunUntil([&] { return t->DeliveredCount() + t->DroppedCount() == 3; });
    ASSERT_TRUE(t->Flush());
    EXPECT_EQ(t->DeliveredCount(), answer ? 3u : 0u);
    EXPECT_EQ(t->DroppedCount(), answer ? 0u : 3u);
  }
}

// The console closed the producer's idle connection to make room for another
// producer: the next message goes over a new connection, arrives, and counts
// as delivered.
TEST(WMCopyDataTransport, AConnectionClosedByTheReceiverCostsNoMessage) {
  std::u16string cls = ReceiverProcess::UniqueName("cls"), win = ReceiverProcess::UniqueName("win");
  TitleWindow console(cls, win);
  auto t = std::make_shared<TZRKWMCopyDataTransport>(cls, win);
  t->SetActive(true);
  auto first = Titled(u"first");
  ASSERT_TRUE(t->SendMsg(first));
  console.RunUntil([&] { return t->DeliveredCount() == 1; });
  ASSERT_EQ(console.Window().ConnectionCount(), 1u);

  // With room for one connection, the second transport's connection displaces the first
  // transport's idle one.
  console.Window().SetMaxConnections(1);
  auto other = std::make_shared<TZRKWMCopyDataTransport>(cls, win);
  other->SetActive(true);
  auto m = Titled(u"other");
  ASSERT_TRUE(other->SendMsg(m));
  console.RunUntil([&] { return other->DeliveredCount() == 1; });
  ASSERT_EQ(console.Window().ConnectionCount(), 1u) << "the first producer's connection was closed";

  auto second = Titled(u"second");
  ASSERT_TRUE(t->SendMsg(second));
  console.RunUntil([&] { return t->DeliveredCount() + t->DroppedCount() == 2; });
  EXPECT_EQ(t->DeliveredCount(), 2u);
  EXPECT_EQ(t->DroppedCount(), 0u);
  // Titles in arrival order, showing the second message arrived over the new connection after the
  // other transport's.
  EXPECT_EQ(console.titles, (std::vector<std::u16string>{u"first", u"other", u"second"}));
}

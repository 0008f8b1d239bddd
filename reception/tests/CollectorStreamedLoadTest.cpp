// A log stream accepted while it is still being read: the reading thread
// hands the messages on in batches, the collector's thread accepts each batch
// as it comes. The log fills in the file's order, live messages keep the
// place they arrived at, and the load ends the way the read ended.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "CollectorTestUtil.h"
#include "logmsg/LogStream.h"
#include "reception/LogCollector.h"

using Lines = std::vector<std::string>;
using TMessageList = TZRKLogCollector::TZRKMessageList;

namespace {

Lines Numbered(int from, int to) {
  Lines out;
  for (int i = from; i < to; ++i) out.push_back("m" + std::to_string(i));
  return out;
}

// The batches handed on by a reading thread, waiting to be taken.
class Queue final : public TZRKLogCollector::TZRKReadControl::Sink {
 public:
  void Take(TMessageList& batch) override {
    {
      std::lock_guard<std::mutex> lock(FLock);
      FBatches.emplace_back().swap(batch);
    }
    FChanged.notify_all();
  }
  void Close() {
    {
      std::lock_guard<std::mutex> lock(FLock);
      FClosed = true;
    }
    FChanged.notify_all();
  }
  // The next batch; false once the reader is done and nothing is left.
  bool Next(TMessageList& batch) {
    std::unique_lock<std::mutex> lock(FLock);
    FChanged.wait(lock, [this] { return FClosed || !FBatches.empty(); });
    if (FBatches.empty()) return false;
    batch.swap(FBatches.front());
    FBatches.pop_front();
    return true;
  }

 private:
  std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<TMessageList> FBatches;
  bool FClosed = false;
};

struct Streamed {
  TZRKLogCollector::TZRKLoadResult result;
  Lines log;
  EventLog events;
  bool modified = false;
  int batches = 0;
};

// Reads `bytes` on a thread and accepts the batches here as they come; a
// progress handler may cancel at an index, and `between` runs after each
// batch.
Streamed StreamIn(TZRKLogCollector& c, const std::vector<uint8_t>& bytes, int cancelAt = -1,
                  const std::function<void(int batch)>& between = nullptr) {
  Streamed out;
  out.events.Attach(c);
  if (cancelAt >= 0)
    c.OnLoadingProgress = [&out, cancelAt](TZRKLogCollector& s, int32_t count, int32_t i) {
      out.events.lines.push_back("progress:" + std::to_string(count) + "," + std::to_string(i));
      if (i == cancelAt) s.CancelLoading();
    };
  Queue queue;
  TZRKLogCollector::TZRKReadControl control;
  control.Handoff = &queue;
  TZRKLogCollector::TZRKLogRead read;
  std::thread reader([&] {
    ostro::MemoryStream s(bytes);
    read = TZRKLogCollector::ReadLogStream(s, c.ReadOptions(), &control);
    queue.Close();
  });
  {
    TZRKLogCollector::TZRKStreamedLoad load(c);
    EXPECT_TRUE(c.IsLoading());
    EXPECT_THROW(TZRKLogCollector::TZRKStreamedLoad second(c), EZRKLogException);
    TMessageList batch;
    bool accepting = true;
    while (queue.Next(batch)) {
      // After a cancel, later batches are freed unseen.
      const bool accepted = load.Accept(batch, control.Count.load());
      EXPECT_TRUE(batch.empty());
      if (accepting && between) between(out.batches);
      accepting = accepting && accepted;
      ++out.batches;
    }
    reader.join();
    EXPECT_TRUE(read.Messages.empty());  // handed on, not kept
    out.result = load.Finish(read);
    EXPECT_FALSE(c.IsLoading());
  }
  out.log = Titles(c);
  out.modified = c.Modified();
  return out;
}

// A collector with two live messages.
void Live(TZRKLogCollector& c) {
  c.SetLogged(true);
  for (const char* t : {"live1", "live2"}) {
    auto m = MakeMessage(t);
    c.ProcessMessage(m);
  }
}

}  // namespace

// Sound, empty, damaged and cancelled streams, accepted while read: the log
// that results, the status and whether OnLoaded came.
TEST(CollectorStreamedLoad, EndsTheWayTheReadEnded) {
  const auto sound = SavedNumberedLog(5000);
  auto cut = sound;
  cut.resize(cut.size() * 2 / 3);
  // What a direct load recovers before the damage.
  Lines recovered;
  int64_t damagedAt = 0;
  {
    TZRKLogCollector direct;
    ostro::MemoryStream s(cut);
    const auto r = direct.LoadFromStream(s);
    EXPECT_EQ(r.Status, TZRKLogCollector::lrDamaged);
    for (const auto& m : r.Recovered) recovered.push_back(ostro::U8(m->Title()));
    damagedAt = r.Index;
  }
  ASSERT_GT(recovered.size(), 1000u);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int cancelAt;
    TZRKLogCollector::TZRKLoadStatus status;
    Lines log;
    bool loaded;
  } cases[] = {
      {"sound", sound, -1, TZRKLogCollector::lrLoaded, Numbered(0, 5000), true},
      {"empty", SavedNumberedLog(0), -1, TZRKLogCollector::lrLoaded, {}, true},
      // The messages before the damage stay; the partial log is modified.
      {"cut short", cut, -1, TZRKLogCollector::lrDamaged, recovered, false},
      // A cancel ends the load after the message being accepted, in the
      // middle of a batch.
      {"cancelled at message 3000", sound, 3000, TZRKLogCollector::lrCancelled, Numbered(0, 3001),
       false},
      {"cancelled at the last message", sound, 4999, TZRKLogCollector::lrCancelled,
       Numbered(0, 5000), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TZRKLogCollector collector;
    Live(collector);
    const Streamed got = StreamIn(collector, c.bytes, c.cancelAt);
    EXPECT_EQ(got.result.Status, c.status);
    EXPECT_EQ(got.log, c.log);
    const auto& lines = got.events.lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "loaded"), c.loaded ? 1 : 0);
    if (c.status == TZRKLogCollector::lrDamaged) {
      EXPECT_FALSE(got.result.Error.empty());
      EXPECT_EQ(got.result.Index, damagedAt);
      EXPECT_TRUE(got.modified);
      EXPECT_TRUE(got.result.Recovered.empty());
    }
    if (!c.log.empty()) EXPECT_GT(got.batches, 1);
    // Each accepted message raised its events and one progress, in order.
    int progress = 0;
    for (const std::string& line : lines)
      if (line.rfind("progress:", 0) == 0)
        EXPECT_EQ(line, "progress:" + std::to_string(c.log.empty() ? 0 : 5000) + "," +
                            std::to_string(progress++));
    EXPECT_EQ(progress, static_cast<int>(c.log.size()));
  }
}

// Live messages accepted between two batches stay where they arrived, among
// the file's; they were not in the log before the load (it starts empty).
TEST(CollectorStreamedLoad, LiveMessagesKeepThePlaceTheyArrivedAt) {
  TZRKLogCollector c;
  Live(c);
  int liveCount = 0;
  const Streamed got = StreamIn(c, SavedNumberedLog(9000), -1, [&](int batch) {
    if (batch != 1) return;
    auto m = MakeMessage("live while loading");
    c.ProcessMessage(m);
    ++liveCount;
  });
  ASSERT_EQ(liveCount, 1);
  EXPECT_EQ(got.result.Status, TZRKLogCollector::lrLoaded);
  ASSERT_EQ(got.log.size(), 9001u);
  const auto at = std::find(got.log.begin(), got.log.end(), "live while loading") - got.log.begin();
  EXPECT_GT(at, 0);
  EXPECT_LT(at, 9000);
  Lines file = got.log;
  file.erase(file.begin() + at);
  EXPECT_EQ(file, Numbered(0, 9000));
}

// The reader hands every message on exactly once, in order, in batches of a
// few thousand; an exception of the sink ends the read with it.
TEST(CollectorStreamedLoad, TheReaderHandsEveryMessageOnOnce) {
  const auto bytes = SavedNumberedLog(10000);
  struct Collect final : TZRKLogCollector::TZRKReadControl::Sink {
    Lines titles;
    int batches = 0;
    int throwAt = -1;
    void Take(TMessageList& batch) override {
      if (batches++ == throwAt) throw std::runtime_error("no room");
      for (const auto& m : batch) titles.push_back(ostro::U8(m->Title()));
      batch.clear();
    }
  };
  Collect all;
  TZRKLogCollector::TZRKReadControl control;
  control.Handoff = &all;
  ostro::MemoryStream s(bytes);
  const auto read = TZRKLogCollector::ReadLogStream(s, {}, &control);
  EXPECT_EQ(all.titles, Numbered(0, 10000));
  EXPECT_GT(all.batches, 2);
  EXPECT_EQ(control.Read.load(), 10000);
  EXPECT_TRUE(read.Messages.empty());
  EXPECT_FALSE(read.Cancelled);
  EXPECT_FALSE(read.Damaged);

  Collect failing;
  failing.throwAt = 1;
  TZRKLogCollector::TZRKReadControl failingControl;
  failingControl.Handoff = &failing;
  ostro::MemoryStream again(bytes);
  EXPECT_THROW(TZRKLogCollector::ReadLogStream(again, {}, &failingControl), std::runtime_error);
}

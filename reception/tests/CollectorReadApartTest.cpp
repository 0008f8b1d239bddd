// A log stream read apart from the collector (on another thread) and then
// accepted must end exactly like a direct load: the same log, the same events
// in the same order, the same result. A read can be cancelled half-way; what
// was read is accepted as a cancelled load.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "CollectorTestUtil.h"
#include "logmsg/LogStream.h"
#include "reception/LogCollector.h"

using Lines = std::vector<std::string>;

namespace {

// A collector with two live messages, its events recorded from then on; a
// handler may cancel the load at a given progress index.
struct Busy {
  TZRKLogCollector c;
  EventLog log;
  explicit Busy(int cancelAt) {
    c.SetLogged(true);
    for (const char* t : {"live1", "live2"}) {
      auto m = MakeMessage(t);
      c.ProcessMessage(m);
    }
    log.Attach(c);
    if (cancelAt >= 0)
      c.OnLoadingProgress = [this, cancelAt](TZRKLogCollector& s, int32_t count, int32_t i) {
        log.lines.push_back("progress:" + std::to_string(count) + "," + std::to_string(i));
        if (i == cancelAt) s.CancelLoading();
      };
  }
};

// What a load ended with, as text, so that two loads compare in one go.
struct Outcome {
  std::string thrown;
  TZRKLogCollector::TZRKLoadStatus status = TZRKLogCollector::lrLoaded;
  std::string error;
  int64_t index = 0;
  Lines recovered, log, events, afterKeep;
  bool modified = false;
  bool operator==(const Outcome&) const = default;
};

Outcome Finish(Busy& b, const std::function<TZRKLogCollector::TZRKLoadResult()>& load) {
  Outcome o;
  try {
    TZRKLogCollector::TZRKLoadResult r = load();
    o.status = r.Status;
    o.error = r.Error;
    o.index = r.Index;
    for (const auto& m : r.Recovered) o.recovered.push_back(ostro::U8(m->Title()));
    o.log = Titles(b.c);
    o.events = b.log.lines;
    o.modified = b.c.Modified();
    if (r.Status == TZRKLogCollector::lrDamaged) {
      b.c.KeepRecovered(r);
      o.afterKeep = b.log.lines;
    }
  } catch (const std::exception& e) {
    o.thrown = e.what();
    o.log = Titles(b.c);
    o.events = b.log.lines;
  }
  EXPECT_FALSE(b.c.IsLoading());
  return o;
}

// Delivers its bytes through Read(), which blocks once `gate` bytes went out
// until Open() is called: a file whose reading can be held half-way.
class GatedStream final : public ostro::Stream {
 public:
  GatedStream(std::vector<uint8_t> bytes, size_t gate) : FBytes(std::move(bytes)), FGate(gate) {}
  size_t Read(void* buffer, size_t count) override {
    std::unique_lock<std::mutex> lock(FLock);
    if (FPos >= FGate) FOpened.wait(lock, [this] { return FOpen; });
    size_t most = FBytes.size() - std::min(FPos, FBytes.size());
    if (!FOpen) most = std::min(most, FGate - FPos);
    const size_t n = std::min(count, most);
    std::memcpy(buffer, FBytes.data() + FPos, n);
    FPos += n;
    return n;
  }
  size_t Write(const void*, size_t) override { return 0; }
  int64_t Seek(int64_t offset, ostro::SeekOrigin origin) override {
    std::lock_guard<std::mutex> lock(FLock);
    const int64_t base = origin == ostro::SeekOrigin::Begin ? 0
                         : origin == ostro::SeekOrigin::Current
                             ? static_cast<int64_t>(FPos)
                             : static_cast<int64_t>(FBytes.size());
    FPos = static_cast<size_t>(std::max<int64_t>(0, base + offset));
    return static_cast<int64_t>(FPos);
  }
  void Open() {
    std::lock_guard<std::mutex> lock(FLock);
    FOpen = true;
    FOpened.notify_all();
  }

 private:
  std::vector<uint8_t> FBytes;
  size_t FGate;
  size_t FPos = 0;
  bool FOpen = false;
  std::mutex FLock;
  std::condition_variable FOpened;
};

}  // namespace

// Sound, empty, damaged and foreign streams, and loads cancelled by a
// progress handler: read on a worker thread and accepted, each ends as the
// direct load of the same bytes ends (a damaged one also once kept).
TEST(CollectorReadApart, EndsExactlyLikeADirectLoad) {
  const auto sound = SavedNumberedLog(5);
  auto announcesMore = SavedNumberedLog(2);
  announcesMore[6] = 5;  // the header announces five messages; the body holds two
  auto cut = sound;
  cut.resize(cut.size() - 1);
  auto foreign = sound;
  foreign[1] = 'X';
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int cancelAt;  // -1: no cancel
  } cases[] = {
      {"sound", sound, -1},
      {"empty", SavedNumberedLog(0), -1},
      {"announces more than it holds", announcesMore, -1},
      {"last byte cut", cut, -1},
      {"not a log stream", foreign, -1},
      {"cancelled at the third message", sound, 2},
      {"cancelled at the last message", sound, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Busy direct(c.cancelAt);
    const Outcome expected = Finish(direct, [&] {
      ostro::MemoryStream s(c.bytes);
      return direct.c.LoadFromStream(s);
    });

    Busy apart(c.cancelAt);
    const Outcome got = Finish(apart, [&] {
      TZRKLogCollector::TZRKLogRead read;
      std::exception_ptr error;
      std::thread worker([&] {
        try {
          ostro::MemoryStream s(c.bytes);
          TZRKLogCollector::TZRKReadControl control;
          read = TZRKLogCollector::ReadLogStream(s, apart.c.ReadOptions(), &control);
        } catch (...) {
          error = std::current_exception();
        }
      });
      worker.join();
      if (error) std::rethrow_exception(error);
      // Nothing happened to the collector while it was read.
      EXPECT_TRUE(apart.log.lines.empty());
      EXPECT_EQ(Titles(apart.c), (Lines{"live1", "live2"}));
      EXPECT_FALSE(read.Cancelled);
      auto result = apart.c.AcceptRead(read);
      EXPECT_TRUE(read.Messages.empty());
      return result;
    });
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got.thrown.empty(), c.bytes != foreign);
  }
}

// A read cancelled half-way keeps the messages read so far, in order; they
// are accepted as a load cancelled after its last message: they replace the
// log, progress counts them, no OnLoaded, lrCancelled.
TEST(CollectorReadApart, ACancelledReadStopsPromptlyAndIsAcceptedAsACancelledLoad) {
  constexpr int kCount = 60000;
  const auto bytes = SavedNumberedLog(kCount);
  GatedStream stream(bytes, bytes.size() / 2);
  TZRKLogCollector::TZRKReadControl control;
  TZRKLogCollector::TZRKLogRead read;
  std::exception_ptr error;
  std::thread worker([&] {
    try {
      read = TZRKLogCollector::ReadLogStream(stream, {}, &control);
    } catch (...) {
      error = std::current_exception();
    }
  });
  // The reader cannot get past half of the file before the cancel.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (control.Read.load() == 0 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const int64_t seen = control.Read.load();
  control.Cancel.store(true);
  stream.Open();
  worker.join();
  ASSERT_FALSE(error);
  ASSERT_GT(seen, 0) << "nothing was read from the first half";
  EXPECT_EQ(control.Count.load(), kCount);
  EXPECT_TRUE(read.Cancelled);
  EXPECT_FALSE(read.Damaged);
  EXPECT_GE(static_cast<int64_t>(read.Messages.size()), seen);
  EXPECT_LT(read.Messages.size(), static_cast<size_t>(kCount));
  EXPECT_EQ(control.Read.load(), static_cast<int64_t>(read.Messages.size()));
  for (size_t i = 0; i < read.Messages.size(); ++i)
    ASSERT_EQ(ostro::U8(read.Messages[i]->Title()), "m" + std::to_string(i));

  const size_t kept = read.Messages.size();
  Busy b(-1);
  auto result = b.c.AcceptRead(read);
  EXPECT_EQ(result.Status, TZRKLogCollector::lrCancelled);
  ASSERT_EQ(b.c.MessageList().size(), kept);
  EXPECT_EQ(ostro::U8(b.c.MessageList().front()->Title()), "m0");
  EXPECT_EQ(b.log.lines.back(),
            "progress:" + std::to_string(kept) + "," + std::to_string(kept - 1));
  EXPECT_EQ(std::count(b.log.lines.begin(), b.log.lines.end(), "loaded"), 0);
  EXPECT_FALSE(b.c.IsLoading());

  // A cancel asked before the read starts reads nothing; accepting that
  // empties the log like a load cancelled at once.
  TZRKLogCollector::TZRKReadControl early;
  early.Cancel.store(true);
  ostro::MemoryStream again(bytes);
  auto none = TZRKLogCollector::ReadLogStream(again, {}, &early);
  EXPECT_TRUE(none.Cancelled);
  EXPECT_TRUE(none.Messages.empty());
  Busy empty(-1);
  EXPECT_EQ(empty.c.AcceptRead(none).Status, TZRKLogCollector::lrCancelled);
  EXPECT_TRUE(empty.c.MessageList().empty());
  EXPECT_EQ(empty.log.lines, Lines{});
}

// A watcher of the read is told of every message once, in order, while the
// read goes on; should the read fail, it is told before the messages are
// freed (here the failure is its own: it throws on a given batch).
TEST(CollectorReadApart, AWatcherSeesEveryMessageAndIsToldOfAFailureFirst) {
  constexpr int kCount = 3000;
  const auto bytes = SavedNumberedLog(kCount);
  struct Watcher final : TZRKLogCollector::TZRKReadControl::Watcher {
    int failOnBatch = -1;
    int batches = 0;
    std::vector<const TZRKLogMessage*> seen;
    Lines titlesWhenFailed;
    int failures = 0;
    void MessagesRead(const TZRKLogCollector::TZRKMessageList& all, size_t from) override {
      if (batches++ == failOnBatch) throw std::runtime_error("watcher failed");
      EXPECT_EQ(from, seen.size());
      for (size_t i = from; i < all.size(); ++i) seen.push_back(all[i].get());
    }
    void ReadFailed() noexcept override {
      ++failures;
      for (const TZRKLogMessage* m : seen) titlesWhenFailed.push_back(ostro::U8(m->Title()));
    }
  };
  for (int failOn : {-1, 0, 3}) {
    SCOPED_TRACE(failOn);
    Watcher watcher;
    watcher.failOnBatch = failOn;
    TZRKLogCollector::TZRKReadControl control;
    control.Watch = &watcher;
    ostro::MemoryStream s(bytes);
    if (failOn < 0) {
      auto read = TZRKLogCollector::ReadLogStream(s, {}, &control);
      ASSERT_EQ(read.Messages.size(), size_t{kCount});
      ASSERT_EQ(watcher.seen.size(), read.Messages.size());
      for (size_t i = 0; i < read.Messages.size(); ++i)
        ASSERT_EQ(watcher.seen[i], read.Messages[i].get());
      EXPECT_GT(watcher.batches, 5);
      EXPECT_EQ(watcher.failures, 0);
    } else {
      EXPECT_THROW(TZRKLogCollector::ReadLogStream(s, {}, &control), std::runtime_error);
      EXPECT_EQ(watcher.failures, 1);
      ASSERT_EQ(watcher.titlesWhenFailed.size(), watcher.seen.size());
      for (size_t i = 0; i < watcher.seen.size(); ++i)
        EXPECT_EQ(watcher.titlesWhenFailed[i], "m" + std::to_string(i));
    }
  }
}

// Errors of the reading reach the caller of the read, not the collector.
TEST(CollectorReadApart, AFileThatCannotBeOpenedThrowsFromTheRead) {
  TZRKLogCollector::TZRKReadControl control;
  EXPECT_THROW(TZRKLogCollector::ReadLogFile("/nonexistent/dir/x.lgl", {}, &control),
               ostro::StreamError);
  // Accepting while a load runs is refused like a second load.
  Busy b(-1);
  bool refused = false;
  b.c.OnLoadingProgress = [&](TZRKLogCollector& s, int32_t, int32_t) {
    TZRKLogCollector::TZRKLogRead inner;
    try {
      s.AcceptRead(inner);
    } catch (const EZRKLogException&) {
      refused = true;
    }
  };
  ostro::MemoryStream s(SavedNumberedLog(1));
  EXPECT_EQ(b.c.LoadFromStream(s).Status, TZRKLogCollector::lrLoaded);
  EXPECT_TRUE(refused);
}

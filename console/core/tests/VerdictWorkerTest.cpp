#include "console/core/VerdictWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "logmsg/Subtypes.h"
#include "reception/LogCollector.h"
#include "views/ChainVerdicts.h"
#include "views/LogColoredMarker.h"
#include "views/LogView.h"

namespace {

std::unique_ptr<TZRKLogView> MarkedView() {
  auto view = std::make_unique<TZRKLogView>(u"v");
  view->FilterController().SetAsString(
      u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"7\" OR LogLevel GREATER \"500\" ");
  for (const char16_t* chain : {u"SELECT FROM TZRKLogMessage WHERE Title REGEXP \"^1\" ",
                                u"SELECT FROM TZRKLogMessage WHERE Title REGEXP \"[0-9]{3,}9\" "}) {
    auto marker = std::make_unique<TZRKLogColoredMarker>();
    marker->FilterController().SetAsString(chain);
    view->Markers().Add(std::move(marker));
  }
  return view;
}

std::vector<std::unique_ptr<TZRKLogMessage>> Messages(int count) {
  std::vector<std::unique_ptr<TZRKLogMessage>> out;
  for (int i = 0; i < count; ++i) {
    auto m = std::make_unique<TZRKLogMessage>();
    m->SetMessageType(mtDataMessage);
    m->MessageSubType().SetAsGUID(SubtypeString);
    m->SetTitle(ostro::Utf8ToUtf16(std::to_string(i)));
    m->SetLogLevel(static_cast<uint32_t>(i % 1000));
    out.push_back(std::move(m));
  }
  return out;
}

using TMessageList = TZRKVerdictWorker::TMessageList;

// Hands the messages over from another thread in batches of uneven sizes,
// as a reader does; `messages` is emptied.
void Feed(TZRKVerdictWorker& worker, TMessageList& messages) {
  TMessageList batch;
  size_t size = 1;
  for (auto& m : messages) {
    batch.push_back(std::move(m));
    if (batch.size() == size) {
      worker.Push(batch);
      EXPECT_TRUE(batch.empty());
      size = size % 300 + 37;
    }
  }
  if (!batch.empty()) worker.Push(batch);
  messages.clear();
}

// What the accepting side gets: every stage taken, in order, until the
// worker is done. It waits for the worker's calls, not by polling.
struct Taker {
  std::mutex lock;
  std::condition_variable changed;
  int calls = 0;
  void Ready() {
    {
      std::lock_guard<std::mutex> guard(lock);
      ++calls;
    }
    changed.notify_all();
  }
  std::vector<TZRKVerdictWorker::TStage> TakeAll(TZRKVerdictWorker& worker) {
    std::vector<TZRKVerdictWorker::TStage> stages;
    for (;;) {
      int seen;
      {
        std::lock_guard<std::mutex> guard(lock);
        seen = calls;
      }
      const bool done = worker.Done();
      TZRKVerdictWorker::TStage stage;
      if (worker.Take(stage)) {
        stages.push_back(std::move(stage));
        continue;
      }
      if (done) return stages;
      std::unique_lock<std::mutex> guard(lock);
      changed.wait_for(guard, std::chrono::seconds(5), [&] { return calls != seen; });
    }
  }
};

// Batches handed over from a reading thread come out whole and in order,
// each with the twin's answers, which the table then hands out as the live
// chains answer. Without a table the batches pass as they are.
TEST(VerdictWorker, HandsOnEveryBatchInOrderWithItsAnswers) {
  auto view = MarkedView();
  for (bool withTable : {true, false}) {
    SCOPED_TRACE(withTable ? "with a table" : "without");
    auto messages = Messages(20000);
    auto verdicts = std::make_shared<TZRKChainVerdicts>(SubtypeStringList);
    verdicts->AddView(*view);
    Taker taker;
    std::vector<TZRKVerdictWorker::TStage> stages;
    {
      TZRKVerdictWorker worker(withTable ? verdicts->MakeTwin() : nullptr, [&] { taker.Ready(); });
      std::thread reader([&] {
        Feed(worker, messages);
        worker.Finish();
      });
      stages = taker.TakeAll(worker);
      reader.join();
      EXPECT_FALSE(worker.Lost());
    }
    EXPECT_GT(stages.size(), 1u);
    std::vector<TZRKLogView*> views{view.get()};
    TZRKFilterController& filter = view->FilterController();
    TZRKFilterController reference;
    reference.Assign(filter);
    size_t next = 0;
    for (auto& stage : stages) {
      ASSERT_EQ(stage.Rows.Messages.size(), withTable ? stage.Messages.size() : 0u);
      verdicts->PutRows(std::move(stage.Rows));
      verdicts->Attach(views);
      ASSERT_EQ(filter.Verdicts(), verdicts.get());
      for (const auto& m : stage.Messages) {
        ASSERT_EQ(m->Title(), ostro::Utf8ToUtf16(std::to_string(next++)));
        const int answer = verdicts->Answer(*m, verdicts->SlotOf(filter));
        // Without answers the live chain decides.
        ASSERT_EQ(filter.IsObjectAvailable(*m), reference.IsObjectAvailable(*m));
        if (!withTable) {
          ASSERT_EQ(answer, -1);
          continue;
        }
        ASSERT_NE(answer, -1) << ostro::Utf16ToUtf8(m->Title());
        ASSERT_EQ(answer == 1, reference.IsObjectAvailable(*m)) << ostro::Utf16ToUtf8(m->Title());
      }
    }
    EXPECT_EQ(next, 20000u);
    verdicts->Detach(views);
  }
}

// A list given back once its messages were taken goes to the next Push, so
// that the reader fills it again with its room; the batches stay whole. Once
// the worker is finished no list is kept.
TEST(VerdictWorker, GivesEmptiedListsBackToTheReader) {
  Taker taker;
  TZRKVerdictWorker worker(nullptr, [&] { taker.Ready(); });
  TMessageList batch = Messages(500);
  worker.Push(batch);
  TZRKVerdictWorker::TStage stage;
  while (!worker.Take(stage)) std::this_thread::yield();
  ASSERT_EQ(stage.Messages.size(), 500u);
  const auto* room = stage.Messages.data();
  worker.Recycle(std::move(stage.Messages));
  TMessageList next = Messages(3);
  worker.Push(next);
  EXPECT_TRUE(next.empty());
  EXPECT_GE(next.capacity(), 500u);
  EXPECT_EQ(next.data(), room);
  TZRKVerdictWorker::TStage second;
  while (!worker.Take(second)) std::this_thread::yield();
  EXPECT_EQ(second.Messages.size(), 3u);
  worker.Finish();
  worker.Recycle(std::move(second.Messages));
  TMessageList late = Messages(2);
  worker.Push(late);
  EXPECT_TRUE(late.empty());
  EXPECT_EQ(late.capacity(), 0u);
}

// Stop, from the reading thread while the worker is busy, returns only once
// the worker no longer looks at any message; what was not taken is freed,
// and batches pushed afterwards are refused. Destroying a worker never
// finished is harmless. (The sanitizer builds see any leak or late look.)
TEST(VerdictWorker, StopFreesWhatWasNotTakenAndRefusesMore) {
  auto view = MarkedView();
  for (int round = 0; round < 20; ++round) {
    auto messages = Messages(3000);
    auto verdicts = std::make_shared<TZRKChainVerdicts>(SubtypeStringList);
    verdicts->AddView(*view);
    Taker taker;
    TZRKVerdictWorker worker(verdicts->MakeTwin(), [&] { taker.Ready(); });
    TZRKVerdictWorker::TStage first;
    std::thread reader([&] {
      TMessageList head(std::make_move_iterator(messages.begin()),
                        std::make_move_iterator(messages.begin() + 1500 + round * 50));
      Feed(worker, head);
      worker.Stop();
      TMessageList late = Messages(10);
      worker.Push(late);
      EXPECT_TRUE(late.empty());
    });
    if (round % 2) worker.Take(first);  // sometimes one was taken before
    reader.join();
    const auto rest = taker.TakeAll(worker);
    EXPECT_TRUE(rest.empty());
    EXPECT_TRUE(worker.Done());
    EXPECT_FALSE(worker.Lost());
    worker.Stop();
  }
  auto verdicts = std::make_shared<TZRKChainVerdicts>(SubtypeStringList);
  verdicts->AddView(*view);
  auto messages = Messages(100);
  TZRKVerdictWorker unfinished(verdicts->MakeTwin(), nullptr);
  Feed(unfinished, messages);
}

// The way a window loads a file: a reading thread decodes the messages and
// hands them on to the worker as it goes, while this thread takes them;
// with a cancel half-way or without. The messages come out in the file's
// order, each answered as the live chains answer it.
TEST(VerdictWorker, WorksAlongsideTheThreadThatReadsTheFile) {
  auto view = MarkedView();
  ostro::MemoryStream file;
  {
    TZRKLogCollector collector;
    collector.SetLogged(true);
    auto messages = Messages(30000);
    for (auto& m : messages) collector.ProcessMessage(m);
    collector.SaveToStream(file);
  }
  struct Feed final : TZRKLogCollector::TZRKReadControl::Sink {
    explicit Feed(TZRKVerdictWorker& w) : worker(w) {}
    TZRKVerdictWorker& worker;
    void Take(TMessageList& batch) override { worker.Push(batch); }
  };
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "whole");
    auto verdicts = std::make_shared<TZRKChainVerdicts>(SubtypeStringList);
    verdicts->AddView(*view);
    TZRKLogCollector::TZRKLogRead read;
    Taker taker;
    std::vector<TZRKVerdictWorker::TStage> stages;
    {
      TZRKVerdictWorker worker(verdicts->MakeTwin(), [&] { taker.Ready(); });
      Feed feed(worker);
      TZRKLogCollector::TZRKReadControl control;
      control.Handoff = &feed;
      ostro::MemoryStream in(file.Bytes());
      std::thread reader([&] {
        read = TZRKLogCollector::ReadLogStream(in, {}, &control);
        worker.Finish();
      });
      if (cancel) {
        while (control.Read.load() < 5000) std::this_thread::yield();
        control.Cancel.store(true);
      }
      stages = taker.TakeAll(worker);
      reader.join();
      EXPECT_EQ(control.Read.load(), cancel ? control.Read.load() : 30000);
    }
    EXPECT_TRUE(read.Messages.empty());  // handed on, not kept
    EXPECT_EQ(read.Cancelled, cancel);
    std::vector<TZRKLogView*> views{view.get()};
    TZRKFilterController reference;
    reference.Assign(view->FilterController());
    size_t next = 0;
    for (auto& stage : stages) {
      verdicts->PutRows(std::move(stage.Rows));
      verdicts->Attach(views);
      for (const auto& m : stage.Messages) {
        ASSERT_EQ(m->Title(), ostro::Utf8ToUtf16(std::to_string(next++)));
        ASSERT_EQ(view->FilterController().IsObjectAvailable(*m), reference.IsObjectAvailable(*m));
      }
    }
    if (cancel) {
      EXPECT_GE(next, 5000u);
      EXPECT_LT(next, 30000u);
    } else {
      EXPECT_EQ(next, 30000u);
    }
    verdicts->Detach(views);
  }
}

}  // namespace

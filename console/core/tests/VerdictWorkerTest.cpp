#include "console/core/VerdictWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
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

// Hands the messages over from another thread in batches, as a reader does.
void Feed(TZRKVerdictWorker& worker, const std::vector<std::unique_ptr<TZRKLogMessage>>& messages,
          size_t from, size_t to) {
  std::vector<const TZRKLogMessage*> batch;
  for (size_t i = from; i < to; ++i) {
    batch.push_back(messages[i].get());
    if (batch.size() == 100 || i + 1 == to) {
      worker.Push(batch);
      batch.clear();
    }
  }
}

// Messages handed over from a reading thread while the worker evaluates
// them: once it is done, the table answers each one as the live chains do.
TEST(VerdictWorker, EvaluatesWhatAnotherThreadHandsOverInOrder) {
  auto view = MarkedView();
  auto messages = Messages(20000);
  auto verdicts = std::make_shared<TZRKChainVerdicts>(SubtypeStringList);
  verdicts->AddView(*view);
  std::atomic<int> doneCalls{0};
  {
    TZRKVerdictWorker worker(*verdicts, [&] { ++doneCalls; });
    std::thread reader([&] {
      Feed(worker, messages, 0, messages.size());
      worker.Finish();
    });
    reader.join();
    while (!worker.Done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(doneCalls.load(), 1);
  ASSERT_EQ(verdicts->Count(), messages.size());
  std::vector<TZRKLogView*> views{view.get()};
  verdicts->Attach(views);
  TZRKFilterController& filter = view->FilterController();
  ASSERT_EQ(filter.Verdicts(), verdicts.get());
  const int slot = verdicts->SlotOf(filter);
  for (const auto& m : messages) {
    TZRKFilterController reference;
    reference.Assign(filter);
    const int answer = verdicts->Answer(*m, slot);
    ASSERT_NE(answer, -1) << ostro::Utf16ToUtf8(m->Title());
    ASSERT_EQ(answer == 1, reference.IsObjectAvailable(*m)) << ostro::Utf16ToUtf8(m->Title());
  }
}

// Stop, from the reading thread while the worker is busy, returns only once
// the worker no longer looks at any message: they can be freed at once.
// Stop after the end, and destroying a worker never finished, are harmless.
TEST(VerdictWorker, StopLetsGoOfTheMessagesBeforeItReturns) {
  auto view = MarkedView();
  for (int round = 0; round < 20; ++round) {
    auto messages = Messages(3000);
    auto verdicts = std::make_shared<TZRKChainVerdicts>(SubtypeStringList);
    verdicts->AddView(*view);
    std::atomic<int> doneCalls{0};
    TZRKVerdictWorker worker(*verdicts, [&] { ++doneCalls; });
    std::thread reader([&] {
      Feed(worker, messages, 0, 1500 + size_t(round) * 50);
      worker.Stop();
      messages.clear();  // a failed read frees what it read
      Feed(worker, messages, 0, 0);
    });
    reader.join();
    while (!worker.Done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_LE(verdicts->Count(), 1500u + size_t(round) * 50);
    worker.Stop();
    EXPECT_EQ(doneCalls.load(), 1);
  }
  auto verdicts = std::make_shared<TZRKChainVerdicts>(SubtypeStringList);
  verdicts->AddView(*view);
  auto messages = Messages(100);
  TZRKVerdictWorker unfinished(*verdicts, nullptr);
  Feed(unfinished, messages, 0, messages.size());
}

// The way a window loads a file: a reading thread decodes the messages and
// hands them to the worker as it goes, while another thread waits; with a
// cancel half-way or without. Every message read gets the live chains'
// answers once both threads are done.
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
  struct Feed final : TZRKLogCollector::TZRKReadControl::Watcher {
    explicit Feed(TZRKVerdictWorker& w) : worker(w) {}
    TZRKVerdictWorker& worker;
    std::vector<const TZRKLogMessage*> batch;
    void MessagesRead(const TZRKLogCollector::TZRKMessageList& all, size_t from) override {
      batch.clear();
      for (size_t i = from; i < all.size(); ++i) batch.push_back(all[i].get());
      worker.Push(batch);
    }
    void ReadFailed() noexcept override { worker.Stop(); }
  };
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "whole");
    auto verdicts = std::make_shared<TZRKChainVerdicts>(SubtypeStringList);
    verdicts->AddView(*view);
    TZRKLogCollector::TZRKLogRead read;
    {
      TZRKVerdictWorker worker(*verdicts, nullptr);
      Feed feed(worker);
      TZRKLogCollector::TZRKReadControl control;
      control.Watch = &feed;
      ostro::MemoryStream in(file.Bytes());
      std::thread reader([&] {
        read = TZRKLogCollector::ReadLogStream(in, {}, &control);
        worker.Finish();
      });
      if (cancel) {
        while (control.Read.load() < 5000) std::this_thread::yield();
        control.Cancel.store(true);
        worker.Stop();
      }
      reader.join();
      while (!worker.Done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(read.Messages.empty());
    EXPECT_LE(verdicts->Count(), read.Messages.size());
    if (!cancel) EXPECT_EQ(verdicts->Count(), read.Messages.size());
    std::vector<TZRKLogView*> views{view.get()};
    verdicts->Attach(views);
    TZRKFilterController reference;
    reference.Assign(view->FilterController());
    for (const auto& m : read.Messages)
      ASSERT_EQ(view->FilterController().IsObjectAvailable(*m), reference.IsObjectAvailable(*m));
    verdicts->Detach(views);
  }
}

}  // namespace

#include "console/core/VerdictWorker.h"

#include "logmsg/LogMessage.h"
#include "views/ChainVerdicts.h"

TZRKVerdictWorker::TZRKVerdictWorker(TZRKChainVerdicts& verdicts, std::function<void()> onDone)
    : FVerdicts(verdicts), FOnDone(std::move(onDone)), FThread([this] { Run(); }) {}

TZRKVerdictWorker::~TZRKVerdictWorker() {
  Stop();
  if (FThread.joinable()) FThread.join();
}

void TZRKVerdictWorker::Push(std::span<const TZRKLogMessage* const> messages) {
  {
    std::lock_guard<std::mutex> lock(FLock);
    if (FStopped || FFinished) return;
    FQueue.insert(FQueue.end(), messages.begin(), messages.end());
  }
  FChanged.notify_all();
}

void TZRKVerdictWorker::Finish() {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FFinished = true;
  }
  FChanged.notify_all();
}

void TZRKVerdictWorker::Stop() noexcept {
  std::unique_lock<std::mutex> lock(FLock);
  FStopped = true;
  FStopNow.store(true, std::memory_order_relaxed);
  FQueue.clear();
  FChanged.notify_all();
  FChanged.wait(lock, [this] { return !FBusy; });
}

void TZRKVerdictWorker::Run() noexcept {
  std::vector<const TZRKLogMessage*> batch;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(FLock);
      FBusy = false;
      FChanged.notify_all();
      FChanged.wait(lock, [this] { return FStopped || FFinished || !FQueue.empty(); });
      if (FStopped || FQueue.empty()) break;
      batch.swap(FQueue);
      FQueue.clear();
      FBusy = true;
    }
    try {
      // The messages were just made on the reading thread: asking for the
      // next ones early keeps this loop from waiting on memory for each.
      constexpr size_t kAhead = 8;
      const size_t n = batch.size();
      for (size_t i = 0; i < n; ++i) {
        if (FStopNow.load(std::memory_order_relaxed)) break;
        if (i + kAhead < n) __builtin_prefetch(batch[i + kAhead]);
        if (i + kAhead / 2 < n) __builtin_prefetch(batch[i + kAhead / 2]->Title().data());
        FVerdicts.Evaluate(*batch[i]);
      }
    } catch (...) {
      // Out of memory: the messages not evaluated get no answers.
      std::lock_guard<std::mutex> lock(FLock);
      FStopped = true;
    }
  }
  FDone.store(true, std::memory_order_release);
  if (FOnDone) FOnDone();
}

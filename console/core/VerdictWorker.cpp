#include "console/core/VerdictWorker.h"

#include "logmsg/LogMessage.h"

TZRKVerdictWorker::TZRKVerdictWorker(std::shared_ptr<TZRKChainVerdicts> verdicts,
                                     std::function<void()> onReady)
    : FVerdicts(std::move(verdicts)), FOnReady(std::move(onReady)), FThread([this] { Run(); }) {}

TZRKVerdictWorker::~TZRKVerdictWorker() {
  Stop();
  if (FThread.joinable()) FThread.join();
}

void TZRKVerdictWorker::Push(TMessageList& batch) {
  {
    std::lock_guard<std::mutex> lock(FLock);
    if (FStopped || FFinished) {
      TMessageList().swap(batch);
      return;
    }
    FQueue.emplace_back();
    FQueue.back().swap(batch);
    if (!FSpare.empty()) {
      batch.swap(FSpare.back());
      FSpare.pop_back();
    }
  }
  FChanged.notify_all();
}

void TZRKVerdictWorker::Recycle(TMessageList&& emptied) {
  // A few lists cover the batches in flight; more would only hold memory.
  constexpr size_t kSpares = 4;
  TMessageList list = std::move(emptied);
  list.clear();
  std::lock_guard<std::mutex> lock(FLock);
  if (FStopped || FFinished || FSpare.size() >= kSpares) return;
  try {
    FSpare.push_back(std::move(list));
  } catch (...) {
  }
}

void TZRKVerdictWorker::Finish() {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FFinished = true;
  }
  FChanged.notify_all();
}

void TZRKVerdictWorker::Stop() noexcept {
  std::deque<TMessageList> queued;
  std::deque<TStage> ready;
  {
    std::unique_lock<std::mutex> lock(FLock);
    FStopped = true;
    FStopNow.store(true, std::memory_order_relaxed);
    queued.swap(FQueue);
    ready.swap(FReady);
    FChanged.notify_all();
    FChanged.wait(lock, [this] { return !FBusy; });
  }
  // Freed here, outside the lock.
}

bool TZRKVerdictWorker::Take(TStage& stage) {
  std::lock_guard<std::mutex> lock(FLock);
  if (FReady.empty()) return false;
  stage = std::move(FReady.front());
  FReady.pop_front();
  return true;
}

void TZRKVerdictWorker::Evaluate(TStage& stage) noexcept {
  if (!FVerdicts || FFailed) return;
  try {
    // The messages were just made on the reading thread: asking for the
    // next ones early keeps this loop from waiting on memory for each.
    constexpr size_t kAhead = 8;
    const TMessageList& batch = stage.Messages;
    const size_t n = batch.size();
    FVerdicts->Reserve(n);
    for (size_t i = 0; i < n; ++i) {
      if (FStopNow.load(std::memory_order_relaxed)) break;
      if (i + kAhead < n) __builtin_prefetch(batch[i + kAhead].get());
      if (i + kAhead / 2 < n) __builtin_prefetch(batch[i + kAhead / 2]->Title().data());
      FVerdicts->Evaluate(*batch[i]);
    }
  } catch (...) {
    // Out of memory: this batch keeps the rows worked out so far, the later
    // ones get none. No message is lost for it.
    FFailed = true;
  }
  stage.Rows = FVerdicts->TakeRows();
}

void TZRKVerdictWorker::Run() noexcept {
  for (;;) {
    TStage stage;
    {
      std::unique_lock<std::mutex> lock(FLock);
      FChanged.wait(lock, [this] { return FStopped || FFinished || !FQueue.empty(); });
      if (FStopped || FQueue.empty()) break;
      stage.Messages.swap(FQueue.front());
      FQueue.pop_front();
      FBusy = true;
    }
    Evaluate(stage);
    bool handed = false;
    {
      std::lock_guard<std::mutex> lock(FLock);
      FBusy = false;
      if (!FStopped) {
        try {
          FReady.push_back(std::move(stage));
          handed = true;
        } catch (...) {
          // Nowhere to put it: the load ends here rather than leave a gap.
          FStopped = true;
          FStopNow.store(true, std::memory_order_relaxed);
          FLost.store(true, std::memory_order_release);
        }
      }
    }
    FChanged.notify_all();
    if (handed && FOnReady) FOnReady();
  }
  FDone.store(true, std::memory_order_release);
  FChanged.notify_all();
  if (FOnReady) FOnReady();
}

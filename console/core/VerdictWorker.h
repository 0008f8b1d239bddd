// The thread between the one that reads a log file and the one that accepts
// its messages: the reader hands it the messages in batches as they are
// read, it works out the views' answers for them (a TZRKChainVerdicts made
// for it, see MakeTwin), and hands each batch on with its answers, in order.
// The messages belong to the worker from Push until Take.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "views/ChainVerdicts.h"

class TZRKLogMessage;

class TZRKVerdictWorker {
 public:
  using TMessageList = std::vector<std::unique_ptr<TZRKLogMessage>>;
  // A batch and the answers worked out for it (as many rows as messages
  // were evaluated before a failure; none without a table).
  struct TStage {
    TMessageList Messages;
    TZRKChainVerdicts::TRows Rows;
  };

  // `verdicts` (may be null: the batches are handed on as they are) belongs
  // to the worker from now on. `onReady` is called on the worker's thread
  // whenever a stage can be taken and once when the worker is done; it must
  // not throw.
  TZRKVerdictWorker(std::shared_ptr<TZRKChainVerdicts> verdicts, std::function<void()> onReady);
  // Stops the thread, waits for it and frees what was not taken.
  ~TZRKVerdictWorker();
  TZRKVerdictWorker(const TZRKVerdictWorker&) = delete;
  TZRKVerdictWorker& operator=(const TZRKVerdictWorker&) = delete;

  // The next messages, in order (from one thread at a time); `batch` is
  // emptied. After Finish or Stop they are freed. May throw std::bad_alloc
  // (the batch is then still the caller's).
  void Push(TMessageList& batch);
  // Gives back a batch's list once its messages have been taken: Push hands
  // such lists to the reader, which fills them again without growing them
  // step by step.
  void Recycle(TMessageList&& emptied);
  // No more messages: the worker is done once it has handed on those it has.
  void Finish();
  // Frees the messages not yet handed on and returns once the thread no
  // longer looks at any message. Safe from any thread, any number of times.
  void Stop() noexcept;
  // The next stage, in order; false when none is ready now.
  bool Take(TStage& stage);
  // Whether the thread has ended (finished and everything handed on, or
  // stopped). Stages handed on before may still wait to be taken.
  bool Done() const { return FDone.load(std::memory_order_acquire); }
  // Whether the worker stopped because it had no room to hand a batch on:
  // the messages from there on are missing.
  bool Lost() const { return FLost.load(std::memory_order_acquire); }

 private:
  void Run() noexcept;
  void Evaluate(TStage& stage) noexcept;

  std::shared_ptr<TZRKChainVerdicts> FVerdicts;
  std::function<void()> FOnReady;
  std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<TMessageList> FQueue;   // guarded by FLock: pushed, not yet evaluated
  std::deque<TStage> FReady;         // guarded by FLock: evaluated, not yet taken
  std::vector<TMessageList> FSpare;  // guarded by FLock: empty lists with room
  bool FFinished = false;            // guarded by FLock
  bool FStopped = false;             // guarded by FLock
  bool FBusy = false;                // guarded by FLock: a batch is being evaluated
  bool FFailed = false;              // the worker's own: evaluation ran out of memory
  std::atomic<bool> FStopNow{false};
  std::atomic<bool> FDone{false};
  std::atomic<bool> FLost{false};
  std::thread FThread;
};

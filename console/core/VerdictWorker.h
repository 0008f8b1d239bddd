// The thread that works out a TZRKChainVerdicts while a log file is read:
// the reading thread hands it the messages as they are read, and it
// evaluates them in that order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

class TZRKChainVerdicts;
class TZRKLogMessage;

class TZRKVerdictWorker {
 public:
  // Starts the thread. `onDone` is called on it once it has stopped (all
  // messages evaluated after Finish, or Stop); it must not throw. The table
  // belongs to the worker until then: nobody else touches it.
  TZRKVerdictWorker(TZRKChainVerdicts& verdicts, std::function<void()> onDone);
  // Stops the thread and waits for it.
  ~TZRKVerdictWorker();
  TZRKVerdictWorker(const TZRKVerdictWorker&) = delete;
  TZRKVerdictWorker& operator=(const TZRKVerdictWorker&) = delete;

  // The next messages, in order (from any one thread at a time). Each must
  // stay alive and unchanged until Done() or until Stop has returned.
  void Push(std::span<const TZRKLogMessage* const> messages);
  // No more messages: the thread stops once it has evaluated those it has.
  void Finish();
  // Drops the messages not yet evaluated and returns once the thread no
  // longer looks at any message (they may be freed then). Safe from any
  // thread, any number of times.
  void Stop() noexcept;
  // Whether the thread has stopped; the table may then be used by the
  // thread that waits for it, after the worker is destroyed.
  bool Done() const { return FDone.load(std::memory_order_acquire); }

 private:
  void Run() noexcept;

  TZRKChainVerdicts& FVerdicts;
  std::function<void()> FOnDone;
  std::mutex FLock;
  std::condition_variable FChanged;
  std::vector<const TZRKLogMessage*> FQueue;  // guarded by FLock
  bool FFinished = false;                     // guarded by FLock
  bool FStopped = false;                      // guarded by FLock
  bool FBusy = false;                         // guarded by FLock: a batch is being evaluated
  std::atomic<bool> FStopNow{false};
  std::atomic<bool> FDone{false};
  std::thread FThread;
};

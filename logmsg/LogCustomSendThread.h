// The thread that empties one transport's queue.
//
// The transport builds it (CreateSendThread) and then calls Start(). The
// thread takes the queued messages in order and hands each to SendOne; it
// ends when it takes a null item (the transport's stop mark) or when the queue
// becomes unusable, and calls Finish() on its way out.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class TZRKLogMessage;
class TZRKThreadBuffer;

class TZRKLogCustomSendThread {
 public:
  // `buffer` is the transport's queue; it outlives the thread.
  explicit TZRKLogCustomSendThread(TZRKThreadBuffer& buffer) : FBuffer(buffer) {}
  virtual ~TZRKLogCustomSendThread();
  TZRKLogCustomSendThread(const TZRKLogCustomSendThread&) = delete;
  TZRKLogCustomSendThread& operator=(const TZRKLogCustomSendThread&) = delete;

  // Starts the thread; throws std::system_error when it cannot be created.
  void Start();
  // Waits until the thread has ended. The thread ends only after it has taken
  // the stop mark or the queue was reset.
  void WaitFor();
  // Waits until `count` items have been taken from the queue and handled, or
  // the thread has ended, or the time-out (zero: none) has passed. True when
  // the count was reached.
  bool WaitHandled(uint64_t count, std::chrono::milliseconds timeout);
  // Messages SendOne delivered, and those it could not deliver (dropped).
  uint64_t Delivered();
  uint64_t Dropped();
  // Waits until the thread has ended (it need not be joined yet) or the
  // deadline has passed; true when it ended.
  bool WaitEndedUntil(std::chrono::steady_clock::time_point deadline);
  // Messages taken from the queue and handled so far.
  uint64_t Handled();
  // Lets the thread run on by itself: it is no longer waited for. Used when a
  // program ends while the thread is stuck in SendOne; the object must then
  // never be freed.
  void Detach();

 protected:
  // Delivers one message and frees it, whatever the outcome; true when it was
  // delivered. Runs on the send thread; must not throw.
  virtual bool SendOne(std::unique_ptr<TZRKLogMessage> message) = 0;
  // Runs on the send thread after the last message. Must not throw.
  virtual void Finish() {}

 private:
  void Execute();

  TZRKThreadBuffer& FBuffer;
  std::thread FThread;
  std::mutex FProgressLock;
  std::condition_variable FProgress;
  uint64_t FHandled = 0;
  uint64_t FDelivered = 0;
  bool FEnded = false;
};

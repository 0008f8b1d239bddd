// The base of every transport: a bounded queue of 199 messages and, from the
// first message on, one send thread that empties it.
//
// SendMsg runs on the caller's thread and blocks only while the queue is full.
// Destroying a transport delivers every message queued before that first, then
// ends the send thread. Subclasses fill in CreateSendThread and the parameter
// text; a subclass whose send thread reads the transport's own fields calls
// StopSendThread() in its destructor, before those fields go.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "logmsg/LogCustomSendThread.h"
#include "logmsg/LogTransport.h"
#include "logmsg/ThreadBuffer.h"

class TZRKLogCustomTransport : public IZRKLogTransport {
 public:
  TZRKLogCustomTransport();
  ~TZRKLogCustomTransport() override;
  TZRKLogCustomTransport(const TZRKLogCustomTransport&) = delete;
  TZRKLogCustomTransport& operator=(const TZRKLogCustomTransport&) = delete;

  void SetActive(bool value) override { FActive = value; }
  bool GetActive() const override { return FActive; }
  // The base has no registered name: throws EZRKLogException
  // "This method must be overriden".
  std::u16string GetName() const override;
  bool SendMsg(std::unique_ptr<TZRKLogMessage>& message) override;

  // The number of queue slots; the queue holds one message less.
  virtual int32_t GetBufferSize() const { return 200; }

  std::u16string Parameters() const { return GetParameters(); }
  void SetParametersText(std::u16string_view text) { SetParameters(text); }

  // Waits until every message accepted before the call has been handed over
  // (or dropped) by the send thread. Zero time-out: no limit. True when that
  // happened; false on time-out or when the queue is no longer usable. A
  // transport that never took a message is flushed at once.
  bool Flush(std::chrono::milliseconds timeout = std::chrono::milliseconds(0));

  // How many of the messages handed over so far reached their destination, and
  // how many were dropped (no console, a write that failed). Together with
  // Flush this tells a caller whether what it sent arrived.
  uint64_t DeliveredCount() const;
  uint64_t DroppedCount() const;

  // Whether the send thread exists (it is created by the first accepted message).
  bool HasSendThread() const;

 protected:
  // Builds (but does not start) the send thread for this transport's queue.
  // Runs on the thread of the first SendMsg; may throw, and the message is then
  // refused.
  virtual std::unique_ptr<TZRKLogCustomSendThread> CreateSendThread(TZRKThreadBuffer& buffer) = 0;
  // Queues the stop mark after everything already queued and waits until the
  // send thread has delivered it all and ended. Safe to call more than once.
  void StopSendThread();

 private:
  std::atomic<bool> FActive{false};
  // Set up lazily with the send thread so that GetBufferSize, a virtual, is
  // asked of the finished object.
  std::unique_ptr<TZRKThreadBuffer> FBuffer;
  std::unique_ptr<TZRKLogCustomSendThread> FSendThread;
  // The queue once the send thread runs; null before and after.
  std::atomic<TZRKThreadBuffer*> FReadyBuffer{nullptr};
  bool FSetupFailed = false;
  bool FStopped = false;
  mutable std::mutex FThreadLock;
};

// The base of every transport: a bounded queue of 199 messages and, from the
// first message on, one send thread that empties it.
//
// SendMsg runs on the caller's thread and blocks only while the queue is full.
// Destroying a transport delivers every message queued before that first, then
// ends the send thread. Subclasses fill in CreateSendThread and the parameter
// text; a subclass whose send thread reads the transport's own fields calls
// StopSendThread() in its destructor, before those fields go.
//
// Processes: a child made by fork() starts with an empty queue and no send
// thread; its first message makes new ones. What the parent had queued stays
// the parent's to deliver (the child's copies are freed unsent). At program
// exit the global manager gives each of its transports ExitTimeout() to
// deliver what it holds (StopForExit); what is left then counts as dropped.
#pragma once

#include "logmsg/RequiresCxx20.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "logmsg/LogCustomSendThread.h"
#include "logmsg/LogTransport.h"
#include "logmsg/ThreadBuffer.h"

namespace ostro::logmsg {
class ParameterText;
}

class TZRKTransportForkHook;

class TZRKLogCustomTransport : public IZRKLogTransport {
 public:
  // How long the queue is given at program exit unless the parameters say
  // otherwise ("ExitTimeout", milliseconds).
  static constexpr std::chrono::milliseconds kDefaultExitTimeout{5000};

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
  // how many were dropped (no console, a write that failed, given up at exit).
  // Together with Flush this tells a caller whether what it sent arrived. In a
  // child made by fork() both start again from 0.
  uint64_t DeliveredCount() const;
  uint64_t DroppedCount() const;

  // Whether the send thread exists (it is created by the first accepted message).
  bool HasSendThread() const;

  // The time the queue is given at program exit ("ExitTimeout" parameter, in
  // milliseconds; 0 drops what is left at once). Default kDefaultExitTimeout.
  std::chrono::milliseconds ExitTimeout() const;
  void SetExitTimeout(std::chrono::milliseconds timeout);

  // Stops the transport for good, delivering what it holds until the deadline.
  // True when the send thread ended in time (or there was none). False when
  // it did not: the messages left count as dropped, the queue is emptied, and
  // the send thread is left to end with the process; the transport must then
  // never be freed, since that thread may still use it. Used by the program's
  // exit path.
  bool StopForExit(std::chrono::steady_clock::time_point deadline);

 protected:
  // Builds (but does not start) the send thread for this transport's queue.
  // Runs on the thread of the first SendMsg; may throw, and the message is then
  // refused.
  virtual std::unique_ptr<TZRKLogCustomSendThread> CreateSendThread(TZRKThreadBuffer& buffer) = 0;
  // Queues the stop mark after everything already queued and waits until the
  // send thread has delivered it all and ended. Safe to call more than once.
  void StopSendThread();

  // Around fork(): a subclass takes the locks its send thread or its settings
  // use, and gives them back. `hadSendThread` (child only): the parent had
  // started a send thread, so the destination was set up already.
  virtual void LockSettingsForFork() {}
  virtual void UnlockSettingsAfterFork(bool inChild, bool hadSendThread) {}

  // The "ExitTimeout" line: reads it (missing or empty: the default); false
  // when the value is not a number of milliseconds. Subclasses call it from
  // SetParameters and apply the value with SetExitTimeout once every line was
  // read.
  static bool ReadExitTimeout(const ostro::logmsg::ParameterText& params,
                              std::chrono::milliseconds& timeout);
  // "ExitTimeout=" value, or empty when it is the default (so that the
  // parameter text of a transport with default settings stays as it was).
  std::u16string ExitTimeoutLine() const;

 private:
  friend class TZRKTransportForkHook;
  void PrepareFork();
  void ParentAfterFork();
  void ChildAfterFork();
  void AbandonLocked();

  // Registers the transport with the library's fork handling while it lives.
  std::unique_ptr<TZRKTransportForkHook> FForkHook;

  std::atomic<bool> FActive{false};
  std::atomic<int64_t> FExitTimeoutMs{kDefaultExitTimeout.count()};
  // Set up lazily with the send thread so that GetBufferSize, a virtual, is
  // asked of the finished object.
  std::unique_ptr<TZRKThreadBuffer> FBuffer;
  std::unique_ptr<TZRKLogCustomSendThread> FSendThread;
  // The queue once the send thread runs; null before and after.
  std::atomic<TZRKThreadBuffer*> FReadyBuffer{nullptr};
  // Messages the queue took since the send thread was made.
  std::atomic<uint64_t> FAccepted{0};
  bool FSetupFailed = false;
  bool FStopped = false;
  // Given up at exit: the counts are frozen, the thread and queue kept forever.
  bool FAbandoned = false;
  uint64_t FFrozenDelivered = 0;
  uint64_t FFrozenDropped = 0;
  mutable std::mutex FThreadLock;
};

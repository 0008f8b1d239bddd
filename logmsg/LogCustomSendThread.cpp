/*
 * Runs the send loop on its own thread and publishes progress under one mutex: a handled count, a
 * delivered count and an ended flag. A condition variable is woken after each message and at the
 * end, so callers can wait on a count or on the end. Dropped is derived as handled minus
 * delivered.
 */
#include "logmsg/LogCustomSendThread.h"

#include "logmsg/LogMessage.h"
#include "logmsg/ThreadBuffer.h"

TZRKLogCustomSendThread::~TZRKLogCustomSendThread() {
  // The owner waits for the thread before freeing it; this only guards against
  // a thread left running by mistake.
  if (FThread.joinable()) FThread.join();
}

void TZRKLogCustomSendThread::Start() {
  FThread = std::thread([this] { Execute(); });
}

void TZRKLogCustomSendThread::WaitFor() {
  if (FThread.joinable()) FThread.join();
}

bool TZRKLogCustomSendThread::WaitHandled(uint64_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(FProgressLock);
  // Waking on the end as well keeps a waiter from blocking for good when the thread ends short of
  // the count; the result then checks the count alone.
  auto reached = [&] { return FHandled >= count || FEnded; };
  if (timeout.count() > 0)
    FProgress.wait_for(lock, timeout, reached);
  else
    FProgress.wait(lock, reached);
  return FHandled >= count;
}

uint64_t TZRKLogCustomSendThread::Delivered() {
  std::lock_guard lock(FProgressLock);
  return FDelivered;
}

uint64_t TZRKLogCustomSendThread::Dropped() {
  std::lock_guard lock(FProgressLock);
  // Both counts are read under one lock, so delivered never exceeds handled in this difference.
  return FHandled - FDelivered;
}

bool TZRKLogCustomSendThread::WaitEndedUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(FProgressLock);
  return FProgress.wait_until(lock, deadline, [this] { return FEnded; });
}

uint64_t TZRKLogCustomSendThread::Handled() {
  std::lock_guard lock(FProgressLock);
  return FHandled;
}

void TZRKLogCustomSendThread::Detach() {
  if (FThread.joinable()) FThread.detach();
}

void TZRKLogCustomSendThread::Execute() {
  for (;;) {
    std::unique_ptr<TZRKLogMessage> item;
    // A failed GetItem or a null item, the stop mark, ends the loop.
    if (!FBuffer.GetItem(item) || !item) break;
    bool delivered = SendOne(std::move(item));
    // SendOne runs before the lock is taken, so readers and waiters are not held up while a
    // message is delivered.
    std::lock_guard lock(FProgressLock);
    ++FHandled;
    if (delivered) ++FDelivered;
    FProgress.notify_all();
  }
  // Finish runs before FEnded is set, so anyone who sees the end also knows Finish has returned.
  Finish();
  std::lock_guard lock(FProgressLock);
  FEnded = true;
  FProgress.notify_all();
}

#include "logmsg/LogCustomTransport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "logmsg/LogException.h"
#include "logmsg/LogMessage.h"
#include "logmsg/internal/ForkGuard.h"
#include "logmsg/internal/ParameterText.h"

namespace {

// Objects that a thread the program no longer waits for (a send thread given
// up at exit, or one that does not exist in a forked child) may still refer
// to. They are never freed; the list keeps them reachable so that leak
// checkers do not count them.
// A list without a lock, since it is also used in a forked child.
struct KeptObject {
  const void* object;
  KeptObject* next;
};
std::atomic<KeptObject*> gKept{nullptr};

template <typename T>
void KeepForever(std::unique_ptr<T> object) {
  if (!object) return;
  auto* node = new KeptObject{object.release(), gKept.load(std::memory_order_relaxed)};
  while (!gKept.compare_exchange_weak(node->next, node, std::memory_order_release,
                                      std::memory_order_relaxed)) {
  }
}

}  // namespace

class TZRKTransportForkHook : public ostro::logmsg::ForkParticipant {
 public:
  explicit TZRKTransportForkHook(TZRKLogCustomTransport& transport) : FTransport(transport) {
    ostro::logmsg::AddForkParticipant(this);
  }
  ~TZRKTransportForkHook() { ostro::logmsg::RemoveForkParticipant(this); }
  void PrepareFork() override { FTransport.PrepareFork(); }
  void ParentAfterFork() override { FTransport.ParentAfterFork(); }
  void ChildAfterFork() override { FTransport.ChildAfterFork(); }

 private:
  TZRKLogCustomTransport& FTransport;
};

TZRKLogCustomTransport::TZRKLogCustomTransport()
    : FForkHook(std::make_unique<TZRKTransportForkHook>(*this)) {}

TZRKLogCustomTransport::~TZRKLogCustomTransport() {
  StopSendThread();
  FForkHook.reset();
}

std::u16string TZRKLogCustomTransport::GetName() const {
  throw EZRKLogException("This method must be overriden");
}

bool TZRKLogCustomTransport::HasSendThread() const {
  std::lock_guard lock(FThreadLock);
  return FSendThread != nullptr;
}

bool TZRKLogCustomTransport::SendMsg(std::unique_ptr<TZRKLogMessage>& message) {
  if (!FActive || !message) return false;
  TZRKThreadBuffer* buffer = FReadyBuffer.load(std::memory_order_acquire);
  if (!buffer) {
    std::lock_guard lock(FThreadLock);
    if (FStopped || FSetupFailed) return false;
    if (!FBuffer) {
      FBuffer = std::make_unique<TZRKThreadBuffer>();
      if (!FBuffer->SetSize(GetBufferSize())) {
        // A queue that cannot be built refuses every message from now on.
        FSetupFailed = true;
        return false;
      }
    }
    if (!FSendThread) {
      try {
        auto thread = CreateSendThread(*FBuffer);
        thread->Start();
        FSendThread = std::move(thread);
      } catch (...) {
        // No thread this time (out of resources, file settings): refuse the
        // message; the next one tries again.
        return false;
      }
    }
    buffer = FBuffer.get();
    FReadyBuffer.store(buffer, std::memory_order_release);
  }
  // Blocks while the queue is full; fails when the queue has been reset.
  if (!buffer->PutItem(message)) return false;
  FAccepted.fetch_add(1, std::memory_order_relaxed);
  return true;
}

bool TZRKLogCustomTransport::Flush(std::chrono::milliseconds timeout) {
  TZRKLogCustomSendThread* thread = nullptr;
  uint64_t target = 0;
  {
    std::lock_guard lock(FThreadLock);
    TZRKThreadBuffer* buffer = FReadyBuffer.load(std::memory_order_acquire);
    if (!buffer) return !FSendThread && !FSetupFailed && !FAbandoned;
    thread = FSendThread.get();
    target = buffer->PutCount();
  }
  // The send thread object lives as long as the transport.
  return thread->WaitHandled(target, timeout);
}

uint64_t TZRKLogCustomTransport::DeliveredCount() const {
  std::lock_guard lock(FThreadLock);
  if (FAbandoned) return FFrozenDelivered;
  return FSendThread ? FSendThread->Delivered() : 0;
}

uint64_t TZRKLogCustomTransport::DroppedCount() const {
  std::lock_guard lock(FThreadLock);
  if (FAbandoned) return FFrozenDropped;
  return FSendThread ? FSendThread->Dropped() : 0;
}

std::chrono::milliseconds TZRKLogCustomTransport::ExitTimeout() const {
  return std::chrono::milliseconds(FExitTimeoutMs.load(std::memory_order_relaxed));
}

void TZRKLogCustomTransport::SetExitTimeout(std::chrono::milliseconds timeout) {
  FExitTimeoutMs.store(std::max<int64_t>(0, timeout.count()), std::memory_order_relaxed);
}

bool TZRKLogCustomTransport::ReadExitTimeout(const ostro::logmsg::ParameterText& params,
                                             std::chrono::milliseconds& timeout) {
  int64_t ms = 0;
  if (!params.Count(u"ExitTimeout", kDefaultExitTimeout.count(), ms)) return false;
  timeout = std::chrono::milliseconds(ms);
  return true;
}

std::u16string TZRKLogCustomTransport::ExitTimeoutLine() const {
  int64_t ms = FExitTimeoutMs.load(std::memory_order_relaxed);
  if (ms == kDefaultExitTimeout.count()) return {};
  std::string digits = std::to_string(ms);
  return u"ExitTimeout=" + std::u16string(digits.begin(), digits.end());
}

void TZRKLogCustomTransport::StopSendThread() {
  TZRKLogCustomSendThread* thread = nullptr;
  TZRKThreadBuffer* buffer = nullptr;
  {
    std::lock_guard lock(FThreadLock);
    FStopped = true;
    FReadyBuffer.store(nullptr, std::memory_order_release);
    thread = FSendThread.get();
    buffer = FBuffer.get();
  }
  // The lock is not held while the thread delivers what is left, so that
  // counts can be read and fork() is not held up meanwhile.
  if (thread) {
    std::unique_ptr<TZRKLogMessage> stopMark;
    if (!buffer->PutItem(stopMark)) buffer->ResetState();
    thread->WaitFor();
  }
  if (buffer) buffer->ResetState();
}

bool TZRKLogCustomTransport::StopForExit(std::chrono::steady_clock::time_point deadline) {
  TZRKLogCustomSendThread* thread = nullptr;
  TZRKThreadBuffer* buffer = nullptr;
  {
    std::lock_guard lock(FThreadLock);
    if (FAbandoned) return false;
    FStopped = true;
    FReadyBuffer.store(nullptr, std::memory_order_release);
    thread = FSendThread.get();
    buffer = FBuffer.get();
  }
  if (!thread) {
    if (buffer) buffer->ResetState();
    return true;
  }
  std::unique_ptr<TZRKLogMessage> stopMark;
  bool queued = buffer->PutItemUntil(stopMark, deadline);
  if (queued && thread->WaitEndedUntil(deadline)) {
    thread->WaitFor();
    buffer->ResetState();
    return true;
  }
  std::lock_guard lock(FThreadLock);
  AbandonLocked();
  return false;
}

void TZRKLogCustomTransport::AbandonLocked() {
  FAbandoned = true;
  FFrozenDelivered = FSendThread->Delivered();
  uint64_t accepted = FAccepted.load(std::memory_order_relaxed);
  FFrozenDropped = accepted > FFrozenDelivered ? accepted - FFrozenDelivered : 0;
  // Frees what is still queued and wakes the thread should it wait for more;
  // a thread stuck in SendOne finds the queue unusable when it returns.
  FBuffer->ResetState();
  FSendThread->Detach();
  KeepForever(std::move(FSendThread));
  KeepForever(std::move(FBuffer));
}

void TZRKLogCustomTransport::PrepareFork() {
  FThreadLock.lock();
  LockSettingsForFork();
  if (FBuffer) FBuffer->LockForFork();
}

void TZRKLogCustomTransport::ParentAfterFork() {
  if (FBuffer) FBuffer->UnlockAfterFork();
  UnlockSettingsAfterFork(false, false);
  FThreadLock.unlock();
}

void TZRKLogCustomTransport::ChildAfterFork() {
  // The send thread does not exist here, and the queue's waiters were other
  // threads of the parent: neither is touched again. The parent delivers what
  // it had queued; the child's copies are freed unsent.
  std::vector<std::unique_ptr<TZRKLogMessage>> inherited;
  const bool hadSendThread = FSendThread != nullptr;
  if (FBuffer) inherited = FBuffer->TakeItemsInForkedChild();
  KeepForever(std::move(FBuffer));
  KeepForever(std::move(FSendThread));
  FReadyBuffer.store(nullptr, std::memory_order_relaxed);
  FAccepted.store(0, std::memory_order_relaxed);
  FSetupFailed = false;
  UnlockSettingsAfterFork(true, hadSendThread);
  FThreadLock.unlock();
}

#include "logmsg/LogCustomTransport.h"

#include "logmsg/LogException.h"
#include "logmsg/LogMessage.h"

TZRKLogCustomTransport::TZRKLogCustomTransport() = default;

TZRKLogCustomTransport::~TZRKLogCustomTransport() {
  StopSendThread();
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
  return buffer->PutItem(message);
}

bool TZRKLogCustomTransport::Flush(std::chrono::milliseconds timeout) {
  TZRKThreadBuffer* buffer = FReadyBuffer.load(std::memory_order_acquire);
  if (!buffer) {
    std::lock_guard lock(FThreadLock);
    return !FSendThread && !FSetupFailed;
  }
  // The send thread exists as long as the buffer is published.
  return FSendThread->WaitHandled(buffer->PutCount(), timeout);
}

uint64_t TZRKLogCustomTransport::DeliveredCount() const {
  std::lock_guard lock(FThreadLock);
  return FSendThread ? FSendThread->Delivered() : 0;
}

uint64_t TZRKLogCustomTransport::DroppedCount() const {
  std::lock_guard lock(FThreadLock);
  return FSendThread ? FSendThread->Dropped() : 0;
}

void TZRKLogCustomTransport::StopSendThread() {
  std::lock_guard lock(FThreadLock);
  FStopped = true;
  FReadyBuffer.store(nullptr, std::memory_order_release);
  if (FSendThread) {
    std::unique_ptr<TZRKLogMessage> stopMark;
    if (!FBuffer->PutItem(stopMark)) FBuffer->ResetState();
    FSendThread->WaitFor();
    FSendThread.reset();
  }
  if (FBuffer) FBuffer->ResetState();
}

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

void TZRKLogCustomSendThread::Execute() {
  for (;;) {
    std::unique_ptr<TZRKLogMessage> item;
    if (!FBuffer.GetItem(item) || !item) break;
    SendOne(std::move(item));
  }
  Finish();
}

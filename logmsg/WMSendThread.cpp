#include "logmsg/WMSendThread.h"

#include "logmsg/LogMessage.h"

TZRKWMSendThread::TZRKWMSendThread(TZRKThreadBuffer& buffer, std::u16string windowClass,
                                   std::u16string windowName)
    : TZRKLogCustomSendThread(buffer), FSender(std::move(windowClass), std::move(windowName)) {}

bool TZRKWMSendThread::SendOne(std::unique_ptr<TZRKLogMessage> message) {
  bool ok = false;
  try {
    FPacket.clear();
    message->AppendEncoding(FPacket);
    // Waits as long as the receiver takes: a console that is busy makes the
    // queue fill and the producers wait, but loses nothing.
    std::optional<bool> answer = FSender.Send(FPacket.data(), FPacket.size());
    ok = answer.value_or(false);
  } catch (...) {
    ok = false;
  }
  // One large message must not pin its buffer for the life of the thread.
  if (FPacket.capacity() > 1024 * 1024) std::string().swap(FPacket);
  return ok;
}

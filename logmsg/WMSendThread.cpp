#include "logmsg/WMSendThread.h"

#include "logmsg/LogMessage.h"

TZRKWMSendThread::TZRKWMSendThread(TZRKThreadBuffer& buffer, std::u16string windowClass,
                                   std::u16string windowName)
    : TZRKLogCustomSendThread(buffer), FSender(std::move(windowClass), std::move(windowName)) {}

bool TZRKWMSendThread::SendOne(std::unique_ptr<TZRKLogMessage> message) {
  bool ok = false;
  try {
    FPacket.Clear();
    message->SaveToStream(FPacket);
    // Waits as long as the receiver takes: a console that is busy makes the
    // queue fill and the producers wait, but loses nothing.
    std::optional<bool> answer = FSender.Send(FPacket.Data(), FPacket.Length());
    ok = answer.value_or(false);
  } catch (...) {
    ok = false;
  }
  if (FPacket.Length() > 1024 * 1024) {
    FPacket.Clear();
    FPacket.ShrinkToFit();
  }
  ok ? ++FDelivered : ++FDropped;
  return ok;
}

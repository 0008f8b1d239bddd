// The send thread of the console transport.
//
// Each message is encoded and sent synchronously: the thread waits until the
// receiving window's thread has handled the packet. The window is looked up
// by class and name whenever there is no live connection to it, so a console
// that was restarted is found again; with no window the message is dropped at
// once. A kept connection is only a shortcut for the lookup: a window that
// went away is never sent to.
#pragma once

#include <string>

#include "logmsg/LogCustomSendThread.h"
#include "platform/MessageWindow.h"

class TZRKWMSendThread : public TZRKLogCustomSendThread {
 public:
  TZRKWMSendThread(TZRKThreadBuffer& buffer, std::u16string windowClass, std::u16string windowName);

 protected:
  bool SendOne(std::unique_ptr<TZRKLogMessage> message) override;

 private:
  ostro::platform::PacketSender FSender;
  std::string FPacket;  // reused between messages
};

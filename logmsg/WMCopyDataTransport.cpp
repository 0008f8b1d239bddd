/*
 * Stores the class and name of the target window for the console transport and turns them to and
 * from parameter text; the exit timeout is read and written through the base class. One mutex
 * guards both strings for the getters, the parameter methods, send-thread creation and the fork
 * hooks, which take and release it around a fork.
 */
#include "logmsg/WMCopyDataTransport.h"

#include "foundation/Utf.h"
#include "logmsg/LogException.h"
#include "logmsg/WMSendThread.h"
#include "logmsg/internal/ParameterText.h"

TZRKWMCopyDataTransport::TZRKWMCopyDataTransport(std::u16string windowClass,
                                                 std::u16string windowName)
    : FWindowClass(std::move(windowClass)), FWindowName(std::move(windowName)) {}

// Our channel has no per-process message filter to open or close, so creating
// and freeing the transport has nothing to do beyond the base.
TZRKWMCopyDataTransport::~TZRKWMCopyDataTransport() {
  // Stopped in the derived destructor, while this object's mutex and strings still exist, before
  // the base part is destroyed.
  StopSendThread();
}

std::u16string TZRKWMCopyDataTransport::WindowClass() const {
  std::lock_guard lock(FFieldsLock);
  return FWindowClass;
}

std::u16string TZRKWMCopyDataTransport::WindowName() const {
  std::lock_guard lock(FFieldsLock);
  return FWindowName;
}

std::u16string TZRKWMCopyDataTransport::GetParameters() const {
  std::lock_guard lock(FFieldsLock);
  // Example: class u"C" and an empty name give "WindowClass=C\r\nWindowName=", followed by CR LF
  // and the exit-timeout line only when ExitTimeoutLine returns one.
  std::u16string text = u"WindowClass=" + FWindowClass + u"\r\nWindowName=" + FWindowName;
  std::u16string exitTimeout = ExitTimeoutLine();
  if (!exitTimeout.empty()) text += u"\r\n" + exitTimeout;
  return text;
}

void TZRKWMCopyDataTransport::SetParameters(std::u16string_view text) {
  ostro::logmsg::ParameterText params;
  std::chrono::milliseconds exitTimeout{};
  // The text and the timeout are both checked before anything is assigned, so text that fails
  // leaves every setting as it was.
  if (!params.Parse(text) || !ReadExitTimeout(params, exitTimeout))
    throw EZRKLogException("Parameters " + ostro::U8(text) + " are incorrect");
  SetExitTimeout(exitTimeout);
  // The timeout is set outside FFieldsLock; class and name are replaced under one lock hold, so a
  // reader sees both old values or both new ones.
  std::lock_guard lock(FFieldsLock);
  FWindowClass = params.Value(u"WindowClass");
  FWindowName = params.Value(u"WindowName");
}

std::unique_ptr<TZRKLogCustomSendThread> TZRKWMCopyDataTransport::CreateSendThread(
    TZRKThreadBuffer& buffer) {
  std::lock_guard lock(FFieldsLock);
  // The copies are taken under the lock, so the thread starts with a matching class and name.
  return std::make_unique<TZRKWMSendThread>(buffer, FWindowClass, FWindowName);
}

// The transport to the console: each message goes as one packet over the
// local message channel to the window found by class and window name.
//
// Parameters: "WindowClass=" class, CR LF, "WindowName=" name, and
// "ExitTimeout" (milliseconds, see LogCustomTransport.h), written only when it
// is not the default. An empty class or name matches any. The send thread copies both when it is
// created, so a change takes effect for a transport that has not sent yet.
#pragma once

#include <string>

#include "logmsg/LogCustomTransport.h"

class TZRKWMCopyDataTransport : public TZRKLogCustomTransport {
 public:
  TZRKWMCopyDataTransport() = default;
  TZRKWMCopyDataTransport(std::u16string windowClass, std::u16string windowName);
  ~TZRKWMCopyDataTransport() override;

  static std::u16string ClassName() { return u"zrk_wmcopydata_log"; }
  std::u16string GetName() const override { return ClassName(); }
  std::u16string GetParameters() const override;
  // Throws EZRKLogException "Parameters %s are incorrect" when the text cannot
  // be read.
  void SetParameters(std::u16string_view text) override;

  std::u16string WindowClass() const;
  std::u16string WindowName() const;

 protected:
  std::unique_ptr<TZRKLogCustomSendThread> CreateSendThread(TZRKThreadBuffer& buffer) override;
  void LockSettingsForFork() override { FFieldsLock.lock(); }
  void UnlockSettingsAfterFork(bool, bool) override { FFieldsLock.unlock(); }

 private:
  mutable std::mutex FFieldsLock;
  std::u16string FWindowClass;
  std::u16string FWindowName;
};

// The collector with its receiving window: producers find the window of class
// "TZRKLogHelperWindow", name "ZRKLogHelper" on the local message channel and
// send one encoded message per packet; each packet is decoded and accepted on
// the thread that drives the window (Fd() / ProcessPending(), or RunUntil()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/MessageWindow.h"
#include "reception/LogCollector.h"

inline constexpr char16_t kZRKLogHelperWindowClass[] = u"TZRKLogHelperWindow";
inline constexpr char16_t kZRKLogHelperWindowName[] = u"ZRKLogHelper";

class TZRKWMCopyDataCollector : public TZRKLogCollector {
 public:
  // Registers the receiving window; throws ostro::platform::ChannelError when
  // it cannot.
  TZRKWMCopyDataCollector();
  // Unregisters the window before anything else goes.
  ~TZRKWMCopyDataCollector() override;

  // "zrk_wmcopydata_log", the type name of the matching transport.
  std::u16string GetName() const override;

  // For the owning thread's event loop: readable when packets wait.
  int Fd() const { return FWindow->Fd(); }
  // Handles the packets that are ready; returns how many.
  size_t ProcessPending() { return FWindow->ProcessPending(); }
  ostro::platform::MessageWindow& Window() { return *FWindow; }

 protected:
  // One packet: decoded and accepted, answered true; not a message, answered
  // false and dropped. Never throws.
  virtual bool WndProc(const uint8_t* data, size_t size) noexcept;

 private:
  std::unique_ptr<ostro::platform::MessageWindow> FWindow;
};

/*
 * Gives the collector a message window whose packet callback passes each packet's bytes to
 * WndProc, which hands them to ProcessPacket, so a subclass overriding WndProc sees every packet
 * first.
 */
#include "reception/WMCopyDataCollector.h"

TZRKWMCopyDataCollector::TZRKWMCopyDataCollector()
    : FWindow(std::make_unique<ostro::platform::MessageWindow>(
          kZRKLogHelperWindowClass, kZRKLogHelperWindowName,
          [this](const uint8_t* data, size_t size) { return WndProc(data, size); })) {}

TZRKWMCopyDataCollector::~TZRKWMCopyDataCollector() {
  FWindow.reset();
}

std::u16string TZRKWMCopyDataCollector::GetName() const {
  return u"zrk_wmcopydata_log";
}

bool TZRKWMCopyDataCollector::WndProc(const uint8_t* data, size_t size) noexcept {
  return ProcessPacket(data, size);
}

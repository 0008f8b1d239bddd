// The tray icon, the system-wide hotkeys and the single-instance channel of
// the main window.
#include <QAction>

#include "console/ConsoleActions.h"
#include "console/MainLogConsole.h"
#include "console/MiscDataModule.h"
#include "console/options/ConsoleGlobalOptions.h"
#include "controls/OneInstance.h"
#include "controls/ShortcutCodes.h"
#include "controls/SystemHotKey.h"
#include "controls/TrayIcon.h"

void TZRKMainLogConsole::ShowTrayIcon(bool show) {
  if (!show) {
    if (FTrayIcon) FTrayIcon->Hide();
    return;
  }
  if (!FTrayIcon) {
    FTrayIcon = new TKwTrayIcon(this);
    FTrayIcon->SetIcon(TMiscDataModule::AppIcon());
    FTrayIcon->SetToolTip(QStringLiteral("Ostrolog Console"));
    connect(FTrayIcon, &TKwTrayIcon::RestoreRequested, this, [this] { Guard([&] { AppRestore(); }); });
    connect(FTrayIcon, &TKwTrayIcon::ExitRequested, this, [this] { Guard([&] { CloseForGood(); }); });
  }
  FTrayIcon->Show();
}

void TZRKMainLogConsole::ApplySystemHotKeys() {
  // Each component releases its present grab when the shortcut changes and
  // grabs the new one; where the session has no system-wide hotkeys it keeps
  // the shortcut and grabs nothing (the Options dialog says why).
  const uint16_t restore = FGlobalOptions->RestoreHotKey();
  const uint16_t ignore = FGlobalOptions->IgnorePacketsHotKey();
  FDataModule.HotkeyController().SetShortCut(restore);
  FDataModule.IgnorePacketsController().SetShortCut(ignore);
  FActions->Get("actIgnoreMessages")->setShortcut(KwShortCut::ToKeySequence(ignore));
}

void TZRKMainLogConsole::ConnectHotKeys() {
  connect(&FDataModule.HotkeyController(), &TKwSystemHotKey::Pressed, this,
          [this] { Guard([&] { AppRestore(); }); });
  connect(&FDataModule.IgnorePacketsController(), &TKwSystemHotKey::Pressed, this,
          [this] { FActions->Get("actIgnoreMessages")->trigger(); });
}

void TZRKMainLogConsole::ServeInstance(ostro::platform::SingleInstance& instance) {
  auto* channel = new TKwOneInstance(instance, this);
  connect(channel, &TKwOneInstance::RestoreRequested, this, [this] { Guard([&] { AppRestore(); }); });
  connect(channel, &TKwOneInstance::ToggleIgnoreRequested, this,
          [this] { FActions->Get("actIgnoreMessages")->trigger(); });
}

// The tray icon and the system-wide hotkeys of the main window.
#include <QAction>
#include <QMenu>
#include <QSocketNotifier>
#include <QSystemTrayIcon>

#include "platform/SingleInstance.h"

#include "console/ConsoleActions.h"
#include "console/MainLogConsole.h"
#include "console/MiscDataModule.h"

void TZRKMainLogConsole::ShowTrayIcon(bool show) {
  if (!show) {
    if (FTrayIcon) FTrayIcon->hide();
    return;
  }
  if (!FTrayIcon) {
    FTrayIcon = new QSystemTrayIcon(TMiscDataModule::AppIcon(), this);
    FTrayIcon->setToolTip(QStringLiteral("Ostrolog Console"));
    auto* menu = new QMenu(this);
    QAction* restore = menu->addAction(QStringLiteral("Restore"), this, [this] { AppRestore(); });
    QFont bold = restore->font();
    bold.setBold(true);
    restore->setFont(bold);
    menu->addSeparator();
    menu->addAction(QStringLiteral("E&xit"), this, [this] { CloseForGood(); });
    FTrayIcon->setContextMenu(menu);
    connect(FTrayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
              if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                AppRestore();
            });
  }
  FTrayIcon->show();
}

void TZRKMainLogConsole::ApplySystemHotKeys() {}

void TZRKMainLogConsole::ServeInstance(ostro::platform::SingleInstance& instance) {
  if (instance.ListenFd() < 0) return;
  auto* notifier = new QSocketNotifier(instance.ListenFd(), QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this, &instance] {
    for (auto request : instance.TakeRequests()) {
      if (request == ostro::platform::InstanceRequest::Restore)
        AppRestore();
      else
        FActions->Get("actIgnoreMessages")->trigger();
    }
  });
}

/*
 * Builds the tray menu, makes Restore its default item, and forwards Restore and Exit as the
 * class's signals. A single click or a double click on the icon also emits RestoreRequested.
 */
#include "controls/TrayIcon.h"

TKwTrayIcon::TKwTrayIcon(QObject* parent) : QObject(parent), FMenu(std::make_unique<QMenu>()) {
  FRestore = FMenu->addAction(QStringLiteral("Restore"));
  FMenu->setDefaultAction(FRestore);
  FMenu->addSeparator();
  FExit = FMenu->addAction(QStringLiteral("E&xit"));
  FIcon.setContextMenu(FMenu.get());
  connect(FRestore, &QAction::triggered, this, &TKwTrayIcon::RestoreRequested);
  connect(FExit, &QAction::triggered, this, &TKwTrayIcon::ExitRequested);
  connect(&FIcon, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            // Other activation reasons, such as the context-menu click, emit nothing here.
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
              emit RestoreRequested();
          });
}

TKwTrayIcon::~TKwTrayIcon() {
  FIcon.hide();
}

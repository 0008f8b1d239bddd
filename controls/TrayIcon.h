// The console's tray icon: a click restores the window, the menu holds
// "Restore" (the default item), a separator and "E&xit". Use it only where
// Available() (a system tray exists); elsewhere the window minimizes and
// closes as it would with the tray options off.
#pragma once

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

class TKwTrayIcon : public QObject {
  Q_OBJECT

 public:
  explicit TKwTrayIcon(QObject* parent = nullptr);
  ~TKwTrayIcon() override;

  static bool Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

  void SetIcon(const QIcon& icon) { FIcon.setIcon(icon); }
  void SetToolTip(const QString& text) { FIcon.setToolTip(text); }
  void Show() { FIcon.show(); }
  void Hide() { FIcon.hide(); }
  bool Visible() const { return FIcon.isVisible(); }

  QMenu* Menu() { return FMenu.get(); }
  QAction* RestoreAction() const { return FRestore; }
  QAction* ExitAction() const { return FExit; }

 signals:
  // A click on the icon or "Restore".
  void RestoreRequested();
  // "E&xit".
  void ExitRequested();

 private:
  std::unique_ptr<QMenu> FMenu;
  QAction* FRestore;
  QAction* FExit;
  QSystemTrayIcon FIcon;
};

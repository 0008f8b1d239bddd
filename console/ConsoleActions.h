// The main window's commands, declared once: name, caption, category,
// shortcut and kind. Menus, toolbars and pop-up menus show the QActions made
// from this table; a command without a handler stays disabled. To add a
// command, add a row and connect its handler where the window wires the
// others.
#pragma once

#include <QHash>
#include <QString>
#include <span>

class QAction;
class QObject;

struct TZRKActionSpec {
  const char* Name;      // object name: "actClearView"
  const char* Caption;   // "Clear view"
  const char* Category;  // "Views"
  const char* Shortcut;  // portable text ("Ctrl+C", "Del"), empty for none
  bool Checkable;
  bool Checked;          // initial check mark
  bool KeepEnabled;      // enabled even without a handler (sub-menu holders)
};

class TZRKConsoleActions {
 public:
  static std::span<const TZRKActionSpec> Table();

  // Makes one QAction per row, owned by owner, disabled unless KeepEnabled
  // (Bind enables a command when its handler is connected).
  explicit TZRKConsoleActions(QObject* owner);

  // The action of a row; throws std::out_of_range for an unknown name.
  QAction* Get(const char* name) const;
  QAction* operator[](const char* name) const { return Get(name); }
  // Connects a handler to the command's trigger and enables the command.
  template <typename F>
  QAction* Bind(const char* name, QObject* context, F handler);

  const QHash<QString, QAction*>& All() const { return FActions; }

 private:
  QHash<QString, QAction*> FActions;
};

#include <QAction>

template <typename F>
QAction* TZRKConsoleActions::Bind(const char* name, QObject* context, F handler) {
  QAction* action = Get(name);
  QObject::connect(action, &QAction::triggered, context, handler);
  action->setEnabled(true);
  return action;
}

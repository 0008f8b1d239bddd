// The console's application object: title "Ostrolog", and the default error
// handler. An exception that leaves any event handler is caught where Qt
// delivers the event and shown in a message box; the program goes on.
#pragma once

#include <QApplication>
#include <QPointer>

class TZRKMainLogConsole;

class TZRKConsoleApplication : public QApplication {
  Q_OBJECT

 public:
  TZRKConsoleApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  void SetMainWindow(TZRKMainLogConsole* window) { FWindow = window; }
  // A message box for a failure that keeps the program from starting.
  static void ShowFatal(const QString& text);

 private:
  QPointer<TZRKMainLogConsole> FWindow;
};

// Shows errors of event handlers in a message box without letting an
// exception cross the Qt event loop.
//
// Handlers run from the event loop (slots, collector events, timers) wrap
// their body in Guard(); an exception becomes a message box shown on the
// next pass of the event loop, so a handler that fails in the middle of a
// burst of messages does not block the burst behind a modal box. Identical
// texts waiting to be shown are shown once.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class QWidget;

class TZRKErrorReporter : public QObject {
  Q_OBJECT

 public:
  // The box's parent window (may be null).
  explicit TZRKErrorReporter(QWidget* window);
  ~TZRKErrorReporter() override;

  // The text of the exception being handled ("Unknown error" otherwise).
  static QString TextOf(const std::exception_ptr& error);

  // Runs body; an exception it throws is reported and true is returned.
  // (A template: handlers run for every message, and a std::function around
  // a lambda of more than two references would cost an allocation each.)
  template <class Body>
  bool Guard(Body&& body) {
    try {
      body();
      return false;
    } catch (...) {
      ReportCurrent();
      return true;
    }
  }
  // Reports the exception being handled.
  void ReportCurrent();
  void Report(const QString& text);

  // Texts reported and not yet shown (tests read them instead of the box).
  const QStringList& Pending() const { return FPending; }
  // Every text reported so far, shown or not.
  const QStringList& History() const { return FHistory; }
  // Tests turn the box off: texts are kept in History only.
  void SetShowBoxes(bool value) { FShowBoxes = value; }

 private:
  void ShowNext();

  QPointer<QWidget> FWindow;
  QStringList FPending;
  QStringList FHistory;
  bool FShowing = false;
  bool FQueued = false;
  bool FShowBoxes = true;
};

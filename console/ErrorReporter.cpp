/*
 * Turns exceptions into text and shows distinct texts one after another in modal critical boxes,
 * started from a zero-delay timer. Report records every text in a history capped at 1000 entries,
 * even when boxes are off. FQueued keeps at most one timer pending. FShowing stops ShowNext from
 * running again while a box's nested event loop is active.
 */
#include "console/ErrorReporter.h"

#include <QMessageBox>
#include <QTimer>
#include <new>
#include <system_error>

#include "foundation/Utf.h"
#include "logmsg/LogException.h"

TZRKErrorReporter::TZRKErrorReporter(QWidget* window) : QObject(window), FWindow(window) {}

TZRKErrorReporter::~TZRKErrorReporter() = default;

QString TZRKErrorReporter::TextOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return QStringLiteral("Out of memory");
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

void TZRKErrorReporter::ReportCurrent() {
  Report(TextOf(std::current_exception()));
}

void TZRKErrorReporter::Report(const QString& text) {
  FHistory << text;
  if (FHistory.size() > 1000) FHistory.removeFirst();
  if (!FShowBoxes) return;
  // A text already waiting is dropped, and at most 20 texts wait; the history has recorded both
  // cases anyway.
  if (FPending.contains(text) || FPending.size() >= 20) return;
  FPending << text;
  if (!FShowing && !FQueued) {
    FQueued = true;
    QTimer::singleShot(0, this, [this] { ShowNext(); });
  }
}

void TZRKErrorReporter::ShowNext() {
  FQueued = false;
  if (FShowing) return;
  FShowing = true;
  // Texts reported while a box is open only join FPending, because FShowing blocks a new timer,
  // and this same loop shows them next.
  while (!FPending.isEmpty()) {
    QString text = FPending.takeFirst();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Ostrolog"), text, QMessageBox::Ok,
                    FWindow.data());
    box.exec();
  }
  FShowing = false;
}

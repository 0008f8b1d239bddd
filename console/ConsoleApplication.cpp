/*
 * Sets the application's names and quit rule, and catches any exception leaving event delivery in
 * notify, reporting it through the main window's error reporter while that window exists and to
 * stderr otherwise.
 */
#include "console/ConsoleApplication.h"

#include <QMessageBox>
#include <cstdio>

#include "console/ErrorReporter.h"
#include "console/MainLogConsole.h"

TZRKConsoleApplication::TZRKConsoleApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Ostrolog"));
  setApplicationDisplayName(QStringLiteral("Ostrolog"));
  setDesktopFileName(QStringLiteral("ostrolog-console"));
  setQuitOnLastWindowClosed(true);
}

bool TZRKConsoleApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    const QString text = TZRKErrorReporter::TextOf(std::current_exception());
    // FWindow is a QPointer, so it reads null once the window is destroyed and the text goes to
    // stderr instead.
    if (FWindow)
      FWindow->Errors().Report(text);
    else
      std::fprintf(stderr, "OstrologConsole: %s\n", text.toUtf8().constData());
    // False marks the event as unhandled and lets the event loop go on.
    return false;
  }
}

void TZRKConsoleApplication::ShowFatal(const QString& text) {
  std::fprintf(stderr, "OstrologConsole: %s\n", text.toUtf8().constData());
  QMessageBox::critical(nullptr, QStringLiteral("Ostrolog"), text);
}

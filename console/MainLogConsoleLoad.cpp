// Reading a log file into the window. The file is read on a worker thread
// while the user-interface thread keeps its event loop turning (the progress
// with Cancel, repaints, live messages); the messages are then accepted on
// the user-interface thread as if they had just arrived.
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <exception>
#include <thread>

#include "console/ErrorReporter.h"
#include "console/LogTree.h"
#include "console/MainLogConsole.h"
#include "console/QtText.h"
#include "controls/KwTreeView.h"
#include "controls/RecentFiles.h"
#include "reception/WMCopyDataCollector.h"
#include "views/LogView.h"

namespace {

QString ReadingLabel(int64_t read, int32_t count) {
  if (count > 0) return QStringLiteral("Reading %1 of %2 messages").arg(read).arg(count);
  return QStringLiteral("Reading %1 messages").arg(read);
}

}  // namespace

TZRKLogCollector::TZRKLogRead TZRKMainLogConsole::ReadLogFileApart(const QString& fileName) {
  struct Outcome {
    TZRKLogCollector::TZRKLogRead read;
    std::exception_ptr error;
    std::atomic<bool> done{false};
  } outcome;
  TZRKLogCollector::TZRKReadControl control;
  const std::string name = fileName.toStdString();
  const TZRKLogReadOptions options = Log().ReadOptions();
  QEventLoop loop;

  // The progress shows the count read about ten times a second; Cancel stops
  // the reader after the message being decoded.
  QTimer progress;
  progress.setInterval(80);
  QObject::connect(&progress, &QTimer::timeout, this, [this, &control] {
    if (!FProgress) return;
    if (FProgress->wasCanceled()) control.Cancel.store(true);
    const int32_t count = control.Count.load(std::memory_order_relaxed);
    const int64_t read = control.Read.load(std::memory_order_relaxed);
    FProgress->setRange(0, std::max(count, 1));
    FProgress->setValue(static_cast<int>(std::min<int64_t>(read, std::max(count, 1))));
    FProgress->setLabelText(ReadingLabel(read, count));
  });
  if (FProgress)
    QObject::connect(FProgress, &QProgressDialog::canceled, &loop,
                     [&control] { control.Cancel.store(true); });

  // Whatever ends the wait, the worker is stopped and joined before the
  // outcome and the control go.
  struct Join {
    std::thread worker;
    TZRKLogCollector::TZRKReadControl& control;
    TZRKLogCollector::TZRKReadControl*& published;
    const std::atomic<bool>& done;
    ~Join() {
      // The wait ends early only when the application quits: the reader
      // then stops after the message being decoded.
      if (!done.load()) control.Cancel.store(true);
      if (worker.joinable()) worker.join();
      published = nullptr;
    }
  };
  {
    FReadControl = &control;
    // Nothing thrown on the worker leaves it: it comes back as the
    // outcome's error and is thrown here, on the user-interface thread.
    Join join{std::thread([&outcome, &control, &loop, name, options]() noexcept {
                try {
                  outcome.read = TZRKLogCollector::ReadLogFile(name, options, &control);
                } catch (...) {
                  outcome.error = std::current_exception();
                }
                outcome.done.store(true);
                QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
              }),
              control, FReadControl, outcome.done};
    progress.start();
    if (!outcome.done.load()) loop.exec();
    progress.stop();
  }
  if (outcome.error) std::rethrow_exception(outcome.error);
  return std::move(outcome.read);
}

bool TZRKMainLogConsole::OpenLogFile(const QString& fileName) {
  if (IsLoading()) return false;
  ClearView();
  // The file name is set only when the whole file is the log: "Save" must
  // never write a partial log (or an empty one) over the file it came from.
  FFileName.clear();
  FProgress =
      new QProgressDialog(QStringLiteral("Loading log"), QStringLiteral("Cancel"), 0, 1, this);
  FProgress->setWindowTitle(QStringLiteral("Loading log"));
  FProgress->setWindowModality(Qt::WindowModal);
  FProgress->setMinimumDuration(300);
  FProgress->setAutoClose(false);
  FProgress->setAutoReset(false);
  FLastProgressPaint = -1;
  FProgressClock.start();
  FReading = true;
  FCloseAfterRead = false;
  UpdateCommandStates();
  // The pages and panels are drawn once the file is in; meanwhile only the
  // progress repaints.
  std::vector<QWidget*> frozen{pgViews, eltProcesses, eltWatch, cbelCallStack, elxtCallStack};
  for (QWidget* w : frozen) w->setUpdatesEnabled(false);
  // Nor do the pages' views take rows while they cannot paint them: a view
  // lays out all its rows each time some are added, which would cost more
  // than the load itself.
  for (TLogTree* frame : FLogTreeList.Items()) frame->SetPublicationHeld(true);
  HoldPanels(true);
  struct Thaw {
    TZRKMainLogConsole& window;
    std::vector<QWidget*>& widgets;
    QPointer<QProgressDialog>& progress;
    bool& reading;
    ~Thaw() {
      reading = false;
      for (TLogTree* frame : window.FLogTreeList.Items()) frame->SetPublicationHeld(false);
      window.HoldPanels(false);
      for (QWidget* w : widgets) w->setUpdatesEnabled(true);
      delete progress;
    }
  } thaw{*this, frozen, FProgress, FReading};
  bool ok = true;
  try {
    TZRKLogCollector::TZRKLogRead read = ReadLogFileApart(fileName);
    FReading = false;
    if (FCloseAfterRead) {
      // The window is closing: nothing is shown any more.
      return false;
    }
    if (read.Cancelled && FProgress) {
      // What was read before Cancel is shown; Cancel can stop that too.
      FProgress->reset();
      FLastProgressPaint = -1;
    }
    // Live messages that arrived while the file was read are shown; the
    // log they belong to goes now, and with it every reference to them.
    if (!read.Damaged) {
      ClearLiveArrivals();
      // A view without a filter shows a line for nearly every message.
      for (TLogTree* frame : FLogTreeList.Items())
        if (frame->View() && frame->View()->FilterController().Count() == 0)
          frame->Core().ReserveLines(read.Messages.size());
    }
    TZRKLogCollector::TZRKLoadResult result = Log().AcceptRead(read);
    switch (result.Status) {
      case TZRKLogCollector::lrLoaded:
        FFileName = ostro::console::U(fileName);
        FRecentFiles->Add(fileName);
        break;
      case TZRKLogCollector::lrCancelled:
        // What was read stays; the file itself is sound.
        FRecentFiles->Add(fileName);
        break;
      case TZRKLogCollector::lrDamaged: {
        ok = false;
        const QString text =
            QStringLiteral("The log file %1 is damaged: %2 (reading stopped at message %3).")
                .arg(fileName, QString::fromStdString(result.Error))
                .arg(result.Index);
        if (!result.Recovered.empty() &&
            AskKeepRecovered(text +
                             QStringLiteral("\n\nKeep the %1 messages read before the damage?")
                                 .arg(result.Recovered.size()))) {
          // Kept messages are a log of their own (modified, no file name).
          ClearLiveArrivals();
          Log().KeepRecovered(result);
        } else {
          FErrors->Report(text);
        }
        break;
      }
    }
  } catch (...) {
    ok = false;
    FErrors->Report(QStringLiteral("Cannot read %1: %2")
                        .arg(fileName, TZRKErrorReporter::TextOf(std::current_exception())));
  }
  FReading = false;
  UpdateCommandStates();
  for (TLogTree* frame : FLogTreeList.Items()) frame->Flush();
  return ok;
}

void TZRKMainLogConsole::ClearLiveArrivals() {
  if (!Log().MessageList().empty()) ClearView();
}

void TZRKMainLogConsole::CancelOpening() {
  if (FReadControl) FReadControl->Cancel.store(true);
  Log().CancelLoading();
}

bool TZRKMainLogConsole::AskKeepRecovered(const QString& text) {
  if (FSettings.KeepRecovered) return FSettings.KeepRecovered(text);
  return QMessageBox::question(this, QStringLiteral("Damaged log file"), text,
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

void TZRKMainLogConsole::LoadingProgress(int count, int index) {
  // Repaint and answer the user about ten times a second, not per message
  // (and right at the start, so that Cancel is there at once). The clock is
  // read only every few dozen messages.
  if (FLastProgressPaint >= 0 && (index & 63) != 0 && index + 1 < count) return;
  const qint64 now = FProgressClock.isValid() ? FProgressClock.elapsed() : 0;
  if (FLastProgressPaint >= 0 && now - FLastProgressPaint < 80 && index + 1 < count) return;
  FLastProgressPaint = now;
  if (FPanelsHeld) {
    // The panels catch up once per repaint.
    HoldPanels(false);
    HoldPanels(true);
  }
  if (FProgress) {
    FProgress->setRange(0, std::max(count, 1));
    FProgress->setValue(index + 1);
    FProgress->setLabelText(QStringLiteral("Loading %1 of %2 messages").arg(index).arg(count));
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
  if (FProgress && FProgress->wasCanceled()) Log().CancelLoading();
}

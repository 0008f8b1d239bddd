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
#include <optional>
#include <thread>
#include <vector>

#include "console/ErrorReporter.h"
#include "console/LogTree.h"
#include "console/MainLogConsole.h"
#include "console/QtText.h"
#include "console/core/ConsoleSubtypes.h"
#include "console/core/VerdictWorker.h"
#include "controls/KwTreeView.h"
#include "controls/RecentFiles.h"
#include "reception/WMCopyDataCollector.h"
#include "views/ChainVerdicts.h"
#include "views/LogView.h"

namespace {

QString ReadingLabel(int64_t read, int32_t count) {
  if (count > 0) return QStringLiteral("Reading %1 of %2 messages").arg(read).arg(count);
  return QStringLiteral("Reading %1 messages").arg(read);
}

// Hands the messages read to the worker that evaluates the views' chains.
class VerdictFeed final : public TZRKLogCollector::TZRKReadControl::Watcher {
 public:
  explicit VerdictFeed(TZRKVerdictWorker& worker) : FWorker(worker) {}
  void MessagesRead(const TZRKLogCollector::TZRKMessageList& all, size_t from) override {
    FBatch.clear();
    for (size_t i = from; i < all.size(); ++i) FBatch.push_back(all[i].get());
    FWorker.Push(FBatch);
  }
  void ReadFailed() noexcept override { FWorker.Stop(); }

 private:
  TZRKVerdictWorker& FWorker;
  std::vector<const TZRKLogMessage*> FBatch;
};

}  // namespace

std::vector<TZRKLogView*> TZRKMainLogConsole::FrameViews() const {
  std::vector<TZRKLogView*> views;
  for (TLogTree* frame : FLogTreeList.Items())
    if (frame->View()) views.push_back(frame->View());
  return views;
}

TZRKLogCollector::TZRKLogRead TZRKMainLogConsole::ReadLogFileApart(const QString& fileName,
                                                                   TZRKChainVerdicts* verdicts) {
  // Declared first, gone last: the threads post to the loop until they are
  // joined.
  QEventLoop loop;
  struct Outcome {
    TZRKLogCollector::TZRKLogRead read;
    std::exception_ptr error;
    std::atomic<bool> done{false};
  } outcome;
  TZRKLogCollector::TZRKReadControl control;
  const std::string name = fileName.toStdString();
  const TZRKLogReadOptions options = Log().ReadOptions();

  // The wait ends when the reader and the evaluating worker are both done.
  // The worker is stopped and joined before the messages can go (it is
  // declared after the outcome that holds them).
  std::optional<TZRKVerdictWorker> worker;
  std::optional<VerdictFeed> feed;
  auto allDone = [&outcome, &worker] { return outcome.done.load() && (!worker || worker->Done()); };
  auto checkDone = [&loop, allDone] {
    QMetaObject::invokeMethod(
        &loop,
        [&loop, allDone] {
          if (allDone()) loop.quit();
        },
        Qt::QueuedConnection);
  };
  if (verdicts) {
    worker.emplace(*verdicts, checkDone);
    feed.emplace(*worker);
    control.Watch = &*feed;
  }
  struct Published {
    TZRKVerdictWorker*& slot;
    ~Published() { slot = nullptr; }
  } published{FVerdictWorker};
  FVerdictWorker = worker ? &*worker : nullptr;

  // The progress shows the count read about ten times a second; Cancel stops
  // the reader after the message being decoded.
  QTimer progress;
  progress.setInterval(80);
  QObject::connect(&progress, &QTimer::timeout, this, [this, &control, &worker] {
    if (!FProgress) return;
    if (FProgress->wasCanceled()) {
      control.Cancel.store(true);
      if (worker) worker->Stop();
    }
    const int32_t count = control.Count.load(std::memory_order_relaxed);
    const int64_t read = control.Read.load(std::memory_order_relaxed);
    FProgress->setRange(0, std::max(count, 1));
    FProgress->setValue(static_cast<int>(std::min<int64_t>(read, std::max(count, 1))));
    FProgress->setLabelText(ReadingLabel(read, count));
  });
  if (FProgress)
    QObject::connect(FProgress, &QProgressDialog::canceled, &loop, [&control, &worker] {
      control.Cancel.store(true);
      if (worker) worker->Stop();
    });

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
    Join join{std::thread([&outcome, &control, &worker, checkDone, name, options]() noexcept {
                try {
                  outcome.read = TZRKLogCollector::ReadLogFile(name, options, &control);
                } catch (...) {
                  outcome.error = std::current_exception();
                }
                outcome.done.store(true);
                if (worker) worker->Finish();
                checkDone();
              }),
              control, FReadControl, outcome.done};
    progress.start();
    if (!allDone()) loop.exec();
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
      if (window.FLoadVerdicts) {
        window.FLoadVerdicts->Detach(window.FrameViews());
        window.FLoadVerdicts.reset();
      }
    }
  } thaw{*this, frozen, FProgress, FReading};
  bool ok = true;
  try {
    // The views' chains and markers are evaluated on another worker while
    // the file is read, on copies; accepting the messages then looks the
    // answers up. Only while the log keeps its messages: a message the log
    // frees after showing it could give its address to a later one.
    std::shared_ptr<TZRKChainVerdicts> verdicts;
    if (Log().Logged()) {
      verdicts = std::make_shared<TZRKChainVerdicts>(SubtypeNewComment);
      for (TZRKLogView* view : FrameViews()) verdicts->AddView(*view);
      if (verdicts->Empty()) verdicts.reset();
    }
    TZRKLogCollector::TZRKLogRead read = ReadLogFileApart(fileName, verdicts.get());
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
    if (verdicts && !read.Damaged && Log().Logged()) {
      FLoadVerdicts = verdicts;
      FLoadVerdictsLogSize = 0;
      FLoadVerdicts->Attach(FrameViews());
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
  if (FVerdictWorker) FVerdictWorker->Stop();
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
  if (FLoadVerdicts) {
    // Whatever ran meanwhile may have changed a chain or a view. Should the
    // log have lost messages (it never does while loading), their addresses
    // could come back: the answers are dropped.
    const size_t size = Log().MessageList().size();
    if (size < FLoadVerdictsLogSize || !Log().Logged()) {
      FLoadVerdicts->Detach(FrameViews());
      FLoadVerdicts.reset();
    } else {
      FLoadVerdictsLogSize = size;
      FLoadVerdicts->Attach(FrameViews());
    }
  }
}

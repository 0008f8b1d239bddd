// Reading a log file into the window. The file is read on one worker
// thread, the views' chains are worked out for its messages on a second,
// and the user-interface thread accepts them batch by batch as they come,
// as if they had just arrived, keeping its event loop turning (the progress
// with Cancel, live messages) in between.
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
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

QString LoadingLabel(int64_t done, int32_t count) {
  if (count > 0) return QStringLiteral("Loading %1 of %2 messages").arg(done).arg(count);
  return QStringLiteral("Loading %1 messages").arg(done);
}

// Hands the messages read on to the worker, batch by batch.
class WorkerFeed final : public TZRKLogCollector::TZRKReadControl::Sink {
 public:
  explicit WorkerFeed(TZRKVerdictWorker& worker) : FWorker(worker) {}
  void Take(TZRKLogCollector::TZRKMessageList& batch) override { FWorker.Push(batch); }

 private:
  TZRKVerdictWorker& FWorker;
};

}  // namespace

std::vector<TZRKLogView*> TZRKMainLogConsole::FrameViews() const {
  std::vector<TZRKLogView*> views;
  for (TLogTree* frame : FLogTreeList.Items())
    if (frame->View()) views.push_back(frame->View());
  return views;
}

bool TZRKMainLogConsole::StreamLogFile(const QString& fileName, QString& damage,
                                       int64_t& damagedKept) {
  // Declared first, gone last: the threads post to the loop until they are
  // joined.
  QEventLoop loop;
  bool woken = false;
  std::atomic<bool> wakePosted{false};
  // Called on the threads whenever there is something to take or they are
  // done: one wake-up waits in the loop's queue at most.
  auto wake = [&loop, &woken, &wakePosted]() noexcept {
    if (wakePosted.exchange(true)) return;
    QMetaObject::invokeMethod(
        &loop,
        [&loop, &woken, &wakePosted] {
          wakePosted.store(false);
          woken = true;
          loop.quit();
        },
        Qt::QueuedConnection);
  };

  // The views' chains and markers are worked out on the second worker, on
  // copies; accepting the messages looks the answers up. Only while the log
  // keeps its messages: a message the log frees after showing it could give
  // its address to a later one.
  std::shared_ptr<TZRKChainVerdicts> verdicts;
  std::shared_ptr<TZRKChainVerdicts> twin;
  if (Log().Logged()) {
    verdicts = std::make_shared<TZRKChainVerdicts>(SubtypeNewComment);
    for (TZRKLogView* view : FrameViews()) verdicts->AddView(*view);
    if (verdicts->Empty())
      verdicts.reset();
    else
      twin = verdicts->MakeTwin();
  }

  struct Outcome {
    TZRKLogCollector::TZRKLogRead read;
    std::exception_ptr error;
    std::atomic<bool> done{false};
  } outcome;
  TZRKLogCollector::TZRKReadControl control;
  // Gone after the reader (joined below), before the outcome and the loop.
  TZRKVerdictWorker worker(twin, wake);
  WorkerFeed feed(worker);
  control.Handoff = &feed;
  struct Published {
    TZRKVerdictWorker*& worker;
    TZRKLogCollector::TZRKReadControl*& control;
    ~Published() {
      worker = nullptr;
      control = nullptr;
    }
  } published{FVerdictWorker, FReadControl};
  FVerdictWorker = &worker;
  FReadControl = &control;

  std::optional<TZRKLogCollector::TZRKStreamedLoad> load;
  load.emplace(Log());
  FLoadVerdicts = verdicts;
  FLoadVerdictsLogSize = 0;
  bool attached = false;
  const std::string name = fileName.toStdString();

  // Cancel stops the reader after the message being decoded, drops what
  // was read but not yet shown and ends the load.
  bool stop = false;
  auto cancel = [this, &control, &worker, &stop, &woken, &loop] {
    control.Cancel.store(true);
    worker.Stop();
    Log().CancelLoading();
    stop = true;
    woken = true;
    loop.quit();
  };
  if (FProgress) QObject::connect(FProgress, &QProgressDialog::canceled, &loop, cancel);
  // While the window waits for messages, the progress shows how many were
  // accepted about ten times a second.
  QTimer progress;
  progress.setInterval(80);
  QObject::connect(&progress, &QTimer::timeout, &loop, [this, &control, &load] {
    if (!FProgress) return;
    const int32_t count = control.Count.load(std::memory_order_relaxed);
    const int64_t done = load ? load->Accepted() : 0;
    FProgress->setRange(0, std::max(count, 1));
    FProgress->setValue(static_cast<int>(std::min<int64_t>(done, std::max(count, 1))));
    FProgress->setLabelText(LoadingLabel(done, count));
  });

  {
    // Whatever ends the wait, the reader is stopped and joined before the
    // worker, the outcome and the control go.
    struct Join {
      std::thread reader;
      TZRKLogCollector::TZRKReadControl& control;
      const std::atomic<bool>& done;
      ~Join() {
        if (!done.load()) control.Cancel.store(true);
        if (reader.joinable()) reader.join();
      }
    };
    const TZRKLogReadOptions options = Log().ReadOptions();
    // Nothing thrown on the reader leaves it: it comes back as the
    // outcome's error and is thrown here, on the user-interface thread.
    Join join{std::thread([&outcome, &control, &worker, wake, name, options]() noexcept {
                try {
                  outcome.read = TZRKLogCollector::ReadLogFile(name, options, &control);
                } catch (...) {
                  outcome.error = std::current_exception();
                }
                outcome.done.store(true);
                worker.Finish();
                wake();
              }),
              control, outcome.done};
    progress.start();
    for (;;) {
      if (stop || FCloseAfterRead) break;
      // Read before looking for a batch: a worker done before the look has
      // handed on everything it will.
      const bool done = worker.Done();
      TZRKVerdictWorker::TStage stage;
      if (worker.Take(stage)) {
        if (FLoadVerdicts) {
          FLoadVerdicts->PutRows(std::move(stage.Rows));
          if (!attached) FLoadVerdicts->Attach(FrameViews());
          attached = true;
        }
        if (!load->Accept(stage.Messages, control.Count.load(std::memory_order_relaxed))) break;
        worker.Recycle(std::move(stage.Messages));
        continue;
      }
      if (done) break;
      woken = false;
      loop.exec();
      if (!woken) {
        // Not woken by the threads or Cancel: the application is quitting.
        cancel();
        break;
      }
    }
    progress.stop();
    if (stop || FCloseAfterRead || !worker.Done()) {
      control.Cancel.store(true);
      worker.Stop();
    }
  }
  if (FProgress) FProgress->disconnect(&loop);
  FReading = false;
  if (FCloseAfterRead) return false;  // the window is closing: nothing more is shown
  if (outcome.error && !stop) {
    load.reset();
    std::rethrow_exception(outcome.error);
  }
  if (worker.Lost()) {
    load.reset();
    FErrors->Report(QStringLiteral("Not enough memory to load %1: the log holds the first %2 "
                                   "messages of the file.")
                        .arg(fileName)
                        .arg(Log().MessageList().size()));
    return false;
  }
  const int64_t accepted = load->Accepted();
  TZRKLogCollector::TZRKLoadResult result = load->Finish(outcome.read);
  load.reset();
  switch (result.Status) {
    case TZRKLogCollector::lrLoaded:
      FFileName = ostro::console::U(fileName);
      FRecentFiles->Add(fileName);
      return true;
    case TZRKLogCollector::lrCancelled:
      // What was shown stays; the file itself is sound.
      FRecentFiles->Add(fileName);
      return true;
    case TZRKLogCollector::lrDamaged:
      break;
  }
  // The messages before the damage are shown; once the window is drawn
  // again the user decides whether they stay (OpenLogFile asks).
  damage = QStringLiteral("The log file %1 is damaged: %2 (reading stopped at message %3).")
               .arg(fileName, QString::fromStdString(result.Error))
               .arg(result.Index);
  damagedKept = accepted;
  return false;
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
  QString damage;
  int64_t damagedKept = 0;
  bool ok = false;
  {
    struct Thaw {
      TZRKMainLogConsole& window;
      std::vector<QWidget*>& widgets;
      QPointer<QProgressDialog>& progress;
      bool& reading;
      ~Thaw() {
        reading = false;
        if (window.FLoadVerdicts) {
          window.FLoadVerdicts->Detach(window.FrameViews());
          window.FLoadVerdicts.reset();
        }
        for (TLogTree* frame : window.FLogTreeList.Items()) frame->SetPublicationHeld(false);
        window.HoldPanels(false);
        for (QWidget* w : widgets) w->setUpdatesEnabled(true);
        delete progress;
      }
    } thaw{*this, frozen, FProgress, FReading};
    try {
      ok = StreamLogFile(fileName, damage, damagedKept);
    } catch (...) {
      ok = false;
      FErrors->Report(QStringLiteral("Cannot read %1: %2")
                          .arg(fileName, TZRKErrorReporter::TextOf(std::current_exception())));
    }
  }
  UpdateCommandStates();
  for (TLogTree* frame : FLogTreeList.Items()) frame->Flush();
  if (!damage.isEmpty()) {
    // Asked with the window drawn again, the kept messages behind the box.
    const bool keep =
        damagedKept > 0 &&
        AskKeepRecovered(
            damage +
            QStringLiteral("\n\nKeep the %1 messages read before the damage?").arg(damagedKept));
    if (!keep) {
      // A kept log of its own is modified and has no file name.
      if (damagedKept > 0) ClearView();
      FErrors->Report(damage);
    }
  }
  return ok;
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
  const bool last = count > 0 && index + 1 >= count;
  if (FLastProgressPaint >= 0 && (index & 63) != 0 && !last) return;
  const qint64 now = FProgressClock.isValid() ? FProgressClock.elapsed() : 0;
  if (FLastProgressPaint >= 0 && now - FLastProgressPaint < 80 && !last) return;
  FLastProgressPaint = now;
  if (FPanelsHeld) {
    // The panels catch up once per repaint.
    HoldPanels(false);
    HoldPanels(true);
  }
  if (FProgress) {
    FProgress->setRange(0, std::max(count, 1));
    FProgress->setValue(std::min(index + 1, std::max(count, 1)));
    FProgress->setLabelText(LoadingLabel(index + 1, count));
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
  if (FProgress && FProgress->wasCanceled()) Log().CancelLoading();
  if (FLoadVerdicts) {
    // Whatever ran meanwhile may have changed a chain or a view. Should the
    // log have lost messages (it never does while loading), their addresses
    // could come back: the answers are dropped.
    const size_t size = Log().MessageList().size();
    if (size < FLoadVerdictsLogSize || !Log().Logged() || Log().IgnorePackets()) {
      FLoadVerdicts->Detach(FrameViews());
      FLoadVerdicts.reset();
    } else {
      FLoadVerdictsLogSize = size;
      FLoadVerdicts->Attach(FrameViews());
    }
  }
}

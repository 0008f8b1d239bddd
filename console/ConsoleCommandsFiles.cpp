// Log files: open (with the question about unsaved changes), save, save as,
// export, and files dropped on the window.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <cstring>

#include "console/ConsoleCommands.h"
#include "console/ErrorReporter.h"
#include "console/LogTree.h"
#include "console/MainLogConsole.h"
#include "console/QtText.h"
#include "console/forms/ProgressWorker.h"
#include "controls/RecentFiles.h"
#include "export/ExportIcons.h"
#include "export/ExportSettings.h"
#include "export/ExportSource.h"
#include "export/ExporterFactory.h"
#include "export/LogExporter.h"
#include "foundation/SafeFileWrite.h"
#include "logmsg/LogStream.h"
#include "plugins/core/BuiltInSubtypes.h"
#include "reception/LogCollector.h"
#include "resources/icons/Icons.h"

namespace {

// Thrown from inside the save callback to unwind out of SafeFileWrite and RunWithProgress when the
// user cancels. SaveTo catches it separately, so a cancel reports no error.
struct Cancelled {};

// The subtype pictures the HTML export writes beside its file.
class TSubtypeIcons final : public IZRKExportIconSource {
 public:
  int IndexForSubtype(const ostro::Guid& subtype) const override {
    return BuiltInSubtypeImageIndex(subtype);
  }
  // Returns nullopt when the index has no picture (an empty span); otherwise the bytes are copied
  // into a vector the caller owns.
  std::optional<std::vector<uint8_t>> Png(int index) const override {
    std::span<const uint8_t> png = ostro::icons::SubtypeImagePng(index);
    if (png.empty()) return std::nullopt;
    return std::vector<uint8_t>(png.begin(), png.end());
  }
};

// Whether the file starts as a log file does; the reason when it does not.
QString LogFileProblem(const QString& name) {
  // An empty result means the file opened and began with the six-byte marker. A file shorter than
  // six bytes, or with other leading bytes, gives "Corrupted log stream"; an open failure gives
  // the system's error text.
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  char magic[6] = {};
  if (file.read(magic, 6) != 6 || std::memcmp(magic, "ZRKLOG", 6) != 0)
    return QStringLiteral("Corrupted log stream");
  return {};
}

}  // namespace

// An empty name means the dialog was dismissed, and nothing is opened.
bool TZRKConsoleCommands::OpenWithDialog() {
  const QString name = FPrompts.LogFileName(false);
  if (name.isEmpty()) return false;
  return OpenFile(name);
}

// Refused while a load runs. The save question is asked only for a modified, non-empty log, and
// the file is checked before the current log is given up.
bool TZRKConsoleCommands::OpenFile(const QString& name) {
  if (FWindow.IsLoading()) return false;
  if (FModified && !FWindow.Log().MessageList().empty()) {
    const TZRKAnswer answer = FPrompts.Question(
        QStringLiteral("Save confirmation"),
        QStringLiteral("Log was modified. Do you want to save it before open new one?"));
    if (answer == ansCancel) return false;
    if (answer == ansYes && !Save()) return false;  // a cancelled or failed save keeps the log
  }
  // The log on screen goes only for a file that is a log file at all.
  if (const QString problem = LogFileProblem(name); !problem.isEmpty()) {
    FWindow.Errors().Report(QStringLiteral("Cannot read %1: %2").arg(name, problem));
    return false;
  }
  // The command states are updated whether or not the open succeeded.
  const bool ok = FWindow.OpenLogFile(name);
  UpdateStates();
  return ok;
}

// A log with no file name yet goes through SaveAs, which asks for one.
bool TZRKConsoleCommands::Save() {
  if (FWindow.FileName().empty()) return SaveAs();
  return SaveTo(ostro::console::Q(FWindow.FileName()));
}

// The new name is recorded only after a successful write. A failed or cancelled save keeps the old
// name and status.
bool TZRKConsoleCommands::SaveAs() {
  const QString name = FPrompts.LogFileName(true);
  if (name.isEmpty()) return false;
  if (!SaveTo(name)) return false;
  FWindow.FFileName = ostro::console::U(name);
  FWindow.UpdateStatus();
  UpdateStates();
  return true;
}

// Progress and the cancel flag are looked at only when i is a multiple of 1024 (0, 1024, 2048, …).
// A cancel therefore lands within 1024 messages. FModified is cleared only when the whole run
// reports done.
bool TZRKConsoleCommands::SaveTo(const QString& name) {
  if (FWindow.IsLoading()) return false;
  const auto& list = FWindow.Log().MessageList();
  bool done = false;
  try {
    done = RunWithProgress(QStringLiteral("Saving log"), [&](TZRKProgressWorker& worker) {
      worker.Total.store(static_cast<int64_t>(list.size()));
      ostro::SafeFileWrite(name.toStdString(), [&](ostro::Stream& out) {
        SaveLogStream(out, list.size(), [&](size_t i) -> const TZRKLogMessage& {
          // For i = 2047, (i & 1023) is 1023, so it is skipped; for i = 2048 it is 0, so progress
          // is stored.
          if ((i & 1023) == 0) {
            worker.Current.store(static_cast<int64_t>(i));
            if (worker.Cancel.load()) throw Cancelled{};
          }
          return *list[i];
        });
      });
    });
  } catch (const Cancelled&) {
    done = false;
  } catch (...) {
    FWindow.Errors().Report(QStringLiteral("Cannot save the log: %1")
                                .arg(TZRKErrorReporter::TextOf(std::current_exception())));
    return false;
  }
  if (done) FModified = false;
  return done;
}

// An empty log exports nothing. An empty optional from the prompt, such as a dismissed dialog,
// skips the export too.
void TZRKConsoleCommands::Export() {
  if (FWindow.Log().MessageList().empty()) return;
  if (auto settings = FPrompts.Export()) ExportTo(*settings);
}

bool TZRKConsoleCommands::ExportTo(const TZRKExportSettings& settings) {
  if (FWindow.IsLoading()) return false;
  const auto& list = FWindow.Log().MessageList();
  TZRKExportSettings own = settings;
  // Static, so the one instance outlives any exporter that keeps the pointer.
  static const TSubtypeIcons icons;
  std::unique_ptr<TZRKLogExporter> exporter = CreateLogExporter(own, &icons);
  bool saved = false;
  try {
    const bool finished =
        RunWithProgress(QStringLiteral("Exporting log"), [&](TZRKProgressWorker& worker) {
          TZRKMessageListSource source(list);
          worker.Total.store(source.Count());
          // The callback returns whether to go on: false as soon as Cancel is set.
          saved = exporter->Save(source, [&](int64_t done, int64_t) {
            worker.Current.store(done);
            return !worker.Cancel.load();
          });
        });
    // True only when the progress run finished and the exporter reported the file saved.
    return finished && saved;
  } catch (...) {
    FWindow.Errors().Report(QStringLiteral("Cannot export the log: %1")
                                .arg(TZRKErrorReporter::TextOf(std::current_exception())));
    return false;
  }
}

// --- Files dropped on the window ------------------------------------------------------

namespace {
// Returns the first local URL whose path ends in ".lgl" in any letter case, so "Run.LGL"
// qualifies. It returns an empty string when there is none or no mime data.
QString DroppedLogFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls())
    if (url.isLocalFile() &&
        url.toLocalFile().endsWith(QStringLiteral(".lgl"), Qt::CaseInsensitive))
      return url.toLocalFile();
  return {};
}
}  // namespace

// The drag is accepted only for a dropped log file while no load is running.
void TZRKMainLogConsole::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedLogFile(event->mimeData()).isEmpty() && !IsLoading())
    event->acceptProposedAction();
  else
    event->ignore();
}

// There is no loading check here; OpenFile itself refuses while a load runs.
void TZRKMainLogConsole::dropEvent(QDropEvent* event) {
  const QString file = DroppedLogFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  // Opened once the drop is over, so the source application is not held.
  QMetaObject::invokeMethod(
      this, [this, file] { Guard([&] { FCommands->OpenFile(file); }); }, Qt::QueuedConnection);
}

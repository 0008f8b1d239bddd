// The base of the four exporters. An exporter writes each message as it is
// handed over and keeps nothing of it, so that a log of millions of messages
// is exported with a few buffers of memory.
//
// A save runs: BeginExport (the start of the file), Export for every message
// of the source in order, EndExport (the end of the file), SaveSideFiles
// (files beside the export: the HTML pictures); then the export file is put in
// place. Descendants fill in these steps and write through Out() or
// OutBuffer().
//
// Progress and cancelling: the progress event is called now and then (at
// most every 100 ms) with the messages written so far and the total, and once
// at the end; returning false cancels. Cancel() does the same from any
// thread. A cancelled save writes nothing: Save leaves Path as it was.
//
// How the console's Export command runs it:
//   TZRKExportSettings& s = dialog settings;            // owned by the dialog
//   auto exporter = CreateLogExporter(s, &iconAdapter);  // export/ExporterFactory.h
//   TZRKMessageListSource messages(collector.MessageList());
//   exporter->Save(messages, [&](int64_t done, int64_t total) {
//     /* show done / total, keep the window alive */ return !cancelPressed; });
// Save may also run on a worker thread while the stored log is left alone
// (the exporters only read messages); the progress event then runs on that
// thread and the Cancel button calls Cancel().
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "export/ExportSettings.h"
#include "export/ExportSource.h"
#include "foundation/Stream.h"
#include "logmsg/LogMessage.h"

// (messages written so far, messages in all or -1); false cancels the save.
using TZRKExportProgressEvent = std::function<bool(int64_t done, int64_t total)>;

class TZRKLogExporter {
 public:
  explicit TZRKLogExporter(TZRKExportSettings& settings) : FExportSettings(&settings) {}
  virtual ~TZRKLogExporter();
  TZRKLogExporter(const TZRKLogExporter&) = delete;
  TZRKLogExporter& operator=(const TZRKLogExporter&) = delete;

  TZRKExportSettings& ExportSettings() const { return *FExportSettings; }

  // Exports every message of the source to ExportSettings().Path() through
  // the safe file save: the file appears, or replaces the one there, only when
  // everything was written. Returns true when done, false when cancelled
  // (nothing was written). Failures throw: ostro::StreamError for a path that
  // cannot be written, and whatever the source throws.
  bool Save(IZRKExportSource& messages, const TZRKExportProgressEvent& progress = {});
  // The same onto a stream the caller owns (standard output, say); no side
  // files are written. Cancelled or failed, the rows written so far stay
  // written (the output is then cut short).
  bool SaveToStream(ostro::Stream& out, IZRKExportSource& messages,
                    const TZRKExportProgressEvent& progress = {});

  // Asks the running save to stop before the next message; safe from any
  // thread. A save that starts afterwards runs normally.
  void Cancel() { FCancel.store(true, std::memory_order_relaxed); }

 protected:
  virtual void BeginExport() = 0;
  // Writes the message's part of the file.
  virtual void Export(const TZRKLogMessage& message) = 0;
  virtual void EndExport() = 0;
  // After EndExport, before the export file is put in place; only when
  // saving to a file. Throws to fail the save.
  virtual void SaveSideFiles() {}

  // The output of the running save.
  ostro::Stream& Out() { return *FOut; }
  // The export file's path while Save runs; empty while SaveToStream runs.
  const std::string& TargetPath() const { return FTargetPath; }
  // Bytes for the output, passed on by FlushOut; OutBuffer is flushed
  // after every message once it holds 64 KiB, and at the end.
  std::string& OutBuffer() { return FBuffer; }
  void FlushOut();
  // Passes on every row written so far; for a save onto a stream that stops
  // half-way (a damaged source, a cancel), so that the rows before stay.
  virtual void FlushRows() { FlushOut(); }

 private:
  struct Cancelled {};
  // Runs the steps onto out; throws Cancelled.
  void Run(ostro::Stream& out, IZRKExportSource& messages, const TZRKExportProgressEvent& progress,
           bool sideFiles);

  TZRKExportSettings* FExportSettings;  // not owned
  ostro::Stream* FOut = nullptr;
  std::string FTargetPath;
  std::string FBuffer;
  std::atomic<bool> FCancel{false};
};

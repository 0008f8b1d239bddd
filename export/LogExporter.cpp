/*
 * Drives an export. Run calls the descendant's steps in order, collects their bytes in FBuffer and
 * passes them to FOut. Save wraps Run in a safe file write and also writes side files;
 * SaveToStream runs it straight onto the caller's stream. Cancelling is a private exception that
 * both entry points catch and turn into false.
 */
#include "export/LogExporter.h"

#include <chrono>

#include "foundation/SafeFileWrite.h"

namespace {

constexpr size_t kFlushAt = 64 * 1024;
constexpr auto kProgressEvery = std::chrono::milliseconds(100);

}  // namespace

TZRKLogExporter::~TZRKLogExporter() = default;

void TZRKLogExporter::FlushOut() {
  if (FBuffer.empty()) return;
  FOut->WriteBuffer(FBuffer.data(), FBuffer.size());
  FBuffer.clear();
}

void TZRKLogExporter::Run(ostro::Stream& out, IZRKExportSource& messages,
                          const TZRKExportProgressEvent& progress, bool sideFiles) {
  // Runs on every exit, normal or thrown, so the exporter keeps no pointer to the caller's stream
  // and frees its buffer afterwards.
  struct Reset {
    TZRKLogExporter& e;
    ~Reset() {
      e.FOut = nullptr;
      e.FBuffer.clear();
      e.FBuffer.shrink_to_fit();
    }
  } reset{*this};
  FOut = &out;
  // The extra 4 KiB lets the message that crosses 64 KiB fit without a reallocation before the
  // flush.
  FBuffer.reserve(kFlushAt + 4096);
  BeginExport();
  const int64_t total = messages.Count();
  int64_t done = 0;
  auto last = std::chrono::steady_clock::now();
  try {
    while (const TZRKLogMessage* m = messages.Next()) {
      // The flag is checked before each message, so a Cancel from another thread takes effect at
      // the next message.
      if (FCancel.load(std::memory_order_relaxed)) throw Cancelled{};
      Export(*m);
      ++done;
      if (FBuffer.size() >= kFlushAt) FlushOut();
      // The clock is read only every 256 messages, and the event fires only if 100 ms have passed
      // since the last call.
      if (progress && done % 256 == 0) {
        auto now = std::chrono::steady_clock::now();
        if (now - last >= kProgressEvery) {
          last = now;
          if (!progress(done, total)) throw Cancelled{};
        }
      }
    }
  } catch (...) {
    // A file is dropped whole; a stream keeps the rows before.
    if (!sideFiles) {
      try {
        FlushRows();
      } catch (...) {
      }
    }
    throw;
  }
  EndExport();
  FlushOut();
  // A cancel that arrives during EndExport still cancels, and the final progress call can cancel
  // as well.
  if (FCancel.load(std::memory_order_relaxed)) throw Cancelled{};
  if (progress && !progress(done, total)) throw Cancelled{};
  if (sideFiles) SaveSideFiles();
}

bool TZRKLogExporter::Save(IZRKExportSource& messages, const TZRKExportProgressEvent& progress) {
  FCancel.store(false, std::memory_order_relaxed);
  FTargetPath = FExportSettings->Path();
  // TargetPath is cleared however Save leaves, even when it throws.
  struct Clear {
    std::string& path;
    ~Clear() { path.clear(); }
  } clear{FTargetPath};
  try {
    ostro::SafeFileWrite(FTargetPath,
                         [&](ostro::Stream& out) { Run(out, messages, progress, true); });
  } catch (const Cancelled&) {
    return false;
  }
  return true;
}

bool TZRKLogExporter::SaveToStream(ostro::Stream& out, IZRKExportSource& messages,
                                   const TZRKExportProgressEvent& progress) {
  FCancel.store(false, std::memory_order_relaxed);
  FTargetPath.clear();
  try {
    Run(out, messages, progress, false);
  } catch (const Cancelled&) {
    return false;
  }
  return true;
}

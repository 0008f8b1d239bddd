/*
 * Exposes a log file to the exporter, reading one message per Next call and keeping only the
 * current one.
 */
#include "export/LogFileExportSource.h"

#include "logmsg/LogException.h"
#include "logmsg/logfile/LogStreamReader.h"

TZRKLogFileExportSource::TZRKLogFileExportSource(const std::string& path)
    : FFile(path, ostro::FileMode::Read), FReader(std::make_unique<TZRKLogStreamReader>(FFile)) {}

TZRKLogFileExportSource::~TZRKLogFileExportSource() = default;

const TZRKLogMessage* TZRKLogFileExportSource::Next() {
  // Freeing the previous message first is what limits each message's life to the next call.
  FCurrent.reset();
  if (!FReader->AtEnd()) FCurrent = FReader->Next();
  // Damage ends the export with its text after the messages that preceded it.
  if (!FCurrent && FReader->Damaged()) throw EZRKLogException(FReader->Error());
  return FCurrent.get();
}

int64_t TZRKLogFileExportSource::Count() const {
  return FReader->Count();
}

#include "export/LogFileExportSource.h"

#include "logmsg/LogStream.h"

TZRKLogFileExportSource::TZRKLogFileExportSource(const std::string& path)
    : FFile(path, ostro::FileMode::Read), FReader(std::make_unique<TZRKLogStreamReader>(FFile)) {}

TZRKLogFileExportSource::~TZRKLogFileExportSource() = default;

const TZRKLogMessage* TZRKLogFileExportSource::Next() {
  FCurrent.reset();
  if (FReader->AtEnd()) return nullptr;
  FCurrent = FReader->Next();
  return FCurrent.get();
}

int64_t TZRKLogFileExportSource::Count() const {
  return FReader->Count();
}

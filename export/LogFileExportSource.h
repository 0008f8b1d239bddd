// The messages of a log file (".lgl") as an export source, read one at a
// time as the export asks for them: what the command-line exporter exports.
// This is the one place where the export side reads log files.
#pragma once

#include <memory>
#include <string>

#include "export/ExportSource.h"
#include "foundation/Stream.h"

class TZRKLogStreamReader;

class TZRKLogFileExportSource final : public IZRKExportSource {
 public:
  // Opens the file and checks its header and body; failures throw
  // ostro::StreamError (the file cannot be opened) or EZRKLogException
  // ("Corrupted log stream", the decompressor's text).
  explicit TZRKLogFileExportSource(const std::string& path);
  ~TZRKLogFileExportSource() override;

  // Throws EZRKLogException "Message read error" for a message that cannot be
  // read, also when the file holds fewer messages than its header announces;
  // the text is the damage the reader found (the messages before it come first).
  const TZRKLogMessage* Next() override;
  int64_t Count() const override;

 private:
  ostro::FileStream FFile;
  std::unique_ptr<TZRKLogStreamReader> FReader;
  std::unique_ptr<TZRKLogMessage> FCurrent;
};

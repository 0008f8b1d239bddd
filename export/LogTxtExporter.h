// Text export: one line per message, ended by CR LF, in the 8-bit code page:
// Title, ComputerName, UserName, AppName, ProcessId and ThreadId (8
// upper-case hexadecimal digits each), DateTimeSent and DateTimeReceived
// (local date and time text), joined by the settings' separator. Fields are
// written as they are, separators and line breaks inside them included.
#pragma once

#include <string>
#include <string_view>

#include "export/LogExporter.h"

class TZRKLogTxtExporter : public TZRKLogExporter {
 public:
  explicit TZRKLogTxtExporter(TZRKExportSettings& settings) : TZRKLogExporter(settings) {}

 protected:
  void BeginExport() override {}
  void Export(const TZRKLogMessage& message) override;
  void EndExport() override {}
  // Appends one field to the line as the format writes it.
  virtual void AppendField(std::u16string_view field, std::u16string& line) const;

 private:
  std::u16string FLine;
  std::u16string FField;
};

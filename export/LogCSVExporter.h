// CSV export: the text export with the separator "," whatever the settings
// held, and a field that holds the separator, a double quote or a line break
// enclosed in double quotes with its quotes doubled (RFC 4180), so that every
// line keeps its eight columns.
#pragma once

#include "export/LogTxtExporter.h"

class TZRKLogCSVExporter : public TZRKLogTxtExporter {
 public:
  // Sets the settings' separator to ",".
  explicit TZRKLogCSVExporter(TZRKExportSettings& settings);

 protected:
  void AppendField(std::u16string_view field, std::u16string& line) const override;
};

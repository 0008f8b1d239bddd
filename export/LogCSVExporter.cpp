/*
 * Turns the text exporter into CSV by forcing the separator and quoting fields in AppendField.
 */
#include "export/LogCSVExporter.h"

TZRKLogCSVExporter::TZRKLogCSVExporter(TZRKExportSettings& settings)
    : TZRKLogTxtExporter(settings) {
  // This writes into the caller's settings, so the separator stays "," after the export.
  settings.SetSeparator(u",");
}

void TZRKLogCSVExporter::AppendField(std::u16string_view field, std::u16string& line) const {
  const std::u16string& sep = ExportSettings().Separator();
  // Example: the field a"b holds no comma but does hold a quote, so it is written as "a""b".
  const bool quote = field.find_first_of(u"\"\r\n") != std::u16string_view::npos ||
                     (!sep.empty() && field.find(sep) != std::u16string_view::npos);
  if (!quote) {
    line += field;
    return;
  }
  line.push_back(u'"');
  for (char16_t c : field) {
    if (c == u'"') line.push_back(u'"');
    line.push_back(c);
  }
  line.push_back(u'"');
}

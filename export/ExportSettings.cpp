/*
 * Maps format names to TZRKExportFormat by their position in kNames, so the table order must match
 * the enum values 0 to 3.
 */
#include "export/ExportSettings.h"

namespace {

const char* const kNames[] = {"text", "csv", "html", "xml"};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    // Only the left side is lowered, which works because every entry of kNames is lower case:
    // "HTML" matches "html".
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + ('a' - 'A'));
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<TZRKExportFormat> ExportFormatFromName(std::string_view name) {
  for (int i = 0; i < 4; ++i)
    if (EqualsNoCase(name, kNames[i])) return static_cast<TZRKExportFormat>(i);
  return std::nullopt;
}

const char* ExportFormatName(TZRKExportFormat format) {
  // A value past efmtXML gives an empty name instead of reading beyond the table.
  return format <= efmtXML ? kNames[format] : "";
}

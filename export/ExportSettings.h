// What an export writes: the format and its options, as the export dialog
// collects them. The dialog owns the settings; the exporters borrow them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum TZRKExportFormat : uint8_t {
  efmtText = 0,
  efmtCSV = 1,
  efmtHTML = 2,
  efmtXML = 3,
};

class TZRKExportSettings {
 public:
  TZRKExportFormat Format() const { return FFormat; }
  void SetFormat(TZRKExportFormat value) { FFormat = value; }
  // The column separator of the text format.
  const std::u16string& Separator() const { return FSeparator; }
  void SetSeparator(std::u16string value) { FSeparator = std::move(value); }
  // Leaves out the detail sections of exception messages (HTML and XML).
  bool OnlyTitles() const { return FOnlyTitles; }
  void SetOnlyTitles(bool value) { FOnlyTitles = value; }
  // Leaves out the row colours (HTML).
  bool BlackAndWhite() const { return FBlackAndWhite; }
  void SetBlackAndWhite(bool value) { FBlackAndWhite = value; }
  // The output file, a file-system path (UTF-8 on this platform).
  const std::string& Path() const { return FPath; }
  void SetPath(std::string value) { FPath = std::move(value); }

 private:
  TZRKExportFormat FFormat = efmtText;
  std::u16string FSeparator;
  bool FOnlyTitles = false;
  bool FBlackAndWhite = false;
  std::string FPath;
};

// "text", "csv", "html", "xml" (any case) and back.
std::optional<TZRKExportFormat> ExportFormatFromName(std::string_view name);
const char* ExportFormatName(TZRKExportFormat format);

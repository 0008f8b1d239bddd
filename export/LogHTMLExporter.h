// HTML export: a table with a header row and one row per message, written
// through the XML writer (declaration, "windows-1251" bytes, characters the
// page cannot hold as character references). The head declares the
// character set; empty elements are written as start and end tags, which
// HTML readers need ("<td></td>"; the void elements stay "<img .../>").
//
// A row: an icon cell, then Title, ComputerName, UserName, AppName,
// "0x" ProcessId, "0x" ThreadId (8 hex digits each), DateTimeSent and
// DateTimeReceived as local date and time text. The row's background is the
// message's colour unless BlackAndWhite is set or the message has none (0
// or "no colour"). Method calls are indented: the enter and leave rows of a
// call 20 px deeper than the rows around it, the rows inside 40 px; a leave
// without its enter never indents below the left edge. An exception message
// is followed by a cell with its detail sections unless OnlyTitles is set.
//
// Icons: the subtype image of the message (EnterMethod: image 0,
// LeaveMethod: image 1) as a PNG file in a folder named after the export
// ("out.html" -> "out_files/3.png"), written once per image after the rows
// and before the export is put in place; the folder never takes the place of
// a file of another name. Without a picture (or on a stream) the source is
// empty.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export/ExportIcons.h"
#include "export/LogExporter.h"
#include "xml/XmlDocument.h"

class TZRKXmlStreamWriter;
struct TZRKExceptionReport;

class TZRKLogHTMLExporter : public TZRKLogExporter {
 public:
  // `icons` must outlive the exporter; none means TZRKNoExportIcons.
  explicit TZRKLogHTMLExporter(TZRKExportSettings& settings,
                               const IZRKExportIconSource* icons = nullptr);
  ~TZRKLogHTMLExporter() override;

  // The folder of the icons of an export at `path`: beside it, named after it
  // with "_files".
  static std::string IconFolder(const std::string& path);

 protected:
  void BeginExport() override;
  void Export(const TZRKLogMessage& message) override;
  void EndExport() override;
  void FlushRows() override;
  void SaveSideFiles() override;

 private:
  struct Icon {
    std::u16string src;  // empty: no picture
    std::optional<std::vector<uint8_t>> png;
  };
  const std::u16string& IconSrc(int index);
  void WriteDetails(const TZRKExceptionReport& report);

  const IZRKExportIconSource* FIcons;
  std::unique_ptr<TZRKXmlStreamWriter> FWriter;
  int32_t FLevel = 0;
  // Reused for every message: the row, its image and its eight text cells.
  IZRKXmlElementPtr FRow;
  IZRKXmlElementPtr FImage;
  IZRKXmlElementPtr FCells[8];
  std::u16string FText;
  // The icons used so far, and where they go.
  std::map<int, Icon> FIconFiles;
  std::u16string FIconPrefix;  // the folder as the rows refer to it, with "/"
  std::string FIconFolder;
};

// XML export: the document "ZRKLogConsole" (declaration version "1.0",
// encoding "windows-1251", bytes in that encoding; characters it cannot
// hold as character references), one "Item" per message, nested by method
// calls:
//   - an "EnterMethod" message opens a "Method" element, which then holds its
//     own item, the items up to the matching leave, and the leave's item;
//   - a "LeaveMethod" message closes the innermost "Method" after its item;
//     without an open one, items go on under the root.
// An item's attributes, in order: Title, ComputerName, User, AppName,
// ProcessId (8 hex digits), BackgroundColor (RRGGBB), ThreadId (8 hex
// digits), DateTimeSent, DateTimeReceived (YYYY-MM-DDTHH-MM-SS). An exception
// message also gets its detail sections (export/ExceptionReport.h) unless
// OnlyTitles is set.
//
// The document is written as the messages come (xml/XmlStreamWriter.h): its
// bytes are those of the same document built whole and saved, without the
// whole document in memory.
#pragma once

#include <memory>

#include "export/LogExporter.h"
#include "xml/XmlDocument.h"

class TZRKXmlStreamWriter;
struct TZRKExceptionReport;

class TZRKLogXMLExporter : public TZRKLogExporter {
 public:
  explicit TZRKLogXMLExporter(TZRKExportSettings& settings);
  ~TZRKLogXMLExporter() override;

 protected:
  void BeginExport() override;
  void Export(const TZRKLogMessage& message) override;
  void EndExport() override;
  void FlushRows() override;

 private:
  void AppendDetails(IZRKXmlElement& item, const TZRKExceptionReport& report);

  std::unique_ptr<TZRKXmlStreamWriter> FWriter;
  // Reused for every message; given to the writer whole.
  IZRKXmlElementPtr FItem;
  IZRKXmlElementPtr FMethod;
};

/*
 * Builds the exporter for the format in the settings; only the HTML exporter is handed the icon
 * source.
 */
#include "export/ExporterFactory.h"

#include "export/LogCSVExporter.h"
#include "export/LogHTMLExporter.h"
#include "export/LogTxtExporter.h"
#include "export/LogXMLExporter.h"

std::unique_ptr<TZRKLogExporter> CreateLogExporter(TZRKExportSettings& settings,
                                                   const IZRKExportIconSource* icons) {
  switch (settings.Format()) {
    case efmtCSV:
      return std::make_unique<TZRKLogCSVExporter>(settings);
    case efmtHTML:
      return std::make_unique<TZRKLogHTMLExporter>(settings, icons);
    case efmtXML:
      return std::make_unique<TZRKLogXMLExporter>(settings);
    // Text, and any value outside the enum, falls through to the text exporter below, so a null
    // exporter is never returned.
    case efmtText:
      break;
  }
  return std::make_unique<TZRKLogTxtExporter>(settings);
}

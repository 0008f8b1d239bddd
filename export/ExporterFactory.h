// The exporter of the format the settings name.
#pragma once

#include <memory>

#include "export/ExportIcons.h"
#include "export/ExportSettings.h"
#include "export/LogExporter.h"

// The settings and the icons (HTML only; none: no pictures) must outlive the
// exporter. The CSV exporter sets the settings' separator to ",".
std::unique_ptr<TZRKLogExporter> CreateLogExporter(TZRKExportSettings& settings,
                                                   const IZRKExportIconSource* icons = nullptr);

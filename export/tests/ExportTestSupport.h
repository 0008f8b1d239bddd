// Runs an export into memory.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "export/ExporterFactory.h"
#include "export/tests/ExportFixture.h"

namespace exporttest {

// Creates the exporter from fresh settings that `configure` may adjust after the format is set,
// then returns whatever bytes the memory stream holds once SaveToStream returns.
inline std::string Exported(TZRKExportFormat format,
                            const std::vector<std::unique_ptr<TZRKLogMessage>>& messages,
                            const std::function<void(TZRKExportSettings&)>& configure = {},
                            const IZRKExportIconSource* icons = nullptr) {
  TZRKExportSettings settings;
  settings.SetFormat(format);
  // An empty std::function leaves the settings with only the format set.
  if (configure) configure(settings);
  auto exporter = CreateLogExporter(settings, icons);
  ostro::MemoryStream out;
  TZRKMessageListSource source(messages);
  exporter->SaveToStream(out, source);
  return std::string(reinterpret_cast<const char*>(out.Data()), out.Length());
}

inline std::vector<std::unique_ptr<TZRKLogMessage>> Titled(
    std::initializer_list<std::u16string> titles, ostro::Guid subtype = SubtypeString) {
  std::vector<std::unique_ptr<TZRKLogMessage>> out;
  // Every message gets 45000.5 as both its sent and its received time.
  for (const auto& t : titles)
    out.push_back(MakeMessage(MessageSpec(t, subtype), 45000.5, 45000.5));
  return out;
}

}  // namespace exporttest

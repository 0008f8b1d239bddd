/*
 * Reads the ini document an exception message carries into a TZRKExceptionReport by walking four
 * top-level keys and copying their sub-keys' values as text. The message overload only views the
 * message's stored bytes and hands them to the string overload, which does all the parsing.
 */
#include "export/ExceptionReport.h"

#include "foundation/IniFile.h"
#include "logmsg/Subtypes.h"

std::optional<TZRKExceptionReport> TZRKExceptionReport::Read(const TZRKLogMessage& message) {
  const ostro::MemoryStream& data = message.Storage();
  return Read(std::string_view(reinterpret_cast<const char*>(data.Data()), data.Length()));
}

std::optional<TZRKExceptionReport> TZRKExceptionReport::Read(std::string_view data) {
  // Empty data, or data that is not an ini document, gives no report, so the exporter writes the
  // row without its details.
  if (data.empty() || !KwIsIniDocument(data)) return std::nullopt;
  TKwIniFile ini;
  ini.LoadFromBytes(data, TKwIniFormat::Payload);
  TZRKExceptionReport r;
  // A value the key lacks reads as an empty string instead of failing the whole report.
  auto text = [](const TKwIniKey& key, std::u16string_view name) {
    const TKwIniValue* v = key.FindValue(name);
    return v ? v->Text : std::u16string();
  };
  // The sub-keys of a top-level key, in the order the document holds them.
  auto entries = [&](std::u16string_view path, auto&& each) {
    // A missing top-level key adds nothing, so that list of the report stays empty.
    if (const TKwIniKey* key = ini.FindKey(path))
      for (size_t i = 0; i < key->KeyCount(); ++i) each(key->Key(i));
  };
  auto values = [](const TKwIniKey& key, std::vector<Value>& out) {
    for (size_t i = 0; i < key.ValueCount(); ++i)
      out.push_back({key.Value(i).Name, key.Value(i).Text});
  };
  entries(u"\\CallStack", [&](const TKwIniKey& e) {
    r.CallStack.push_back({text(e, u"FileName"), text(e, u"Line Number"), text(e, u"Method")});
  });
  entries(u"\\Processes", [&](const TKwIniKey& e) {
    r.Processes.push_back(
        {e.Name(), text(e, u"Module Name"), text(e, u"Thread Count"), text(e, u"Priority Class")});
  });
  entries(u"\\Modules", [&](const TKwIniKey& e) {
    r.Modules.push_back({e.Name(), text(e, u"Module Name"), text(e, u"Module Path")});
  });
  // Each General group keeps its own values and then one level of sub-keys with their values; keys
  // below a sub-key are not read.
  entries(u"\\General", [&](const TKwIniKey& g) {
    Group group{g.Name(), {}, {}};
    values(g, group.Values);
    for (size_t i = 0; i < g.KeyCount(); ++i) {
      SubGroup sub{g.Key(i).Name(), {}};
      values(g.Key(i), sub.Values);
      group.SubGroups.push_back(std::move(sub));
    }
    r.General.push_back(std::move(group));
  });
  return r;
}

bool IsExceptionMessage(const TZRKLogMessage& message) {
  return message.MessageSubType().Equal(SubtypeException);
}

#include "export/ExceptionReport.h"

#include "foundation/KwIniText.h"
#include "logmsg/Subtypes.h"

std::optional<TZRKExceptionReport> TZRKExceptionReport::Read(const TZRKLogMessage& message) {
  const ostro::MemoryStream& data = message.Storage();
  return Read(std::string_view(reinterpret_cast<const char*>(data.Data()), data.Length()));
}

std::optional<TZRKExceptionReport> TZRKExceptionReport::Read(std::string_view data) {
  if (data.empty()) return std::nullopt;
  TKwIniText ini;
  if (!ini.LoadFromBytes(data)) return std::nullopt;
  TZRKExceptionReport r;
  auto entries = [&](std::u16string_view path) -> const std::vector<const TKwIniText::Key*>& {
    static const std::vector<const TKwIniText::Key*> kNone;
    const TKwIniText::Key* key = ini.FindKey(path);
    return key ? key->SubKeys() : kNone;
  };
  for (const auto* e : entries(u"\\CallStack"))
    r.CallStack.push_back(
        {e->ReadString(u"FileName"), e->ReadString(u"Line Number"), e->ReadString(u"Method")});
  for (const auto* e : entries(u"\\Processes"))
    r.Processes.push_back({e->Name(), e->ReadString(u"Module Name"), e->ReadString(u"Thread Count"),
                           e->ReadString(u"Priority Class")});
  for (const auto* e : entries(u"\\Modules"))
    r.Modules.push_back({e->Name(), e->ReadString(u"Module Name"), e->ReadString(u"Module Path")});
  for (const auto* g : entries(u"\\General")) {
    Group group{g->Name(), {}, {}};
    for (const auto& v : g->Values()) group.Values.push_back({v.Name, v.Text});
    for (const auto* s : g->SubKeys()) {
      SubGroup sub{s->Name(), {}};
      for (const auto& v : s->Values()) sub.Values.push_back({v.Name, v.Text});
      group.SubGroups.push_back(std::move(sub));
    }
    r.General.push_back(std::move(group));
  }
  return r;
}

bool IsExceptionMessage(const TZRKLogMessage& message) {
  return message.MessageSubType().Equal(SubtypeException);
}

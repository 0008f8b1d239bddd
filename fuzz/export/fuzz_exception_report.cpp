// Bytes -> ini document -> exception report, and an XML export of an
// exception message carrying the bytes.
//
// A refused text leaves nothing behind and says why; a read tree is
// consistent (parents, look-ups by name, no key reachable twice); the report
// exists exactly when the text was read; the export stays well-formed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "export/ExceptionReport.h"
#include "export/ExporterFactory.h"
#include "foundation/KwIniText.h"
#include "logmsg/Subtypes.h"
#include "xml/XmlDocument.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TKwIniText ini;
  const bool read = ini.LoadFromBytes(bytes);
  Check(read == ini.Error().empty(), "an error text exactly when the text is refused");
  if (!read) {
    Check(ini.Root().Values().empty() && ini.Root().SubKeys().empty(),
          "a refused text leaves nothing behind");
  }
  std::unordered_set<const TKwIniText::Key*> seen;
  std::vector<const TKwIniText::Key*> pending{&ini.Root()};
  while (!pending.empty()) {
    const TKwIniText::Key* key = pending.back();
    pending.pop_back();
    Check(seen.insert(key).second, "every key is reached once");
    for (const auto& v : key->Values()) {
      const TKwIniText::Value* found = key->FindValue(v.Name);
      Check(found == &v, "a value is found by its name");
    }
    for (const TKwIniText::Key* sub : key->SubKeys()) {
      Check(sub->Parent() == key, "a sub-key knows its parent");
      Check(key->FindSubKey(sub->Name()) == sub, "a sub-key is found by its name");
      Check(!sub->Name().empty(), "no key has an empty name");
      Check(sub->Name().find(u'\\') == std::u16string::npos, "names hold no path separator");
      pending.push_back(sub);
    }
  }

  const auto report = TZRKExceptionReport::Read(bytes);
  Check(report.has_value() == (read && size > 0), "a report exactly when the text was read");

  // The message's export, details included, reads back as XML.
  std::vector<std::unique_ptr<TZRKLogMessage>> messages;
  messages.push_back(std::make_unique<TZRKLogMessage>(TZRKLogMessage::BlankTag{}));
  messages[0]->MessageSubType().SetAsGUID(SubtypeException);
  messages[0]->SetTitle(u"Exception=E");
  messages[0]->Storage().Write(data, size);
  TZRKExportSettings settings;
  settings.SetFormat(efmtXML);
  ostro::MemoryStream out;
  TZRKMessageListSource source(messages);
  CreateLogExporter(settings)->SaveToStream(out, source);
  auto doc = CreateXmlDocument();
  out.SetPosition(0);
  try {
    doc->LoadFromStream(out);
  } catch (const EZRKXmlError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Check(false, "the export is well-formed");
  }
  auto item = doc->DocumentElement()->SelectSingleNode(u"Item");
  Check(item != nullptr, "the row is there");
  Check((item->SelectSingleNode(u"CallStack") != nullptr) == report.has_value(),
        "details exactly when there is a report");
  return 0;
}

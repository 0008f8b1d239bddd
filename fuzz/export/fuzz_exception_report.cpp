// Bytes -> ini document -> exception report, and an XML export of an
// exception message carrying the bytes.
//
// Whatever the bytes, the read tree is consistent (parents, look-ups by name,
// no key reachable twice, no key deeper than the reader takes); the report
// exists exactly when the bytes are an ini document; the export stays
// well-formed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "export/ExceptionReport.h"
#include "export/ExporterFactory.h"
#include "foundation/IniFile.h"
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
  const bool read = KwIsIniDocument(bytes);
  TKwIniFile ini;
  ini.LoadFromBytes(bytes, TKwIniFormat::Payload);
  std::unordered_set<const TKwIniKey*> seen;
  std::vector<const TKwIniKey*> pending{&ini.Root()};
  while (!pending.empty()) {
    const TKwIniKey* key = pending.back();
    pending.pop_back();
    Check(seen.insert(key).second, "every key is reached once");
    Check(key->Depth() <= TKwIniFile::MaxDepth, "no key deeper than the reader takes");
    for (size_t i = 0; i < key->ValueCount(); ++i) {
      const TKwIniValue* found = key->FindValue(key->Value(i).Name);
      Check(found && found->Name == key->Value(i).Name, "a value is found by its name");
    }
    for (size_t i = 0; i < key->KeyCount(); ++i) {
      const TKwIniKey* sub = &key->Key(i);
      Check(sub->Parent() == key, "a sub-key knows its parent");
      Check(key->FindKey(sub->Name()) == sub, "a sub-key is found by its name");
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

// Feeds arbitrary bytes to the dock layout reader: the XML reader first, then
// every "site" element through the record reader with undocked sizes on. Any
// input must end in a record or a clean failure; and whatever record was read
// is written in a form the reader reads whole, and that writes the same again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "docksite/core/LayoutDocument.h"
#include "foundation/Stream.h"
#include "xml/XmlDocument.h"

namespace {

std::u16string Written(const TZRKSiteRecord& site) {
  IZRKXmlDocumentPtr doc = CreateXmlDocument(u"sitelist", u"1.0", u"utf-8");
  WriteSiteElement(*doc->DocumentElement(), site);
  return doc->Xml();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IZRKXmlDocumentPtr doc = CreateXmlDocument();
  try {
    ostro::ViewStream stream(data, size);
    doc->LoadFromStream(stream);
  } catch (const std::exception&) {
    return 0;
  }
  IZRKXmlElementPtr root = doc->DocumentElement();
  if (!root) return 0;
  IZRKXmlNodeListPtr sites = root->SelectNodes(u"site");
  for (int i = 0; i < sites->Count(); ++i) {
    TZRKSiteRecord site;
    ReadSiteElement(*sites->Item(i), true, site);
    const std::u16string written = Written(site);
    IZRKXmlDocumentPtr again = CreateXmlDocument();
    again->LoadXML(written);
    TZRKSiteRecord reread;
    const std::string error =
        ReadSiteElement(*again->DocumentElement()->SelectSingleNode(u"site"), true, reread);
    if (!error.empty()) {
      std::fprintf(stderr, "a written site fails to read: %s\n", error.c_str());
      std::abort();
    }
    if (Written(reread) != written) {
      std::fprintf(stderr, "a written site reads back differently\n");
      std::abort();
    }
  }
  return 0;
}

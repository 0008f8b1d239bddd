// Feeds arbitrary bytes to the dock layout reader: the XML reader first, then
// every "site" element through the record reader with undocked sizes on. Any
// input must end in a record or a clean failure.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "docksite/core/LayoutDocument.h"
#include "foundation/Stream.h"
#include "xml/XmlDocument.h"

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
  }
  return 0;
}

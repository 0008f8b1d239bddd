// The two ways into the document model.
#include "foundation/Utf.h"
#include "xml/XmlDocument.h"
#include "xml/internal/XmlDocumentNode.h"
#include "xml/internal/XmlValue.h"

using namespace ostro::xml;

IZRKXmlDocumentPtr CreateXmlDocument(std::u16string_view rootName, std::u16string_view version,
                                     std::u16string_view encoding) {
  auto doc = std::make_shared<XmlDocumentNode>(std::u16string(encoding));
  if (rootName.empty()) return doc;
  std::u16string data = u"version=\"";
  data += version;
  data += u"\" encoding=\"";
  data += encoding.empty() ? std::u16string_view(u"windows-1251") : encoding;
  data += u"\"";
  doc->AppendProcessingInstruction(u"xml", data);
  doc->AppendElement(rootName);
  return doc;
}

IZRKXmlElementPtr CreateXmlElement(std::u16string_view name) {
  if (!IsXmlName(name)) throw EZRKXmlError("Invalid element name \"" + ostro::U8(name) + "\"");
  return NewElement(name)->ElementPtr();
}

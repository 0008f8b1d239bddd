// The two ways into the document model.
#include "foundation/Utf.h"
#include "xml/XmlDocument.h"
#include "xml/internal/XmlDocumentNode.h"
#include "xml/internal/XmlValue.h"
#include "xml/internal/XmlWriter.h"

using namespace ostro::xml;

// The encoding is kept even for an empty document, so Encoding() can still use it when a later
// load brings no declaration.
IZRKXmlDocumentPtr CreateXmlDocument(std::u16string_view rootName, std::u16string_view version,
                                     std::u16string_view encoding) {
  auto doc = std::make_shared<XmlDocumentNode>(std::u16string(encoding));
  if (rootName.empty()) return doc;
  doc->AppendProcessingInstruction(u"xml", DeclarationData(version, encoding));
  doc->AppendElement(rootName);
  return doc;
}

IZRKXmlElementPtr CreateXmlElement(std::u16string_view name) {
  // NewElement does not check names, so the check is made here.
  if (!IsXmlName(name)) throw EZRKXmlError("Invalid element name \"" + ostro::U8(name) + "\"");
  return NewElement(name)->ElementPtr();
}

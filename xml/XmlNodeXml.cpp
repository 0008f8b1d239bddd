/*
 * Renders a node through the writer with no code page, as for a UTF-8 or UTF-16 save.
 */
#include "xml/internal/XmlNodeOps.h"
#include "xml/internal/XmlWriter.h"

namespace ostro::xml {

std::u16string NodeXml(const XmlNodeCore& node) {
  std::u16string out;
  WriteXml(node, nullptr, out);
  return out;
}

}  // namespace ostro::xml

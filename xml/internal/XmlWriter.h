// Writes nodes in the one text form every saved file has.
#pragma once

#include <string>

#include "xml/internal/CodePage.h"
#include "xml/internal/XmlNodeCore.h"

namespace ostro::xml {

// Appends the node's text form to out. With a page, every character of the
// result is one the page holds: others become character references in texts
// and attribute values, are split out of CDATA sections as references, and are
// written as reference text in comments and processing instructions; a name
// the page cannot hold throws EZRKXmlError. Characters XML cannot carry at all
// (most control characters, unpaired surrogates) become U+FFFD.
void WriteXml(const XmlNodeCore& node, const CodePage* page, std::u16string& out);

}  // namespace ostro::xml

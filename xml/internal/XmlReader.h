// Reads XML text into a document's node list with expat.
#pragma once

#include <cstddef>
#include <memory>

#include "xml/internal/XmlNodeCore.h"

namespace ostro::xml {

// Appends what it reads to the document node. Text runs between tags that are
// only white space are dropped, others lose their trailing white space; the
// only text of an element without other children becomes its own value; CDATA
// sections are kept as they are, except that the parts of a section the
// writer had to split are joined again: "]]>" split between its brackets
// (a part ending in "]]" followed at once by one starting with ">"), and a
// carriage return, or a character the declared 8-bit page cannot hold, put
// between two parts as one character reference. No external entity is loaded, entity expansion is
// bounded, and elements may nest XmlMaxDepth deep.
class XmlReader {
 public:
  // forcedEncoding overrides what the input declares (for text already decoded).
  XmlReader(XmlNodeCore& document, const char* forcedEncoding);
  ~XmlReader();
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  // Throws EZRKXmlParseError for malformed input; the document then holds
  // whatever was read before, and the caller empties it.
  void Feed(const void* data, size_t size, bool final);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ostro::xml

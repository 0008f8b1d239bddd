// Writes nodes in the one text form every saved file has.
#pragma once

#include <string>
#include <string_view>

#include "xml/internal/CodePage.h"
#include "xml/internal/XmlNodeCore.h"

namespace ostro::xml {

struct XmlWriteOptions {
  // With a page, every character of the result is one the page holds: others
  // become character references in texts and attribute values, are split out
  // of CDATA sections as references, and are written as reference text in
  // comments and processing instructions; a name the page cannot hold throws
  // EZRKXmlError. Characters XML cannot carry at all (most control
  // characters, unpaired surrogates) become U+FFFD in any case.
  const CodePage* page = nullptr;
  // Empty elements end with an end tag of their own ("<td></td>"), as HTML
  // readers need, except the void elements of HTML ("<br/>", "<img .../>").
  bool htmlEmptyElements = false;
};

// Appends text forms to `out`. Whole nodes go through Write; a streaming
// writer builds an element piece by piece with StartTag, the child writes and
// one of the three endings, keeping each open element's state itself.
class XmlTextWriter {
 public:
  XmlTextWriter(const XmlWriteOptions& options, std::u16string& out)
      : page_(options.page), html_(options.htmlEmptyElements), out_(out), start_(out.size()) {}

  // Tells the writer that `out` continues text written out before (the
  // output goes out in pieces), so the next element starts on a new line;
  // `tail` holds the last (at most six) characters of that text.
  void SetContinued(std::u16string_view tail) {
    continued_ = true;
    start_ = 0;
    before_.assign(tail.size() > 6 ? tail.substr(tail.size() - 6) : tail);
  }

  // The node with its subtree; an element's tag stands at `level` TABs. A
  // document's children stand at level 0.
  void Write(const XmlNodeCore& node, int level = 0);

  // A new line, `level` TABs, "<", the name and the attributes.
  void StartTag(const XmlNodeCore& element, int level);
  // After StartTag, for an element that gets children.
  void CloseStartTag() { out_.push_back(u'>'); }
  // After StartTag, for an element without children: "/>" (or its end tag),
  // or its own text and its end tag.
  void EndChildless(const XmlNodeCore& element) { EndChildless(element.name, element.value); }
  void EndChildless(const std::u16string& name, std::u16string_view value);
  // After the children: the end tag, on a line of its own when the children's
  // text held a line break (`broke`).
  void EndTag(const std::u16string& name, int level, bool broke);
  // A text, CDATA, comment or processing-instruction child; sets `broke` when
  // it wrote a line break.
  void Leaf(const XmlNodeCore& node, bool& broke);
  // A text child given as text.
  void Text(std::u16string_view text, bool& broke) { broke |= Escaped(text, false); }

 private:
  // What one character of content turns into.
  enum class Fate { Keep, Replace, Reference };

  Fate Classify(std::u16string_view s, size_t i, uint32_t& cp, size_t& len) const;
  void Reference(uint32_t cp);
  void AppendNumber(uint32_t v);
  void Replacement();
  // Text and attribute values; returns whether a line break was written.
  bool Escaped(std::u16string_view s, bool attribute);
  bool CData(std::u16string_view s);
  // Comments and processing-instruction data: no references exist there, so
  // what the page cannot hold is written as reference text; `guard` names the
  // sequence that would end the construct early.
  bool Opaque(std::u16string_view s, char16_t guard);
  void Name(const std::u16string& name);
  // Writes the start tag and, for an element without children, its ending;
  // returns true when the element has children to write.
  bool Open(const XmlNodeCore& e, int level);
  void NewLine(int level);
  // Whether the text written so far ends with CR LF.
  bool EndsWithCrLf() const;

  const CodePage* page_;
  bool html_;
  std::u16string& out_;
  size_t start_;
  bool continued_ = false;
  std::u16string before_;
};

// Appends the node's text form to out (see XmlWriteOptions for the page).
void WriteXml(const XmlNodeCore& node, const CodePage* page, std::u16string& out);

// The data of the declaration a new document gets: version="..."
// encoding="...", "windows-1251" when no encoding is given.
std::u16string DeclarationData(std::u16string_view version, std::u16string_view encoding);

}  // namespace ostro::xml

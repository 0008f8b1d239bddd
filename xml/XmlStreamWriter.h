// Writing one document straight to a stream, element by element, for files
// too large to hold as a document (an export of a million log messages).
//
// The bytes are exactly those IZRKXmlDocument::SaveToStream writes for the
// document the calls describe: the same byte-order mark, declaration, line
// breaks, indentation, escapes and code-page references, because both go
// through the one writer of the document model. Only the innermost open
// elements are held; what is written is passed on to the stream in pieces.
//
//   TZRKXmlStreamWriter w(stream);           // declaration, "windows-1251"
//   w.StartElement(*CreateXmlElement(u"root"));
//   for (...) w.WriteNode(*row);             // a whole subtree per row
//   w.Finish();                              // closes "root", writes the rest
//
// The nodes given are only read; a caller may change and give the same node
// again for the next row. Failures throw EZRKXmlError, and whatever the
// stream throws (ostro::StreamError) passes through.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/Stream.h"
#include "xml/XmlDocument.h"

class TZRKXmlStreamWriter {
 public:
  // How an element without children and text ends.
  enum TZRKEmptyElements {
    eeSelfClosing,  // "<td/>", as every saved document has it
    // "<td></td>", as HTML readers need; the void elements of HTML (br, img,
    // meta...) stay "<br/>"
    eeHtml,
  };

  // Writes the byte-order mark of the encoding and the declaration, as
  // CreateXmlDocument(root, version, encoding) makes it (no encoding:
  // "windows-1251"). An encoding the writer cannot produce throws
  // EZRKXmlError(XmlEncodingNotSupportedText) before anything is written.
  explicit TZRKXmlStreamWriter(ostro::Stream& out, std::u16string_view version = u"1.0",
                               std::u16string_view encoding = {},
                               TZRKEmptyElements emptyElements = eeSelfClosing);
  ~TZRKXmlStreamWriter();
  TZRKXmlStreamWriter(const TZRKXmlStreamWriter&) = delete;
  TZRKXmlStreamWriter& operator=(const TZRKXmlStreamWriter&) = delete;

  // Opens the element as the next child of the innermost open element (or as
  // the root): its name and attributes as they are now, its own text and
  // children as its first children. Later calls add children until
  // EndElement.
  void StartElement(const IZRKXmlNode& element);
  // Writes a whole node with its subtree as the next child of the innermost
  // open element. Outside the root only comments and processing
  // instructions may stand, and one root element.
  void WriteNode(const IZRKXmlNode& node);
  // A text child of the innermost open element.
  void WriteText(std::u16string_view text);
  // Closes the innermost open element.
  void EndElement();
  // Closes every open element and passes the rest on to the stream. Nothing
  // may be written afterwards.
  void Finish();
  // Passes on what is buffered, without closing anything (for a writer that
  // stops half-way and wants to keep what it wrote).
  void Flush();

  // How many elements are open.
  int Depth() const;

 private:
  class Impl;
  std::unique_ptr<Impl> FImpl;
};

// The XML document model every XML file of both programs goes through.
//
// Nodes are reference-counted (std::shared_ptr). A node is kept alive by its
// parent's child list and by every pointer a caller holds; a node removed from
// its parent lives on while someone still holds it. Text is UTF-16.
//
// Writing follows one fixed text form (declaration, each element on its own
// line indented by TABs, "/>" for empty elements, the four escapes), so that
// saved files compare byte for byte. Reading takes any well-formed XML 1.0 text
// in UTF-8, UTF-16, ISO-8859-1, US-ASCII, windows-1251 or windows-1252; it
// loads no external entities and refuses entity-expansion bombs and nesting
// deeper than XmlMaxDepth.
//
// Failures throw EZRKXmlError (or EZRKXmlParseError for malformed input);
// file and stream failures throw ostro::StreamError.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/Stream.h"

class IZRKXmlNode;
class IZRKXmlElement;
class IZRKXmlNodeList;
class IZRKXmlDocument;

using IZRKXmlNodePtr = std::shared_ptr<IZRKXmlNode>;
using IZRKXmlElementPtr = std::shared_ptr<IZRKXmlElement>;
using IZRKXmlNodeListPtr = std::shared_ptr<IZRKXmlNodeList>;
using IZRKXmlDocumentPtr = std::shared_ptr<IZRKXmlDocument>;

// The exception of the document model.
class EZRKXmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Malformed input. The message holds the parser's text and the position;
// Line and Column count from 1.
class EZRKXmlParseError : public EZRKXmlError {
 public:
  EZRKXmlParseError(const std::string& message, int64_t line, int64_t column)
      : EZRKXmlError(message), FLine(line), FColumn(column) {}
  int64_t Line() const { return FLine; }
  int64_t Column() const { return FColumn; }

 private:
  int64_t FLine;
  int64_t FColumn;
};

// The failure texts callers may compare against.
inline constexpr const char* XmlNotImplementedText = "This feature isn't implemented yet in ZRKXML";
inline constexpr const char* XmlIndexOutOfRangeText =
    "Getting element error: Index is out of range";
inline constexpr const char* XmlEncodingNotSupportedText = "This encoding isn't supported";

// Reading fails on elements nested deeper than this.
inline constexpr int XmlMaxDepth = 1000;

enum TZRKXmlNodeType {
  xntElement,
  xntText,
  xntCData,
  xntComment,
  xntProcessingInstruction,  // the declaration is one, with the target "xml"
  xntDocument,
};

class IZRKXmlNodeList {
 public:
  virtual ~IZRKXmlNodeList() = default;
  virtual int Count() const = 0;
  // Throws EZRKXmlError(XmlIndexOutOfRangeText) outside 0 .. Count() - 1.
  virtual IZRKXmlNodePtr Item(int index) const = 0;
};

// Every node offers every operation; those that make no sense for a node's kind
// (attributes or children of a text node) read as absent and throw
// EZRKXmlError(XmlNotImplementedText) when asked to change something.
class IZRKXmlNode {
 public:
  virtual ~IZRKXmlNode() = default;

  virtual TZRKXmlNodeType NodeType() const = 0;
  // Elements: the tag name; processing instructions: the target; others
  // "#text", "#cdata-section", "#comment", "#document".
  virtual std::u16string NodeName() const = 0;
  // Element with children: the texts of its child elements, text nodes and
  // CDATA sections, the non-empty ones joined by single spaces; otherwise the
  // node's own value (a processing instruction's data).
  virtual std::u16string Text() const = 0;
  // Removes all children and sets the node's own value.
  virtual void SetText(std::u16string_view text) = 0;
  // The node in the written text form (no leading line break).
  virtual std::u16string Xml() const = 0;

  // None for a document and for a node that belongs to nothing.
  virtual IZRKXmlNodePtr ParentNode() const = 0;
  // A live list: it follows later changes of the children.
  virtual IZRKXmlNodeListPtr ChildNodes() const = 0;
  // Appends the node as last child, taking it from its former parent. Fails
  // for a node that is this node or one of its ancestors, for a document, and
  // for a second element at the document level.
  virtual void AppendChild(const IZRKXmlNodePtr& node) = 0;
  // Returns the index the child had, or -1 when it is not a child.
  virtual int RemoveChild(const IZRKXmlNodePtr& node) = 0;
  virtual IZRKXmlElementPtr AppendElement(std::u16string_view name) = 0;
  virtual IZRKXmlNodePtr AppendText(std::u16string_view text) = 0;
  virtual IZRKXmlNodePtr AppendCDATA(std::u16string_view text) = 0;
  virtual IZRKXmlNodePtr AppendComment(std::u16string_view text) = 0;
  virtual IZRKXmlNodePtr AppendProcessingInstruction(std::u16string_view target,
                                                     std::u16string_view data) = 0;

  // Direct child elements with that name, in order (a snapshot). A name that is
  // not a plain element name (a path or a pattern) throws
  // EZRKXmlError(XmlNotImplementedText).
  virtual IZRKXmlNodeListPtr SelectNodes(std::u16string_view name) const = 0;
  // The first such child element, or none.
  virtual IZRKXmlElementPtr SelectSingleNode(std::u16string_view name) const = 0;

  // Attributes keep the order they were first set in and the typed value they
  // were set with; the value becomes text when the document is written.
  // Attributes read from a file are text. Readers of typed values return the
  // default for an absent attribute and for text they cannot convert.
  virtual int AttrCount() const = 0;
  virtual std::u16string AttrName(int index) const = 0;
  virtual bool AttrExists(std::u16string_view name) const = 0;
  virtual void RemoveAttr(std::u16string_view name) = 0;
  virtual std::u16string GetAttr(std::u16string_view name,
                                 std::u16string_view defaultValue = {}) const = 0;
  virtual void SetAttr(std::u16string_view name, std::u16string_view value) = 0;
  // A number (true unless 0) or the words true and false in any case.
  virtual bool GetBoolAttr(std::u16string_view name, bool defaultValue = false) const = 0;
  // Written "1" or "0".
  virtual void SetBoolAttr(std::u16string_view name, bool value) = 0;
  // Decimal text ("$" or "0x" introduce hexadecimal).
  virtual int32_t GetIntAttr(std::u16string_view name, int32_t defaultValue = 0) const = 0;
  virtual void SetIntAttr(std::u16string_view name, int32_t value) = 0;
  // "." as decimal point whatever the locale.
  virtual double GetFloatAttr(std::u16string_view name, double defaultValue = 0) const = 0;
  // Written in the shortest form with up to 15 significant digits.
  virtual void SetFloatAttr(std::u16string_view name, double value) = 0;
  // Date-times are day counts (days since 30 December 1899, the fraction the
  // time of day), written "YYYY-MM-DDTHH-MM-SS".
  virtual double GetDateTimeAttr(std::u16string_view name, double defaultValue = 0) const = 0;
  virtual void SetDateTimeAttr(std::u16string_view name, double value) = 0;
  // Upper-case hexadecimal text of at least `digits` digits.
  virtual void SetHexAttr(std::u16string_view name, uint32_t value, int digits) = 0;
};

class IZRKXmlElement : public IZRKXmlNode {};

class IZRKXmlDocument : public IZRKXmlNode {
 public:
  // The first element of the document's list, or none.
  virtual IZRKXmlElementPtr DocumentElement() const = 0;
  // The encoding a save writes: the declaration's, else UTF-8.
  virtual std::u16string Encoding() const = 0;

  // Loading replaces the whole content; when it fails the document is empty.
  virtual void LoadXML(std::u16string_view text) = 0;
  // Reads from the stream's position to its end.
  virtual void LoadFromStream(ostro::Stream& stream) = 0;
  virtual void LoadFromFile(const std::string& path) = 0;
  // Reads a resource compiled into the program (platform/Resources.h).
  virtual void LoadFromResource(std::string_view type, std::string_view name) = 0;

  // UTF-8 with its byte-order mark, UTF-16 little-endian with its mark, or an
  // 8-bit code page (windows-1251, windows-1252, ISO-8859-1, US-ASCII) where a
  // character the page cannot hold is written as a character reference.
  // Another encoding throws EZRKXmlError(XmlEncodingNotSupportedText).
  virtual void SaveToStream(ostro::Stream& stream) const = 0;
  virtual void SaveToFile(const std::string& path) const = 0;
  // The bytes a save writes.
  virtual std::string SaveToBytes() const = 0;
};

// With a root name: the declaration (version and encoding given; no encoding
// writes "windows-1251") and an empty root element. Without one: an empty
// document, ready to be loaded.
IZRKXmlDocumentPtr CreateXmlDocument(std::u16string_view rootName = {},
                                     std::u16string_view version = u"1.0",
                                     std::u16string_view encoding = {});

// A new element that belongs to no document yet (for AppendChild). Throws
// EZRKXmlError for a name that is not an XML name.
IZRKXmlElementPtr CreateXmlElement(std::u16string_view name);

// The element behind a node, or none.
inline IZRKXmlElementPtr AsXmlElement(const IZRKXmlNodePtr& node) {
  return std::dynamic_pointer_cast<IZRKXmlElement>(node);
}

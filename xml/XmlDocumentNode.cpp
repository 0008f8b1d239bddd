/*
 * Loads and saves a whole document. Every load first empties the document, then feeds bytes, or
 * text converted to UTF-8, to an XmlReader built on this node. If anything throws, the document is
 * emptied again, so a failed load leaves no partial tree. Saving asks Encoding() which encoding to
 * use, writes the tree as UTF-16 text through WriteXml, and then prepends the byte-order mark and
 * encodes the text. Stream and file saves both encode through SaveToBytes before they write
 * anything.
 */
#include "xml/internal/XmlDocumentNode.h"

#include "foundation/SafeFileWrite.h"
#include "foundation/Utf.h"
#include "platform/Resources.h"
#include "xml/internal/CodePage.h"
#include "xml/internal/XmlReader.h"
#include "xml/internal/XmlWriter.h"

namespace ostro::xml {
namespace {

// The value of the encoding="..." pseudo-attribute of a declaration's data.
bool DeclaredEncoding(std::u16string_view data, std::u16string& out) {
  // Tries each occurrence of "encoding" in turn; it counts only when spaces or tabs, "=", more
  // spaces or tabs and a quote follow and that quote is closed. For example `version="1.0"
  // encoding = 'UTF-8'` yields UTF-8, while an unclosed quote or a missing "=" makes the search go
  // on from the next occurrence.
  size_t at = data.find(u"encoding");
  while (at != std::u16string_view::npos) {
    // 8 is the length of "encoding".
    size_t k = at + 8;
    while (k < data.size() && (data[k] == u' ' || data[k] == u'\t')) ++k;
    if (k < data.size() && data[k] == u'=') {
      ++k;
      while (k < data.size() && (data[k] == u' ' || data[k] == u'\t')) ++k;
      if (k < data.size() && (data[k] == u'"' || data[k] == u'\'')) {
        const size_t end = data.find(data[k], k + 1);
        if (end != std::u16string_view::npos) {
          out.assign(data.substr(k + 1, end - k - 1));
          return true;
        }
      }
    }
    at = data.find(u"encoding", at + 8);
  }
  return false;
}

}  // namespace

// Comments and processing instructions before the root are skipped.
IZRKXmlElementPtr XmlDocumentNode::DocumentElement() const {
  for (const auto& c : children)
    if (c->type == xntElement) return c->ElementPtr();
  return nullptr;
}

std::u16string XmlDocumentNode::Encoding() const {
  for (const auto& c : children) {
    if (c->type == xntProcessingInstruction && c->name == u"xml") {
      std::u16string declared;
      if (DeclaredEncoding(c->value, declared)) return declared;
      return u"UTF-8";  // what a reader assumes without a name
    }
  }
  // Without a declaration only a byte-order mark tells the encoding.
  XmlEncoding e;
  // An encoding given at creation is used only when it resolves to a Unicode form; a code page
  // such as windows-1251 given without a declaration falls back to UTF-8, since nothing in the
  // saved bytes would name it.
  if (ResolveEncoding(createdEncoding_, e) && e.kind != XmlEncodingKind::CodePage)
    return createdEncoding_;
  return u"UTF-8";
}

// The first clear lets the reader add to an empty list; the second discards whatever the reader
// built before the failure, and then the exception goes on to the caller.
template <class F>
void XmlDocumentNode::Load(F&& load) {
  ClearChildren();
  try {
    load();
  } catch (...) {
    ClearChildren();
    throw;
  }
}

// A null forced encoding lets the reader take the encoding from the byte-order mark or the
// declaration; the single Feed is final. Callers must wrap this in Load.
void XmlDocumentNode::LoadBytes(const void* data, size_t size) {
  XmlReader reader(*this, nullptr);
  reader.Feed(data, size, true);
}

// A high surrogate followed by a low one is a pair and is skipped over; any other surrogate is
// refused before conversion, at position 1, 1. The reader is forced to UTF-8, so a declaration
// naming another encoding does not change how the text is read.
void XmlDocumentNode::LoadXML(std::u16string_view text) {
  Load([&] {
    for (size_t k = 0; k < text.size(); ++k) {
      const char16_t c = text[k];
      if (c >= 0xD800 && c <= 0xDBFF && k + 1 < text.size() && text[k + 1] >= 0xDC00 &&
          text[k + 1] <= 0xDFFF) {
        ++k;
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        throw EZRKXmlParseError("Malformed XML: unpaired surrogate in the text", 1, 1);
      }
    }
    std::string utf8 = Utf16ToUtf8(text);
    XmlReader reader(*this, "UTF-8");
    reader.Feed(utf8.data(), utf8.size(), true);
  });
}

// Reads 64 KiB chunks until a read returns 0; that empty read is fed as the final part, so the
// parser can report a document that ends too early. Short reads that are not empty simply continue
// the loop.
void XmlDocumentNode::LoadFromStream(ostro::Stream& stream) {
  Load([&] {
    XmlReader reader(*this, nullptr);
    std::vector<char> buffer(1 << 16);
    for (;;) {
      const size_t got = stream.Read(buffer.data(), buffer.size());
      reader.Feed(buffer.data(), got, got == 0);
      if (got == 0) break;
    }
  });
}

void XmlDocumentNode::LoadFromFile(const std::string& path) {
  Load([&] {
    // Opening failures throw inside Load, which leaves the document empty.
    ostro::FileStream file(path, ostro::FileMode::Read);
    XmlReader reader(*this, nullptr);
    std::vector<char> buffer(1 << 16);
    for (;;) {
      const size_t got = file.Read(buffer.data(), buffer.size());
      reader.Feed(buffer.data(), got, got == 0);
      if (got == 0) break;
    }
  });
}

void XmlDocumentNode::LoadFromResource(std::string_view type, std::string_view name) {
  Load([&] {
    auto bytes = platform::FindResource(name, type);
    // Thrown inside Load, so a missing resource also leaves the document empty.
    if (!bytes) throw EZRKXmlError("Resource " + std::string(name) + " not found");
    LoadBytes(bytes->data(), bytes->size());
  });
}

std::string XmlDocumentNode::SaveToBytes() const {
  XmlEncoding encoding;
  // An unsupported encoding throws here, before any text is written.
  if (!ResolveEncoding(Encoding(), encoding)) throw EZRKXmlError(XmlEncodingNotSupportedText);
  std::u16string text;
  // Only an 8-bit page is passed to the writer, which then writes characters the page lacks as
  // references; Unicode forms get none.
  WriteXml(*this, encoding.kind == XmlEncodingKind::CodePage ? encoding.page : nullptr, text);
  std::string bytes;
  // An estimate: with UTF-16, two bytes per unit plus a 2-byte mark; otherwise one byte per unit
  // plus a 3-byte UTF-8 mark. For 100 units that is 202 or 103 bytes.
  bytes.reserve(encoding.kind == XmlEncodingKind::Utf16LE ? text.size() * 2 + 2 : text.size() + 3);
  AppendByteOrderMark(encoding, bytes);
  EncodeText(text, encoding, bytes);
  return bytes;
}

void XmlDocumentNode::SaveToStream(ostro::Stream& stream) const {
  const std::string bytes = SaveToBytes();
  // Writes at the stream's current position.
  stream.WriteBuffer(bytes.data(), bytes.size());
}

void XmlDocumentNode::SaveToFile(const std::string& path) const {
  // Encoded first, so that an encoding failure does not even touch the file.
  const std::string bytes = SaveToBytes();
  ostro::SafeFileWrite(path,
                       [&](ostro::Stream& file) { file.WriteBuffer(bytes.data(), bytes.size()); });
}

}  // namespace ostro::xml

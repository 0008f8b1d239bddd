/*
 * Streams one XML document to an ostro::Stream through the document model's XmlTextWriter, holding
 * only a stack of open elements. Each call appends UTF-16 text to text_. Flush encodes that text
 * into bytes_ and writes it once 32K units are buffered, or at once when forced. An opened
 * element's start tag stays pending until its first child, so an element that never gets one can
 * still end as "/>". The last few units passed on are kept in tail_ for the next writer, so line
 * breaks and indentation match across pieces.
 */
#include "xml/XmlStreamWriter.h"

#include <vector>

#include "xml/internal/CodePage.h"
#include "xml/internal/XmlNodeCore.h"
#include "xml/internal/XmlWriter.h"

using namespace ostro::xml;

namespace {

// Text is passed on to the stream once this many characters are buffered.
constexpr size_t kFlushAt = 32 * 1024;

// Maps the interface to its core, which is only read; a node of another model has no core and
// throws.
const XmlNodeCore& CoreOf(const IZRKXmlNode& node) {
  const XmlNodeCore* core = XmlNodeCore::Of(const_cast<IZRKXmlNode*>(&node));
  if (!core) throw EZRKXmlError("The node does not belong to this document model");
  return *core;
}

}  // namespace

class TZRKXmlStreamWriter::Impl {
 public:
  Impl(ostro::Stream& out, std::u16string_view version, std::u16string_view encoding,
       TZRKEmptyElements emptyElements)
      : out_(out) {
    // The mark and the declaration both wait in the buffers until the Flush below, so an
    // unsupported encoding throws before the stream sees a byte.
    const std::u16string data = DeclarationData(version, encoding);
    if (!ResolveEncoding(encoding.empty() ? std::u16string_view(u"windows-1251") : encoding,
                         encoding_))
      throw EZRKXmlError(XmlEncodingNotSupportedText);
    // Only a code-page encoding gives the writer a page, which turns characters the page cannot
    // hold into references.
    options_.page = encoding_.kind == XmlEncodingKind::CodePage ? encoding_.page : nullptr;
    options_.htmlEmptyElements = emptyElements == eeHtml;
    AppendByteOrderMark(encoding_, bytes_);
    text_.reserve(kFlushAt + 4096);
    auto declaration = NewCharNode(xntProcessingInstruction, u"xml", data);
    bool broke = false;
    Writer().Leaf(*declaration, broke);
    Flush(true);
  }

  void StartElement(const XmlNodeCore& e) {
    if (e.type != xntElement) throw EZRKXmlError("Only an element can be opened");
    BeforeChild(true);
    if (!open_.empty()) Open().broke = true;  // an element starts on a new line
    Writer().StartTag(e, Level());
    // Level() is read before the push, so the root gets level 0. The frame keeps the element's own
    // text, which is written only when a child closes the start tag or, if none comes, by
    // EndChildless.
    open_.push_back({e.name, Level(), false, true, e.value});
    for (const auto& c : e.children) Child(*c);
    Flush(false);
  }

  void WriteNode(const XmlNodeCore& node) {
    if (node.type == xntDocument) throw EZRKXmlError("A document cannot be written as a node");
    Child(node);
    Flush(false);
  }

  void WriteText(std::u16string_view text) {
    if (open_.empty()) throw EZRKXmlError("Text cannot stand outside the root element");
    Frame& f = Open();
    Writer().Text(text, f.broke);
    Flush(false);
  }

  void EndElement() {
    if (open_.empty()) throw EZRKXmlError("No element is open");
    Frame& f = open_.back();
    // Without a child, the text and the end tag stay on the start tag's line. Otherwise the end
    // tag goes on its own indented line only if the children broke a line.
    if (f.pending) {
      Writer().EndChildless(f.name, f.text);
    } else {
      Writer().EndTag(f.name, f.level, f.broke);
    }
    open_.pop_back();
    if (open_.empty()) rootDone_ = true;
    Flush(false);
  }

  void Finish() {
    // Repeated calls do nothing; afterwards any write throws, since nothing is open and finished_
    // is set.
    if (finished_) return;
    while (!open_.empty()) EndElement();
    Flush(true);
    finished_ = true;
  }

  int Depth() const { return static_cast<int>(open_.size()); }

  void Flush(bool always) {
    if (text_.empty() || (!always && text_.size() < kFlushAt)) return;
    EncodeText(text_, encoding_, bytes_);
    // Six units cover the longest ending the text writer checks across a piece boundary, "&#13;"
    // plus a line feed. continued_ makes the first line break appear even in an empty buffer.
    tail_.assign(text_.size() >= 6 ? text_.substr(text_.size() - 6) : text_);
    continued_ = true;
    text_.clear();
    out_.WriteBuffer(bytes_.data(), bytes_.size());
    bytes_.clear();
  }

 private:
  struct Frame {
    std::u16string name;
    int level;
    bool broke;           // whether the children's text so far holds a line break
    bool pending;         // the start tag still waits for its ">": no child yet
    std::u16string text;  // the element's own text, written once a child comes
  };

  int Level() const { return static_cast<int>(open_.size()); }

  XmlTextWriter Writer() {
    // A new writer is made for each call over the shared buffer, so the tail must be handed to
    // each one.
    XmlTextWriter w(options_, text_);
    if (continued_) w.SetContinued(tail_);
    return w;
  }

  // The innermost open element, its start tag completed.
  Frame& Open() {
    Frame& f = open_.back();
    if (f.pending) {
      XmlTextWriter w = Writer();
      w.CloseStartTag();
      // Its own text becomes its first child.
      if (!f.text.empty()) w.Text(f.text, f.broke);
      f.pending = false;
      f.text.clear();
    }
    return f;
  }

  void BeforeChild(bool element) {
    if (finished_) throw EZRKXmlError("The document is finished");
    // Only an element counts against the one root; comments and instructions may still follow it.
    if (open_.empty() && element && rootDone_)
      throw EZRKXmlError("A document holds one root element");
  }

  void Child(const XmlNodeCore& node) {
    const bool element = node.type == xntElement;
    BeforeChild(element);
    if (open_.empty()) {
      if (node.type == xntText || node.type == xntCData)
        throw EZRKXmlError("Text cannot stand outside the root element");
      Writer().Write(node, 0);
      if (element) rootDone_ = true;
      return;
    }
    Frame& f = Open();
    if (element) {
      f.broke = true;  // an element starts on a new line
      Writer().Write(node, f.level + 1);
    } else {
      Writer().Leaf(node, f.broke);
    }
  }

  ostro::Stream& out_;
  XmlEncoding encoding_;
  XmlWriteOptions options_;
  std::u16string text_;
  std::string bytes_;
  std::u16string tail_;
  bool continued_ = false;
  bool rootDone_ = false;
  bool finished_ = false;
  std::vector<Frame> open_;
};

TZRKXmlStreamWriter::TZRKXmlStreamWriter(ostro::Stream& out, std::u16string_view version,
                                         std::u16string_view encoding,
                                         TZRKEmptyElements emptyElements)
    : FImpl(std::make_unique<Impl>(out, version, encoding, emptyElements)) {}

TZRKXmlStreamWriter::~TZRKXmlStreamWriter() = default;

void TZRKXmlStreamWriter::StartElement(const IZRKXmlNode& element) {
  FImpl->StartElement(CoreOf(element));
}
void TZRKXmlStreamWriter::WriteNode(const IZRKXmlNode& node) {
  FImpl->WriteNode(CoreOf(node));
}
void TZRKXmlStreamWriter::WriteText(std::u16string_view text) {
  FImpl->WriteText(text);
}
void TZRKXmlStreamWriter::EndElement() {
  FImpl->EndElement();
}
void TZRKXmlStreamWriter::Finish() {
  FImpl->Finish();
}
void TZRKXmlStreamWriter::Flush() {
  FImpl->Flush(true);
}
int TZRKXmlStreamWriter::Depth() const {
  return FImpl->Depth();
}

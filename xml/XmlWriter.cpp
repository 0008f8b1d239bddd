#include "xml/internal/XmlWriter.h"

#include "foundation/Utf.h"

namespace ostro::xml {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHigh(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

class Writer {
 public:
  Writer(const CodePage* page, std::u16string& out) : page_(page), out_(out), start_(out.size()) {}

  void Write(const XmlNodeCore& node);

 private:
  // What one character of content turns into.
  enum class Fate { Keep, Replace, Reference };

  // Decides the fate of the character at s[i]; sets cp to its code point and
  // len to the code units it takes.
  Fate Classify(std::u16string_view s, size_t i, uint32_t& cp, size_t& len) const {
    char16_t c = s[i];
    len = 1;
    cp = c;
    if (c < 0x20) return c == u'\t' || c == u'\n' || c == u'\r' ? Fate::Keep : Fate::Replace;
    if (c < 0x80) return Fate::Keep;
    if (IsHigh(c)) {
      if (i + 1 < s.size() && IsLow(s[i + 1])) {
        len = 2;
        cp = 0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
        return page_ ? Fate::Reference : Fate::Keep;
      }
      return Fate::Replace;
    }
    if (IsLow(c) || c == 0xFFFE || c == 0xFFFF) return Fate::Replace;
    return page_ && !page_->CanHold(c) ? Fate::Reference : Fate::Keep;
  }

  void Reference(uint32_t cp) {
    out_ += u"&#";
    AppendNumber(cp);
    out_.push_back(u';');
  }
  void AppendNumber(uint32_t v) {
    char16_t buf[12];
    int n = 0;
    do buf[n++] = static_cast<char16_t>(u'0' + v % 10);
    while ((v /= 10) != 0);
    while (n) out_.push_back(buf[--n]);
  }
  // U+FFFD, as a reference where the page cannot hold it.
  void Replacement() {
    if (page_ && !page_->CanHold(kReplacement)) {
      Reference(kReplacement);
    } else {
      out_.push_back(kReplacement);
    }
  }

  // Text and attribute values; returns whether a line break was written.
  bool Escaped(std::u16string_view s, bool attribute);
  bool CData(std::u16string_view s);
  // Comments and processing-instruction data: no references exist there, so
  // what the page cannot hold is written as reference text; forbid names
  // the sequence that would end the construct early.
  bool Opaque(std::u16string_view s, char16_t guard);
  void Name(const std::u16string& name);
  void Leaf(const XmlNodeCore& node, bool& broke);
  // Writes the start tag; returns true when the element has children to write.
  bool Open(const XmlNodeCore& e, int level);
  void NewLine(int level) {
    if (out_.size() > start_) out_ += u"\r\n";
    out_.append(static_cast<size_t>(level), u'\t');
  }

  const CodePage* page_;
  std::u16string& out_;
  size_t start_;
};

bool Writer::Escaped(std::u16string_view s, bool attribute) {
  bool broke = false;
  size_t run = 0;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const char16_t c = s[i];
    if (c >= 0x20 && c < 0x80 && c != u'&' && c != u'<' && c != u'>' && c != u'"') {
      ++i;
      continue;
    }
    out_.append(s.data() + run, i - run);
    uint32_t cp;
    size_t len;
    switch (c) {
      case u'&':
        out_ += u"&amp;";
        len = 1;
        break;
      case u'<':
        out_ += u"&lt;";
        len = 1;
        break;
      case u'>':
        out_ += u"&gt;";
        len = 1;
        break;
      case u'"':
        out_ += u"&quot;";
        len = 1;
        break;
      default:
        switch (Classify(s, i, cp, len)) {
          case Fate::Keep:
            if (c == u'\n' || c == u'\r') {
              // A parser turns line breaks and TABs in attribute values into
              // blanks, and a carriage return anywhere into a line feed;
              // references keep them.
              if (attribute || c == u'\r') {
                Reference(c);
              } else {
                out_.push_back(c);
              }
              if (!attribute) broke = true;
            } else if (c == u'\t' && attribute) {
              Reference(c);
            } else {
              out_.append(s.data() + i, len);
            }
            break;
          case Fate::Replace:
            Replacement();
            break;
          case Fate::Reference:
            Reference(cp);
            break;
        }
    }
    i += len;
    run = i;
  }
  out_.append(s.data() + run, n - run);
  return broke;
}

bool Writer::CData(std::u16string_view s) {
  bool broke = false;
  out_ += u"<![CDATA[";
  for (size_t i = 0; i < s.size();) {
    const char16_t c = s[i];
    if (c == u']' && s.substr(i, 3) == u"]]>") {
      // The end marker cannot stand inside a section: end it between the
      // brackets and open the next one before ">"; a reader joins the two.
      out_ += u"]]]]><![CDATA[>";
      i += 3;
      continue;
    }
    if (c == u'\r') {
      // A parser would read a carriage return as a line feed: it goes between
      // two sections as a reference, which a reader joins back.
      out_ += u"]]>&#13;<![CDATA[";
      broke = true;
      ++i;
      continue;
    }
    uint32_t cp;
    size_t len;
    switch (Classify(s, i, cp, len)) {
      case Fate::Keep:
        if (c == u'\n') broke = true;
        out_.append(s.data() + i, len);
        break;
      case Fate::Replace:
        if (page_ && !page_->CanHold(kReplacement)) {
          out_ += u"]]>";
          Reference(kReplacement);
          out_ += u"<![CDATA[";
        } else {
          out_.push_back(kReplacement);
        }
        break;
      case Fate::Reference:
        out_ += u"]]>";
        Reference(cp);
        out_ += u"<![CDATA[";
        break;
    }
    i += len;
  }
  out_ += u"]]>";
  return broke;
}

bool Writer::Opaque(std::u16string_view s, char16_t guard) {
  bool broke = false;
  const size_t from = out_.size();
  for (size_t i = 0; i < s.size();) {
    const char16_t c = s[i];
    // Comments may not hold "--" nor end with "-"; instructions may not hold "?>".
    const bool after = out_.size() > from;
    if (guard == u'-' && c == u'-' && after && out_.back() == u'-') out_.push_back(u' ');
    if (guard == u'?' && c == u'>' && after && out_.back() == u'?') out_.push_back(u' ');
    uint32_t cp;
    size_t len;
    switch (Classify(s, i, cp, len)) {
      case Fate::Keep:
        if (c == u'\n' || c == u'\r') broke = true;
        out_.append(s.data() + i, len);
        break;
      case Fate::Replace:
        if (page_ && !page_->CanHold(kReplacement)) {
          out_ += u"&#65533;";
        } else {
          out_.push_back(kReplacement);
        }
        break;
      case Fate::Reference:
        Reference(cp);
        break;
    }
    i += len;
  }
  if (guard == u'-' && out_.size() > from && out_.back() == u'-') out_.push_back(u' ');
  return broke;
}

void Writer::Name(const std::u16string& name) {
  if (page_) {
    for (char16_t c : name)
      if (!page_->CanHold(c))
        throw EZRKXmlError("The name \"" + U8(name) + "\" cannot be written in this encoding");
  }
  out_ += name;
}

void Writer::Leaf(const XmlNodeCore& node, bool& broke) {
  switch (node.type) {
    case xntText:
      broke |= Escaped(node.value, false);
      break;
    case xntCData:
      broke |= CData(node.value);
      break;
    case xntComment:
      out_ += u"<!--";
      broke |= Opaque(node.value, u'-');
      out_ += u"-->";
      break;
    case xntProcessingInstruction:
      out_ += u"<?";
      Name(node.name);
      out_.push_back(u' ');
      broke |= Opaque(node.value, u'?');
      out_ += u"?>";
      break;
    case xntElement:
    case xntDocument:
      break;
  }
}

bool Writer::Open(const XmlNodeCore& e, int level) {
  NewLine(level);
  out_.push_back(u'<');
  Name(e.name);
  std::u16string typed;
  for (const XmlAttr& a : e.attrs) {
    out_.push_back(u' ');
    Name(a.name);
    out_ += u"=\"";
    if (a.value.kind == XmlValue::Text) {
      Escaped(a.value.text, true);
    } else {
      typed.clear();
      a.value.AppendText(typed);
      out_ += typed;  // numbers, "0"/"1" and date-times need no escaping
    }
    out_.push_back(u'"');
  }
  if (!e.children.empty()) {
    out_.push_back(u'>');
    return true;
  }
  if (e.value.empty()) {
    out_ += u"/>";
  } else {
    out_.push_back(u'>');
    Escaped(e.value, false);
    out_ += u"</";
    out_ += e.name;
    out_.push_back(u'>');
  }
  return false;
}

// About the length of the text form, so that the output grows once.
size_t EstimateSize(const XmlNodeCore& root) {
  size_t total = 0;
  std::vector<std::pair<const XmlNodeCore*, size_t>> stack{{&root, 0}};
  while (!stack.empty()) {
    auto [node, level] = stack.back();
    stack.pop_back();
    total += node->value.size() + 16;
    if (node->type == xntElement) {
      total += node->name.size() * 2 + level * 2;
      for (const XmlAttr& a : node->attrs) total += a.name.size() + a.value.text.size() + 24;
    }
    for (const auto& c : node->children) stack.push_back({c.get(), level + 1});
  }
  return total + total / 16;
}

void Writer::Write(const XmlNodeCore& root) {
  if (root.type == xntElement || root.type == xntDocument)
    out_.reserve(out_.size() + EstimateSize(root));
  if (root.type != xntElement && root.type != xntDocument) {
    bool broke = false;
    Leaf(root, broke);
    return;
  }
  struct Frame {
    const XmlNodeCore* node;
    size_t next;
    int level;
    bool broke;  // whether the children's text so far holds a line break
  };
  std::vector<Frame> stack;
  // A document's children sit at level 0 like its root element.
  if (root.type == xntDocument) {
    stack.push_back({&root, 0, -1, false});
  } else if (Open(root, 0)) {
    stack.push_back({&root, 0, 0, false});
  }
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next < f.node->children.size()) {
      const XmlNodeCore& c = *f.node->children[f.next++];
      if (c.type == xntElement) {
        f.broke = true;  // an element starts on a new line
        const int level = f.level + 1;
        if (Open(c, level)) stack.push_back({&c, 0, level, false});
      } else {
        Leaf(c, f.broke);
      }
      continue;
    }
    if (f.node->type == xntElement) {
      if (f.broke) {
        // Text that ends in CR LF (its CR written as a reference) already
        // ends the line.
        const std::u16string_view written(out_);
        if (!written.ends_with(u"\r\n") && !written.ends_with(u"&#13;\n")) out_ += u"\r\n";
        out_.append(static_cast<size_t>(f.level), u'\t');
      }
      out_ += u"</";
      out_ += f.node->name;
      out_.push_back(u'>');
    }
    stack.pop_back();
  }
}

}  // namespace

void WriteXml(const XmlNodeCore& node, const CodePage* page, std::u16string& out) {
  Writer(page, out).Write(node);
}

}  // namespace ostro::xml

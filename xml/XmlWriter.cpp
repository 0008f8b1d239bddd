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

// The void elements of HTML: they never have content, and an end tag of
// their own would read as a second element ("</br>" is a line break).
bool IsHtmlVoid(std::u16string_view name) {
  static const std::u16string_view kVoid[] = {u"area",  u"base",   u"br",    u"col",  u"embed",
                                              u"hr",    u"img",    u"input", u"link", u"meta",
                                              u"param", u"source", u"track", u"wbr"};
  for (auto v : kVoid)
    if (v == name) return true;
  return false;
}

}  // namespace

XmlTextWriter::Fate XmlTextWriter::Classify(std::u16string_view s, size_t i, uint32_t& cp,
                                            size_t& len) const {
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

void XmlTextWriter::Reference(uint32_t cp) {
  out_ += u"&#";
  AppendNumber(cp);
  out_.push_back(u';');
}

void XmlTextWriter::AppendNumber(uint32_t v) {
  char16_t buf[12];
  int n = 0;
  do buf[n++] = static_cast<char16_t>(u'0' + v % 10);
  while ((v /= 10) != 0);
  while (n) out_.push_back(buf[--n]);
}

// U+FFFD, as a reference where the page cannot hold it.
void XmlTextWriter::Replacement() {
  if (page_ && !page_->CanHold(kReplacement)) {
    Reference(kReplacement);
  } else {
    out_.push_back(kReplacement);
  }
}

void XmlTextWriter::NewLine(int level) {
  if (continued_ || out_.size() > start_) out_ += u"\r\n";
  out_.append(static_cast<size_t>(level), u'\t');
}

bool XmlTextWriter::Escaped(std::u16string_view s, bool attribute) {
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

bool XmlTextWriter::CData(std::u16string_view s) {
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

bool XmlTextWriter::Opaque(std::u16string_view s, char16_t guard) {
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

void XmlTextWriter::Name(const std::u16string& name) {
  if (page_) {
    for (char16_t c : name)
      if (!page_->CanHold(c))
        throw EZRKXmlError("The name \"" + U8(name) + "\" cannot be written in this encoding");
  }
  out_ += name;
}

void XmlTextWriter::Leaf(const XmlNodeCore& node, bool& broke) {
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

void XmlTextWriter::StartTag(const XmlNodeCore& e, int level) {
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
}

void XmlTextWriter::EndChildless(const std::u16string& name, std::u16string_view value) {
  if (value.empty() && (!html_ || IsHtmlVoid(name))) {
    out_ += u"/>";
    return;
  }
  out_.push_back(u'>');
  Escaped(value, false);
  out_ += u"</";
  out_ += name;
  out_.push_back(u'>');
}

// Text that ends in CR LF (its CR written as a reference) already ends the
// line, as does the writer's own line break.
bool XmlTextWriter::EndsWithCrLf() const {
  // The units written last: this piece's output, then the end of the pieces
  // passed on before it.
  const size_t n = out_.size() - start_;
  auto endsWith = [&](std::u16string_view tail) {
    for (size_t k = 1; k <= tail.size(); ++k) {
      char16_t c;
      if (k <= n) {
        c = out_[out_.size() - k];
      } else if (k - n <= before_.size()) {
        c = before_[before_.size() - (k - n)];
      } else {
        return false;
      }
      if (c != tail[tail.size() - k]) return false;
    }
    return true;
  };
  return endsWith(u"\r\n") || endsWith(u"&#13;\n");
}

void XmlTextWriter::EndTag(const std::u16string& name, int level, bool broke) {
  if (broke) {
    if (!EndsWithCrLf()) out_ += u"\r\n";
    out_.append(static_cast<size_t>(level), u'\t');
  }
  out_ += u"</";
  out_ += name;
  out_.push_back(u'>');
}

bool XmlTextWriter::Open(const XmlNodeCore& e, int level) {
  StartTag(e, level);
  if (!e.children.empty()) {
    CloseStartTag();
    return true;
  }
  EndChildless(e);
  return false;
}

namespace {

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

}  // namespace

void XmlTextWriter::Write(const XmlNodeCore& root, int rootLevel) {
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
  } else if (Open(root, rootLevel)) {
    stack.push_back({&root, 0, rootLevel, false});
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
    if (f.node->type == xntElement) EndTag(f.node->name, f.level, f.broke);
    stack.pop_back();
  }
}

void WriteXml(const XmlNodeCore& node, const CodePage* page, std::u16string& out) {
  if (node.type == xntElement || node.type == xntDocument)
    out.reserve(out.size() + EstimateSize(node));
  XmlTextWriter(XmlWriteOptions{page, false}, out).Write(node);
}

std::u16string DeclarationData(std::u16string_view version, std::u16string_view encoding) {
  std::u16string data = u"version=\"";
  data += version;
  data += u"\" encoding=\"";
  data += encoding.empty() ? std::u16string_view(u"windows-1251") : encoding;
  data += u"\"";
  return data;
}

}  // namespace ostro::xml

#include "xml/internal/XmlReader.h"

// The system's expat is built with DTD support; its entity-expansion limits
// are declared only under this switch.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <climits>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "xml/internal/CodePage.h"
#include "xml/internal/XmlValue.h"

namespace ostro::xml {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool AllBlank(const std::string& s) {
  for (char c : s)
    if (!IsBlank(c)) return false;
  return true;
}

// Appends UTF-8 that expat has already checked: ASCII is copied through, the
// rest decoded without further checks.
void Widen(std::string_view utf8, std::u16string& out) {
  const size_t at = out.size();
  out.resize(at + utf8.size());
  char16_t* p = out.data() + at;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = s + utf8.size();
  while (s < end) {
    const unsigned c = *s;
    if (c < 0x80) {
      *p++ = static_cast<char16_t>(c);
      ++s;
    } else if (c < 0xE0 && s + 1 < end) {
      *p++ = static_cast<char16_t>(((c & 0x1F) << 6) | (s[1] & 0x3F));
      s += 2;
    } else if (c < 0xF0 && s + 2 < end) {
      *p++ = static_cast<char16_t>(((c & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
      s += 3;
    } else if (s + 3 < end) {
      const uint32_t cp =
          ((c & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
      *p++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      *p++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      s += 4;
    } else {
      *p++ = 0xFFFD;  // cut short: cannot come from expat
      break;
    }
  }
  out.resize(static_cast<size_t>(p - out.data()));
}

void Widen(const char* utf8, std::u16string& out) {
  Widen(std::string_view(utf8), out);
}

std::u16string Wide(const char* utf8) {
  std::u16string out;
  Widen(utf8, out);
  return out;
}

int XMLCALL UnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
  const CodePage* page = FindCodePage(name);
  if (!page) return XML_STATUS_ERROR;
  for (int b = 0; b < 0x80; ++b) info->map[b] = b;
  for (int b = 0x80; b < 0x100; ++b) {
    char16_t c = page->Upper(static_cast<uint8_t>(b));
    info->map[b] = c ? c : -1;
  }
  info->data = nullptr;
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
}

}  // namespace

struct XmlReader::State {
  XML_Parser parser = nullptr;
  XmlNodeCore* document = nullptr;
  std::vector<XmlNodeCore*> open;  // the document, then the open elements
  std::string run;                 // text since the last markup, UTF-8
  std::string section;             // the CDATA section being read
  bool inSection = false;
  // The text run is exactly one character reference (the writer's way of
  // putting a character between two parts of one section).
  int runEvents = 0;
  bool runIsReference = false;
  // The 8-bit page the document declares, whose missing characters the
  // writer puts between sections as references.
  const CodePage* page = nullptr;
  bool forced = false;            // the input's encoding was given, not declared
  XmlNodeCore* joinTo = nullptr;  // a section the next one may continue
  XmlNodeCore* sectionTarget = nullptr;
  bool joinIfSplitMarker = false;  // join only where the writer split "]]>"
  bool tooDeep = false;
  std::exception_ptr failure;  // thrown inside a handler; handlers must not throw into C

  void Stop() { XML_StopParser(parser, XML_FALSE); }

  // One rule for names in every encoding: expat's tables for UTF-16 and
  // ISO-8859-1 take a few Latin-1 signs (U+00AA, U+00B5, U+00BA) as letters
  // that its UTF-8 tables refuse, and such a document, saved again as UTF-8,
  // would not load. Names are held to the rule the model itself keeps.
  void CheckName(const std::u16string& name) const {
    for (char16_t c : name) {
      if (c < 0x80) continue;
      if (IsXmlName(name)) return;
      const int64_t line = static_cast<int64_t>(XML_GetCurrentLineNumber(parser));
      const int64_t column = static_cast<int64_t>(XML_GetCurrentColumnNumber(parser)) + 1;
      throw EZRKXmlParseError("Malformed XML: not well-formed (invalid token) at line " +
                                  std::to_string(line) + ", column " + std::to_string(column),
                              line, column);
    }
  }

  void Add(std::shared_ptr<XmlNodeCore> node) {
    XmlNodeCore* parent = open.back();
    node->parent = parent;
    parent->children.push_back(std::move(node));
  }

  void ClearRun() {
    run.clear();
    runEvents = 0;
    runIsReference = false;
  }

  // Whether the current character-data event is a character reference, told
  // from the input bytes: "&#" in one-byte encodings and UTF-8, or in UTF-16.
  bool EventIsReference() const {
    int offset = 0, size = 0;
    const char* in = XML_GetInputContext(parser, &offset, &size);
    if (!in || offset < 0 || offset + 1 >= size) return false;
    const char* p = in + offset;
    if (p[0] == '&' && p[1] == '#') return true;
    return offset + 3 < size && p[0] == '&' && p[1] == 0 && p[2] == '#' && p[3] == 0;
  }

  // A section after another, with only a reference between them, continues
  // it when the writer would have split it there: a carriage return (which a
  // parser would turn into a line feed), or a character the page cannot hold.
  bool RunIsWritersReference() const {
    if (!runIsReference) return false;
    std::u16string c;
    Widen(run, c);
    if (c == u"\r") return true;
    if (!page) return false;
    if (c.size() == 2) return true;  // beyond the Basic Multilingual Plane
    return c.size() == 1 && !page->CanHold(c[0]);
  }

  void FlushRun() {
    if (run.empty()) return;
    if (open.size() > 1 && !AllBlank(run)) {
      size_t end = run.size();
      while (end > 0 && IsBlank(run[end - 1])) --end;
      auto text = NewCharNode(xntText, {}, {});
      Widen(std::string_view(run.data(), end), text->value);
      Add(std::move(text));
    }
    ClearRun();
  }

  template <class F>
  void Guard(F&& f) {
    if (failure) return;
    try {
      f();
    } catch (...) {
      failure = std::current_exception();
      Stop();
    }
  }

  static void XMLCALL OnStart(void* p, const XML_Char* name, const XML_Char** atts) {
    auto* s = static_cast<State*>(p);
    s->Guard([&] {
      s->FlushRun();
      s->joinTo = nullptr;
      if (s->open.size() > static_cast<size_t>(XmlMaxDepth)) {
        s->tooDeep = true;
        s->Stop();
        return;
      }
      auto e = NewElement({});
      Widen(name, e->name);
      s->CheckName(e->name);
      size_t count = 0;
      while (atts[count]) count += 2;
      e->attrs.reserve(count / 2);
      for (const XML_Char** a = atts; *a; a += 2) {
        XmlAttr attr;
        Widen(a[0], attr.name);
        s->CheckName(attr.name);
        Widen(a[1], attr.value.text);
        e->attrs.push_back(std::move(attr));
      }
      XmlNodeCore* raw = e.get();
      s->Add(std::move(e));
      s->open.push_back(raw);
    });
  }

  static void XMLCALL OnEnd(void* p, const XML_Char*) {
    auto* s = static_cast<State*>(p);
    s->Guard([&] {
      XmlNodeCore* e = s->open.back();
      if (e->children.empty() && !s->run.empty()) {
        // The only text of an element is its own value.
        if (!AllBlank(s->run)) {
          size_t end = s->run.size();
          while (end > 0 && IsBlank(s->run[end - 1])) --end;
          Widen(std::string_view(s->run.data(), end), e->value);
        }
        s->ClearRun();
      } else {
        s->FlushRun();
      }
      s->joinTo = nullptr;
      s->open.pop_back();
    });
  }

  static void XMLCALL OnText(void* p, const XML_Char* text, int len) {
    auto* s = static_cast<State*>(p);
    s->Guard([&] {
      if (s->inSection) {
        s->section.append(text, static_cast<size_t>(len));
        return;
      }
      s->runIsReference = ++s->runEvents == 1 && s->EventIsReference();
      s->run.append(text, static_cast<size_t>(len));
    });
  }

  // Sections are taken as they are, except where the writer had to split one:
  // a section that held "]]>" ends between the brackets and the next starts
  // with ">", and a character the section cannot hold goes between two
  // sections as a reference. Such parts are joined again; every other section
  // stays a node of its own.
  static void XMLCALL OnSectionStart(void* p) {
    auto* s = static_cast<State*>(p);
    s->Guard([&] {
      s->section.clear();
      s->sectionTarget = nullptr;
      s->joinIfSplitMarker = false;
      if (s->joinTo && s->run.empty()) {
        s->sectionTarget = s->joinTo;
        s->joinIfSplitMarker = true;
      } else if (s->joinTo && s->RunIsWritersReference()) {
        s->sectionTarget = s->joinTo;
        s->section.swap(s->run);
      } else {
        s->FlushRun();
      }
      s->ClearRun();
      s->inSection = true;
    });
  }

  static void XMLCALL OnSectionEnd(void* p) {
    auto* s = static_cast<State*>(p);
    s->Guard([&] {
      s->inSection = false;
      XmlNodeCore* target = s->sectionTarget;
      if (target && s->joinIfSplitMarker) {
        const std::u16string& v = target->value;
        const bool split = v.size() >= 2 && v[v.size() - 2] == u']' && v.back() == u']' &&
                           !s->section.empty() && s->section[0] == '>';
        if (!split) target = nullptr;
      }
      if (target) {
        Widen(s->section, target->value);
        s->joinTo = target;
      } else {
        auto node = NewCharNode(xntCData, {}, {});
        Widen(s->section, node->value);
        s->joinTo = node.get();
        s->Add(std::move(node));
      }
      s->section.clear();
    });
  }

  static void XMLCALL OnComment(void* p, const XML_Char* data) {
    auto* s = static_cast<State*>(p);
    s->Guard([&] {
      s->FlushRun();
      s->joinTo = nullptr;
      s->Add(NewCharNode(xntComment, {}, Wide(data)));
    });
  }

  static void XMLCALL OnInstruction(void* p, const XML_Char* target, const XML_Char* data) {
    auto* s = static_cast<State*>(p);
    s->Guard([&] {
      s->FlushRun();
      s->joinTo = nullptr;
      std::u16string name = Wide(target);
      s->CheckName(name);
      s->Add(NewCharNode(xntProcessingInstruction, std::move(name), Wide(data)));
    });
  }

  static void XMLCALL OnDeclaration(void* p, const XML_Char* version, const XML_Char* encoding,
                                    int standalone) {
    auto* s = static_cast<State*>(p);
    s->Guard([&] {
      // Only the document's own declaration arrives here (version is set).
      if (!version || s->open.size() != 1) return;
      std::string data = std::string("version=\"") + version + "\"";
      if (encoding) data += std::string(" encoding=\"") + encoding + "\"";
      if (standalone >= 0) data += standalone ? " standalone=\"yes\"" : " standalone=\"no\"";
      if (encoding && !s->forced) s->page = FindCodePage(encoding);
      s->Add(NewCharNode(xntProcessingInstruction, u"xml", Wide(data.c_str())));
    });
  }
};

XmlReader::XmlReader(XmlNodeCore& document, const char* forcedEncoding)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.document = &document;
  s.open.push_back(&document);
  s.forced = forcedEncoding != nullptr;
  s.parser = XML_ParserCreate(forcedEncoding);
  if (!s.parser) throw std::bad_alloc();
  XML_SetUserData(s.parser, &s);
  XML_SetElementHandler(s.parser, &State::OnStart, &State::OnEnd);
  XML_SetCharacterDataHandler(s.parser, &State::OnText);
  XML_SetCdataSectionHandler(s.parser, &State::OnSectionStart, &State::OnSectionEnd);
  XML_SetCommentHandler(s.parser, &State::OnComment);
  XML_SetProcessingInstructionHandler(s.parser, &State::OnInstruction);
  XML_SetXmlDeclHandler(s.parser, &State::OnDeclaration);
  XML_SetUnknownEncodingHandler(s.parser, &UnknownEncoding, nullptr);
  // No external entity handler is set, so nothing outside the input is read;
  // external parameter entities stay unparsed.
  XML_SetParamEntityParsing(s.parser, XML_PARAM_ENTITY_PARSING_NEVER);
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 4)
  // Entity expansion may make the input at most 100 times larger once it has
  // produced a mebibyte.
  XML_SetBillionLaughsAttackProtectionMaximumAmplification(s.parser, 100.0f);
  XML_SetBillionLaughsAttackProtectionActivationThreshold(s.parser, 1u << 20);
#endif
}

XmlReader::~XmlReader() {
  if (state_->parser) XML_ParserFree(state_->parser);
}

void XmlReader::Feed(const void* data, size_t size, bool final) {
  State& s = *state_;
  const char* p = static_cast<const char*>(data);
  do {
    const size_t chunk = size > (1u << 30) ? (1u << 30) : size;
    const bool last = final && chunk == size;
    if (XML_Parse(s.parser, p, static_cast<int>(chunk), last ? XML_TRUE : XML_FALSE) ==
        XML_STATUS_OK) {
      p += chunk;
      size -= chunk;
      continue;
    }
    if (s.failure) std::rethrow_exception(s.failure);
    const int64_t line = static_cast<int64_t>(XML_GetCurrentLineNumber(s.parser));
    const int64_t column = static_cast<int64_t>(XML_GetCurrentColumnNumber(s.parser)) + 1;
    std::string what =
        s.tooDeep ? "elements nested more than " + std::to_string(XmlMaxDepth) + " levels deep"
                  : XML_ErrorString(XML_GetErrorCode(s.parser));
    throw EZRKXmlParseError("Malformed XML: " + what + " at line " + std::to_string(line) +
                                ", column " + std::to_string(column),
                            line, column);
  } while (size > 0);
}

}  // namespace ostro::xml

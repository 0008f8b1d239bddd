/*
 * Resolves XML encoding names to UTF-8, UTF-16LE or one of four single-byte code pages, and
 * encodes UTF-16 text into bytes for the chosen encoding. Each page is built from a 128-entry
 * table giving the UTF-16 unit for bytes 0x80 to 0xFF, and its constructor fills a reverse lookup
 * from unit to byte that ByteOf uses when writing. ResolveEncoding matches a declared name, and
 * FindCodePage matches a byte-string name; both go through the same alias list, whose indexes
 * point into the static array returned by Pages. A writer appends the byte-order mark for the
 * encoding and then passes text through EncodeText.
 */
#include "xml/internal/CodePage.h"

#include <cstring>

namespace ostro::xml {
namespace {

const char16_t kWindows1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

const char16_t kWindows1252[128] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0x0000, 0x017D, 0x0000, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Fills the upper half with the units 0x80 to 0xFF in order, so each byte there maps to the unit
// with the same value.
struct Latin1Table {
  char16_t upper[128];
  Latin1Table() {
    for (int i = 0; i < 128; ++i) upper[i] = static_cast<char16_t>(0x80 + i);
  }
};
const Latin1Table kLatin1;
// Every entry is zero, and the constructor skips zero entries, so this page gives no reverse entry
// for any unit in that range.
const char16_t kAsciiUpper[128] = {};

// Folds only the ASCII letters A–Z on both sides and compares each UTF-16 unit with the byte read
// as unsigned. For example, u"UTF-8" equals "utf-8", but strings of different lengths never match.
bool EqualsNoCase(std::u16string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i];
    char y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != static_cast<unsigned char>(y)) return false;
  }
  return true;
}

struct Alias {
  const char* name;
  // Must match the position of the page in the array built by Pages; reordering that array without
  // updating this list points aliases at the wrong page.
  int page;  // index into Pages()
};

// Names a writer may declare for an 8-bit page; every one of them is readable
// again (expat knows ISO-8859-1 and US-ASCII; the rest go through FindCodePage).
const Alias kAliases[] = {
    {"windows-1251", 0}, {"cp1251", 0}, {"x-cp1251", 0},  {"windows-1252", 1}, {"cp1252", 1},
    {"iso-8859-1", 2},   {"latin1", 2}, {"iso8859-1", 2}, {"us-ascii", 3},     {"ascii", 3},
};

const CodePage* Pages() {
  // A function-local static, built on the first call, so the pointers handed out by
  // ResolveEncoding and FindCodePage stay valid for the rest of the program.
  static const CodePage pages[] = {
      CodePage(kWindows1251),
      CodePage(kWindows1252),
      CodePage(kLatin1.upper),
      CodePage(kAsciiUpper),
  };
  return pages;
}

}  // namespace

// Clears the reverse table, then records byte 0x80+i for every nonzero table entry; zero entries
// give no reverse mapping. For example, in the Latin-1 page entry 0x69 holds 0xE9, so
// reverse_[0xE9] becomes 0xE9.
CodePage::CodePage(const char16_t* upper) : upper_(upper) {
  std::memset(reverse_, 0, sizeof reverse_);
  for (int i = 0; i < 128; ++i)
    if (upper[i] != 0) reverse_[upper[i]] = static_cast<uint8_t>(0x80 + i);
}

bool ResolveEncoding(std::u16string_view name, XmlEncoding& out) {
  // "utf-16" and "utf-16le" both resolve to little-endian; if no name matches, false is returned
  // and out is left unchanged.
  if (EqualsNoCase(name, "utf-8")) {
    out = {XmlEncodingKind::Utf8, nullptr};
    return true;
  }
  if (EqualsNoCase(name, "utf-16") || EqualsNoCase(name, "utf-16le")) {
    out = {XmlEncodingKind::Utf16LE, nullptr};
    return true;
  }
  for (const Alias& a : kAliases) {
    if (EqualsNoCase(name, a.name)) {
      out = {XmlEncodingKind::CodePage, &Pages()[a.page]};
      return true;
    }
  }
  return false;
}

const CodePage* FindCodePage(std::string_view name) {
  // Widens the name byte by byte so the same comparison serves both lookups; an unknown name gives
  // null.
  std::u16string wide(name.begin(), name.end());
  for (const Alias& a : kAliases)
    if (EqualsNoCase(wide, a.name)) return &Pages()[a.page];
  return nullptr;
}

void AppendByteOrderMark(const XmlEncoding& encoding, std::string& out) {
  switch (encoding.kind) {
    case XmlEncodingKind::Utf8:
      out += "\xEF\xBB\xBF";
      break;
    case XmlEncodingKind::Utf16LE:
      out += "\xFF\xFE";
      break;
    // Single-byte pages are written without a mark.
    case XmlEncodingKind::CodePage:
      break;
  }
}

void EncodeText(std::u16string_view text, const XmlEncoding& encoding, std::string& out) {
  switch (encoding.kind) {
    case XmlEncodingKind::Utf8: {
      // The writer leaves no unpaired surrogate, so pairs need no checks.
      size_t need = 0;
      // Counts the output size first, so the string is resized only once. A high surrogate counts
      // 3 and its low surrogate counts 1, which adds up to the 4 bytes a pair produces.
      for (char16_t c : text)
        need += c < 0x80 ? 1 : c < 0x800 ? 2 : (c >= 0xDC00 && c <= 0xDFFF) ? 1 : 3;
      size_t at = out.size();
      out.resize(at + need);
      char* p = out.data() + at;
      for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c < 0x80) {
          *p++ = static_cast<char>(c);
        } else if (c < 0x800) {
          *p++ = static_cast<char>(0xC0 | (c >> 6));
          *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
          // Combines the pair into one code point; for example, D83D followed by DE00 gives
          // 0x1F600, which is written as four bytes.
          c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
          *p++ = static_cast<char>(0xF0 | (c >> 18));
          *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
          *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
          *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
          *p++ = static_cast<char>(0xE0 | (c >> 12));
          *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
          *p++ = static_cast<char>(0x80 | (c & 0x3F));
        }
      }
      // Trims the string to the bytes actually written, in case fewer were produced than counted.
      out.resize(static_cast<size_t>(p - out.data()));
      break;
    }
    case XmlEncodingKind::Utf16LE: {
      size_t at = out.size();
      out.resize(at + text.size() * 2);
      char* p = out.data() + at;
      for (char16_t c : text) {
        *p++ = static_cast<char>(c & 0xFF);
        *p++ = static_cast<char>(c >> 8);
      }
      break;
    }
    case XmlEncodingKind::CodePage: {
      size_t at = out.size();
      out.resize(at + text.size());
      char* p = out.data() + at;
      const CodePage& page = *encoding.page;
      // Exactly one byte per UTF-16 unit, taken from the page's reverse lookup.
      for (char16_t c : text) *p++ = static_cast<char>(page.ByteOf(c));
      break;
    }
  }
}

}  // namespace ostro::xml

// The byte encodings the document model writes and the 8-bit pages it reads
// beyond what expat knows by itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostro::xml {

enum class XmlEncodingKind { Utf8, Utf16LE, CodePage };

// An 8-bit code page: bytes 0x00-0x7F are ASCII; Upper gives the character
// of bytes 0x80-0xFF, 0 where the page defines none.
class CodePage {
 public:
  explicit CodePage(const char16_t* upper);
  char16_t Upper(uint8_t byte) const { return upper_[byte - 0x80]; }
  // The byte of a character, 0 when the page cannot hold it (U+0000 is never
  // written: XML cannot hold it).
  uint8_t ByteOf(char16_t c) const { return c < 0x80 ? static_cast<uint8_t>(c) : reverse_[c]; }
  bool CanHold(char16_t c) const { return c < 0x80 || reverse_[c] != 0; }

 private:
  const char16_t* upper_;
  uint8_t reverse_[65536];
};

struct XmlEncoding {
  XmlEncodingKind kind = XmlEncodingKind::Utf8;
  const CodePage* page = nullptr;  // for CodePage
};

// Resolves a declared encoding name (compared without regard to case). Returns
// false for a name the writer cannot produce.
bool ResolveEncoding(std::u16string_view name, XmlEncoding& out);
// The 8-bit page of a name, for the reader; none for names expat knows itself
// or that are not 8-bit pages.
const CodePage* FindCodePage(std::string_view name);

// Appends the byte-order mark a saved document of the encoding starts with:
// EF BB BF for UTF-8, FF FE for UTF-16, none for an 8-bit page.
void AppendByteOrderMark(const XmlEncoding& encoding, std::string& out);

// Appends text (which must hold only characters the encoding can hold; the
// writer sees to that) as bytes; the byte-order mark is the caller's.
void EncodeText(std::u16string_view text, const XmlEncoding& encoding, std::string& out);

}  // namespace ostro::xml

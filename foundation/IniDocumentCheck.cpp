// Whether bytes are an ini document as producers write one: the reader of
// TKwIniFile takes anything, so readers that must tell a document from other
// data (an exception report) ask this first.
#include <string>

#include "foundation/IniFile.h"
#include "foundation/Utf.h"

namespace {

bool Fail(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}

// Decodes strictly: the byte-order mark's encoding (UTF-8 without one), and
// every byte must belong to a valid character.
bool DecodeStrict(std::string_view bytes, std::u16string& out, std::string* why) {
  auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
    const bool little = bytes[0] == '\xFF';
    bytes.remove_prefix(2);
    if (bytes.size() % 2) return Fail(why, "The UTF-16 text ends in half a character");
    out.resize(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
      const auto lo = static_cast<uint8_t>(bytes[2 * i + (little ? 0 : 1)]);
      const auto hi = static_cast<uint8_t>(bytes[2 * i + (little ? 1 : 0)]);
      out[i] = static_cast<char16_t>(lo | (hi << 8));
    }
    for (size_t i = 0; i < out.size(); ++i) {
      const char16_t c = out[i];
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < out.size() && out[i + 1] >= 0xDC00 &&
          out[i + 1] <= 0xDFFF)
        ++i;
      else if (c >= 0xD800 && c <= 0xDFFF)
        return Fail(why, "The UTF-16 text holds an unpaired surrogate");
    }
    return true;
  }
  if (starts("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  out = ostro::Utf8ToUtf16(bytes);
  // The strict decoder stops at the first bad sequence; what it gave must be
  // the whole text.
  if (ostro::Utf16ToUtf8(out).size() != bytes.size())
    return Fail(why, "The text is not valid UTF-8");
  return true;
}

}  // namespace

bool KwIsIniDocument(std::string_view bytes, std::string* why) {
  std::u16string text;
  if (!DecodeStrict(bytes, text, why)) return false;
  size_t lineNo = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = at;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    const std::u16string_view line = std::u16string_view(text).substr(at, end - at);
    at = end;
    if (at < text.size() && text[at] == u'\r') ++at;
    if (at < text.size() && text[at] == u'\n' && (at == end || text[at - 1] == u'\r')) ++at;
    ++lineNo;
    const std::string where = "Line " + std::to_string(lineNo);
    if (line.find(u'\0') != std::u16string_view::npos)
      return Fail(why, where + " holds a NUL character");
    if (line.find_first_not_of(u" \t") == std::u16string_view::npos || line[0] == u';') continue;
    if (line[0] == u'[') {
      if (line.substr(1, line.find(u';') - 1).find(u']') == std::u16string_view::npos)
        return Fail(why, where + " opens a key without \"]\"");
      continue;
    }
    if (line.find(u'=') == std::u16string_view::npos)
      return Fail(why, where + " is neither a key nor a value");
  }
  return true;
}

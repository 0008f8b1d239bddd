/*
 * Parses ini bytes into a tree of keys whose names and value names are matched without regard to
 * ASCII case. LoadFromBytes decodes through Decode, then LoadFromText reads line by line. A key
 * line makes the key at its path from the root current, creating it as needed, and every other
 * line adds or overwrites a value of that key. A NUL, an unclosed key line, a line without "=" or
 * undecodable bytes end the load through Fail, which empties the store and keeps the reason. FKeys
 * owns every key with the root first, while keys point to their parent and sub-keys without owning
 * them.
 */
#include "foundation/KwIniText.h"

#include "foundation/Utf.h"

namespace {

// Only A–Z are lowered, so "FileName" and "FILENAME" match but non-ASCII letters stay
// case-sensitive.
std::u16string Folded(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
  return out;
}

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

// Decodes the bytes by their byte-order mark, UTF-8 without one. Returns false
// for bytes that are not valid in their encoding.
bool Decode(std::string_view bytes, std::u16string& out, std::string& error) {
  auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  // FF FE marks little-endian UTF-16 and FE FF marks big-endian.
  if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
    const bool little = bytes[0] == '\xFF';
    bytes.remove_prefix(2);
    if (bytes.size() % 2) {
      error = "The UTF-16 text ends in half a character";
      return false;
    }
    out.resize(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
      // In little-endian, the bytes 41 00 give lo 0x41 and hi 0, which is 'A'.
      const auto lo = static_cast<uint8_t>(bytes[2 * i + (little ? 0 : 1)]);
      const auto hi = static_cast<uint8_t>(bytes[2 * i + (little ? 1 : 0)]);
      out[i] = static_cast<char16_t>(lo | (hi << 8));
    }
    // A high surrogate followed by a low one is a valid pair and both are skipped. Any other
    // surrogate fails.
    for (size_t i = 0; i < out.size(); ++i) {
      const char16_t c = out[i];
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < out.size() && out[i + 1] >= 0xDC00 &&
          out[i + 1] <= 0xDFFF) {
        ++i;
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        error = "The UTF-16 text holds an unpaired surrogate";
        return false;
      }
    }
    return true;
  }
  if (starts("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  out = ostro::Utf8ToUtf16(bytes);
  // The strict decoder stops at the first bad sequence; what it gave must be
  // the whole text.
  if (ostro::Utf16ToUtf8(out).size() != bytes.size()) {
    error = "The text is not valid UTF-8";
    return false;
  }
  return true;
}

}  // namespace

const TKwIniText::Value* TKwIniText::Key::FindValue(std::u16string_view name) const {
  auto it = FValueIndex.find(Folded(name));
  return it == FValueIndex.end() ? nullptr : &FValues[it->second];
}

std::u16string TKwIniText::Key::ReadString(std::u16string_view name,
                                           std::u16string_view defaultText) const {
  const Value* v = FindValue(name);
  return v ? v->Text : std::u16string(defaultText);
}

const TKwIniText::Key* TKwIniText::Key::FindSubKey(std::u16string_view name) const {
  auto it = FSubKeyIndex.find(Folded(name));
  return it == FSubKeyIndex.end() ? nullptr : it->second;
}

TKwIniText::TKwIniText() {
  Clear();
}

TKwIniText::~TKwIniText() = default;

// The root is always the first key of FKeys, so clearing FKeys frees the whole tree at once.
void TKwIniText::Clear() {
  FKeys.clear();
  FKeys.push_back(std::make_unique<Key>());
  FRoot = FKeys.front().get();
  FError.clear();
}

// Returns false so callers can write "return Fail(...)" and never leave a half-read store.
bool TKwIniText::Fail(std::string reason) {
  Clear();
  FError = std::move(reason);
  return false;
}

// An existing sub-key that matches without regard to case is reused and keeps its first spelling.
TKwIniText::Key* TKwIniText::SubKey(Key& parent, std::u16string_view name) {
  std::u16string folded = Folded(name);
  auto it = parent.FSubKeyIndex.find(folded);
  if (it != parent.FSubKeyIndex.end()) return it->second;
  FKeys.push_back(std::make_unique<Key>());
  Key* key = FKeys.back().get();
  key->FName.assign(name);
  key->FParent = &parent;
  parent.FSubKeys.push_back(key);
  parent.FSubKeyIndex.emplace(std::move(folded), key);
  return key;
}

bool TKwIniText::LoadFromBytes(std::string_view bytes) {
  std::u16string text;
  std::string error;
  if (!Decode(bytes, text, error)) return Fail(std::move(error));
  return LoadFromText(text);
}

bool TKwIniText::LoadFromText(std::u16string_view text) {
  Clear();
  Key* current = FRoot;
  size_t lineNo = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = at;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    std::u16string_view line = text.substr(at, end - at);
    at = end;
    // CR LF counts as one break, and a lone CR or a lone LF counts as one each. For "a\r\nb", the
    // CR moves at to 2 and the LF, preceded by CR, moves it to 3.
    if (at < text.size() && text[at] == u'\r') ++at;
    if (at < text.size() && text[at] == u'\n' && (at == end || text[at - 1] == u'\r')) ++at;
    ++lineNo;

    if (line.find(u'\0') != std::u16string_view::npos)
      return Fail("Line " + std::to_string(lineNo) + " holds a NUL character");
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    // Only a ";" or "[" in the first column counts, so "  ;x" is read as a value line.
    if (first == line.size() || line[0] == u';') continue;
    if (line[0] == u'[') {
      // Without ";", find gives npos, and npos - 1 makes substr run to the line's end. "[A;x]"
      // gives "A", which has no "]" and fails.
      std::u16string_view inner = line.substr(1, line.find(u';') - 1);
      const size_t close = inner.find(u']');
      if (close == std::u16string_view::npos)
        return Fail("Line " + std::to_string(lineNo) + " opens a key without \"]\"");
      inner = inner.substr(0, close);
      current = FRoot;
      while (!inner.empty()) {
        const size_t sep = inner.find(u'\\');
        std::u16string_view level = inner.substr(0, sep);
        // Empty levels are skipped, so "[\\A\\\\B]" opens B under A.
        if (!level.empty()) current = SubKey(*current, level);
        if (sep == std::u16string_view::npos) break;
        inner.remove_prefix(sep + 1);
      }
      continue;
    }
    // The first "=" splits the line, so "a=b=c" has the name "a" and the text "b=c".
    const size_t eq = line.find(u'=');
    if (eq == std::u16string_view::npos)
      return Fail("Line " + std::to_string(lineNo) + " is neither a key nor a value");
    std::u16string_view name = line.substr(0, eq);
    std::u16string_view value = line.substr(eq + 1);
    std::u16string folded = Folded(name);
    auto it = current->FValueIndex.find(folded);
    if (it != current->FValueIndex.end()) {
      current->FValues[it->second].Text.assign(value);
    } else {
      current->FValueIndex.emplace(std::move(folded), current->FValues.size());
      current->FValues.push_back(Value{std::u16string(name), std::u16string(value)});
    }
  }
  return true;
}

const TKwIniText::Key* TKwIniText::FindKey(std::u16string_view path) const {
  const Key* key = FRoot;
  // An empty path or "\" gives the root. A missing level sets key to null and ends the loop.
  while (!path.empty() && key) {
    const size_t sep = path.find(u'\\');
    std::u16string_view level = path.substr(0, sep);
    if (!level.empty()) key = key->FindSubKey(level);
    if (sep == std::u16string_view::npos) break;
    path.remove_prefix(sep + 1);
  }
  return key;
}

std::u16string TKwIniText::ReadString(std::u16string_view path, std::u16string_view name,
                                      std::u16string_view defaultText) const {
  const Key* key = FindKey(path);
  return key ? key->ReadString(name, defaultText) : std::u16string(defaultText);
}

/*
 * Converts between UTF-8 and UTF-16 by hand. DecodeOne reads one sequence and PutUtf16 emits one
 * code point, as a surrogate pair above U+FFFF; Decode drives both, copying ASCII runs directly,
 * and at a bad sequence either stops (strict) or puts U+FFFD and moves on one byte (lossy).
 * Encoding joins surrogate pairs and stops at an unpaired one, keeping what it has appended.
 */
#include "foundation/Utf.h"

namespace ostro {
namespace {

// Decodes one sequence starting at bytes[i]; returns the code point or -1 for a
// bad sequence, and sets len to the bytes consumed (1 for a bad lead byte).
inline long DecodeOne(std::string_view bytes, size_t i, size_t& len) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  unsigned char c = s[i];
  len = 1;
  if (c < 0x80) return c;
  int extra;
  long cp;
  long min;
  if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07, min = 0x10000;
  } else {
    return -1;
  }
  // The last continuation byte must lie inside bytes, so a sequence cut off by the end is bad.
  if (i + extra >= n) return -1;
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = s[i + k];
    if ((cc & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Overlong forms, encoded surrogates and values above U+10FFFF are refused; e.g. C0 80 decodes
  // to 0, below the two-byte minimum 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  len = static_cast<size_t>(extra) + 1;
  return cp;
}

inline void PutUtf16(long cp, std::u16string& out) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // E.g. U+1F600: 0xF600 after the subtraction gives 0xD83D from its top ten bits and 0xDE00
    // from its low ten.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void Decode(std::string_view bytes, std::u16string& out, bool lossy) {
  // Each input byte yields at most one UTF-16 unit, so this reserve is an upper bound.
  out.reserve(out.size() + bytes.size());
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    // ASCII runs are the common case.
    while (i < n && static_cast<unsigned char>(bytes[i]) < 0x80) out.push_back(bytes[i++]);
    if (i >= n) break;
    size_t len;
    long cp = DecodeOne(bytes, i, len);
    if (cp < 0) {
      if (!lossy) return;
      out.push_back(u'\uFFFD');
      // Moving on one byte judges each byte of a broken sequence alone: a cut-off E2 82 at the end
      // gives two U+FFFD.
      i += 1;
      continue;
    }
    PutUtf16(cp, out);
    i += len;
  }
}

}  // namespace

void AppendUtf16AsUtf8(std::u16string_view text, std::string& out) {
  out.reserve(out.size() + text.size());
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    char32_t c = text[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A low surrogate first, or a high one not followed by a low one, ends the conversion.
      if (c >= 0xDC00 || i + 1 >= n || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return;
      char32_t cp = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
}

void AppendUtf8AsUtf16(std::string_view bytes, std::u16string& out) { Decode(bytes, out, false); }

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  AppendUtf16AsUtf8(text, out);
  return out;
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  Decode(bytes, out, false);
  return out;
}

std::u16string Utf8ToUtf16Lossy(std::string_view bytes) {
  std::u16string out;
  Decode(bytes, out, true);
  return out;
}

}  // namespace ostro

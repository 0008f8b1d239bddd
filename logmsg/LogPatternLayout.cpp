/*
 * Turns a message into one line of text by walking the pattern and replacing each "%" letter token
 * with a message field, and converts that line to bytes in UTF-8 or the base class's form. The
 * names for %level come from one process-wide lookup held in a shared_ptr slot that a mutex
 * guards. SetLevelNameLookup swaps that lookup, and every expansion on any thread reads it.
 * SetParameters and GetParameters go between the layout's settings and the "Name=value" parameter
 * text.
 */
#include "logmsg/LogPatternLayout.h"

#include <cmath>
#include <memory>
#include <mutex>

#include "foundation/Utf.h"
#include "logmsg/LogException.h"
#include "logmsg/LogLevel.h"
#include "logmsg/LogMessage.h"
#include "logmsg/RegionalFormats.h"
#include "logmsg/internal/ForkGuard.h"
#include "logmsg/internal/ParameterText.h"

namespace {

std::mutex& LookupLock() {
  // The mutex is created once on the heap and never deleted, so it stays usable during static
  // destruction. It is also registered with the fork guard.
  static std::mutex* lock = [] {
    auto* m = new std::mutex;
    ostro::logmsg::AddForkLeafLock(m);
    return m;
  }();
  return *lock;
}

std::shared_ptr<const TZRKLogPatternLayout::LevelNameLookup>& LookupSlot() {
  static std::shared_ptr<const TZRKLogPatternLayout::LevelNameLookup> slot;
  return slot;
}

std::u16string PredefinedLevelName(uint32_t value) {
  size_t count = 0;
  const TZRKLogLevel* const* levels = PredefinedLogLevels(&count);
  for (size_t i = 0; i < count; ++i)
    if (levels[i]->Value() == value) return levels[i]->Name();
  return {};
}

std::u16string LevelName(uint32_t value) {
  std::shared_ptr<const TZRKLogPatternLayout::LevelNameLookup> lookup;
  {
    // Only copying the pointer happens under the lock; the lookup runs with the lock released. A
    // lookup replaced in the meantime is kept alive by this copy.
    std::lock_guard lock(LookupLock());
    lookup = LookupSlot();
  }
  return lookup ? (*lookup)(value) : PredefinedLevelName(value);
}

void AppendHex8(std::u16string& out, uint32_t v) {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  // This gives eight digits, high nibble first, so 0x1A becomes "0000001A".
  for (int shift = 28; shift >= 0; shift -= 4) out += kDigits[(v >> shift) & 0xF];
}

bool IsAsciiLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Only the token is lower-cased, so callers pass names already in lower case. "Host" matches
// "host".
bool TokenIs(std::u16string_view token, std::u16string_view name) {
  if (token.size() != name.size()) return false;
  for (size_t i = 0; i < token.size(); ++i) {
    char16_t c = token[i];
    if (c >= u'A' && c <= u'Z') c += u'a' - u'A';
    if (c != name[i]) return false;
  }
  return true;
}

void AppendToken(std::u16string& out, std::u16string_view token, const TZRKLogMessage& m) {
  if (TokenIs(token, u"datetime")) {
    // The producer's one fixed regional form, which the console reads back.
    out += ostro::regional::FormatDateTime(m.DateTimeSent());
  } else if (TokenIs(token, u"processid")) {
    AppendHex8(out, m.ProcessId());
  } else if (TokenIs(token, u"threadid")) {
    AppendHex8(out, m.ThreadId());
  } else if (TokenIs(token, u"host")) {
    out += m.ComputerName();
  } else if (TokenIs(token, u"user")) {
    out += m.UserName();
  } else if (TokenIs(token, u"application")) {
    out += m.AppName();
  } else if (TokenIs(token, u"level")) {
    out += LevelName(m.LogLevel());
  } else if (TokenIs(token, u"title")) {
    out += m.Title();
  } else {
    // Unknown tokens are written back with their "%". "%hostname" stays "%hostname", and "%%"
    // gives "%%" because each "%" ends up with an empty token.
    out += u'%';
    out += token;
  }
}

}  // namespace

TZRKLogPatternLayout::LevelNameLookup TZRKLogPatternLayout::SetLevelNameLookup(
    LevelNameLookup lookup) {
  // An empty function is stored as a null slot, which makes LevelName fall back to the predefined
  // levels.
  auto slot = lookup ? std::make_shared<const LevelNameLookup>(std::move(lookup)) : nullptr;
  std::lock_guard lock(LookupLock());
  std::swap(LookupSlot(), slot);
  // The replaced lookup is handed back, so a caller can restore it later.
  return slot ? *slot : LevelNameLookup();
}

void TZRKLogPatternLayout::SetParameters(std::u16string_view text) {
  ostro::logmsg::ParameterText params(text);
  bool indent = false;
  std::u16string encoding = params.Value(u"Encoding");
  // Only ASCII letters are upper-cased, so "utf-8" is accepted.
  for (char16_t& c : encoding)
    if (c >= u'a' && c <= u'z') c -= u'a' - u'A';
  bool utf8 = encoding == u"UTF-8" || encoding == u"UTF8";
  bool utf16 = encoding.empty() || encoding == u"UTF-16LE" || encoding == u"UTF-16";
  // All checks run before any field is assigned, so a throw leaves the layout unchanged.
  if (!params.Flag(u"Indent", indent) || (!utf8 && !utf16))
    throw EZRKLogException("Parameters " + ostro::U8(text) + " are incorrect");
  FPattern = params.Value(u"Pattern");
  FIndent = indent;
  FUtf8 = utf8;
}

std::u16string TZRKLogPatternLayout::GetParameters() const {
  // The Encoding line is written only for UTF-8; an absent Encoding reads back as UTF-16.
  std::u16string text = u"Pattern=" + FPattern + u"\r\nIndent=" + ostro::logmsg::FlagText(FIndent);
  if (FUtf8) text += u"\r\nEncoding=UTF-8";
  return text;
}

TZRKBytes TZRKLogPatternLayout::GetMessageAsBinary(const TZRKLogMessage& message) {
  std::u16string text = GetMessageAsText(message);
  // Only the UTF-8 setting is converted here; otherwise TextToBytes from the base class produces
  // the bytes.
  if (!FUtf8) return TextToBytes(text);
  std::string utf8 = ostro::U8(text);
  return TZRKBytes(utf8.begin(), utf8.end());
}

std::u16string TZRKLogPatternLayout::Expand(const TZRKLogMessage& message) const {
  std::u16string out;
  // The reserve is only an estimate; longer expansions still grow the string as needed.
  out.reserve(FPattern.size() + message.Title().size() + 32);
  std::u16string_view p = FPattern;
  size_t i = 0;
  // Characters other than "%" are copied one code unit at a time, so surrogate pairs pass through
  // unchanged.
  while (i < p.size()) {
    if (p[i] != u'%') {
      out += p[i++];
      continue;
    }
    size_t start = ++i;
    while (i < p.size() && IsAsciiLetter(p[i])) ++i;
    // The character that ended the token (another "%" included) is handled
    // afresh by the next turn of the loop.
    AppendToken(out, p.substr(start, i - start), message);
  }
  return out;
}

std::u16string TZRKLogPatternLayout::GetMessageAsText(const TZRKLogMessage& message) {
  // The line end is added here and not by Expand, so callers of Expand get the line without it.
  return Expand(message) + u"\r\n";
}

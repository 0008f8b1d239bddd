/*
 * Holds an ini document as a tree of keys with named values, and reads and writes it as CRLF text.
 * LoadFromBytes decodes the bytes, turns each "[a\b]" line into a path of keys created as needed,
 * and files every other line under the latest key; in the settings format, "Name[n]=" lines are
 * gathered into text lists that are put in index order once all lines are read. SaveToBytes writes
 * a warning comment, then each key depth-first with its values. Path lookups start at the root for
 * a leading backslash and at the current key otherwise; OpenKey sets that current key, and the
 * Read and Write calls act on it. FModified records real changes, so UpdateFile writes only when
 * there is something to save.
 */
#include "foundation/IniFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "foundation/SafeFileWrite.h"
#include "foundation/Utf.h"

namespace {

// The backslash separates the levels of a key path, both in "[...]" lines and in the paths given
// to OpenKey, FindKey and DeleteKey.
constexpr char16_t kDelimiter = u'\\';

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

bool AllBlank(std::u16string_view s) {
  return std::all_of(s.begin(), s.end(), IsBlank);
}

std::u16string_view TrimBlanks(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// On load, a value with such a name is always added as a new value and is never merged with an
// earlier one of the same name.
bool IsTextAloneName(std::u16string_view name) {
  return name.empty() || name.front() == u'#';
}

// Levels of a path, empty ones left out.
std::vector<std::u16string_view> SplitPath(std::u16string_view path) {
  std::vector<std::u16string_view> levels;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(kDelimiter, start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) levels.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return levels;
}

// UTF-16 to UTF-8 that never stops: an unpaired surrogate becomes U+FFFD.
void AppendUtf8(std::u16string_view text, std::string& out) {
  // Writes the standard UTF-8 sequence of one, two, three or four bytes, chosen by the code
  // point's range.
  auto put = [&out](uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // A high and a low surrogate combine into one code point: D83D DE00 gives 0x10000 + (0x3D <<
      // 10) + 0x200 = 0x1F600.
      put(0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      put(0xFFFD);
    } else {
      put(c);
    }
  }
}

// A text on one line: line breaks would end the entry, so they become spaces.
void AppendOneLine(std::u16string_view text, std::string& out) {
  // A text with no break is written without making a copy.
  if (text.find_first_of(u"\r\n") == std::u16string_view::npos) {
    AppendUtf8(text, out);
    return;
  }
  std::u16string copy(text);
  std::replace(copy.begin(), copy.end(), u'\r', u' ');
  std::replace(copy.begin(), copy.end(), u'\n', u' ');
  AppendUtf8(copy, out);
}

// A value written as its text alone must read back as a text-alone value: a
// text that would read as something else (nothing, a comment, a key line, a
// name and a value) is written behind an "=" (an empty name).
void AppendTextAlone(std::u16string_view text, std::string& out) {
  // A text that is blank, starts with ';' or '[', or holds '=' gets a leading '='. For example,
  // "a=b" is written "=a=b", which loads back as an empty name with the text "a=b".
  bool plain = !AllBlank(text) && text.front() != u';' && text.front() != u'[' &&
               text.find(u'=') == std::u16string_view::npos;
  if (!plain) out.push_back('=');
  AppendOneLine(text, out);
  out += "\r\n";
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  // Each pair of bytes forms one unit, and a trailing odd byte is dropped.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto lo = static_cast<uint8_t>(bytes[i]), hi = static_cast<uint8_t>(bytes[i + 1]);
    text.push_back(bigEndian ? static_cast<char16_t>(lo << 8 | hi)
                             : static_cast<char16_t>(hi << 8 | lo));
  }
  // Unpaired surrogates would not survive being written as UTF-8.
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      text[i] = 0xFFFD;
    }
  }
  return text;
}

std::u16string Decode(std::string_view bytes, TKwIniFormat format) {
  // A UTF-8 mark wins in either format. UTF-16 marks count only for the payload format, so a
  // settings file that starts with FF FE is decoded as UTF-8.
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
    return ostro::Utf8ToUtf16Lossy(bytes.substr(3));
  if (format == TKwIniFormat::Payload && bytes.size() >= 2) {
    if (bytes.substr(0, 2) == "\xFF\xFE") return DecodeUtf16(bytes.substr(2), false);
    if (bytes.substr(0, 2) == "\xFE\xFF") return DecodeUtf16(bytes.substr(2), true);
  }
  return ostro::Utf8ToUtf16Lossy(bytes);
}

// "Name[12]" -> ("Name", 12): a list entry of the settings format.
bool SplitListEntry(std::u16string_view name, std::u16string_view* base, uint64_t* index) {
  // "a[0]" is the shortest entry, and the base may not be empty. At most nine digits keep n below
  // 10^9, so it cannot overflow. rfind takes the last bracket: "a[b][3]" gives base "a[b]" and
  // index 3.
  if (name.size() < 4 || name.back() != u']') return false;
  size_t open = name.rfind(u'[');
  if (open == std::u16string_view::npos || open == 0) return false;
  std::u16string_view digits = name.substr(open + 1, name.size() - open - 2);
  if (digits.empty() || digits.size() > 9) return false;
  uint64_t n = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return false;
    n = n * 10 + (c - u'0');
  }
  *base = name.substr(0, open);
  *index = n;
  return true;
}

std::u16string ToText(int64_t value) {
  return ostro::U16(std::to_string(value));
}

}  // namespace

// ---- TKwIniFile ------------------------------------------------------------

TKwIniFile::TKwIniFile() : FRoot(std::make_unique<TKwIniKey>()), FCurrent(FRoot.get()) {}

TKwIniFile::TKwIniFile(std::string fileName) : TKwIniFile() {
  FFileName = std::move(fileName);
}

TKwIniFile::~TKwIniFile() = default;

// The tree is emptied first, so a failed read leaves an empty document. A missing file is not an
// error and also leaves the document empty.
bool TKwIniFile::LoadFromFile(std::string* error) {
  LoadFromBytes({});
  auto fail = [&](int code) {
    if (error) *error = "Cannot read file \"" + FFileName + "\". " + std::strerror(code);
    return false;
  };
  int fd = ::open(FFileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? true : fail(errno);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is retried.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // errno is saved before close, which may change it.
      int code = errno;
      ::close(fd);
      return fail(code);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  LoadFromBytes(bytes);
  return true;
}

bool TKwIniFile::UpdateFile(std::string* error) {
  // Only a changed document is written. If the write throws, FModified stays set, so a later call
  // tries again.
  if (!FModified) return true;
  try {
    SaveToFile(FFileName);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  FModified = false;
  return true;
}

void TKwIniFile::SaveToFile(const std::string& path) const {
  // The whole text is built before SafeFileWrite is called, and the callback only copies it into
  // the stream.
  std::string bytes = SaveToBytes();
  ostro::SafeFileWrite(path,
                       [&bytes](ostro::Stream& s) { s.WriteBuffer(bytes.data(), bytes.size()); });
}

void TKwIniFile::LoadFromBytes(std::string_view bytes, TKwIniFormat format) {
  // Loading replaces the whole tree and resets the current key to the root and FModified to false,
  // whatever was open or changed before.
  FRoot->ClearAll();
  FCurrent = FRoot.get();
  FModified = false;
  std::u16string text = Decode(bytes, format);
  const bool settings = format == TKwIniFormat::SettingsFile;

  // List entries as read, put in index order once every line is in.
  struct PendingList {
    TKwIniKey* key;
    size_t value;
    std::vector<std::pair<uint64_t, std::u16string>> entries;
  };
  // Lists are keyed by their key and the value's index in FValues. That index stays valid as later
  // values are added, where a pointer into the vector might not.
  std::map<std::pair<TKwIniKey*, size_t>, PendingList> lists;

  TKwIniKey* key = FRoot.get();  // nullptr: under a key line that was dropped
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of(u"\r\n", pos);
    if (end == std::u16string::npos) end = text.size();
    std::u16string_view line(text.data() + pos, end - pos);
    pos = end;
    // CRLF counts as one break and a lone CR or LF as one each, so "a\r\n\nb" gives the lines "a",
    // "" and "b".
    if (pos < text.size())
      pos += (text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n') ? 2 : 1;

    // AllBlank is true for an empty line, so front() is reached only on a line that has a first
    // character.
    if (AllBlank(line) || line.front() == u';') continue;
    if (line.front() == u'[') {
      // A ';' ends the path, and the last ']' before it closes it; with no ']' the rest of the
      // line is the path. For example, "[a\b] ; c" gives the levels "a" and "b".
      std::u16string_view path = line.substr(1);
      path = path.substr(0, path.find(u';'));
      size_t close = path.rfind(u']');
      if (close != std::u16string_view::npos) path = path.substr(0, close);
      std::vector<std::u16string_view> levels = SplitPath(path);
      // A key line deeper than MaxDepth is dropped, together with every value line under it, up to
      // the next key line.
      if (static_cast<int>(levels.size()) > MaxDepth) {
        key = nullptr;
        continue;
      }
      // A key line for an existing path reopens that key, so the values of a repeated section join
      // the first one.
      key = FRoot.get();
      for (std::u16string_view level : levels) {
        TKwIniKey* next = key->FindKey(level);
        key = next ? next : &key->AddKey(std::u16string(level));
      }
      continue;
    }
    if (!key) continue;

    size_t eq = line.find(u'=');
    // Outside the settings format every line is kept as its own value, even one with a repeated
    // name. A line without '=' is all name and no text.
    if (!settings) {
      TKwIniValue v;
      v.Name = std::u16string(line.substr(0, eq));
      if (eq != std::u16string_view::npos) v.Text = std::u16string(line.substr(eq + 1));
      key->AddValue(std::move(v));
      continue;
    }
    // In the settings format, a line without '=' is a text-alone value: its name is empty and the
    // whole line is its text.
    std::u16string_view name =
        eq == std::u16string_view::npos ? std::u16string_view() : line.substr(0, eq);
    std::u16string_view value = eq == std::u16string_view::npos ? line : line.substr(eq + 1);
    std::u16string_view base;
    uint64_t index = 0;
    // For example, "Files[2]=c" adds entry 2 to the list Files. A name starting with '#' never
    // forms a list.
    if (!IsTextAloneName(name) && SplitListEntry(name, &base, &index) && !IsTextAloneName(base)) {
      TKwIniValue* list = key->FindValueForWrite(base);
      if (!list) {
        TKwIniValue v;
        v.Name = std::u16string(base);
        list = &key->AddValue(std::move(v));
      }
      // A list line turns a plain value of the same name into a list and drops its text. The
      // entries are only collected here and are placed after the loop.
      list->Kind = TKwIniValueKind::ivTextList;
      list->Text.clear();
      size_t slot = static_cast<size_t>(list - key->FValues.data());
      PendingList& pending = lists[{key, slot}];
      pending.key = key;
      pending.value = slot;
      pending.entries.emplace_back(index, std::u16string(value));
      continue;
    }
    // A plain line for a name already present overwrites it and discards any list entries
    // collected for it so far, so the later line wins whichever kind each line is.
    TKwIniValue* existing = IsTextAloneName(name) ? nullptr : key->FindValueForWrite(name);
    if (existing) {
      existing->Kind = TKwIniValueKind::ivText;
      existing->Text = std::u16string(value);
      existing->Items.clear();
      lists.erase({key, static_cast<size_t>(existing - key->FValues.data())});
      continue;
    }
    TKwIniValue v;
    v.Name = std::u16string(name);
    v.Text = std::u16string(value);
    key->AddValue(std::move(v));
  }

  // stable_sort keeps entries of equal index in read order, so the last of a duplicate is the one
  // kept: entries 2:x, 0:y, 2:z give y, z. Gaps close up, so entries 0 and 5 become items 0 and 1.
  for (auto& [where, pending] : lists) {
    std::stable_sort(pending.entries.begin(), pending.entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    TKwIniValue& list = pending.key->FValues[pending.value];
    list.Items.clear();
    for (size_t i = 0; i < pending.entries.size(); ++i) {
      // The same entry number twice: the later line wins.
      if (i + 1 < pending.entries.size() &&
          pending.entries[i + 1].first == pending.entries[i].first)
        continue;
      list.Items.push_back(std::move(pending.entries[i].second));
    }
  }
}

std::string TKwIniFile::SaveToBytes() const {
  // The warning goes out as a ';' comment, which a load skips.
  std::string out = ";";
  out += WarningLine;
  out += "\r\n";
  // Depth-first without recursion; the path of each key is built as we go.
  struct Frame {
    const TKwIniKey* key;
    std::string path;
  };
  // Each frame carries the full path text of its key. Child keys are pushed in reverse so they
  // pop, and are written, in their stored order.
  std::vector<Frame> stack{{FRoot.get(), {}}};
  while (!stack.empty()) {
    Frame frame = std::move(stack.back());
    stack.pop_back();
    const TKwIniKey& key = *frame.key;
    // The root has no key line, so its values come first, right after the warning.
    if (key.Parent()) {
      out += "\r\n[";
      out += frame.path;
      out += "]\r\n";
    }
    for (const TKwIniValue& v : key.FValues) {
      bool alone = IsTextAloneName(v.Name);
      if (v.Kind == TKwIniValueKind::ivTextList) {
        for (size_t i = 0; i < v.Items.size(); ++i) {
          // A list with a text-alone name has no name to index, so each item becomes a text-alone
          // line. Other lists are written Name[0]=, Name[1]= and so on in item order, whatever
          // indices they were read with.
          if (alone) {
            AppendTextAlone(v.Items[i], out);
            continue;
          }
          AppendOneLine(v.Name, out);
          out += "[" + std::to_string(i) + "]=";
          AppendOneLine(v.Items[i], out);
          out += "\r\n";
        }
      } else if (alone) {
        AppendTextAlone(v.Text, out);
      } else {
        AppendOneLine(v.Name, out);
        out += '=';
        AppendOneLine(v.Text, out);
        out += "\r\n";
      }
    }
    // Counting down with `i-- > 0` runs from size-1 to 0 and does nothing on an empty vector, with
    // no unsigned wrap.
    for (size_t i = key.FKeys.size(); i-- > 0;) {
      std::string path = frame.path;
      // Top-level keys get no leading backslash and deeper ones join with one, as in "a\b".
      if (key.Parent()) path += '\\';
      AppendOneLine(key.FKeys[i]->FName, path);
      stack.push_back({key.FKeys[i].get(), std::move(path)});
    }
  }
  return out;
}

void TKwIniFile::Clear() {
  // FModified is set only when there was something to clear.
  if (FRoot->ValueCount() || FRoot->KeyCount()) FModified = true;
  FRoot->ClearAll();
  FCurrent = FRoot.get();
}

TKwIniKey* TKwIniFile::Resolve(std::u16string_view path, bool create) {
  // An empty path resolves to the current key, or to the root if it is a lone backslash. The path
  // is refused before any level is created if the current key's depth plus its levels would exceed
  // MaxDepth.
  TKwIniKey* key = !path.empty() && path.front() == kDelimiter ? FRoot.get() : FCurrent;
  std::vector<std::u16string_view> levels = SplitPath(path);
  if (key->Depth() + static_cast<int>(levels.size()) > MaxDepth) return nullptr;
  for (std::u16string_view level : levels) {
    TKwIniKey* next = key->FindKey(level);
    if (!next) {
      // With create false, a missing level fails; with create true, each level created sets
      // FModified.
      if (!create) return nullptr;
      next = &key->AddKey(std::u16string(level));
      FModified = true;
    }
    key = next;
  }
  return key;
}

bool TKwIniFile::OpenKey(std::u16string_view path, bool create) {
  // On failure the current key stays as it was.
  TKwIniKey* key = Resolve(path, create);
  if (!key) return false;
  FCurrent = key;
  return true;
}

const TKwIniKey* TKwIniFile::FindKey(std::u16string_view path) const {
  // With create false, Resolve adds no key and leaves FModified untouched.
  return const_cast<TKwIniFile*>(this)->Resolve(path, false);
}

bool TKwIniFile::DeleteKey(std::u16string_view path) {
  TKwIniKey* key = Resolve(path, false);
  if (!key) return false;
  // Deleting the root empties the document instead, and reports whether anything was there.
  if (!key->Parent()) {
    bool had = key->ValueCount() || key->KeyCount();
    Clear();
    return had;
  }
  // If the current key is the deleted key or lies under it, the current key moves to the deleted
  // key's parent before the removal.
  for (const TKwIniKey* k = FCurrent; k; k = k->Parent()) {
    if (k == key) {
      FCurrent = key->Parent();
      break;
    }
  }
  key->Parent()->RemoveKey(key);
  FModified = true;
  return true;
}

bool TKwIniFile::ValueExists(std::u16string_view name) const {
  return FCurrent->FindValue(name) != nullptr;
}

bool TKwIniFile::DeleteValue(std::u16string_view name) {
  if (!FCurrent->RemoveValue(name)) return false;
  FModified = true;
  return true;
}

// Accepts surrounding blanks and an optional sign, then decimal digits, or hex digits after "0x",
// "0X" or "$". Anything else, an empty number or a value outside int64 gives nullopt.
std::optional<int64_t> KwParseIniInteger(std::u16string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  unsigned base = 10;
  // The size checks leave "0x" and "$" alone as decimal, where they fail at 'x' and '$' instead of
  // reading as empty hex numbers.
  if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == u'$') {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  uint64_t magnitude = 0;
  // The limit is 2^63 for a negative number, so "-9223372036854775808" is accepted, and 2^63-1
  // otherwise.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (char16_t c : text) {
    unsigned digit;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (base == 16 && c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else if (base == 16 && c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else {
      return std::nullopt;
    }
    // The check comes before the multiply, so magnitude * base + digit never exceeds the limit and
    // never overflows.
    if (digit >= base || magnitude > (limit - digit) / base) return std::nullopt;
    magnitude = magnitude * base + digit;
  }
  if (negative)
    return magnitude == (uint64_t{1} << 63) ? INT64_MIN : -static_cast<int64_t>(magnitude);
  return static_cast<int64_t>(magnitude);
}

int64_t TKwIniFile::ReadInteger(std::u16string_view name, int64_t defaultValue) const {
  const TKwIniValue* v = FCurrent->FindValue(name);
  // A missing value, a list value or text that is not an integer all give the default.
  if (!v || v->Kind == TKwIniValueKind::ivTextList) return defaultValue;
  return KwParseIniInteger(v->Text).value_or(defaultValue);
}

bool TKwIniFile::ReadBool(std::u16string_view name, bool defaultValue) const {
  const TKwIniValue* v = FCurrent->FindValue(name);
  if (!v || v->Kind == TKwIniValueKind::ivTextList) return defaultValue;
  // Only ASCII letters are lowered, so "TRUE" and " False " are accepted. Any integer counts as
  // true unless it is zero; for example, "0X10" reads as 16 and gives true.
  std::u16string lower(TrimBlanks(v->Text));
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  if (lower == u"true") return true;
  if (lower == u"false") return false;
  std::optional<int64_t> n = KwParseIniInteger(lower);
  return n ? *n != 0 : defaultValue;
}

std::u16string TKwIniFile::ReadString(std::u16string_view name,
                                      std::u16string_view defaultValue) const {
  const TKwIniValue* v = FCurrent->FindValue(name);
  if (!v || v->Kind == TKwIniValueKind::ivTextList) return std::u16string(defaultValue);
  return v->Text;
}

std::vector<std::u16string> TKwIniFile::ReadStrings(std::u16string_view name) const {
  const TKwIniValue* v = FCurrent->FindValue(name);
  if (!v) return {};
  // A plain value reads as a one-item list, so WriteString followed by ReadStrings gives one item.
  if (v->Kind == TKwIniValueKind::ivTextList) return v->Items;
  return {v->Text};
}

void TKwIniFile::Write(std::u16string_view name, TKwIniValueKind kind, std::u16string text,
                       std::vector<std::u16string> items) {
  TKwIniValue* v = FCurrent->FindValueForWrite(name);
  if (!v) {
    TKwIniValue value;
    value.Name = std::u16string(name);
    value.Kind = kind;
    value.Text = std::move(text);
    value.Items = std::move(items);
    FCurrent->AddValue(std::move(value));
    FModified = true;
    return;
  }
  bool wasList = v->Kind == TKwIniValueKind::ivTextList;
  bool isList = kind == TKwIniValueKind::ivTextList;
  // FModified is set only on a real change: a switch between list and non-list, or different items
  // or text. A switch among text, integer and boolean with the same text does not count.
  if (wasList != isList || (isList ? v->Items != items : v->Text != text)) FModified = true;
  v->Kind = kind;
  v->Text = std::move(text);
  v->Items = std::move(items);
}

void TKwIniFile::WriteInteger(std::u16string_view name, int64_t value) {
  // Integers are stored as decimal text, which KwParseIniInteger reads back; Kind records how the
  // value was written.
  Write(name, TKwIniValueKind::ivInteger, ToText(value), {});
}

void TKwIniFile::WriteBool(std::u16string_view name, bool value) {
  // WriteBool writes "true" or "false", the words ReadBool checks for first.
  Write(name, TKwIniValueKind::ivBoolean, value ? u"true" : u"false", {});
}

void TKwIniFile::WriteString(std::u16string_view name, std::u16string_view value) {
  Write(name, TKwIniValueKind::ivText, std::u16string(value), {});
}

void TKwIniFile::WriteStrings(std::u16string_view name, const std::vector<std::u16string>& items) {
  Write(name, TKwIniValueKind::ivTextList, {}, items);
}

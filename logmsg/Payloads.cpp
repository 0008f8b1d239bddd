/*
 * Turns published objects, image lists, data sets and platform figures into message payloads.
 * Image lists become a packed binary header followed by bitmap streams, data sets a
 * comma-separated UTF-16 table, and a component tree its indented text form; the rest become INI
 * text built through IniText. IsSaved decides which properties ObjectIni and the text form write.
 * WriteComponent and WriteProperties recurse through owned components and unnamed sub-objects and
 * stop past kMaxComponentDepth levels. Floats go through regional::FormatFloat, so every payload
 * shares one number format.
 */
#include "logmsg/internal/Payloads.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/Utf.h"
#include "logmsg/LogException.h"
#include "logmsg/RegionalFormats.h"
#include "logmsg/internal/IniText.h"
#include "platform/HeapStatistics.h"
#include "platform/SystemFigures.h"

namespace ostro::logmsg {
namespace {

// Little-endian: 0x11223344 appends the bytes 0x44, 0x33, 0x22, 0x11.
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Widens each char to one code unit; used here only by Num, whose input is decimal digits.
std::u16string Ascii(std::string_view s) {
  return std::u16string(s.begin(), s.end());
}

std::u16string Num(long long v) {
  return Ascii(std::to_string(v));
}

// Whether SendObject and the text form write the property at all.
bool IsSaved(const TZRKPropertyInfo& p) {
  // Properties that are not stored or not writable are never written, whatever their kind.
  if (!p.Stored || !p.Writable) return false;
  switch (p.Kind) {
    case pkInteger:
    case pkInt64:
    case pkChar:
    case pkEnumeration:
    case pkSet:
      // An ordinal equal to its declared default is left out; without a declared default, even
      // zero is written.
      return !(p.HasDefault && p.Ordinal == p.Default);
    case pkFloat:
      // Floats and strings have no default field, so zero and the empty string are what is left
      // out.
      return p.Float != 0;
    case pkString:
      return !p.Text.empty();
    default:
      return false;
  }
}

// A quoted string of the text form: printable ASCII between single quotes
// (doubled inside), every other character as #code.
std::u16string QuotedText(std::u16string_view s) {
  // Example: a'b followed by a line feed becomes 'a''b'#10. Quotes open and close around each run
  // of printable characters.
  if (s.empty()) return u"''";
  std::u16string out;
  bool inQuote = false;
  for (char16_t c : s) {
    if (c >= 0x20 && c < 0x7F) {
      if (!inQuote) out += u'\'';
      inQuote = true;
      out += c;
      if (c == u'\'') out += u'\'';
    } else {
      if (inQuote) out += u'\'';
      inQuote = false;
      out += u'#' + Num(c);
    }
  }
  if (inQuote) out += u'\'';
  return out;
}

std::u16string SetText(const TZRKPropertyInfo& p) {
  std::u16string out = u"[";
  bool first = true;
  for (int bit = 0; bit < 64; ++bit) {
    // Each set bit is one member. An ordinal of 5 (bits 0 and 2) gives the first and third
    // identifiers, or "[0, 2]" without an EnumType.
    if (!(static_cast<uint64_t>(p.Ordinal) & (uint64_t{1} << bit))) continue;
    if (!first) out += u", ";
    first = false;
    out += p.EnumType ? p.EnumType->IdentifierOf(bit) : Num(bit);
  }
  return out + u"]";
}

// Caps the nesting of both sub-objects and owned components, so a cycle of references ends instead
// of recursing without bound.
constexpr int kMaxComponentDepth = 32;

void WriteProperties(std::u16string& out, const IZRKPublished& object, std::u16string_view prefix,
                     const std::u16string& indent, int depth) {
  if (depth > kMaxComponentDepth) return;
  std::vector<TZRKPropertyInfo> props;
  object.GetProperties(props);
  for (const TZRKPropertyInfo& p : props) {
    std::u16string name = std::u16string(prefix) + p.Name;
    if (p.Kind == pkObject) {
      // Object properties bypass IsSaved: only Stored matters here, and a null reference writes
      // nothing.
      if (!p.Object || !p.Stored) continue;
      std::u16string ref = p.Object->ComponentName();
      // A named component is written as a reference by its name. An unnamed object is written
      // inline with dotted names, such as Font.Size = 8.
      if (!ref.empty()) {
        out += indent + name + u" = " + ref + u"\r\n";
      } else {
        WriteProperties(out, *p.Object, name + u".", indent, depth + 1);
      }
      continue;
    }
    if (!IsSaved(p)) continue;
    std::u16string value;
    switch (p.Kind) {
      case pkInteger:
      case pkInt64:
        value = Num(p.Ordinal);
        break;
      case pkChar:
        // The ordinal is cut to one UTF-16 code unit and quoted like a string, so 65 gives 'A'.
        value = QuotedText(std::u16string(1, static_cast<char16_t>(p.Ordinal)));
        break;
      case pkEnumeration:
        value = p.EnumType ? p.EnumType->IdentifierOf(p.Ordinal) : Num(p.Ordinal);
        break;
      case pkSet:
        value = SetText(p);
        break;
      case pkFloat:
        value = regional::FormatFloat(p.Float);
        break;
      case pkString:
        value = QuotedText(p.Text);
        break;
      default:
        // Not reached after IsSaved, which accepts only the kinds above.
        continue;
    }
    out += indent + name + u" = " + value + u"\r\n";
  }
}

void WriteComponent(std::u16string& out, const IZRKPublished& c, const std::u16string& indent,
                    int depth) {
  if (depth > kMaxComponentDepth) return;
  std::u16string name = c.ComponentName();
  // The header reads "object Name: Class", or "object Class" for an unnamed component. Properties
  // and children are indented two more spaces, and an "end" line at this indent closes the block.
  out += indent + u"object " + (name.empty() ? u"" : name + u": ") + c.ClassName() + u"\r\n";
  WriteProperties(out, c, u"", indent + u"  ", depth);
  for (const IZRKPublished* child : c.Components())
    if (child && child != &c) WriteComponent(out, *child, indent + u"  ", depth + 1);
  out += indent + u"end\r\n";
}

}  // namespace

std::string ImageListPayload(const TZRKImageList& list, int32_t from, int32_t to) {
  std::string out;
  // Layout: blend colour, background colour, width and height (four bytes each), then image type,
  // masked and shared (one byte each). Next comes the full image count, then each requested
  // image's saved stream back to back.
  Put32(out, list.BlendColor);
  Put32(out, list.BkColor);
  Put32(out, static_cast<uint32_t>(list.Width()));
  Put32(out, static_cast<uint32_t>(list.Height()));
  out.push_back(static_cast<char>(list.ImageType));
  out.push_back(list.Masked ? 1 : 0);
  out.push_back(list.Shared ? 1 : 0);
  Put32(out, static_cast<uint32_t>(list.Count()));
  // The range is clamped to existing images: with 5 images, from -3 and to 10 send images 0 to 4.
  // When from exceeds to, the header is still written but no image follows.
  from = std::max(from, 0);
  to = std::min(to, list.Count() - 1);
  for (int32_t i = from; i <= to; ++i) {
    MemoryStream bmp;
    list.Image(i).SaveToStream(bmp);
    out.append(reinterpret_cast<const char*>(bmp.Data()), bmp.Length());
  }
  return out;
}

std::string ObjectIni(std::u16string_view section, const IZRKPublished& object) {
  IniText ini;
  // An empty section name falls back to Common.
  ini.Section(section.empty() ? u"Common" : section);
  std::vector<TZRKPropertyInfo> props;
  object.GetProperties(props);
  for (const TZRKPropertyInfo& p : props) {
    if (!IsSaved(p)) continue;
    if (p.Kind == pkFloat) {
      ini.Key(p.Name, regional::FormatFloat(p.Float));
    } else if (p.Kind == pkString) {
      ini.Key(p.Name, p.Text);
    } else {
      // Integer, char, enumeration and set kinds are all written as their raw ordinal, not as
      // identifiers or quoted text.
      ini.Key(p.Name, static_cast<long long>(p.Ordinal));
    }
  }
  return ini.Bytes();
}

std::string ComponentText(const IZRKPublished& component) {
  std::u16string out;
  WriteComponent(out, component, u"", 0);
  return regional::ToCodePage(out);
}

std::string HeapStatusIni() {
  platform::HeapStatistics h = platform::ReadHeapStatistics();
  IniText ini;
  ini.Section(u"Heap Status");
  ini.Key(u"TotalAddrSpace", static_cast<long long>(h.TotalAddrSpace));
  ini.Key(u"TotalUncommitted", static_cast<long long>(h.TotalUncommitted));
  ini.Key(u"TotalCommitted", static_cast<long long>(h.TotalCommitted));
  ini.Key(u"TotalAllocated", static_cast<long long>(h.TotalAllocated));
  ini.Key(u"TotalFree", static_cast<long long>(h.TotalFree));
  ini.Key(u"FreeSmall", static_cast<long long>(h.FreeSmall));
  ini.Key(u"FreeBig", static_cast<long long>(h.FreeBig));
  ini.Key(u"Unused", static_cast<long long>(h.Unused));
  ini.Key(u"Overhead", static_cast<long long>(h.Overhead));
  ini.Key(u"HeapErrorCode", h.HeapErrorCode);
  return ini.Bytes();
}

std::string SystemInformationIni() {
  IniText ini;
#if defined(__clang__)
  ini.Section(u"Clang C++");
  // The version is folded into one number: 17.0.6 gives 170006.
  ini.Key(u"Compiler Version",
          __clang_major__ * 10000 + __clang_minor__ * 100 + __clang_patchlevel__);
#elif defined(__GNUC__)
  ini.Section(u"GNU C++");
  ini.Key(u"Compiler Version", __GNUC__ * 10000 + __GNUC_MINOR__ * 100 + __GNUC_PATCHLEVEL__);
#else
  ini.Section(u"C++");
  ini.Key(u"Compiler Version", 0);
#endif
#if defined(__GLIBC__)
  // Same folding with two parts: 2.35 gives 235.
  ini.Key(u"RTL Version", __GLIBC__ * 100 + __GLIBC_MINOR__);
#else
  ini.Key(u"RTL Version", 0);
#endif
  platform::SystemFigures f = platform::ReadSystemFigures();
  ini.Section(u"OS Information");
  ini.Key(u"Platform", regional::FromCodePage(f.Platform));
  // Written as dotted text: major 6, minor 1, build 7601 gives 6.1.7601.
  ini.Key(u"Version", Num(f.Major) + u"." + Num(f.Minor) + u"." + Num(f.Build));
  ini.Section(u"Memory information");
  ini.Key(u"Total physical memory (Kb)", static_cast<long long>(f.TotalPhysical));
  ini.Key(u"Free physical memory (Kb)", static_cast<long long>(f.FreePhysical));
  ini.Key(u"Total paging file (Kb)", static_cast<long long>(f.TotalSwap));
  ini.Key(u"Free paging file (Kb)", static_cast<long long>(f.FreeSwap));
  ini.Key(u"Total virtual memory (Kb)", static_cast<long long>(f.TotalVirtual));
  ini.Key(u"Free virtual memory (Kb)", static_cast<long long>(f.FreeVirtual));
  ini.Key(u"Memory in use (%)", f.MemoryLoad);
  return ini.Bytes();
}

std::string WindowInfoIni(const platform::XWindowDetails& d) {
  auto text = [](const std::string& s) { return Utf8ToUtf16Lossy(s); };
  IniText ini;
  ini.Section(u"Window text");
  ini.Key(u"Text", text(d.Caption));
  ini.Section(u"Window Rect");
  ini.Key(u"Top", d.Outer.Top);
  ini.Key(u"Left", d.Outer.Left);
  ini.Key(u"Bottom", d.Outer.Bottom);
  ini.Key(u"Right", d.Outer.Right);
  ini.Section(u"Window Client Rect");
  ini.Key(u"Top", d.Client.Top);
  ini.Key(u"Left", d.Client.Left);
  ini.Key(u"Bottom", d.Client.Bottom);
  ini.Key(u"Right", d.Client.Right);
  ini.Section(u"Style");
  ini.Key(u"Style", text(d.Style));
  ini.Key(u"Extended Style", text(d.ExtendedStyle));
  ini.Key(u"Other Stuff", d.MapState);
  ini.Section(u"Borders");
  // Both the x and y entries come from the single BorderWidth value.
  ini.Key(u"x", d.BorderWidth);
  ini.Key(u"y", d.BorderWidth);
  ini.Section(u"Creator");
  ini.Key(u"Creator Version", text(d.CreatorVersion));
  int i = 0;
  for (const platform::XChildWindow& c : d.Children) {
    // Child sections are numbered from 1 in the order of Children.
    ini.Section(u"Child Window " + Num(++i));
    ini.Key(u"Class", text(c.ClassName));
    ini.Key(u"Content", text(c.Caption));
  }
  return ini.Bytes();
}

std::optional<std::u16string> DataSetTable(IZRKDataSet& ds) {
  const int32_t n = ds.FieldCount();
  // A data set without fields gives no table at all. One with fields but no records gives just the
  // header line.
  if (n <= 0) return std::nullopt;
  // Doubles each double quote but does not enclose the field in quotes.
  auto quoteFree = [](std::u16string_view s) {
    std::u16string out;
    for (char16_t c : s) {
      out += c;
      if (c == u'"') out += u'"';
    }
    return out;
  };
  std::u16string out;
  for (int32_t i = 0; i < n; ++i) {
    if (i) out += u',';
    out += quoteFree(ds.Field(i).DisplayName);
  }
  out += u"\r\n";
  // Saved before First moves the cursor, so the caller's record is current again afterwards.
  const int64_t saved = ds.Position();
  // The cursor is put back however the walk ends.
  struct Restore {
    IZRKDataSet& ds;
    int64_t pos;
    // Runs on a normal return and when a field read throws. A failure to reposition is swallowed
    // so the destructor never throws during unwinding.
    ~Restore() {
      try {
        ds.GotoPosition(pos);
      } catch (...) {
      }
    }
  } restore{ds, saved};
  for (ds.First(); !ds.Eof(); ds.Next()) {
    for (int32_t i = 0; i < n; ++i) {
      if (i) out += u',';
      out += quoteFree(ds.FieldText(i));
    }
    out += u"\r\n";
  }
  return out;
}

std::string DataSetStructureIni(const IZRKDataSet& ds) {
  auto yesNo = [](bool b) { return b ? u"Yes" : u"No"; };
  IniText ini;
  ini.Section(u"Main");
  ini.Key(u"Field Count", ds.FieldCount());
  ini.Key(u"Filter", ds.FilterText());
  ini.Key(u"Filtered", yesNo(ds.Filtered()));
  ini.Key(u"Is UniDirectional", yesNo(ds.IsUniDirectional()));
  for (int32_t i = 0; i < ds.FieldCount(); ++i) {
    TZRKFieldDef f = ds.Field(i);
    // One section per field, named by joining the field's kind and name with backslashes under
    // Fields.
    ini.Section(u"Fields\\" + f.KindName + u"\\" + f.Name);
    ini.Key(u"DateType", f.TypeName);
    ini.Key(u"Size", f.DataSize);
    ini.Key(u"required", yesNo(f.Required));
  }
  return ini.Bytes();
}

}  // namespace ostro::logmsg

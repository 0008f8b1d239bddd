// Hostile messages through the four formats: whatever the fields hold (any
// UTF-16 code unit, unpaired surrogates, control characters, separators,
// quotes, any double as a date, any colour), the XML and HTML exports read
// back as XML with every title as XML can carry it, and every CSV record
// reads back with its eight fields, the title among them.
//
// Input: byte 0 picks the options; the rest is split at 0xFF 0xFE into
// messages, each split at 0xFF 0xFD into title (UTF-16 little-endian),
// computer name, data, and 8 + 8 + 4 bytes of dates and colour.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "export/ExporterFactory.h"
#include "foundation/Utf.h"
#include "logmsg/Subtypes.h"
#include "xml/XmlDocument.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

std::vector<std::string_view> Split(std::string_view s, std::string_view sep) {
  std::vector<std::string_view> out;
  for (;;) {
    const size_t at = s.find(sep);
    out.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return out;
    s.remove_prefix(at + sep.size());
  }
}

std::u16string Utf16(std::string_view b) {
  std::u16string out;
  for (size_t i = 0; i + 1 < b.size(); i += 2)
    out.push_back(
        static_cast<char16_t>(static_cast<uint8_t>(b[i]) | (static_cast<uint8_t>(b[i + 1]) << 8)));
  return out;
}

// What a title becomes in a UTF-8 text: unpaired surrogates as U+FFFD.
std::u16string Sanitised(const std::u16string& s) {
  std::u16string out;
  for (size_t k = 0; k < s.size(); ++k) {
    const char16_t c = s[k];
    if (c >= 0xD800 && c <= 0xDBFF && k + 1 < s.size() && s[k + 1] >= 0xDC00 &&
        s[k + 1] <= 0xDFFF) {
      out += s.substr(k++, 2);
    } else {
      out.push_back(c >= 0xD800 && c <= 0xDFFF ? u'\uFFFD' : c);
    }
  }
  return out;
}

// What a title becomes after XML: also the characters XML cannot carry.
std::u16string XmlCarried(const std::u16string& s) {
  std::u16string out = Sanitised(s);
  for (char16_t& c : out)
    if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF)
      c = u'\uFFFD';
  return out;
}

// RFC 4180 records; false when the text is not one.
bool ParseCsv(const std::string& text, std::vector<std::vector<std::string>>& records) {
  std::vector<std::string> fields(1);
  size_t i = 0;
  while (i < text.size()) {
    if (fields.back().empty() && text[i] == '"') {
      ++i;
      for (;;) {
        if (i >= text.size()) return false;
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            fields.back().push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        fields.back().push_back(text[i++]);
      }
      if (i < text.size() && text[i] != ',' && text[i] != '\r') return false;
      continue;
    }
    if (text[i] == ',') {
      fields.emplace_back();
      ++i;
    } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      records.push_back(std::move(fields));
      fields.assign(1, {});
      i += 2;
    } else {
      if (text[i] == '"' || text[i] == '\r' || text[i] == '\n') return false;
      fields.back().push_back(text[i++]);
    }
  }
  return fields.size() == 1 && fields[0].empty();
}

std::string Export(TZRKExportFormat format, uint8_t options,
                   const std::vector<std::unique_ptr<TZRKLogMessage>>& messages) {
  TZRKExportSettings settings;
  settings.SetFormat(format);
  settings.SetOnlyTitles(options & 1);
  settings.SetBlackAndWhite(options & 2);
  settings.SetSeparator(options & 4 ? u";" : u"");
  ostro::MemoryStream out;
  TZRKMessageListSource source(messages);
  CreateLogExporter(settings)->SaveToStream(out, source);
  return std::string(reinterpret_cast<const char*>(out.Data()), out.Length());
}

IZRKXmlElementPtr ReadXml(const std::string& bytes) {
  auto doc = CreateXmlDocument();
  ostro::ViewStream in(bytes.data(), bytes.size());
  try {
    doc->LoadFromStream(in);
  } catch (const EZRKXmlError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Check(false, "the export is well-formed");
  }
  return doc->DocumentElement();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1 << 16) return 0;
  const uint8_t options = data[0];
  std::vector<std::unique_ptr<TZRKLogMessage>> messages;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  for (std::string_view part : Split(rest, "\xFF\xFE")) {
    if (messages.size() == 16) break;
    auto f = Split(part, "\xFF\xFD");
    f.resize(4);
    auto m = std::make_unique<TZRKLogMessage>(TZRKLogMessage::BlankTag{});
    m->SetTitle(Utf16(f[0]));
    m->SetComputerName(ostro::Utf8ToUtf16Lossy(f[1]));
    m->MessageSubType().SetAsGUID(options & 8 ? SubtypeException : SubtypeString);
    m->Storage().Write(f[2].data(), f[2].size());
    char fixed[20] = {};
    std::memcpy(fixed, f[3].data(), std::min(f[3].size(), sizeof fixed));
    double sent, received;
    uint32_t color;
    std::memcpy(&sent, fixed, 8);
    std::memcpy(&received, fixed + 8, 8);
    std::memcpy(&color, fixed + 16, 4);
    m->SetDateTimeSent(sent);
    m->SetDateTimeReceived(received);
    m->SetBackgroundColor(color);
    messages.push_back(std::move(m));
  }

  // XML: one item per message, in order through the nesting, each title as
  // XML carries it.
  auto root = ReadXml(Export(efmtXML, options, messages));
  std::vector<std::u16string> titles;
  std::vector<std::pair<IZRKXmlNodeListPtr, int>> stack{{root->ChildNodes(), 0}};
  while (!stack.empty()) {
    auto& [list, next] = stack.back();
    if (next >= list->Count()) {
      stack.pop_back();
      continue;
    }
    auto c = AsXmlElement(list->Item(next++));
    if (!c) continue;
    if (c->NodeName() == u"Item") titles.push_back(c->GetAttr(u"Title"));
    if (c->NodeName() == u"Method") stack.push_back({c->ChildNodes(), 0});
  }
  Check(titles.size() == messages.size(), "one item per message");
  for (size_t i = 0; i < titles.size(); ++i)
    Check(titles[i] == XmlCarried(messages[i]->Title()), "the title comes back");

  // HTML: well-formed too, one row per message beyond the header.
  auto html = ReadXml(Export(efmtHTML, options, messages));
  auto table = html->SelectSingleNode(u"body")->SelectSingleNode(u"table");
  Check(table->SelectNodes(u"tr")->Count() == static_cast<int>(messages.size()) + 1,
        "one row per message");

  // CSV: eight fields per record, the title as it was.
  std::vector<std::vector<std::string>> records;
  Check(ParseCsv(Export(efmtCSV, options, messages), records), "the CSV reads back");
  Check(records.size() == messages.size(), "one record per message");
  for (size_t i = 0; i < records.size(); ++i) {
    Check(records[i].size() == 8, "eight fields");
    Check(ostro::U16(records[i][0]) == Sanitised(messages[i]->Title()), "the title comes back");
  }

  // Text: at least one CR LF per message.
  const std::string text = Export(efmtText, options, messages);
  size_t lines = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++lines;
  Check(lines >= messages.size(), "a line per message");
  return 0;
}

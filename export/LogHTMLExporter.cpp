/*
 * Writes the export as an HTML table. BeginExport opens the document and writes the header row.
 * Export refills one reusable row, an image cell and eight text cells, for each message and
 * streams it out, followed by a detail cell for readable exception messages. EndExport finishes
 * the writer. Each image index is fetched once and referenced by a relative URL, and SaveSideFiles
 * writes the PNGs into a folder beside the export.
 */
#include "export/LogHTMLExporter.h"

#include <filesystem>

#include "export/ExceptionReport.h"
#include "export/internal/ExportFields.h"
#include "foundation/SafeFileWrite.h"
#include "foundation/Utf.h"
#include "xml/XmlStreamWriter.h"

using namespace ostro::exporting;
namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view kEncoding = u"windows-1251";

constexpr std::u16string_view kStyle =
    u" table {font-size: 12px;font-family: verdana;border: 1px dotted #000;border-collapse: "
    u"collapse;} td {border: 1px dotted #000;padding:2px;margin:0;}TR.header {background: #000; "
    u"color: #FFF}.container{padding-left: 30px}.innerblock{float: left; "
    u"width: 200px;}.clboth{clear: both}";

// A shared fallback, so FIcons is never null even when the caller passes no icon source.
const TZRKNoExportIcons kNoIcons;

// A file name as a relative URL: bytes other than letters, digits and
// "-._~" as %XX.
std::u16string UrlPath(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::u16string out;
  for (unsigned char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out.push_back(c);
    } else {
      out.push_back(u'%');
      // Example: a space (byte 0x20) becomes "%20"; each byte of a multibyte UTF-8 character is
      // escaped on its own.
      out.push_back(static_cast<char16_t>(kHex[c >> 4]));
      out.push_back(static_cast<char16_t>(kHex[c & 0xF]));
    }
  }
  return out;
}

IZRKXmlElementPtr Div(IZRKXmlNode& parent, std::u16string_view cls, std::u16string_view text) {
  auto div = parent.AppendElement(u"div");
  div->SetAttr(u"class", cls);
  if (!text.empty()) div->SetText(text);
  return div;
}

// An entry: one inner block per field and the closing break.
void Entry(IZRKXmlNode& parent, std::initializer_list<std::u16string_view> fields) {
  // Example: a call-stack entry gives a container div holding three innerblock divs and a br that
  // clears their float.
  auto entry = Div(parent, u"container", {});
  for (auto f : fields) Div(*entry, u"innerblock", f);
  entry->AppendElement(u"br")->SetAttr(u"class", u"clboth");
}

}  // namespace

TZRKLogHTMLExporter::TZRKLogHTMLExporter(TZRKExportSettings& settings,
                                         const IZRKExportIconSource* icons)
    : TZRKLogExporter(settings), FIcons(icons ? icons : &kNoIcons) {
  // The row and its cells are built only once; each message changes just their texts and
  // attributes, so no elements are allocated per row.
  FRow = CreateXmlElement(u"tr");
  FImage = FRow->AppendElement(u"td")->AppendElement(u"img");
  for (auto& cell : FCells) cell = FRow->AppendElement(u"td");
}

TZRKLogHTMLExporter::~TZRKLogHTMLExporter() = default;

// Example: "out/log.html" gives "out/log_files"; a path whose stem is empty uses its file name
// instead.
std::string TZRKLogHTMLExporter::IconFolder(const std::string& path) {
  const fs::path p(path);
  std::string stem = p.stem().string();
  if (stem.empty()) stem = p.filename().string();
  return (p.parent_path() / (stem + "_files")).string();
}

void TZRKLogHTMLExporter::BeginExport() {
  FLevel = 0;
  FIconFiles.clear();
  FIconPrefix.clear();
  FIconFolder.clear();
  // Only a file save has a target path. Onto a stream FIconPrefix stays empty, so IconSrc fetches
  // no PNG and every image source is empty.
  if (!TargetPath().empty()) {
    FIconFolder = IconFolder(TargetPath());
    std::error_code ec;
    // Fails before any row is written if a file blocks the picture folder, instead of failing in
    // SaveSideFiles.
    if (fs::exists(FIconFolder, ec) && !fs::is_directory(FIconFolder, ec))
      throw ostro::StreamError("Cannot write the pictures of the export into \"" + FIconFolder +
                               "\": a file of that name is in the way");
    // Example: for "log_files" the prefix is "log_files/", which the image sources are relative
    // to.
    FIconPrefix = UrlPath(fs::path(FIconFolder).filename().string()) + u"/";
  }

  // The writer writes onto Out() itself rather than OutBuffer, which is why FlushRows flushes the
  // writer.
  FWriter =
      std::make_unique<TZRKXmlStreamWriter>(Out(), u"1.0", kEncoding, TZRKXmlStreamWriter::eeHtml);
  // html, body and table are started and left open for the rows; EndExport finishes the writer.
  FWriter->StartElement(*CreateXmlElement(u"html"));
  auto head = CreateXmlElement(u"head");
  auto meta = head->AppendElement(u"meta");
  meta->SetAttr(u"http-equiv", u"Content-Type");
  meta->SetAttr(u"content", u"text/html; charset=" + std::u16string(kEncoding));
  auto style = head->AppendElement(u"style");
  style->SetAttr(u"type", u"text/css");
  style->SetText(kStyle);
  FWriter->WriteNode(*head);
  FWriter->StartElement(*CreateXmlElement(u"body"));
  FWriter->StartElement(*CreateXmlElement(u"table"));
  auto header = CreateXmlElement(u"tr");
  header->SetAttr(u"class", u"header");
  // Nine header cells: the image column plus the eight text cells of each row.
  for (auto text : {u"img", u"Title", u"ComputerName", u"User", u"AppName", u"ProcessId",
                    u"ThreadId", u"DateTimeSent", u"DateTimeReceived"})
    header->AppendElement(u"td")->SetText(text);
  FWriter->WriteNode(*header);
}

void TZRKLogHTMLExporter::FlushRows() {
  if (FWriter) FWriter->Flush();
}

void TZRKLogHTMLExporter::EndExport() {
  FWriter->Finish();
  FWriter.reset();
}

// The result is cached per index, including a missing PNG, so Png is asked at most once per index;
// the same map tells SaveSideFiles which files to write.
const std::u16string& TZRKLogHTMLExporter::IconSrc(int index) {
  auto it = FIconFiles.find(index);
  if (it == FIconFiles.end()) {
    Icon icon;
    if (!FIconPrefix.empty()) {
      icon.png = FIcons->Png(index);
      if (icon.png) icon.src = FIconPrefix + ostro::U16(std::to_string(index)) + u".png";
    }
    it = FIconFiles.emplace(index, std::move(icon)).first;
  }
  return it->second.src;
}

void TZRKLogHTMLExporter::Export(const TZRKLogMessage& message) {
  const std::u16string_view name = message.MessageName();
  const bool enter = name == u"EnterMethod";
  const bool leave = name == u"LeaveMethod";
  int icon;
  // EnterMethod and LeaveMethod rows take the fixed images 0 and 1; every other message gets its
  // subtype's image.
  if (leave) {
    FLevel = FLevel > 0 ? FLevel - 1 : 0;
    icon = 1;
  } else if (enter) {
    ++FLevel;
    icon = 0;
  } else {
    icon = FIcons->IndexForSubtype(message.MessageSubType().AsGUID());
  }

  std::optional<uint32_t> rgb;
  // When black and white is set, or there is no colour, the style is removed so the reused row
  // does not keep the previous message's colour.
  if (!ExportSettings().BlackAndWhite()) rgb = RowColorRgb(message.BackgroundColor());
  if (rgb) {
    FText = u"background: #";
    AppendHex(*rgb, 6, FText);
    FRow->SetAttr(u"style", FText);
  } else {
    FRow->RemoveAttr(u"style");
  }

  // An index of -1, or an image without a PNG, gives an empty src.
  FImage->SetAttr(u"src", icon >= 0 ? IconSrc(icon) : std::u16string());
  FImage->SetAttr(u"alt", u"#");
  FText = u"margin-left: " + ostro::U16(std::to_string(int64_t{FLevel} * 20)) + u"px";
  FImage->SetAttr(u"style", FText);
  if (enter) ++FLevel;
  if (leave) FLevel = FLevel > 0 ? FLevel - 1 : 0;

  FCells[0]->SetText(message.Title());
  FCells[1]->SetText(message.ComputerName());
  FCells[2]->SetText(message.UserName());
  FCells[3]->SetText(message.AppName());
  // Ids are written as 0x and eight hex digits; for example, 4660 becomes 0x00001234.
  FText = u"0x";
  AppendHex(message.ProcessId(), 8, FText);
  FCells[4]->SetText(FText);
  FText = u"0x";
  AppendHex(message.ThreadId(), 8, FText);
  FCells[5]->SetText(FText);
  FText.clear();
  AppendDateTime(message.DateTimeSent(), FText);
  FCells[6]->SetText(FText);
  FText.clear();
  AppendDateTime(message.DateTimeReceived(), FText);
  FCells[7]->SetText(FText);
  FWriter->WriteNode(*FRow);

  // Details are written only when titles-only is off, the message is an exception message and its
  // data reads as a report.
  if (!ExportSettings().OnlyTitles() && IsExceptionMessage(message))
    if (auto report = TZRKExceptionReport::Read(message)) WriteDetails(*report);
}

void TZRKLogHTMLExporter::WriteDetails(const TZRKExceptionReport& report) {
  // The details go in one cell spanning all nine columns.
  auto td = CreateXmlElement(u"td");
  td->SetAttr(u"colspan", u"9");
  auto callStack = Div(*td, u"container", u"CallStack");
  for (const auto& e : report.CallStack) Entry(*callStack, {e.FileName, e.LineNumber, e.Method});
  auto processes = Div(*td, u"container", u"Processes");
  for (const auto& p : report.Processes)
    Entry(*processes, {p.ModuleName, p.Id, p.ThreadCount, p.PriorityClass});
  auto modules = Div(*td, u"container", u"Modules");
  for (const auto& m : report.Modules) Entry(*modules, {m.ModuleName, m.ModulePath, m.Handle});
  auto general = Div(*td, u"container", u"General");
  for (const auto& g : report.General) {
    // A trailing space is added to each name and value text.
    auto group = Div(*general, u"container", g.Name + u" ");
    for (const auto& v : g.Values) Entry(*group, {v.Name + u" ", v.Text + u" "});
    for (const auto& s : g.SubGroups) {
      auto sub = Div(*group, u"container", s.Name + u" ");
      for (const auto& v : s.Values) Entry(*sub, {v.Name + u" ", v.Text + u" "});
    }
  }
  FWriter->WriteNode(*td);
}

void TZRKLogHTMLExporter::SaveSideFiles() {
  bool any = false;
  // The folder is created only when at least one picture exists, so an export without icons leaves
  // no empty folder.
  for (const auto& [index, icon] : FIconFiles) any |= icon.png.has_value();
  if (!any) return;
  std::error_code ec;
  fs::create_directory(FIconFolder, ec);
  if (ec)
    throw ostro::StreamError("Cannot create the folder \"" + FIconFolder + "\". " + ec.message());
  for (const auto& [index, icon] : FIconFiles) {
    if (!icon.png) continue;
    const std::vector<uint8_t>& bytes = *icon.png;
    // Each file is named by its index, which matches the "<index>.png" that IconSrc put into the
    // rows.
    ostro::SafeFileWrite((fs::path(FIconFolder) / (std::to_string(index) + ".png")).string(),
                         [&](ostro::Stream& out) { out.WriteBuffer(bytes.data(), bytes.size()); });
  }
}

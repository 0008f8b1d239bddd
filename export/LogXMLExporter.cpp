/*
 * Streams the XML export. BeginExport opens the root on the output, Export writes one reused Item
 * per message and opens or closes Method elements around it, and EndExport finishes the document.
 * The writer exists only between BeginExport and EndExport, so FlushRows does nothing outside that
 * span.
 */
#include "export/LogXMLExporter.h"

#include "export/ExceptionReport.h"
#include "export/internal/ExportFields.h"
#include "xml/XmlStreamWriter.h"

using namespace ostro::exporting;

// Both elements are made once and refilled for every message.
TZRKLogXMLExporter::TZRKLogXMLExporter(TZRKExportSettings& settings)
    : TZRKLogExporter(settings),
      FItem(CreateXmlElement(u"Item")),
      FMethod(CreateXmlElement(u"Method")) {}

TZRKLogXMLExporter::~TZRKLogXMLExporter() = default;

void TZRKLogXMLExporter::BeginExport() {
  FWriter = std::make_unique<TZRKXmlStreamWriter>(Out());
  FWriter->StartElement(*CreateXmlElement(u"ZRKLogConsole"));
}

void TZRKLogXMLExporter::FlushRows() {
  if (FWriter) FWriter->Flush();
}

// The tests expect a Method still open to be closed when the document finishes; the reset turns a
// later FlushRows into a no-op.
void TZRKLogXMLExporter::EndExport() {
  FWriter->Finish();
  FWriter.reset();
}

void TZRKLogXMLExporter::Export(const TZRKLogMessage& message) {
  const std::u16string_view name = message.MessageName();
  // The name is compared exactly, so enterMethod is an ordinary item; the Method starts before the
  // item is written, so the enter's own item lands inside it.
  if (name == u"EnterMethod") FWriter->StartElement(*FMethod);

  IZRKXmlElement& item = *FItem;
  item.SetAttr(u"Title", message.Title());
  item.SetAttr(u"ComputerName", message.ComputerName());
  item.SetAttr(u"User", message.UserName());
  item.SetAttr(u"AppName", message.AppName());
  item.SetHexAttr(u"ProcessId", message.ProcessId(), 8);
  // The high byte is masked off and the bytes are swapped, so 0x00332211 is written as 112233;
  // system colour references are not resolved here.
  item.SetHexAttr(u"BackgroundColor", RedFirst(message.BackgroundColor() & 0xFFFFFF), 6);
  item.SetHexAttr(u"ThreadId", message.ThreadId(), 8);
  item.SetDateTimeAttr(u"DateTimeSent", message.DateTimeSent());
  item.SetDateTimeAttr(u"DateTimeReceived", message.DateTimeReceived());
  std::optional<TZRKExceptionReport> report;
  // An unreadable report leaves this empty, and the item is then written without details.
  if (!ExportSettings().OnlyTitles() && IsExceptionMessage(message))
    report = TZRKExceptionReport::Read(message);
  if (report) {
    AppendDetails(item, *report);
    FWriter->WriteNode(item);
    item.SetText(u"");  // drops the details again
  } else {
    FWriter->WriteNode(item);
  }

  // The root stays open whatever leaves come.
  if (name == u"LeaveMethod" && FWriter->Depth() > 1) FWriter->EndElement();
}

// All four sections are appended even when empty; General values become named Item elements with
// text, and sub-groups become Items elements.
void TZRKLogXMLExporter::AppendDetails(IZRKXmlElement& item, const TZRKExceptionReport& report) {
  auto callStack = item.AppendElement(u"CallStack");
  for (const auto& e : report.CallStack) {
    auto x = callStack->AppendElement(u"Item");
    x->SetAttr(u"FileName", e.FileName);
    x->SetAttr(u"LineNumber", e.LineNumber);
    x->SetAttr(u"Method", e.Method);
  }
  auto processes = item.AppendElement(u"Processes");
  for (const auto& p : report.Processes) {
    auto x = processes->AppendElement(u"Item");
    x->SetAttr(u"ModuleName", p.ModuleName);
    x->SetAttr(u"PID", p.Id);
    x->SetAttr(u"ThreadCount", p.ThreadCount);
    x->SetAttr(u"PriorityClass", p.PriorityClass);
  }
  auto modules = item.AppendElement(u"Modules");
  for (const auto& m : report.Modules) {
    auto x = modules->AppendElement(u"Item");
    x->SetAttr(u"ModuleName", m.ModuleName);
    x->SetAttr(u"ModulePath", m.ModulePath);
    x->SetAttr(u"ModuleHandle", m.Handle);
  }
  auto general = item.AppendElement(u"General");
  for (const auto& g : report.General) {
    auto group = general->AppendElement(u"Item");
    group->SetAttr(u"Name", g.Name);
    for (const auto& v : g.Values) {
      auto x = group->AppendElement(u"Item");
      x->SetAttr(u"Name", v.Name);
      x->SetText(v.Text);
    }
    for (const auto& s : g.SubGroups) {
      auto sub = group->AppendElement(u"Items");
      sub->SetAttr(u"Name", s.Name);
      for (const auto& v : s.Values) {
        auto x = sub->AppendElement(u"Item");
        x->SetAttr(u"Name", v.Name);
        x->SetText(v.Text);
      }
    }
  }
}

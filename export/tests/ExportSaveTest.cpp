// Saving: through the safe file save, streamed as the messages come, with
// progress and cancelling; and the XML export against the same document
// built whole.
#include <gtest/gtest.h>

#include <random>

#include "export/ExceptionReport.h"
#include "export/LogHTMLExporter.h"
#include "export/tests/ExportTempDir.h"
#include "export/tests/ExportTestSupport.h"
#include "foundation/Utf.h"
#include "logmsg/LogException.h"
#include "xml/XmlDocument.h"

using namespace exporttest;
namespace fs = std::filesystem;

namespace {

// Random messages: nested and unmatched method calls, exception reports,
// colours, texts the escapes and the page care about.
std::vector<std::unique_ptr<TZRKLogMessage>> RandomMessages(size_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  const std::u16string titles[] = {u"EnterMethod=f",     u"LeaveMethod=f", u"x=<1> & \"2\"",
                                   u"\u0416=\U0001F600", u"a\r\nb",        u"E=boom"};
  std::vector<std::unique_ptr<TZRKLogMessage>> out;
  for (size_t i = 0; i < count; ++i) {
    const size_t k = rng() % std::size(titles);
    const bool exception = k == 5;
    out.push_back(
        MakeMessage(MessageSpec(titles[k], exception ? SubtypeException : SubtypeString,
                                rng() % 3 ? 0 : rng(), rng(), exception ? kSampleReport : ""),
                    44000 + (rng() % 1000000) / 1000.0, 44000 + (rng() % 1000000) / 1000.0));
  }
  return out;
}

// The XML export built whole with the document model, as a reference.
std::string WholeXmlDocument(const std::vector<std::unique_ptr<TZRKLogMessage>>& messages) {
  auto doc = CreateXmlDocument(u"ZRKLogConsole", u"1.0");
  IZRKXmlNodePtr current = doc->DocumentElement();
  for (const auto& m : messages) {
    if (m->MessageName() == u"EnterMethod") current = current->AppendElement(u"Method");
    auto item = current->AppendElement(u"Item");
    item->SetAttr(u"Title", m->Title());
    item->SetAttr(u"ComputerName", m->ComputerName());
    item->SetAttr(u"User", m->UserName());
    item->SetAttr(u"AppName", m->AppName());
    item->SetHexAttr(u"ProcessId", m->ProcessId(), 8);
    const uint32_t c = m->BackgroundColor();
    item->SetHexAttr(u"BackgroundColor", ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF), 6);
    item->SetHexAttr(u"ThreadId", m->ThreadId(), 8);
    item->SetDateTimeAttr(u"DateTimeSent", m->DateTimeSent());
    item->SetDateTimeAttr(u"DateTimeReceived", m->DateTimeReceived());
    if (auto r = IsExceptionMessage(*m) ? TZRKExceptionReport::Read(*m) : std::nullopt) {
      auto cs = item->AppendElement(u"CallStack");
      for (const auto& e : r->CallStack) {
        auto x = cs->AppendElement(u"Item");
        x->SetAttr(u"FileName", e.FileName);
        x->SetAttr(u"LineNumber", e.LineNumber);
        x->SetAttr(u"Method", e.Method);
      }
      auto ps = item->AppendElement(u"Processes");
      for (const auto& p : r->Processes) {
        auto x = ps->AppendElement(u"Item");
        x->SetAttr(u"ModuleName", p.ModuleName);
        x->SetAttr(u"PID", p.Id);
        x->SetAttr(u"ThreadCount", p.ThreadCount);
        x->SetAttr(u"PriorityClass", p.PriorityClass);
      }
      auto ms = item->AppendElement(u"Modules");
      for (const auto& mo : r->Modules) {
        auto x = ms->AppendElement(u"Item");
        x->SetAttr(u"ModuleName", mo.ModuleName);
        x->SetAttr(u"ModulePath", mo.ModulePath);
        x->SetAttr(u"ModuleHandle", mo.Handle);
      }
      auto gs = item->AppendElement(u"General");
      for (const auto& g : r->General) {
        auto x = gs->AppendElement(u"Item");
        x->SetAttr(u"Name", g.Name);
        for (const auto& v : g.Values) {
          auto y = x->AppendElement(u"Item");
          y->SetAttr(u"Name", v.Name);
          y->SetText(v.Text);
        }
        for (const auto& s : g.SubGroups) {
          auto y = x->AppendElement(u"Items");
          y->SetAttr(u"Name", s.Name);
          for (const auto& v : s.Values) {
            auto z = y->AppendElement(u"Item");
            z->SetAttr(u"Name", v.Name);
            z->SetText(v.Text);
          }
        }
      }
    }
    if (m->MessageName() == u"LeaveMethod" && current != doc->DocumentElement())
      current = current->ParentNode();
  }
  return doc->SaveToBytes();
}

// A source that counts the bytes the output held when each message was asked
// for, and can fail at a given message.
class WatchedSource final : public IZRKExportSource {
 public:
  WatchedSource(const std::vector<std::unique_ptr<TZRKLogMessage>>& messages,
                std::function<int64_t()> written, size_t failAt = SIZE_MAX)
      : FMessages(messages), FWritten(std::move(written)), FFailAt(failAt) {}
  const TZRKLogMessage* Next() override {
    if (FNext == FFailAt) throw EZRKLogException("Message read error");
    seen.push_back(FWritten());
    return FNext < FMessages.size() ? FMessages[FNext++].get() : nullptr;
  }
  int64_t Count() const override { return static_cast<int64_t>(FMessages.size()); }
  std::vector<int64_t> seen;

 private:
  const std::vector<std::unique_ptr<TZRKLogMessage>>& FMessages;
  std::function<int64_t()> FWritten;
  size_t FNext = 0;
  size_t FFailAt;
};

}  // namespace

TEST(ExportSave, XmlExportIsTheDocumentBuiltWhole) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    auto messages = RandomMessages(seed == 3 ? 5000 : 300, seed);
    EXPECT_EQ(Exported(efmtXML, messages), WholeXmlDocument(messages)) << "seed " << seed;
  }
}

TEST(ExportSave, RowsGoOutAsTheMessagesCome) {
  // Before the last message is handed over, nearly everything before it is
  // written already: no format holds the rows until the end.
  auto messages = RandomMessages(8000, 7);
  for (auto format : {efmtText, efmtCSV, efmtHTML, efmtXML}) {
    TZRKExportSettings settings;
    settings.SetFormat(format);
    auto exporter = CreateLogExporter(settings);
    ostro::MemoryStream out;
    WatchedSource source(messages, [&] { return static_cast<int64_t>(out.Length()); });
    ASSERT_TRUE(exporter->SaveToStream(out, source));
    ASSERT_EQ(source.seen.size(), messages.size() + 1);
    const int64_t beforeLast = source.seen[messages.size() - 1];
    EXPECT_GT(beforeLast, static_cast<int64_t>(out.Length()) - 200 * 1024) << format;
    EXPECT_GT(beforeLast, static_cast<int64_t>(out.Length()) / 2) << format;
  }
}

TEST(ExportSave, AFailedOrCancelledSaveLeavesTheOldFile) {
  TempDir dir;
  const std::string path = dir.Path("out.csv");
  std::ofstream(path) << "old content";
  auto messages = RandomMessages(3000, 9);
  TZRKExportSettings settings;
  settings.SetFormat(efmtCSV);
  settings.SetPath(path);
  auto exporter = CreateLogExporter(settings);

  // The source fails in the middle: the failure comes through, the file stays.
  WatchedSource failing(
      messages, [] { return 0; }, 1500);
  EXPECT_THROW(exporter->Save(failing), EZRKLogException);
  EXPECT_EQ(ReadFile(path), "old content");

  // Cancelled by the progress event at the end, or by Cancel() on the way.
  TZRKMessageListSource all(messages);
  EXPECT_FALSE(exporter->Save(all, [](int64_t, int64_t) { return false; }));
  EXPECT_EQ(ReadFile(path), "old content");
  TZRKMessageListSource again(messages);
  auto& e = *exporter;
  size_t asked = 0;
  class CancellingSource final : public IZRKExportSource {
   public:
    CancellingSource(IZRKExportSource& inner, TZRKLogExporter& e, size_t& asked)
        : FInner(inner), FExporter(e), FAsked(asked) {}
    const TZRKLogMessage* Next() override {
      if (++FAsked == 100) FExporter.Cancel();
      return FInner.Next();
    }

   private:
    IZRKExportSource& FInner;
    TZRKLogExporter& FExporter;
    size_t& FAsked;
  } cancelling(again, e, asked);
  EXPECT_FALSE(exporter->Save(cancelling));
  EXPECT_EQ(asked, 100u);  // it stopped at once
  EXPECT_EQ(ReadFile(path), "old content");
  std::vector<std::string> left;
  for (const auto& f : fs::directory_iterator(dir.Root())) left.push_back(f.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"out.csv"});  // no temporary file left behind

  // A save after a cancel runs normally; the last progress call has the total.
  std::vector<std::pair<int64_t, int64_t>> calls;
  TZRKMessageListSource fresh(messages);
  EXPECT_TRUE(exporter->Save(fresh, [&](int64_t done, int64_t total) {
    calls.push_back({done, total});
    return true;
  }));
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), std::make_pair(int64_t{3000}, int64_t{3000}));
  EXPECT_EQ(ReadFile(path).substr(0, 4), Exported(efmtCSV, messages).substr(0, 4));
  EXPECT_EQ(ReadFile(path), Exported(efmtCSV, messages));
}

TEST(ExportSave, UnwritablePathsFailClearly) {
  TempDir dir;
  auto messages = Titled({u"a"});
  TZRKExportSettings settings;
  settings.SetFormat(efmtText);
  settings.SetPath(dir.Path("missing/out.txt"));
  auto exporter = CreateLogExporter(settings);
  TZRKMessageListSource source(messages);
  EXPECT_THROW(exporter->Save(source), ostro::StreamError);

  // The HTML pictures' folder is taken by a file: nothing is written over
  // it, and the export fails before it starts.
  std::ofstream(dir.Path("out_files")) << "a file of the user";
  settings.SetFormat(efmtHTML);
  settings.SetPath(dir.Path("out.html"));
  SampleIcons icons;
  TZRKLogHTMLExporter html(settings, &icons);
  TZRKMessageListSource again(messages);
  try {
    html.Save(again);
    ADD_FAILURE() << "no exception";
  } catch (const ostro::StreamError& e) {
    EXPECT_NE(std::string(e.what()).find("out_files"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadFile(dir.Path("out_files")), "a file of the user");
  EXPECT_FALSE(fs::exists(dir.Path("out.html")));
}

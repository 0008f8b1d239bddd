// Each format's output for the sample log, byte for byte against the
// expected files in tests/data.
#include <gtest/gtest.h>

#include "export/ExporterFactory.h"
#include "export/LogHTMLExporter.h"
#include "export/tests/ExportFixture.h"
#include "export/tests/ExportTempDir.h"

using namespace exporttest;
namespace fs = std::filesystem;

TEST(ExportSample, EveryFormatWritesItsExpectedFile) {
  struct Case {
    TZRKExportFormat format;
    const char* expected;
    std::u16string separator;  // as the dialog held it
  } cases[] = {
      {efmtText, "sample.txt", u";"},
      {efmtCSV, "sample.csv", u";"},  // CSV takes "," whatever the dialog held
      {efmtHTML, "sample.html", u""},
      {efmtXML, "sample.xml", u""},
  };
  auto messages = SampleMessages();
  for (const auto& c : cases) {
    TempDir dir;
    TZRKExportSettings settings;
    settings.SetFormat(c.format);
    settings.SetSeparator(c.separator);
    settings.SetPath(dir.Path("out." + std::string(ExportFormatName(c.format))));
    if (c.format == efmtHTML) settings.SetPath(dir.Path("out.html"));
    SampleIcons icons;
    auto exporter = CreateLogExporter(settings, &icons);
    TZRKMessageListSource source(messages);
    ASSERT_TRUE(exporter->Save(source)) << c.expected;
    EXPECT_EQ(ReadFile(settings.Path()), DataFile(c.expected)) << c.expected;
  }
}

TEST(ExportSample, HtmlIconsGoIntoTheExportsOwnFolderOncePerImage) {
  TempDir dir;
  // A user's files beside the export, named like the pictures.
  std::ofstream(dir.Path("5.png")) << "user's picture";
  std::ofstream(dir.Path("1.png")) << "another";
  auto messages = SampleMessages();
  TZRKExportSettings settings;
  settings.SetFormat(efmtHTML);
  settings.SetPath(dir.Path("out.html"));
  SampleIcons icons;
  TZRKLogHTMLExporter exporter(settings, &icons);
  TZRKMessageListSource source(messages);
  ASSERT_TRUE(exporter.Save(source));

  EXPECT_EQ(ReadFile(dir.Path("5.png")), "user's picture");
  EXPECT_EQ(ReadFile(dir.Path("1.png")), "another");
  std::vector<std::string> written;
  for (const auto& e : fs::directory_iterator(dir.Path("out_files")))
    written.push_back(e.path().filename().string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"0.png", "1.png", "12.png", "5.png"}));
  EXPECT_EQ(ReadFile(dir.Path("out_files/12.png")), "\x89PNG image 12");
  // Images 1, 0, 5, 3, 12 and 29 were each asked for once.
  EXPECT_EQ(icons.asked, 6);
}

TEST(ExportSample, IconFolderIsNamedAfterTheExport) {
  EXPECT_EQ(TZRKLogHTMLExporter::IconFolder("/tmp/x/out.html"), "/tmp/x/out_files");
  EXPECT_EQ(TZRKLogHTMLExporter::IconFolder("report.v2.html"), "report.v2_files");
  EXPECT_EQ(TZRKLogHTMLExporter::IconFolder("/tmp/noext"), "/tmp/noext_files");

  // A name that is not a plain URL is referred to in its escaped form.
  TempDir dir;
  auto messages = SampleMessages();
  TZRKExportSettings settings;
  settings.SetFormat(efmtHTML);
  settings.SetPath(dir.Path("my #1 log.html"));
  SampleIcons icons;
  TZRKLogHTMLExporter exporter(settings, &icons);
  TZRKMessageListSource source(messages);
  ASSERT_TRUE(exporter.Save(source));
  EXPECT_NE(ReadFile(settings.Path()).find("src=\"my%20%231%20log_files/5.png\""),
            std::string::npos);
  EXPECT_TRUE(fs::exists(dir.Path("my #1 log_files/5.png")));
}

// ostrolog-export run as a user runs it: on a log recorded by ostrolog-record
// from packets a producer sent, on damaged files, and with wrong command lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "export/ExporterFactory.h"
#include "export/ImageListExportIcons.h"
#include "export/LogFileExportSource.h"
#include "foundation/Utf.h"
#include "logmsg/Subtypes.h"
#include "platform/MessageWindow.h"
#include "plugins/core/BuiltInSubtypes.h"
#include "reception/LogCollector.h"
#include "resources/icons/Icons.h"
#include "xml/XmlDocument.h"

// Passed to posix_spawn so that the child tools see the XDG_RUNTIME_DIR set in SetUp.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The tools' executable paths come from macros that must be defined when this test is compiled;
// posix_spawn does not search PATH.
const std::string kExport = OSTRO_EXPORT_TOOL;
const std::string kRecordTool = OSTRO_RECORD_TOOL;

// Must match kUsage in OstrologExport.cpp byte for byte.
constexpr const char kUsageLine[] =
    "usage: ostrolog-export --format text|csv|html|xml [--separator S] [--only-titles] "
    "[--black-and-white] IN.lgl OUT\n";

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class OstrologExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string t = (fs::temp_directory_path() / "ostro-export-tool-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, hence t.data(); each test gets a fresh folder.
    ASSERT_NE(::mkdtemp(t.data()), nullptr);
    FDir = t;
    // A runtime folder of our own: the recorder's window is found by us only.
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) FOldRuntime = old;
    ::setenv("XDG_RUNTIME_DIR", FDir.c_str(), 1);
  }
  // Restores the environment before deleting the folder, which holds the captured outputs and
  // every export.
  void TearDown() override {
    if (FOldRuntime) {
      ::setenv("XDG_RUNTIME_DIR", FOldRuntime->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
    fs::remove_all(FDir);
  }

  std::string Path(const std::string& name) const { return FDir + "/" + name; }

  // The child's stdout and stderr go to files in the test folder, truncated on each start, so each
  // Run sees only its own output. A failed spawn is an EXPECT failure and returns -1.
  pid_t Start(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, Path("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&fa, 2, Path("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    return pid;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Shell-style status: the exit code, or 128 plus the signal number, so a SIGSEGV (11) gives
    // 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  struct Result {
    int code;
    std::string out, err;
  };
  Result Run(std::vector<std::string> args) {
    args.insert(args.begin(), kExport);
    int code = Wait(Start(args));
    return {code, ReadFile(Path("stdout")), ReadFile(Path("stderr"))};
  }

  // Records the messages with ostrolog-record, sent as a producer sends them.
  void Record(const std::string& file, const std::vector<std::unique_ptr<TZRKLogMessage>>& msgs) {
    // With --count the recorder stops by itself after the last message and saves the file, so no
    // signal is needed.
    pid_t pid = Start({kRecordTool, "--out", file, "--count", std::to_string(msgs.size())});
    bool found = false;
    // Waits up to 1000 × 20 ms, about 20 s, for the recorder's window to appear, because packets
    // sent before that would reach nothing.
    for (int i = 0; i < 1000 && !found; ++i) {
      found =
          ostro::platform::FindMessageWindow(u"TZRKLogHelperWindow", u"ZRKLogHelper").has_value();
      if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(found);
    ostro::platform::PacketSender sender(u"TZRKLogHelperWindow", u"ZRKLogHelper");
    for (const auto& m : msgs) {
      ostro::MemoryStream s;
      m->SaveToStream(s);
      // true means the recorder answered that it took the packet.
      EXPECT_EQ(sender.Send(s.Data(), s.Length()), std::optional<bool>(true));
    }
    // Exit 0 also means the recorder saved the file.
    EXPECT_EQ(Wait(pid), 0);
  }

  std::string FDir;
  std::optional<std::string> FOldRuntime;
};

std::unique_ptr<TZRKLogMessage> Message(std::u16string title, ostro::Guid subtype,
                                        std::string data = {}) {
  auto m = std::make_unique<TZRKLogMessage>();
  m->SetMessageType(mtDataMessage);
  m->MessageSubType().SetAsGUID(subtype);
  m->SetAppName(u"shop.exe");
  m->SetComputerName(u"BUILD-07");
  m->SetUserName(u"ann");
  m->SetProcessId(0x1A2B);
  m->SetTitle(std::move(title));
  if (!data.empty()) m->Storage().Write(data.data(), data.size());
  return m;
}

// What the library's exporter writes for the file: the tool must write the
// same.
std::string LibraryExport(const std::string& file, TZRKExportFormat format,
                          std::u16string separator = u"\t") {
  // A stream export without pictures, compared with the tool's "-" output.
  TZRKExportSettings settings;
  settings.SetFormat(format);
  settings.SetSeparator(separator);
  TZRKLogFileExportSource source(file);
  ostro::MemoryStream out;
  CreateLogExporter(settings)->SaveToStream(out, source);
  return std::string(reinterpret_cast<const char*>(out.Data()), out.Length());
}

// The library's export of `file` saved as `path`, with the pictures the tool
// uses (an export to a file refers to them; one on a stream does not).
void LibraryExportToFile(const std::string& file, TZRKExportFormat format, std::u16string separator,
                         const std::string& path) {
  // The same pictures as the tool, so a file export can be compared byte for byte with the tool's.
  TZRKExportSettings settings;
  settings.SetFormat(format);
  settings.SetSeparator(separator);
  settings.SetPath(path);
  TZRKLogFileExportSource source(file);
  TZRKImageListExportIcons icons(BuiltInSubtypeImageIndex);
  CreateLogExporter(settings, &icons)->Save(source);
}

}  // namespace

TEST_F(OstrologExportTest, ExportsARecordedLogInEveryFormat) {
  std::vector<std::unique_ptr<TZRKLogMessage>> msgs;
  // The enter and leave pair surrounds the string and exception messages, so the XML nests these
  // four inside one Method element. The last message stays outside it.
  msgs.push_back(Message(u"EnterMethod=TOrder.Post", SubtypeFlow));
  msgs.push_back(Message(u"total=12,50 \"EUR\"", SubtypeString));
  // In this C++ literal "\\0" is a backslash followed by a zero, not a NUL byte.
  msgs.push_back(Message(u"Exception=EAccessViolation", SubtypeException,
                         "[CallStack\\0]\r\nFileName=Order.pas\r\nLine Number=42\r\n"
                         "Method=TOrder.Post\r\n"));
  msgs.push_back(Message(u"LeaveMethod=TOrder.Post", SubtypeFlow));
  // A non-ASCII title checks that the text reaches every format intact.
  msgs.push_back(Message(u"\u0416=\u4e2d", SubtypeString));
  const std::string log = Path("rec.lgl");
  Record(log, msgs);

  // Each case's separator is what the tool uses for that command line, so the library export is
  // built with the same settings.
  struct Case {
    const char* format;
    TZRKExportFormat f;
    std::vector<std::string> extra;
    std::u16string separator;
  } cases[] = {
      {"text", efmtText, {"--separator", ";"}, u";"},
      {"text", efmtText, {}, u"\t"},
      {"csv", efmtCSV, {}, u","},
      {"html", efmtHTML, {}, u""},
      {"xml", efmtXML, {}, u""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--format", c.format};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const std::string out = Path(std::string("out.") + c.format);
    args.insert(args.end(), {log, out});
    Result r = Run(args);
    EXPECT_EQ(r.code, 0) << c.format << ": " << r.err;
    EXPECT_EQ(r.err, "");
    // The library's file export under the same name in another folder, so
    // that the pictures' folder is named alike.
    std::filesystem::create_directories(Path("library"));
    const std::string libraryOut = Path("library/out.") + c.format;
    LibraryExportToFile(log, c.f, c.separator, libraryOut);
    EXPECT_EQ(ReadFile(out), ReadFile(libraryOut)) << c.format;
    const std::string expected = LibraryExport(log, c.f, c.separator);
    // "-": the same bytes on standard output.
    args.back() = "-";
    r = Run(args);
    EXPECT_EQ(r.code, 0) << c.format;
    EXPECT_EQ(r.out, expected) << c.format;
  }

  // What a user looks for in the files.
  // The HTML rows show the console's pictures, written beside the export.
  const std::string htmlRows = ReadFile(Path("out.html"));
  EXPECT_NE(htmlRows.find("src=\"out_files/0.png\""), std::string::npos);
  EXPECT_NE(htmlRows.find("src=\"out_files/" + std::to_string(ostro::icons::siString) + ".png\""),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::is_regular_file(Path("out_files/0.png")));
  // Bytes 1 to 3 of any PNG file's signature read "PNG".
  EXPECT_EQ(ReadFile(Path("out_files/0.png")).substr(1, 3), "PNG");
  const std::string text = ReadFile(Path("out.text"));
  const std::string head = "EnterMethod=TOrder.Post\tBUILD-07\tann\tshop.exe\t00001A2B\t";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // Five messages give five lines.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
  // A field containing a comma is quoted, and its inner quotes are doubled.
  EXPECT_NE(ReadFile(Path("out.csv")).find("\"total=12,50 \"\"EUR\"\"\",BUILD-07,"),
            std::string::npos);
  auto doc = CreateXmlDocument();
  doc->LoadFromFile(Path("out.xml"));
  auto method = doc->DocumentElement()->SelectSingleNode(u"Method");
  ASSERT_TRUE(method);
  // Item 2 inside Method is the exception message, whose details appear as a CallStack child.
  EXPECT_EQ(method->SelectNodes(u"Item")->Count(), 4);
  EXPECT_TRUE(AsXmlElement(method->SelectNodes(u"Item")->Item(2))->SelectSingleNode(u"CallStack"));
  // The message after the leave is the first Item directly under the root.
  EXPECT_EQ(AsXmlElement(doc->DocumentElement()->SelectNodes(u"Item")->Item(0))->GetAttr(u"Title"),
            u"\u0416=\u4e2d");
  const std::string html = ReadFile(Path("out.html"));
  EXPECT_NE(html.find("<td>Exception=EAccessViolation</td>"), std::string::npos);
  EXPECT_NE(html.find("<div class=\"container\">CallStack"), std::string::npos);

  // The options reach the exporters.
  Result r = Run({"--format", "html", "--only-titles", "--black-and-white", log, "-"});
  EXPECT_EQ(r.code, 0);
  // With --only-titles the exception's details are left out.
  EXPECT_EQ(r.out.find("CallStack"), std::string::npos);
}

TEST_F(OstrologExportTest, FailuresExitOneWithTheReasonAndKeepTheOutput) {
  // A three-message log built in memory, written out below as a good file and in damaged forms.
  TZRKLogCollector c;
  c.SetLogged(true);
  for (const char* t : {"one", "two", "three"}) {
    auto m = std::make_unique<TZRKLogMessage>();
    m->SetTitle(ostro::U16(t));
    c.ProcessMessage(m);
  }
  ostro::MemoryStream s;
  c.SaveToStream(s);
  std::vector<uint8_t> good = s.Bytes();
  auto write = [&](const std::string& name, std::vector<uint8_t> bytes) {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return Path(name);
  };
  // The first byte is altered for the "not a log" case.
  auto badMagic = good;
  badMagic[0] = 'X';
  auto moreAnnounced = good;
  // A one-byte header edit for the "fewer messages than announced" case.
  moreAnnounced[6] = 9;
  fs::create_directory(Path("folder"));
  struct Case {
    const char* what;
    std::string in, out;
    std::string err;  // the start of the reason
  } cases[] = {
      {"missing input", Path("missing.lgl"), Path("out.csv"), "Cannot open file"},
      {"not a log", write("magic.lgl", badMagic), Path("out.csv"), "Corrupted log stream"},
      {"fewer messages than announced", write("short.lgl", moreAnnounced), Path("out.csv"),
       "Message read error"},
      {"output in a missing folder", write("good.lgl", good), Path("no/such/out.csv"),
       "Cannot create file"},
      {"output is a folder", Path("good.lgl"), Path("folder"), "Cannot"},
  };
  for (const auto& k : cases) {
    // out.csv is rewritten before each case, so every case checks on its own that a failure left
    // it untouched.
    std::ofstream(Path("out.csv")) << "kept";
    Result r = Run({"--format", "csv", k.in, k.out});
    EXPECT_EQ(r.code, 1) << k.what;
    // Only the start of the reason is compared, since the rest can name paths or system errors.
    EXPECT_EQ(r.err.substr(0, k.err.size()), k.err) << k.what << ": " << r.err;
    EXPECT_EQ(r.err.back(), '\n') << k.what;
    EXPECT_EQ(ReadFile(Path("out.csv")), "kept") << k.what;
  }
  // Standard output gets what was exported before the damage, then the reason.
  Result r = Run({"--format", "text", Path("short.lgl"), "-"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "Message read error\n");
  // The first message was exported before reading failed.
  EXPECT_EQ(r.out.substr(0, 4), "one\t");
}

TEST_F(OstrologExportTest, AWrongCommandLineExitsTwoWithTheUsageLine) {
  // Each of these command lines must be rejected with exit 2, the usage line on stderr and nothing
  // on stdout.
  const std::vector<std::vector<std::string>> lines = {
      {},
      {"in.lgl", "out"},
      {"--format", "pdf", "in.lgl", "out"},
      {"--format"},
      {"--format", "csv", "in.lgl"},
      {"--format", "csv", "in.lgl", "out", "extra"},
      {"--format", "csv", "--separator", ";", "in.lgl", "out"},  // CSV takes ","
      {"--format", "text", "--separator", "", "in.lgl", "out"},
      {"--format", "text", "--format", "xml", "in.lgl", "out"},
      {"--format", "xml", "--colour", "in.lgl", "out"},
      {"--format", "xml", "--only-titles=1", "in.lgl", "out"},
  };
  for (const auto& args : lines) {
    Result r = Run(args);
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    EXPECT_EQ(r.code, 2) << shown;
    EXPECT_EQ(r.err, kUsageLine) << shown;
    EXPECT_EQ(r.out, "") << shown;
  }
  Result help = Run({"--help"});
  EXPECT_EQ(help.code, 0);
  // --help prints the usage line first and the help text after it.
  EXPECT_EQ(help.out.substr(0, sizeof kUsageLine - 1), kUsageLine);
  EXPECT_NE(help.out.find("--black-and-white"), std::string::npos);
}

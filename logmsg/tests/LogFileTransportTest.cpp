/*
 * Tests the file transport end to end. Each test builds a transport from parameter text, sends
 * titled messages, frees it so everything is written, and then reads the file back. The fixture
 * gives each test its own empty temporary directory. BinaryTitles decodes a binary-layout file by
 * checking and skipping its header, then loading messages from the rest. The cases cover
 * truncating versus appending, KeepOpen on and off, text and custom layouts with headers and
 * footers, parameter text round trips and errors, files that cannot be opened, and the transport
 * registry.
 */
#include "logmsg/LogFileTransport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/Stream.h"
#include "foundation/Utf.h"
#include "logmsg/LogException.h"
#include "logmsg/LogLayoutManager.h"
#include "logmsg/LogMessage.h"
#include "logmsg/LogPatternLayout.h"
#include "logmsg/LogTransport.h"

namespace fs = std::filesystem;

namespace {

class FileTransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep concurrent runs and separate tests out of each other's
    // directories. remove_all first clears anything an aborted earlier run left behind.
    dir_ = fs::temp_directory_path() /
           ("ostro-filetransport-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::u16string PathOf(const char* name) const { return ostro::U16((dir_ / name).string()); }

  static std::vector<uint8_t> ReadFile(const std::u16string& path) {
    std::ifstream in(ostro::U8(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void WriteFile(const std::u16string& path, const std::string& bytes) {
    std::ofstream(ostro::U8(path), std::ios::binary) << bytes;
  }

  // Sends titled messages through a fresh transport with these parameters and
  // frees it, which flushes everything.
  static void SendAll(const std::u16string& params, std::initializer_list<const char16_t*> titles) {
    // ASSERT_TRUE inside this void helper returns only from the helper. A refused message ends the
    // loop early, but the calling test goes on and fails later on the file contents.
    auto t = std::make_shared<TZRKLogFileTransport>();
    t->SetParameters(params);
    t->SetActive(true);
    for (const char16_t* title : titles) {
      auto m = std::make_unique<TZRKLogMessage>();
      m->SetTitle(title);
      ASSERT_TRUE(t->SendMsg(m));
    }
  }

  // The titles of the messages in a binary-layout file, after checking its header.
  static std::vector<std::u16string> BinaryTitles(const std::vector<uint8_t>& bytes) {
    std::vector<std::u16string> titles;
    // The header is 18 bytes and begins with the six bytes ZRKLOG. A shorter file records a
    // failure and yields no titles.
    EXPECT_GE(bytes.size(), 18u);
    if (bytes.size() < 18) return titles;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "ZRKLOG");
    ostro::ViewStream s(bytes.data() + 18, bytes.size() - 18);
    // Reads messages back to back until the stream is used up. Each LoadFromStream call has to
    // consume exactly one message for the titles to come out right.
    while (s.Position() < s.Size()) {
      TZRKLogMessage m;
      m.LoadFromStream(s);
      titles.push_back(m.Title());
    }
    return titles;
  }

  fs::path dir_;
};

using Titles = std::vector<std::u16string>;

}  // namespace

TEST_F(FileTransportTest, BinaryLayoutWritesHeaderThenEachEncoding) {
  for (const char16_t* keepOpen : {u"0", u"1"}) {
    std::u16string file = PathOf("log.bin");
    // The pre-filled file must be replaced, not extended. BinaryTitles only succeeds if the header
    // is at offset 0 and nothing but messages follows it.
    WriteFile(file, "old content that must go");
    std::u16string params =
        u"Layout=zrk_binary_layout\r\nFileName=" + file + u"\r\nKeepOpen=" + keepOpen;
    SendAll(params, {u"one", u"two=2", u"three"});
    EXPECT_EQ(BinaryTitles(ReadFile(file)), (Titles{u"one", u"two=2", u"three"}))
        << "KeepOpen=" << ostro::U8(keepOpen);
  }
}

TEST_F(FileTransportTest, AppendedKeepsTheEarlierMessages) {
  std::u16string file = PathOf("log.bin");
  std::u16string params = u"Layout=zrk_binary_layout\r\nFileName=" + file + u"\r\nAppended=1";
  SendAll(params, {u"first"});
  SendAll(params, {u"second", u"third"});
  EXPECT_EQ(BinaryTitles(ReadFile(file)), (Titles{u"first", u"second", u"third"}));
  // Without Appended the file starts over.
  SendAll(u"Layout=zrk_binary_layout\r\nFileName=" + file, {u"fresh"});
  EXPECT_EQ(BinaryTitles(ReadFile(file)), (Titles{u"fresh"}));
}

// Appending to a file that does not start with the layout's header (a text
// log, say) must not overwrite its first bytes.
TEST_F(FileTransportTest, AppendingLeavesTheStartOfAnExistingFileAlone) {
  std::u16string file = PathOf("other.log");
  const std::string text = "a text file of someone else's\n";
  WriteFile(file, text);
  SendAll(u"Layout=zrk_binary_layout\r\nFileName=" + file + u"\r\nAppended=1", {u"x"});
  std::vector<uint8_t> bytes = ReadFile(file);
  // The foreign text must stay byte for byte at the start. The new message has to follow it
  // directly, with no binary header written in between, because the message is loaded right after
  // the text.
  ASSERT_GT(bytes.size(), text.size());
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + text.size()), text);
  TZRKLogMessage m;
  ostro::ViewStream s(bytes.data() + text.size(), bytes.size() - text.size());
  m.LoadFromStream(s);
  EXPECT_EQ(m.Title(), u"x");
}

TEST_F(FileTransportTest, PatternLayoutWritesUtf16Lines) {
  std::u16string file = PathOf("log.txt");
  SendAll(u"Layout=zrk_patterned_layout\r\nPattern=[%level] %title\r\nFileName=" + file,
          {u"a=b", u"\u00e9"});
  std::vector<uint8_t> bytes = ReadFile(file);
  // Each message becomes one CRLF-terminated line. A message whose level was never set prints its
  // level as All, and the non-ASCII title survives the UTF-16 round trip.
  EXPECT_EQ(TZRKLogCustomLayout::BytesToText(bytes), u"[All] a=b\r\n[All] \u00e9\r\n");
}

TEST_F(FileTransportTest, ParameterText) {
  TZRKLogFileTransport t;
  EXPECT_EQ(t.GetName(), u"zrk_file_log");
  // The empty line after Layout is where layout settings go. With the patterned layout, Pattern
  // and Indent appear there below.
  EXPECT_EQ(
      t.GetParameters(),
      u"Layout=zrk_binary_layout\r\n\r\nFileName=\r\nKeepOpen=0\r\nAppended=0\r\nBackup=0\r\n");
  // Appended= with no value reads as 0, and Backup=2 reads as 1. On output the flags are always
  // written as 0 or 1.
  t.SetParameters(
      u"Layout=zrk_patterned_layout\r\nPattern=%title\r\nIndent=1\r\nFileName=/tmp/x.log\r\n"
      u"KeepOpen=1\r\nAppended=\r\nBackup=2");
  EXPECT_EQ(t.GetParameters(),
            u"Layout=zrk_patterned_layout\r\nPattern=%title\r\nIndent=1\r\nFileName=/tmp/x.log\r\n"
            u"KeepOpen=1\r\nAppended=0\r\nBackup=1\r\n");
  EXPECT_TRUE(t.KeepOpen());
  EXPECT_FALSE(t.Appended());
  EXPECT_TRUE(t.Backup());

  // What GetParameters writes reads back to the same settings.
  TZRKLogFileTransport copy;
  copy.SetParameters(t.GetParameters());
  EXPECT_EQ(copy.GetParameters(), t.GetParameters());
}

TEST_F(FileTransportTest, UnreadableParametersChangeNothing) {
  struct Case {
    const char16_t* text;
  } cases[] = {{u"Layout=zrk_binary_layout\r\nKeepOpen=yes"},
               {u"Layout=zrk_binary_layout\r\nAppended=1.5"},
               {u"Layout=zrk_binary_layout\r\nBackup=x"}};
  // Each case starts from known settings and then feeds text with one unreadable flag. The
  // exception quotes the whole text, and GetParameters must not change. So nothing from the bad
  // text is applied, not even its valid Layout line.
  for (const auto& c : cases) {
    TZRKLogFileTransport t;
    t.SetParameters(u"FileName=keep.log\r\nLayout=zrk_binary_layout\r\nKeepOpen=1");
    std::u16string before = t.GetParameters();
    try {
      t.SetParameters(c.text);
      ADD_FAILURE() << ostro::U8(c.text);
    } catch (const EZRKLogException& e) {
      EXPECT_EQ(e.what(), "Parameters " + ostro::U8(c.text) + " are incorrect");
    }
    EXPECT_EQ(t.GetParameters(), before);
  }
}

TEST_F(FileTransportTest, UnknownLayoutLeavesNoLayoutAndDropsMessages) {
  std::u16string file = PathOf("none.log");
  auto t = std::make_shared<TZRKLogFileTransport>();
  // An unregistered layout throws, but unlike a bad flag it leaves the transport with no layout.
  // LayoutName becomes empty and the parameter text starts with an empty Layout line.
  try {
    t->SetParameters(u"Layout=zrk_xml_layout\r\nFileName=" + file);
    FAIL();
  } catch (const EZRKLogException& e) {
    EXPECT_STREQ(e.what(), "Layout zrk_xml_layout isn't registered");
  }
  EXPECT_EQ(t->LayoutName(), u"");
  EXPECT_EQ(t->GetParameters().substr(0, 9), u"Layout=\r\n");
  t->SetActive(true);
  auto m = std::make_unique<TZRKLogMessage>();
  // While active, a send is still accepted. The file must be empty after the transport is freed.
  EXPECT_TRUE(t->SendMsg(m));  // taken, then dropped by the send thread
  t.reset();
  EXPECT_TRUE(ReadFile(file).empty());
}

TEST_F(FileTransportTest, FileThatCannotBeOpenedDropsMessagesQuietly) {
  // Covers a file in a directory that does not exist, an empty file name, and then the directory
  // itself as the file name. SendAll asserts that every send is accepted, so a file that cannot be
  // opened must never surface to the caller as a refusal.
  for (const char* where : {"missing-dir/log.bin", ""}) {
    SendAll(u"Layout=zrk_binary_layout\r\nFileName=" + (*where ? PathOf(where) : u""),
            {u"lost", u"lost too"});
  }
  SendAll(u"Layout=zrk_binary_layout\r\nFileName=" + ostro::U16(dir_.string()), {u"a dir"});
  // Using a directory as the log file must not remove or replace the directory.
  EXPECT_TRUE(fs::is_directory(dir_));
}

// A layout with a footer: every message replaces the footer, and freeing the
// transport writes it back once at the end.
namespace {
class FooterLayout : public TZRKLogCustomTextLayout {
 public:
  static std::u16string ClassName() { return u"test_footer_layout"; }
  std::u16string GetName() const override { return ClassName(); }
  // Each message ends with ';', so titles can be told apart in the output.
  std::u16string GetMessageAsText(const TZRKLogMessage& m) override { return m.Title() + u";"; }
  std::u16string GetHeaderAsText() override { return u"<"; }
  std::u16string GetFooterAsText() override { return u">"; }
};
}  // namespace

TEST_F(FileTransportTest, FooterIsReplacedByEachMessageAndWrittenAtTheEnd) {
  // A function-local static, so registration in the global layout manager happens at most once per
  // process however often this body runs.
  static bool registered = [] {
    GlobalLayoutManager().RegisterLayoutClass(MakeLayoutClass<FooterLayout>());
    return true;
  }();
  ASSERT_TRUE(registered);
  std::u16string file = PathOf("footer.txt");
  for (const char16_t* keepOpen : {u"0", u"1"}) {
    std::u16string base =
        u"Layout=test_footer_layout\r\nFileName=" + file + u"\r\nKeepOpen=" + keepOpen;
    SendAll(base, {u"a", u"b"});
    // The expected text is the header once, each title with ';', and a single closing '>', even
    // though each message rewrote the footer.
    EXPECT_EQ(TZRKLogCustomLayout::BytesToText(ReadFile(file)), u"<a;b;>");
    SendAll(base + u"\r\nAppended=1", {u"c"});
    // Appending writes c; over the old closing '>' and then writes the footer again. The result
    // has one '>' at the end, not one in the middle.
    EXPECT_EQ(TZRKLogCustomLayout::BytesToText(ReadFile(file)), u"<a;b;c;>");
  }
}

TEST(TransportRegistry, CreatesByExactName) {
  TZRKLogTransportRegistry registry;
  registry.Register(WMCopyDataTransportClass());
  registry.Register(FileTransportClass());
  struct Case {
    const char16_t* name;
    bool made;
  } cases[] = {{u"zrk_wmcopydata_log", true},
               {u"zrk_file_log", true},
               {u"ZRK_FILE_LOG", false},
               {u"", false}};
  for (const auto& c : cases) {
    TZRKLogTransportPtr t = registry.Create(c.name);
    // Names must match exactly and case-sensitively. The upper-case name and the empty name create
    // nothing.
    EXPECT_EQ(t != nullptr, c.made) << ostro::U8(c.name);
    if (t) {
      EXPECT_EQ(t->GetName(), c.name);
      // A freshly created transport starts inactive.
      EXPECT_FALSE(t->GetActive());
    }
  }
  try {
    registry.Register(FileTransportClass());
    FAIL();
  } catch (const EZRKLogException& e) {
    EXPECT_STREQ(e.what(), "Transport zrk_file_log is already registered");
  }
}

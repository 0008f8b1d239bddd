// The two tools, run as processes the way a user runs them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Stream.h"
#include "foundation/Utf.h"
#include "logmsg/LogStream.h"
#include "platform/MessageWindow.h"
#include "reception/LogCollector.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// getline drops each '\n', and a trailing newline adds no empty last line, so a count of lines
// equals the count of printed objects.
std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string t = (fs::temp_directory_path() / "ostro-tools-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, hence the writable buffer of t.
    ASSERT_NE(::mkdtemp(t.data()), nullptr);
    FDir = t;
    // A runtime folder of our own: the recorder's window is found by us only.
    ::setenv("XDG_RUNTIME_DIR", FDir.c_str(), 1);
  }
  // Removes the folder along with every file a test wrote or a tool recorded.
  void TearDown() override { fs::remove_all(FDir); }

  std::string Path(const std::string& name) const { return FDir + "/" + name; }

  // Starts a tool with stdout and stderr going to files in the folder.
  pid_t Start(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // O_TRUNC empties the output files on every start, so Run reads only the latest run's output.
    posix_spawn_file_actions_addopen(&fa, 1, Path("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&fa, 2, Path("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // environ passes on the XDG_RUNTIME_DIR set in SetUp, so the spawned recorder registers in
    // this test's folder.
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    EXPECT_EQ(rc, 0);
    return pid;
  }

  int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A death by signal becomes 128 plus the signal number, so it can never equal the exit codes 0
    // to 2 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  struct Result {
    int code;
    std::vector<std::string> out;
    std::string err;
  };
  Result Run(const std::vector<std::string>& args) {
    // The files are read only after the process has exited, so they hold its complete output.
    int code = Wait(Start(args));
    return {code, SplitLines(ReadFile(Path("stdout"))), ReadFile(Path("stderr"))};
  }

  // Waits until the recorder's window can be found (it registers on start).
  bool WaitForWindow() {
    // Up to 1000 tries 20 ms apart: about 20 seconds before giving up.
    for (int i = 0; i < 1000; ++i) {
      if (ostro::platform::FindMessageWindow(u"TZRKLogHelperWindow", u"ZRKLogHelper")) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // sent < 0: the time of making the message.
  static std::vector<uint8_t> Packet(const std::string& title, double sent = -1) {
    // Every packet carries app "sender.exe" and process 4242, which the recorder's lines are
    // checked against at 467.
    TZRKLogMessage m;
    if (sent >= 0) m.SetDateTimeSent(sent);
    m.SetMessageType(mtDataMessage);
    m.SetAppName(u"sender.exe");
    m.SetProcessId(4242);
    m.SetTitle(ostro::U16(title));
    ostro::MemoryStream s;
    // The serialised message is exactly what one producer packet carries.
    m.SaveToStream(s);
    return s.Bytes();
  }

  std::string FDir;
};

const std::string kDump = OSTRO_DUMP_TOOL;
const std::string kRecord = OSTRO_RECORD_TOOL;

}  // namespace

TEST_F(ToolsTest, DumpPrintsOneJsonObjectPerMessage) {
  TZRKLogCollector c;
  c.SetLogged(true);
  auto m = std::make_unique<TZRKLogMessage>();
  m->SetMessageType(mtWatchMessage);
  // The fields cover the JSON escapes (a quote and a backslash in AppName; newline and tab in
  // Title) and non-ASCII text that must come out as raw UTF-8. The 5 bytes "hello" must appear as
  // the Base64 text "aGVsbG8=".
  m->MessageSubType().SetAsGUID(SubtypeControl);
  m->SetProcessId(12);
  m->SetThreadId(34);
  m->SetLogLevel(5000);
  m->SetBackgroundColor(0x0000FF);
  m->SetDateTimeSent(46000.123456789012);
  m->SetSessionName(u"Main");
  m->SetComputerName(u"host");
  m->SetUserName(u"ann");
  m->SetAppName(u"a\"b\\c.exe");
  m->SetTitle(u"line\nnext\t\u0416\U0001F600");
  m->Storage().Write("hello", 5);
  c.ProcessMessage(m);
  // A message left at its defaults: an all-zero subtype and no data, checked at 364 and 366.
  auto second = std::make_unique<TZRKLogMessage>();
  c.ProcessMessage(second);
  // Set after ProcessMessage, since the collector sets the receipt time on accepting. 0.1+0.2 is
  // not exactly 0.3, so the expected 0.30000000000000004 shows the double printed without
  // rounding.
  const_cast<TZRKLogMessage&>(*c.MessageList()[0]).SetDateTimeReceived(0.1 + 0.2);
  c.SaveToFile(Path("log.lgl"));

  Result r = Run({kDump, Path("log.lgl")});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.out.size(), 2u);
  EXPECT_EQ(r.out[0],
            "{\"MessageType\":3,\"MessageSubType\":\"{30E820E9-3BD8-4DD1-8827-E4B7D4625B77}\","
            "\"ProcessId\":12,\"ThreadId\":34,\"LogLevel\":5000,\"BackgroundColor\":255,"
            "\"DateTimeSent\":46000.12345678901,\"DateTimeReceived\":0.30000000000000004,"
            "\"SessionName\":\"Main\",\"ComputerName\":\"host\",\"UserName\":\"ann\","
            "\"AppName\":\"a\\\"b\\\\c.exe\",\"Title\":\"line\\nnext\\t\xD0\x96\xF0\x9F\x98\x80\","
            "\"Data\":\"aGVsbG8=\"}");
  EXPECT_NE(r.out[1].find("\"MessageSubType\":\"{00000000-0000-0000-0000-000000000000}\""),
            std::string::npos);
  EXPECT_NE(r.out[1].find("\"Data\":\"\"}"), std::string::npos);
  // The day counts read back exactly.
  auto at = r.out[1].find("\"DateTimeSent\":") + 15;
  // strtod stops at the comma after the number. The value must equal the stored double bit for
  // bit.
  EXPECT_EQ(std::strtod(r.out[1].c_str() + at, nullptr), c.MessageList()[1]->DateTimeSent());
}

TEST_F(ToolsTest, DumpFailures) {
  TZRKLogCollector c;
  c.SetLogged(true);
  for (const char* t : {"one", "two"}) {
    auto m = std::make_unique<TZRKLogMessage>();
    m->SetTitle(ostro::U16(t));
    c.ProcessMessage(m);
  }
  ostro::MemoryStream s;
  // The saved stream of the two messages "one" and "two" is the base of every damaged copy below.
  c.SaveToStream(s);
  std::vector<uint8_t> good = s.Bytes();
  auto write = [&](const std::string& name, std::vector<uint8_t> bytes) {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return Path(name);
  };
  auto badMagic = good;
  // A wrong first byte is rejected before any message: no lines and "Corrupted log stream".
  badMagic[0] = 'X';
  auto moreAnnounced = good;
  // Byte 6 holds the message count the header announces. Announcing 3 with only two present fails
  // at index 2, after both messages print; announcing 1 also fails at index 2.
  moreAnnounced[6] = 3;
  auto fewerAnnounced = good;
  fewerAnnounced[6] = 1;
  auto lastByteCut = good;
  // Cutting only the last byte still lets both messages decode. The damage shows as the end of the
  // compressed data.
  lastByteCut.resize(lastByteCut.size() - 1);
  // What a producer's binary file layout writes, and the same cut short.
  std::vector<uint8_t> plain(good.begin(), good.begin() + 18);
  plain[6] = 0;
  for (const auto& m : c.MessageList()) {
    ostro::MemoryStream e;
    m->SaveToStream(e);
    plain.insert(plain.end(), e.Bytes().begin(), e.Bytes().end());
  }
  auto plainCut = plain;
  // Cutting 10 bytes leaves the second message incomplete: exit 1, with only "one" printed.
  plainCut.resize(plainCut.size() - 10);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    size_t lines;
    std::string err;
  } cases[] = {
      {"wrong magic", {kDump, write("magic.lgl", badMagic)}, 1, 0, "Corrupted log stream\n"},
      {"fewer messages than announced",
       {kDump, write("short.lgl", moreAnnounced)},
       1,
       2,
       "Message read error (reading stopped at message index 2)\n"},
      {"more messages than announced",
       {kDump, write("more.lgl", fewerAnnounced)},
       1,
       2,
       "The log holds more messages than its header announces (reading stopped at message "
       "index 2)\n"},
      {"last byte cut",
       {kDump, write("cut.lgl", lastByteCut)},
       1,
       2,
       "unexpected end of compressed data (reading stopped at message index 2)\n"},
      {"binary layout", {kDump, write("plain.lgl", plain)}, 0, 2, ""},
      {"binary layout cut",
       {kDump, write("plaincut.lgl", plainCut)},
       1,
       1,
       "Message read error (reading stopped at message index 1)\n"},
      {"no argument", {kDump}, 2, 0, "usage: ostrolog-dump FILE.lgl\n"},
  };
  for (const auto& k : cases) {
    Result r = Run(k.args);
    EXPECT_EQ(r.code, k.code) << k.what;
    EXPECT_EQ(r.out.size(), k.lines) << k.what;
    EXPECT_EQ(r.err, k.err) << k.what;
    // The messages before the damage, in order.
    for (size_t i = 0; i < r.out.size(); ++i)
      EXPECT_NE(r.out[i].find(i == 0 ? "\"Title\":\"one\"" : "\"Title\":\"two\""),
                std::string::npos)
          << k.what;
  }
  // An unreadable file gives exit 1 and an error naming the file.
  Result missing = Run({kDump, Path("missing.lgl")});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("missing.lgl"), std::string::npos);
}

TEST_F(ToolsTest, RecordStopsAfterCountAndSavesWhatItGot) {
  // With --count 5 the recorder exits by itself after the fifth message, so the Wait at 463
  // returns.
  pid_t pid = Start({kRecord, "--out", Path("rec.lgl"), "--count", "5"});
  // Sending before the recorder registers would find no window.
  ASSERT_TRUE(WaitForWindow());
  ostro::platform::PacketSender sender(u"TZRKLogHelperWindow", u"ZRKLogHelper");
  for (int i = 0; i < 5; ++i) {
    // The last one was sent with a time that is no date.
    auto p = Packet("event " + std::to_string(i), i == 4 ? 1e300 : -1);
    // true means the recorder accepted the packet; an empty optional or false would fail the
    // check.
    EXPECT_EQ(sender.Send(p.data(), p.size()), std::optional<bool>(true));
  }
  EXPECT_EQ(Wait(pid), 0);
  auto lines = SplitLines(ReadFile(Path("stdout")));
  ASSERT_EQ(lines.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    // Only the line ends are compared, because each line starts with the current send time.
    std::string suffix = "  sender.exe  4242  event " + std::to_string(i);
    EXPECT_EQ(lines[i].substr(lines[i].size() - suffix.size()), suffix);
  }
  EXPECT_EQ(lines[4], "invalid date  sender.exe  4242  event 4");
  // The saved file dumps all five messages, including the one with the invalid date.
  Result dump = Run({kDump, Path("rec.lgl")});
  EXPECT_EQ(dump.code, 0);
  ASSERT_EQ(dump.out.size(), 5u);
  EXPECT_NE(dump.out[4].find("\"Title\":\"event 4\""), std::string::npos);
}

TEST_F(ToolsTest, RecordSavesOnTerminate) {
  // The recorder must save its file on both SIGTERM and SIGINT.
  for (int sig : {SIGTERM, SIGINT}) {
    std::string file = Path("sig" + std::to_string(sig) + ".lgl");
    pid_t pid = Start({kRecord, "--out", file});
    ASSERT_TRUE(WaitForWindow());
    {
      // The sender goes out of scope at the end of this block, before the signal is sent.
      ostro::platform::PacketSender sender(u"TZRKLogHelperWindow", u"ZRKLogHelper");
      for (const char* t : {"first", "second"}) {
        auto p = Packet(t);
        EXPECT_EQ(sender.Send(p.data(), p.size()), std::optional<bool>(true));
      }
    }
    ::kill(pid, sig);
    // Exit 0 after the signal shows the recorder ended on its own terms; a death by signal would
    // give 128 plus the signal number.
    EXPECT_EQ(Wait(pid), 0) << sig;
    Result dump = Run({kDump, file});
    EXPECT_EQ(dump.code, 0);
    // Both messages sent before the signal are in the saved file.
    EXPECT_EQ(dump.out.size(), 2u) << sig;
  }
}

TEST_F(ToolsTest, RecordRejectsABadCommandLine) {
  // The bad lines are a zero count, a count that is not a number, --out without a path, and a
  // stray argument. Each must exit with 2 and print usage.
  for (std::vector<std::string> args : {std::vector<std::string>{kRecord, "--count", "0"},
                                        {kRecord, "--count", "x"},
                                        {kRecord, "--out"},
                                        {kRecord, "extra"}}) {
    Result r = Run(args);
    // args.back() identifies the failing case in the output.
    EXPECT_EQ(r.code, 2) << args.back();
    EXPECT_NE(r.err.find("usage"), std::string::npos);
  }
}

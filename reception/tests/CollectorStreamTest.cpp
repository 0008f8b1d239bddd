#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CollectorTestUtil.h"
#include "logmsg/LogStream.h"
#include "reception/LogCollector.h"

using Lines = std::vector<std::string>;

namespace {

std::vector<uint8_t> SavedLog(const Lines& titles) {
  TZRKLogCollector c;
  c.SetLogged(true);
  for (const auto& t : titles) {
    auto m = MakeMessage(t, t[0] == 'w' ? mtWatchMessage : mtDataMessage);
    c.ProcessMessage(m);
  }
  ostro::MemoryStream s;
  c.SaveToStream(s);
  return s.Bytes();
}

// A collector that already holds two live messages and is modified.
struct Busy {
  TZRKLogCollector c;
  EventLog log;
  Busy() {
    c.SetLogged(true);
    for (const char* t : {"live1", "live2"}) {
      auto m = MakeMessage(t);
      c.ProcessMessage(m);
    }
    log.Attach(c);
  }
  std::string Load(const std::vector<uint8_t>& bytes) {
    ostro::MemoryStream s(bytes);
    try {
      c.LoadFromStream(s);
    } catch (const EZRKLogException& e) {
      return e.what();
    }
    return "";
  }
};

class TempDir {
 public:
  TempDir() {
    std::string t = (std::filesystem::temp_directory_path() / "ostro-coll-XXXXXX").string();
    FPath = ::mkdtemp(t.data());
  }
  ~TempDir() { std::filesystem::remove_all(FPath); }
  std::string operator/(const std::string& name) const { return FPath + "/" + name; }

 private:
  std::string FPath;
};

}  // namespace

TEST(CollectorStream, LoadReplaysEveryMessage) {
  auto bytes = SavedLog({"a", "w", "c"});
  Busy b;
  EXPECT_EQ(b.Load(bytes), "");
  EXPECT_EQ(b.log.lines, (Lines{"new:a", "data:a", "progress:3,0", "new:w", "watch:w",
                                "progress:3,1", "new:c", "data:c", "progress:3,2", "loaded"}));
  EXPECT_EQ(Titles(b.c), (Lines{"a", "w", "c"}));
  EXPECT_TRUE(b.c.Modified());
  EXPECT_FALSE(b.c.IsLoading());
}

TEST(CollectorStream, IsLoadingDuringTheLoadOnly) {
  auto bytes = SavedLog({"a"});
  TZRKLogCollector c;
  c.SetLogged(true);
  bool duringEvent = false, duringLoaded = true;
  c.OnNewMessage = [&](TZRKLogCollector& s, TZRKLogMessage&) { duringEvent = s.IsLoading(); };
  c.OnLoaded = [&](TZRKLogCollector& s) { duringLoaded = s.IsLoading(); };
  ostro::MemoryStream s(bytes);
  EXPECT_EQ(c.LoadFromStream(s), TZRKLogCollector::lrLoaded);
  EXPECT_TRUE(duringEvent);
  EXPECT_FALSE(duringLoaded);
}

TEST(CollectorStream, EmptyLogClearsAndIsNotModified) {
  auto bytes = SavedLog({});
  Busy b;
  EXPECT_EQ(b.Load(bytes), "");
  EXPECT_TRUE(b.c.MessageList().empty());
  EXPECT_FALSE(b.c.Modified());
  EXPECT_EQ(b.log.lines, (Lines{"loaded"}));
}

// Streams that fail their header or body checks leave the collector exactly
// as it was: the list, its messages, Modified, no event.
TEST(CollectorStream, BadStreamsLeaveTheLogAlone) {
  auto good = SavedLog({"a", "b"});
  auto brokenZlib = good;
  brokenZlib[kLogStreamHeaderSize + 5] ^= 0x55;
  brokenZlib.resize(brokenZlib.size() - 3);
  auto badMagic = good;
  badMagic[5] = 'X';
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {{"wrong magic", badMagic},
               {"empty", {}},
               {"broken body", brokenZlib},
               {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 18)}};
  for (const auto& c : cases) {
    Busy b;
    std::vector<const TZRKLogMessage*> before;
    for (const auto& m : b.c.MessageList()) before.push_back(m.get());
    EXPECT_NE(b.Load(c.bytes), "") << c.what;
    EXPECT_TRUE(b.log.lines.empty()) << c.what;
    ASSERT_EQ(b.c.MessageList().size(), 2u) << c.what;
    EXPECT_EQ(b.c.MessageList()[0].get(), before[0]);
    EXPECT_EQ(b.c.MessageList()[1].get(), before[1]);
    EXPECT_TRUE(b.c.Modified()) << c.what;
    EXPECT_FALSE(b.c.IsLoading()) << c.what;
  }
  TZRKLogCollector fresh;
  ostro::MemoryStream s(badMagic);
  EXPECT_THROW(fresh.LoadFromStream(s), EZRKLogException);
  EXPECT_FALSE(fresh.Modified());
}

TEST(CollectorStream, BodyEndingEarlyReportsAReadError) {
  // The header announces five messages; the body holds two.
  auto bytes = SavedLog({"a", "b"});
  bytes[6] = 5;
  Busy b;
  EXPECT_EQ(b.Load(bytes), "Message read error");
  EXPECT_EQ(Titles(b.c), (Lines{"a", "b"}));
  EXPECT_EQ(b.log.lines,
            (Lines{"new:a", "data:a", "progress:5,0", "new:b", "data:b", "progress:5,1"}));
  EXPECT_FALSE(b.c.IsLoading());
}

TEST(CollectorStream, CancelKeepsWhatWasRead) {
  auto bytes = SavedLog({"a", "b", "c", "d"});
  Busy b;
  b.c.OnLoadingProgress = [&](TZRKLogCollector& s, int32_t, int32_t current) {
    b.log.lines.push_back("progress");
    if (current == 1) s.CancelLoading();
  };
  ostro::MemoryStream s(bytes);
  EXPECT_EQ(b.c.LoadFromStream(s), TZRKLogCollector::lrCancelled);
  EXPECT_EQ(Titles(b.c), (Lines{"a", "b"}));
  EXPECT_EQ(b.log.lines.back(), "progress");  // no "loaded"
  EXPECT_FALSE(b.c.IsLoading());
  // A cancel asked outside a load is forgotten.
  b.c.CancelLoading();
  ostro::MemoryStream again(SavedLog({"x"}));
  b.c.OnLoadingProgress = nullptr;
  EXPECT_EQ(b.c.LoadFromStream(again), TZRKLogCollector::lrLoaded);
}

TEST(CollectorStream, IgnoredOrUnloggedMessagesAreDroppedWhileLoading) {
  auto bytes = SavedLog({"a", "b"});
  {
    Busy b;
    b.c.SetIgnorePackets(true);
    EXPECT_EQ(b.Load(bytes), "");
    EXPECT_TRUE(b.c.MessageList().empty());
    EXPECT_FALSE(b.c.Modified());
    EXPECT_EQ(b.log.lines, (Lines{"progress:2,0", "progress:2,1", "loaded"}));
  }
  {
    Busy b;
    b.c.SetLogged(false);
    EXPECT_EQ(b.Load(bytes), "");
    EXPECT_TRUE(b.c.MessageList().empty());
    EXPECT_TRUE(b.c.Modified());
  }
}

TEST(CollectorStream, SavingChangesNothingAndRoundTrips) {
  Busy b;
  auto* first = b.c.MessageList()[0].get();
  first->Storage().Write("\x00\x01\x02", 3);
  first->SetBackgroundColor(0x0000FF);
  ostro::MemoryStream s;
  b.c.SaveToStream(s);
  EXPECT_TRUE(b.log.lines.empty());
  TZRKLogCollector other;
  other.SetLogged(true);
  s.SetPosition(0);
  other.LoadFromStream(s);
  ASSERT_EQ(Titles(other), Titles(b.c));
  auto& r = *other.MessageList()[0];
  EXPECT_EQ(r.DateTimeSent(), first->DateTimeSent());
  EXPECT_EQ(r.Storage().Length(), 3u);
  EXPECT_EQ(r.BackgroundColor(), 0x0000FFu);
  EXPECT_EQ(r.SessionName(), u"Main");
}

TEST(CollectorStream, Files) {
  TempDir dir;
  Busy b;
  std::string path = dir / "log.lgl";
  b.c.SaveToFile(path);
  ::chmod(path.c_str(), 0640);
  // Saving again replaces the file and keeps its rights.
  b.c.SaveToFile(path);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / ""),
                          std::filesystem::directory_iterator()),
            1);
  TZRKLogCollector other;
  other.SetLogged(true);
  EXPECT_EQ(other.LoadFromFile(path), TZRKLogCollector::lrLoaded);
  EXPECT_EQ(Titles(other), (Lines{"live1", "live2"}));
  EXPECT_THROW(other.LoadFromFile(dir / "missing.lgl"), ostro::StreamError);
  EXPECT_THROW(b.c.SaveToFile(dir / "no/such/folder/x.lgl"), ostro::StreamError);
  EXPECT_EQ(Titles(other), (Lines{"live1", "live2"}));
}

/*
 * Tests loading and saving a collector through memory streams and files. Busy starts each case
 * with two live messages and records only the events a load raises after that. Together the cases
 * pin down: the order of the replay events, which streams throw, which come back damaged and which
 * are kept on request, cancellation, ignored or unlogged messages, round trips, and saving over a
 * file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CollectorTestUtil.h"
#include "logmsg/LogFileTransport.h"
#include "logmsg/LogStream.h"
#include "reception/LogCollector.h"

using Lines = std::vector<std::string>;

namespace {

// Saves one message per title into fresh bytes; a title starting with 'w' becomes a watch message
// and any other title becomes a data message.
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
  // The recorder is attached after the live messages go in, so log.lines starts empty and holds
  // only what the later load raises.
  Busy() {
    c.SetLogged(true);
    for (const char* t : {"live1", "live2"}) {
      auto m = MakeMessage(t);
      c.ProcessMessage(m);
    }
    log.Attach(c);
  }
  // Gives the exception text, or "" when the load returns; the returned status is dropped, so a
  // damaged load also gives "".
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
    // mkdtemp fills in the XXXXXX inside t's own buffer, and FPath takes the resulting name.
    FPath = ::mkdtemp(t.data());
  }
  ~TempDir() { std::filesystem::remove_all(FPath); }
  // Joins with a slash; dir / "" gives the folder with a trailing slash.
  std::string operator/(const std::string& name) const { return FPath + "/" + name; }

 private:
  std::string FPath;
};

}  // namespace

TEST(CollectorStream, LoadReplaysEveryMessage) {
  auto bytes = SavedLog({"a", "w", "c"});
  Busy b;
  EXPECT_EQ(b.Load(bytes), "");
  // Each message replays as new, then data or watch by its type, then progress with the total and
  // the 0-based index; "loaded" comes once, at the end.
  EXPECT_EQ(b.log.lines, (Lines{"new:a", "data:a", "progress:3,0", "new:w", "watch:w",
                                "progress:3,1", "new:c", "data:c", "progress:3,2", "loaded"}));
  EXPECT_EQ(Titles(b.c), (Lines{"a", "w", "c"}));
  // A load that replaced the log leaves it modified, unlike the empty load in the next test.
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
  EXPECT_EQ(c.LoadFromStream(s).Status, TZRKLogCollector::lrLoaded);
  // The event handlers see the load as running, but OnLoaded sees it as finished.
  EXPECT_TRUE(duringEvent);
  EXPECT_FALSE(duringLoaded);
}

TEST(CollectorStream, EmptyLogClearsAndIsNotModified) {
  auto bytes = SavedLog({});
  Busy b;
  EXPECT_EQ(b.Load(bytes), "");
  EXPECT_TRUE(b.c.MessageList().empty());
  EXPECT_FALSE(b.c.Modified());
  // An empty stream replaces the two live messages with nothing and raises only "loaded".
  EXPECT_EQ(b.log.lines, (Lines{"loaded"}));
}

// A stream that is not a log stream throws; a damaged one returns what it
// could read without touching the log. Either way the list, its messages,
// Modified and the events stay as they were.
TEST(CollectorStream, BadStreamsLeaveTheLogAlone) {
  auto good = SavedLog({"a", "b"});
  auto brokenZlib = good;
  // Flips one bit pattern in the sixth byte after the header and drops the last three bytes, so
  // the body no longer decodes.
  brokenZlib[kLogStreamHeaderSize + 5] ^= 0x55;
  brokenZlib.resize(brokenZlib.size() - 3);
  auto badMagic = good;
  // Changes byte 5, so the stream is no longer recognised as a log stream and the load throws
  // instead of reporting damage.
  badMagic[5] = 'X';
  auto cut = good;
  cut.resize(cut.size() - 1);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string thrown;  // empty: damaged
    Lines recovered;
  } cases[] = {
      {"wrong magic", badMagic, "Corrupted log stream", {}},
      {"empty", {}, "Corrupted log stream", {}},
      {"broken body", brokenZlib, "", {}},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 18), "", {}},
      {"last byte cut", cut, "", {"a", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Busy b;
    std::vector<const TZRKLogMessage*> before;
    for (const auto& m : b.c.MessageList()) before.push_back(m.get());
    ostro::MemoryStream s(c.bytes);
    if (!c.thrown.empty()) {
      EXPECT_EQ(b.Load(c.bytes), c.thrown);
    } else {
      auto r = b.c.LoadFromStream(s);
      EXPECT_EQ(r.Status, TZRKLogCollector::lrDamaged);
      EXPECT_NE(r.Error, "");
      // Index counts the messages read before the error; for the cut stream that is both messages,
      // because only the final byte is missing.
      EXPECT_EQ(r.Index, static_cast<int64_t>(c.recovered.size()));
      Lines recovered;
      for (const auto& m : r.Recovered) recovered.push_back(ostro::U8(m->Title()));
      EXPECT_EQ(recovered, c.recovered);
    }
    // A throwing load and a damaged load both leave the same message objects in place, raise no
    // events and keep the modified flag.
    EXPECT_TRUE(b.log.lines.empty());
    ASSERT_EQ(b.c.MessageList().size(), 2u);
    EXPECT_EQ(b.c.MessageList()[0].get(), before[0]);
    EXPECT_EQ(b.c.MessageList()[1].get(), before[1]);
    EXPECT_TRUE(b.c.Modified());
    EXPECT_FALSE(b.c.IsLoading());
  }
  TZRKLogCollector fresh;
  ostro::MemoryStream s(badMagic);
  // A collector that was never modified stays unmodified after a failed load.
  EXPECT_THROW(fresh.LoadFromStream(s), EZRKLogException);
  EXPECT_FALSE(fresh.Modified());
}

// The caller of a damaged load decides: keeping the recovered messages
// replays them like a load (no OnLoaded: the file was not read completely)
// and leaves the log modified; dropping them leaves the log as it was.
TEST(CollectorStream, DamagedLoadKeptOnRequest) {
  // The header announces five messages; the body holds two.
  auto bytes = SavedLog({"a", "w"});
  // Byte 6 holds the announced message count, which the comment above sets to five.
  bytes[6] = 5;
  Busy b;
  ostro::MemoryStream s(bytes);
  auto r = b.c.LoadFromStream(s);
  ASSERT_EQ(r.Status, TZRKLogCollector::lrDamaged);
  EXPECT_EQ(r.Error, "Message read error");
  EXPECT_EQ(r.Index, 2);
  EXPECT_EQ(Titles(b.c), (Lines{"live1", "live2"}));
  EXPECT_TRUE(b.log.lines.empty());
  // Keeping the result moves the recovered messages into the log, so r.Recovered is empty
  // afterwards.
  EXPECT_TRUE(b.c.KeepRecovered(r));
  EXPECT_TRUE(r.Recovered.empty());
  // Only a damaged load's result can be kept.
  TZRKLogCollector::TZRKLoadResult loaded;
  // A default result is refused and changes nothing, so the log keeps a and w.
  EXPECT_FALSE(b.c.KeepRecovered(loaded));
  EXPECT_EQ(Titles(b.c), (Lines{"a", "w"}));
  // The replay matches a normal load except that "loaded" is missing.
  EXPECT_EQ(b.log.lines,
            (Lines{"new:a", "data:a", "progress:2,0", "new:w", "watch:w", "progress:2,1"}));
  EXPECT_TRUE(b.c.Modified());
  EXPECT_FALSE(b.c.IsLoading());

  // Nothing recovered and kept still replaces the log, and marks it modified.
  TZRKLogCollector c;
  c.SetLogged(true);
  auto live = MakeMessage("live");
  c.ProcessMessage(live);
  // Takes the first 18 bytes of the damaged stream, then the rest of an empty saved log.
  auto zeros = std::vector<uint8_t>(bytes.begin(), bytes.begin() + 18);
  auto none = SavedLog({});
  zeros.insert(zeros.end(), none.begin() + 18, none.end());
  // Sets the announced count to one, so reading stops at once with nothing recovered.
  zeros[6] = 1;  // announced one, holds none
  ostro::MemoryStream z(zeros);
  auto empty = c.LoadFromStream(z);
  ASSERT_EQ(empty.Status, TZRKLogCollector::lrDamaged);
  c.KeepRecovered(empty);
  EXPECT_TRUE(c.MessageList().empty());
  EXPECT_TRUE(c.Modified());
}

// The file a producer's binary layout writes loads like a log file, however
// its file transport was driven; a file cut inside a message (the producer
// died while writing) gives the messages before.
TEST(CollectorStream, LoadsTheBinaryLayoutFileForm) {
  TempDir dir;
  // KeepOpen "0" and "1" must produce files that load the same way.
  for (const char16_t* keepOpen : {u"0", u"1"}) {
    std::string path = dir / "producer.lgl";
    {
      auto t = std::make_shared<TZRKLogFileTransport>();
      t->SetParameters(u"Layout=zrk_binary_layout\r\nFileName=" + ostro::U16(path) +
                       u"\r\nKeepOpen=" + keepOpen);
      t->SetActive(true);
      for (const char* title : {"one", "two", "three"}) {
        auto m = MakeMessage(title);
        ASSERT_TRUE(t->SendMsg(m));
      }
    }
    Busy b;
    auto r = b.c.LoadFromFile(path);
    EXPECT_EQ(r.Status, TZRKLogCollector::lrLoaded);
    EXPECT_EQ(Titles(b.c), (Lines{"one", "two", "three"}));
    EXPECT_EQ(b.log.lines.back(), "loaded");

    // Cutting 5 bytes lands inside the third message, so the first two are recovered and Index is
    // 2.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 5);
    Busy cut;
    auto damaged = cut.c.LoadFromFile(path);
    EXPECT_EQ(damaged.Status, TZRKLogCollector::lrDamaged);
    EXPECT_EQ(damaged.Error, "Message read error");
    EXPECT_EQ(damaged.Index, 2);
    EXPECT_EQ(damaged.Recovered.size(), 2u);
  }
}

TEST(CollectorStream, CancelKeepsWhatWasRead) {
  auto bytes = SavedLog({"a", "b", "c", "d"});
  Busy b;
  b.c.OnLoadingProgress = [&](TZRKLogCollector& s, int32_t, int32_t current) {
    b.log.lines.push_back("progress");
    // The index is 0-based, so cancelling at 1 keeps a and b and replaces the live messages.
    if (current == 1) s.CancelLoading();
  };
  ostro::MemoryStream s(bytes);
  EXPECT_EQ(b.c.LoadFromStream(s).Status, TZRKLogCollector::lrCancelled);
  EXPECT_EQ(Titles(b.c), (Lines{"a", "b"}));
  EXPECT_EQ(b.log.lines.back(), "progress");  // no "loaded"
  EXPECT_FALSE(b.c.IsLoading());
  // A cancel asked outside a load is forgotten.
  b.c.CancelLoading();
  ostro::MemoryStream again(SavedLog({"x"}));
  // The handler is cleared so that the later load runs to the end.
  b.c.OnLoadingProgress = nullptr;
  EXPECT_EQ(b.c.LoadFromStream(again).Status, TZRKLogCollector::lrLoaded);
}

TEST(CollectorStream, IgnoredOrUnloggedMessagesAreDroppedWhileLoading) {
  auto bytes = SavedLog({"a", "b"});
  {
    Busy b;
    b.c.SetIgnorePackets(true);
    EXPECT_EQ(b.Load(bytes), "");
    EXPECT_TRUE(b.c.MessageList().empty());
    EXPECT_FALSE(b.c.Modified());
    // Ignored messages raise no new or data events but are still counted in progress; the log ends
    // empty and unmodified.
    EXPECT_EQ(b.log.lines, (Lines{"progress:2,0", "progress:2,1", "loaded"}));
  }
  {
    Busy b;
    b.c.SetLogged(false);
    EXPECT_EQ(b.Load(bytes), "");
    EXPECT_TRUE(b.c.MessageList().empty());
    // Unlogged messages also leave the list empty, but unlike ignored ones they leave it modified.
    EXPECT_TRUE(b.c.Modified());
  }
}

TEST(CollectorStream, SavingChangesNothingAndRoundTrips) {
  Busy b;
  auto* first = b.c.MessageList()[0].get();
  // The length is passed as 3, so the leading zero byte is written too.
  first->Storage().Write("\x00\x01\x02", 3);
  first->SetBackgroundColor(0x0000FF);
  ostro::MemoryStream s;
  b.c.SaveToStream(s);
  EXPECT_TRUE(b.log.lines.empty());
  TZRKLogCollector other;
  other.SetLogged(true);
  // The stream is rewound, because saving left its position at the end.
  s.SetPosition(0);
  other.LoadFromStream(s);
  ASSERT_EQ(Titles(other), Titles(b.c));
  auto& r = *other.MessageList()[0];
  // The send time, storage length and background colour all survive the save and reload.
  EXPECT_EQ(r.DateTimeSent(), first->DateTimeSent());
  EXPECT_EQ(r.Storage().Length(), 3u);
  EXPECT_EQ(r.BackgroundColor(), 0x0000FFu);
  // The reloaded message carries "Main" as its session name.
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
  // The second save keeps the 0640 rights set after the first save.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Only the saved file is left in the folder after saving over it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / ""),
                          std::filesystem::directory_iterator()),
            1);
  TZRKLogCollector other;
  other.SetLogged(true);
  EXPECT_EQ(other.LoadFromFile(path).Status, TZRKLogCollector::lrLoaded);
  EXPECT_EQ(Titles(other), (Lines{"live1", "live2"}));
  // Load and save failures throw StreamError, and the failed load leaves other's log as it was.
  EXPECT_THROW(other.LoadFromFile(dir / "missing.lgl"), ostro::StreamError);
  EXPECT_THROW(b.c.SaveToFile(dir / "no/such/folder/x.lgl"), ostro::StreamError);
  EXPECT_EQ(Titles(other), (Lines{"live1", "live2"}));
}

/*
 * Tests SafeFileWrite, which fills a file through a callback given a Stream. The file is replaced
 * only once the callback returns: a throwing callback or a killed process leaves the old content,
 * rights, owner and symbolic links as they were, and no temporary stays beside the file. Each test
 * works in a folder under the system temp directory named by process id.
 * SetSafeFileWriteUnnamedTemporaries switches between unnamed and named temporaries so both paths
 * run. KilledSave forks a child that stops in the middle of writing, so the parent can kill it or
 * save alongside it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/SafeFileWrite.h"

namespace fs = std::filesystem;
using ostro::SafeFileWrite;
using ostro::Stream;

namespace {

class SafeFileWriteTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("safe-write-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The switch is global, so it is turned back on here; otherwise a test that turned it off
    // would affect the tests after it.
    ostro::testing::SetSafeFileWriteUnnamedTemporaries(true);
    fs::remove_all(dir_);
  }

  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Put(Stream& s, const std::string& text) { s.WriteBuffer(text.data(), text.size()); }
  size_t Entries() const {
    // Counts every entry in the folder, so a leftover temporary raises the count above the
    // expected files.
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }
  // Names in the folder other than the ones given.
  std::vector<std::string> Others(const std::vector<std::string>& known = {}) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      std::string name = e.path().filename().string();
      if (std::find(known.begin(), known.end(), name) == known.end()) out.push_back(name);
    }
    return out;
  }

  // Whether the folder's file system has unnamed temporary files at all.
  bool UnnamedFilesWork() const {
    // O_TMPFILE on a directory fails where the file system has no unnamed files, and the expected
    // count of leftovers depends on this.
    int fd = ::open(dir_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }

  fs::path dir_;
};

TEST_F(SafeFileWriteTest, WritesNewAndReplacesExistingFilesKeepingTheirRights) {
  fs::path file = dir_ / "a.txt";
  SafeFileWrite(file, [](Stream& s) { Put(s, "first"); });
  EXPECT_EQ(Read(file), "first");
  ::chmod(file.c_str(), 0640);
  SafeFileWrite(file, [](Stream& s) { Put(s, "second, longer"); });
  EXPECT_EQ(Read(file), "second, longer");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), 1u);  // no temporary file left behind
}

TEST_F(SafeFileWriteTest, AFailedWriteCostsNothing) {
  fs::path existing = dir_ / "kept.txt";
  SafeFileWrite(existing, [](Stream& s) { Put(s, "precious"); });
  auto failing = [](Stream& s) {
    Put(s, "half");
    throw std::runtime_error("disk full");
  };
  EXPECT_THROW(SafeFileWrite(existing, failing), std::runtime_error);
  EXPECT_EQ(Read(existing), "precious");
  EXPECT_THROW(SafeFileWrite(dir_ / "new.txt", failing), std::runtime_error);
  // A new file whose callback throws never appears at all.
  EXPECT_FALSE(fs::exists(dir_ / "new.txt"));
  EXPECT_EQ(Entries(), 1u);
  // A missing parent folder fails with StreamError even though the callback itself does nothing.
  EXPECT_THROW(SafeFileWrite(dir_ / "no" / "such" / "x.txt", [](Stream&) {}), ostro::StreamError);
}

TEST_F(SafeFileWriteTest, ASymbolicLinkKeepsPointingAtTheReplacedTarget) {
  fs::path target = dir_ / "target.txt";
  fs::path link = dir_ / "link.txt";
  SafeFileWrite(target, [](Stream& s) { Put(s, "old"); });
  fs::create_symlink(target, link);
  SafeFileWrite(link, [](Stream& s) { Put(s, "new"); });
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(target), "new");
}

// A save that a child process starts and that is killed (SIGKILL) in the
// middle of writing.
struct KilledSave {
  pid_t pid = -1;
  // Starts the save and returns once the child has written part of it.
  void Start(const fs::path& file) {
    // The pipe makes the parent wait until the child has written a megabyte and is still inside
    // the callback.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      SafeFileWrite(file, [&](Stream& s) {
        // 1 << 20 is 1,048,576 bytes, enough that the temporary really holds data when the kill
        // comes.
        std::string chunk(1 << 20, 'n');
        s.WriteBuffer(chunk.data(), chunk.size());
        (void)!::write(ready[1], "w", 1);
        for (;;) ::pause();  // killed here
      });
      ::_exit(0);
    }
    ::close(ready[1]);
    char c;
    // Blocks until the child signals. A result other than 1 means the child ended before it wrote.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
  }
  // SIGKILL gives the child no chance to clean up, and waitpid reaps it so the folder is final
  // before the checks.
  void Kill() {
    ::kill(pid, SIGKILL);
    int status;
    ::waitpid(pid, &status, 0);
  }
};

// A save killed while writing leaves the old file, or none when there was
// none, and no file beside it; where the file system gives no unnamed
// temporaries, the one it leaves is removed by the next save of the file.
TEST_F(SafeFileWriteTest, AKilledSaveLeavesTheOldFileOrNoneAndNoStrayFile) {
  struct Case {
    const char* name;
    bool unnamed;
    bool existing;
  } cases[] = {{"new file", true, false},
               {"existing file", true, true},
               {"new file, named temporary", false, false},
               {"existing file, named temporary", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder, so leftovers are counted per case.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ostro::testing::SetSafeFileWriteUnnamedTemporaries(c.unnamed);
    fs::path file = dir_ / "log.lgl";
    if (c.existing) SafeFileWrite(file, [](Stream& s) { Put(s, "old content"); });

    KilledSave killed;
    killed.Start(file);
    // A failed ASSERT inside Start only returns from Start, so the test checks for it here before
    // killing anything.
    if (HasFatalFailure()) return;
    killed.Kill();

    if (c.existing)
      EXPECT_EQ(Read(file), "old content");
    else
      EXPECT_FALSE(fs::exists(file));
    // With unnamed temporaries on a file system that has them, nothing is left. Otherwise exactly
    // one named temporary remains; for example, the two cases with named temporaries expect 1.
    EXPECT_EQ(Others({"log.lgl"}).size(), c.unnamed && UnnamedFilesWork() ? 0u : 1u);
    SafeFileWrite(file, [](Stream& s) { Put(s, "next"); });
    EXPECT_EQ(Read(file), "next");
    EXPECT_TRUE(Others({"log.lgl"}).empty()) << "the next save removes what the killed one left";
  }
}

// The clean-up never takes the temporary of a save that is still running.
TEST_F(SafeFileWriteTest, ASaveInProgressKeepsItsTemporary) {
  // Named temporaries make the running save's temporary visible as a folder entry.
  ostro::testing::SetSafeFileWriteUnnamedTemporaries(false);
  fs::path file = dir_ / "shared.xml";
  KilledSave running;
  running.Start(file);
  if (HasFatalFailure()) return;
  // The file does not exist yet, so the only entry is the running save's temporary.
  std::vector<std::string> temporary = Others();
  ASSERT_EQ(temporary.size(), 1u);
  SafeFileWrite(file, [](Stream& s) { Put(s, "meanwhile"); });
  // The second save must leave that temporary, with the same name, in place.
  EXPECT_EQ(Others({"shared.xml"}), temporary);
  running.Kill();
  SafeFileWrite(file, [](Stream& s) { Put(s, "after"); });
  // Once its writer is dead, the next save removes the temporary.
  EXPECT_EQ(Others(), std::vector<std::string>{"shared.xml"});
}

TEST_F(SafeFileWriteTest, NamedAndUnnamedTemporariesGiveTheSameResult) {
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed);
    ostro::testing::SetSafeFileWriteUnnamedTemporaries(unnamed);
    fs::path file = dir_ / (unnamed ? "a.xml" : "b.xml");
    // With umask 027, a new file gets 0666 & ~0027 = 0640.
    mode_t old = ::umask(027);
    SafeFileWrite(file, [](Stream& s) { Put(s, "one"); });
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "a new file gets the usual rights less the umask";
    ::chmod(file.c_str(), 0600);
    SafeFileWrite(file, [](Stream& s) { Put(s, "two"); });
    EXPECT_EQ(Read(file), "two");
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
  }
  EXPECT_EQ(Others({"a.xml", "b.xml"}), std::vector<std::string>{});
}

// Over a file size limit the save fails with the file's name and the cause,
// instead of the signal ending the program.
TEST_F(SafeFileWriteTest, AFileSizeLimitIsAWriteErrorNamingTheFile) {
  fs::path file = dir_ / "big.lgl";
  SafeFileWrite(file, [](Stream& s) { Put(s, "precious"); });
  int result[2];
  ASSERT_EQ(::pipe(result), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(result[0]);
    // The limit is 65,536 bytes, far below the 1 MiB chunk written below. It is set only in the
    // child, so the parent is unaffected.
    rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // "saved" stays only if no StreamError arrives, and then the comparison below fails.
    std::string text = "saved";
    try {
      SafeFileWrite(file, [](Stream& s) {
        std::string chunk(1 << 20, 'b');
        s.WriteBuffer(chunk.data(), chunk.size());
      });
    } catch (const ostro::StreamError& e) {
      text = e.what();
    }
    (void)!::write(result[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(result[1]);
  char buf[512];
  ssize_t n = ::read(result[0], buf, sizeof buf);
  ::close(result[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Ending by signal means the size limit ended the child instead of turning into an error.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0),
            "Cannot write " + file.string() + ": " + std::strerror(EFBIG));
  // The failed save must leave the old content and no temporary.
  EXPECT_EQ(Read(file), "precious");
  EXPECT_TRUE(Others({"big.lgl"}).empty());
}

TEST_F(SafeFileWriteTest, AnExistingFileKeepsItsOwner) {
  // Giving a file to another user takes root, so other users skip this test.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  fs::path file = dir_ / "owned.txt";
  SafeFileWrite(file, [](Stream& s) { Put(s, "one"); });
  ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
  SafeFileWrite(file, [](Stream& s) { Put(s, "two"); });
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
}

}  // namespace

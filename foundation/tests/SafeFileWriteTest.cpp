#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "foundation/SafeFileWrite.h"

namespace fs = std::filesystem;
using ostro::SafeFileWrite;
using ostro::Stream;

namespace {

class SafeFileWriteTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("safe-write-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Put(Stream& s, const std::string& text) { s.WriteBuffer(text.data(), text.size()); }
  size_t Entries() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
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
  EXPECT_FALSE(fs::exists(dir_ / "new.txt"));
  EXPECT_EQ(Entries(), 1u);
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

}  // namespace

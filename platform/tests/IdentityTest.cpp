/*
 * Checks the helpers that report who and where the program runs: the user name fitted to a buffer,
 * the host name shortened to a computer name, the executable's own name, and the configuration
 * folders taken from the environment. Each name helper is tested on fixed inputs first and then
 * once on the live system. UserFoldersTest saves XDG_CONFIG_HOME and HOME before each test and
 * puts them back afterwards, so the folder cases can change both variables freely.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "foundation/Utf.h"
#include "platform/ComputerName.h"
#include "platform/Executable.h"
#include "platform/UserFolders.h"
#include "platform/UserName.h"

namespace ostro::platform {
namespace {

// With a limit of 63, a 62-character name is kept and a 63-character one falls back to
// kUnknownName, as does an empty name; UTF-8 input comes back as UTF-16.
TEST(IdentityTest, UserNameMustFitItsBuffer) {
  struct Case {
    std::string name;
    std::u16string expected;
  } cases[] = {
      {"alice", u"alice"},
      {std::string(62, 'a'), std::u16string(62, u'a')},
      {std::string(63, 'a'), kUnknownName},
      {"", kUnknownName},
      {"j\xc3\xbcrgen", u"j\u00fcrgen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NameThatFits(c.name, 63), c.expected);
  }
  EXPECT_FALSE(CurrentUserName().empty());
}

// The host name is cut at its first dot and then to at most 15 UTF-16 units; a name that starts
// with a dot leaves nothing, so it gives kUnknownName.
TEST(IdentityTest, ComputerNameIsTheShortHostName) {
  struct Case {
    std::string host;
    std::u16string expected;
  } cases[] = {
      {"buildbox", u"buildbox"},
      {"buildbox.example.org", u"buildbox"},
      {"abcdefghijklmno", u"abcdefghijklmno"},
      {"abcdefghijklmnopqrstuvwxyz", u"abcdefghijklmno"},
      {"", kUnknownName},
      {".example.org", kUnknownName},
      // A supplementary character is never cut in half.
      {"abcdefghijklmn\xf0\x9f\x98\x80", u"abcdefghijklmn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(ShortComputerName(c.host), c.expected);
  }
  // The live computer name must follow the same 15-unit limit.
  std::u16string current = CurrentComputerName();
  EXPECT_FALSE(current.empty());
  EXPECT_LE(current.size(), 15u);
}

TEST(IdentityTest, ExecutableFileNameIsTheProgramsName) {
  // Holds only when the test binary is named platform_tests.
  EXPECT_EQ(ExecutableFileName(), u"platform_tests");
  EXPECT_EQ(std::filesystem::path(ExecutablePath()).filename(), "platform_tests");
}

class UserFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Save("XDG_CONFIG_HOME", xdg_);
    Save("HOME", home_);
  }
  void TearDown() override {
    Restore("XDG_CONFIG_HOME", xdg_);
    Restore("HOME", home_);
  }
  // Stores nothing when the variable is unset, so an empty optional tells Restore to unset the
  // variable again instead of setting it to some value.
  static void Save(const char* name, std::optional<std::string>& slot) {
    if (const char* v = std::getenv(name)) slot = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    if (slot)
      ::setenv(name, slot->c_str(), 1);
    else
      ::unsetenv(name);
  }
  std::optional<std::string> xdg_, home_;
};

// A trailing slash is dropped from either variable; when XDG_CONFIG_HOME is unset, empty or
// relative, the folder falls back to HOME plus .config.
TEST_F(UserFoldersTest, ApplicationDataFolderFollowsTheEnvironment) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/cfg", "/home/u", "/cfg"},
      {"/cfg/", "/home/u", "/cfg"},
      {nullptr, "/home/u", "/home/u/.config"},
      {"", "/home/u/", "/home/u/.config"},
      {"relative", "/home/u", "/home/u/.config"},
  };
  for (const Case& c : cases) {
    // Traced by the expected path, because xdg can be null.
    SCOPED_TRACE(c.expected);
    if (c.xdg)
      ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(ApplicationDataFolder(), c.expected);
  }
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  // The console's folder is the application data folder with Ostrolog appended.
  EXPECT_EQ(ConsoleDataFolder(), "/cfg/Ostrolog");
}

// With true, missing parents such as deeper/config are created, the folder gets no group or other
// permission bits, and a second call on an existing folder returns the same path.
TEST_F(UserFoldersTest, ConsoleDataFolderIsCreatedForTheUserOnly) {
  char pattern[] = "/tmp/ostro-folders-test-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  std::string base = pattern;
  ::setenv("XDG_CONFIG_HOME", (base + "/deeper/config").c_str(), 1);
  std::string folder = ConsoleDataFolder(true);
  EXPECT_EQ(folder, base + "/deeper/config/Ostrolog");
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u);
  EXPECT_EQ(ConsoleDataFolder(true), folder);  // existing: fine

  std::ofstream(base + "/file") << "x";
  ::setenv("XDG_CONFIG_HOME", (base + "/file").c_str(), 1);
  // A regular file where a folder should be makes creation throw filesystem_error.
  EXPECT_THROW(ConsoleDataFolder(true), std::filesystem::filesystem_error);
  std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace ostro::platform

/*
 * Checks where the per-user runtime folder lies and when a folder is accepted as private. The
 * folder is XDG_RUNTIME_DIR plus "/ostrolog" when that variable holds an absolute path; otherwise
 * it is a fallback under /tmp named by the effective user id. EnsurePrivateFolder creates a
 * missing folder or throws ChannelError for one it must not use. IsPrivateFolder gives the
 * matching yes or no without throwing.
 */
#include "platform/RuntimeFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ChannelTestSupport.h"
#include "platform/ChannelError.h"

namespace ostro::platform {
namespace {

class RuntimeFolderTest : public testing::ChannelTest {};

TEST_F(RuntimeFolderTest, FolderComesFromTheEnvironment) {
  // Unset, empty and relative values all lead here, with the euid keeping users apart.
  const std::string fallback = "/tmp/ostrolog-" + std::to_string(::geteuid());
  struct Case {
    const char* xdg;  // nullptr: unset
    std::string expected;
  } cases[] = {
      {"/run/user/1000", "/run/user/1000/ostrolog"},
      {"/run/user/1000/", "/run/user/1000/ostrolog"},
      {nullptr, fallback},
      {"", fallback},
      {"relative/dir", fallback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    if (c.xdg)
      ::setenv("XDG_RUNTIME_DIR", c.xdg, 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(RuntimeFolder(), c.expected);
  }
}

TEST_F(RuntimeFolderTest, OnlyAPrivateFolderOfOursIsUsed) {
  const std::string path = base_ + "/f";
  // The cases show the rule: a folder we own with no group or other bits is accepted, even with
  // fewer owner rights; any group or other bit, a plain file, a symbolic link even to a private
  // folder, or another owner is refused.
  struct Case {
    const char* name;
    std::function<void()> prepare;
    bool usable;
    // Only root can chown to another user, so such a case is skipped for anyone else.
    bool needsRoot;
  } cases[] = {
      {"missing: created", [] {}, true, false},
      {"existing, owner only", [&] { ::mkdir(path.c_str(), 0700); }, true, false},
      {"owner has fewer rights", [&] { ::mkdir(path.c_str(), 0500); }, true, false},
      {"readable by others",
       [&] {
         ::mkdir(path.c_str(), 0700);
         ::chmod(path.c_str(), 0704);
       },
       false, false},
      {"group may enter",
       [&] {
         ::mkdir(path.c_str(), 0700);
         ::chmod(path.c_str(), 0710);
       },
       false, false},
      {"world-writable sticky",
       [&] {
         ::mkdir(path.c_str(), 0700);
         ::chmod(path.c_str(), 01777);
       },
       false, false},
      {"a plain file", [&] { std::ofstream(path) << "x"; }, false, false},
      {"a link to a private folder",
       [&] {
         ::mkdir((base_ + "/real").c_str(), 0700);
         ::symlink((base_ + "/real").c_str(), path.c_str());
       },
       false, false},
      {"another user's folder",
       [&] {
         ::mkdir(path.c_str(), 0700);
         if (::chown(path.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown";
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && ::geteuid() != 0) continue;
    std::error_code ignored;
    // Both paths are cleared before each case, so no case sees what an earlier one made; errors
    // such as a missing path are ignored.
    std::filesystem::remove_all(path, ignored);
    std::filesystem::remove_all(base_ + "/real", ignored);
    c.prepare();
    if (c.usable) {
      EXPECT_NO_THROW(EnsurePrivateFolder(path));
      EXPECT_TRUE(IsPrivateFolder(path));
    } else {
      EXPECT_THROW(EnsurePrivateFolder(path), ChannelError);
      EXPECT_FALSE(IsPrivateFolder(path));
    }
  }
}

TEST_F(RuntimeFolderTest, CreatedFolderIsForTheOwnerOnly) {
  const std::string path = base_ + "/new";
  // With umask 0, the mode seen below is exactly what EnsurePrivateFolder asks for; a restrictive
  // umask could hide a mode that is too open.
  mode_t old = ::umask(0);
  EnsurePrivateFolder(path);
  ::umask(old);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RuntimeFolderTest, MissingParentIsAClearError) {
  try {
    // Missing parents are not created, and the error names the path that failed.
    EnsurePrivateFolder(base_ + "/no/such/parent");
    FAIL() << "no error";
  } catch (const ChannelError& e) {
    EXPECT_NE(std::string(e.what()).find("/no/such/parent"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace ostro::platform

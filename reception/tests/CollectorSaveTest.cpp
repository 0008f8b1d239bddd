// Saving the log where the disk fails: the error names the file and the
// cause, and the file saved before stays as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "CollectorTestUtil.h"
#include "foundation/Stream.h"
#include "reception/LogCollector.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNotAllowed = 77;

bool WriteFile(const char* path, const std::string& text) {
  int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// Runs body in a child process that sees a tmpfs of the given size mounted at
// folder, in a mount namespace of its own (nothing changes for the rest of
// the machine). The child's text comes back; nullopt when the machine does
// not allow a private mount namespace here.
std::optional<std::string> InPrivateTmpfs(const std::string& folder, const char* size,
                                          const std::function<std::string()>& body) {
  int out[2];
  if (::pipe(out) != 0) return std::string("pipe failed");
  uid_t uid = ::geteuid();
  gid_t gid = ::getegid();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    bool inNamespace = uid == 0
                           ? ::unshare(CLONE_NEWNS) == 0
                           : ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
                                 WriteFile("/proc/self/setgroups", "deny") &&
                                 WriteFile("/proc/self/uid_map", std::to_string(uid) + " " +
                                                                     std::to_string(uid) + " 1") &&
                                 WriteFile("/proc/self/gid_map",
                                           std::to_string(gid) + " " + std::to_string(gid) + " 1");
    if (!inNamespace || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0)
      ::_exit(kNotAllowed);
    std::string text;
    try {
      text = body();
    } catch (const std::exception& e) {
      text = std::string("unexpected: ") + e.what();
    }
    (void)!::write(out[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNotAllowed) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended abnormally";
  return text;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A log of about 2.5 MB that does not compress.
void FillLarge(TZRKLogCollector& c) {
  std::mt19937 random(7);
  for (int i = 0; i < 40; ++i) {
    auto m = MakeMessage("large " + std::to_string(i));
    std::string data(64 * 1024, '\0');
    for (char& ch : data) ch = static_cast<char>(random());
    m->Storage().Write(data.data(), data.size());
    c.ProcessMessage(m);
  }
}

// The disk fills up while the log is saved over an earlier save.
TEST(CollectorSave, AFullDiskNamesTheFileAndTheCauseAndKeepsTheOldFile) {
  char pattern[] = "/tmp/ostro-full-disk-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::string path = folder + "/x.lgl";
  std::optional<std::string> result = InPrivateTmpfs(folder, "1m", [&] {
    TZRKLogCollector small;
    small.SetLogged(true);
    auto m = MakeMessage("kept");
    small.ProcessMessage(m);
    small.SaveToFile(path);
    const std::string before = ReadAll(path);

    TZRKLogCollector large;
    large.SetLogged(true);
    FillLarge(large);
    std::string error = "saved";
    try {
      large.SaveToFile(path);
    } catch (const ostro::StreamError& e) {
      error = e.what();
    }
    if (ReadAll(path) != before) return std::string("the old file changed");
    size_t entries = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    if (entries != 1) return "the folder holds " + std::to_string(entries) + " entries";
    // With room again, the same log saves.
    fs::remove(path);
    TZRKLogCollector other;
    other.SetLogged(true);
    auto again = MakeMessage("again");
    other.ProcessMessage(again);
    other.SaveToFile(path);
    return error;
  });
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  if (!result) GTEST_SKIP() << "this machine does not allow a private mount namespace";
  EXPECT_EQ(*result, "Cannot write " + path + ": " + std::strerror(ENOSPC));
}

}  // namespace

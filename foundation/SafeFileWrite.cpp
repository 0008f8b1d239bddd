#include "foundation/SafeFileWrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

namespace ostro {
namespace {

constexpr char kTempInfix[] = ".ostro-save-";
constexpr size_t kTempSuffixLength = 6;
// A temporary's name keeps at most this much of the target's, so that it
// stays within the file system's name limit.
constexpr size_t kMaxBaseInTempName = 200;

std::atomic<bool> gUnnamedAllowed{true};

// Closes a descriptor when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

// A buffered stream over a descriptor being written. The first failure is
// remembered (its errno) and ends all writing.
class DescriptorStream final : public Stream {
 public:
  explicit DescriptorStream(int fd) : fd_(fd) { buffer_.reserve(kBufferSize); }

  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void* data, size_t count) override {
    if (error_ != 0) return 0;
    const auto* p = static_cast<const uint8_t*>(data);
    if (buffer_.size() + count > kBufferSize && !Flush()) return 0;
    if (count >= kBufferSize) return WriteThrough(p, count) ? count : 0;
    buffer_.insert(buffer_.end(), p, p + count);
    return count;
  }
  int64_t Seek(int64_t offset, SeekOrigin origin) override {
    if (!Flush()) throw StreamError("Stream seek error");
    int whence = origin == SeekOrigin::Begin     ? SEEK_SET
                 : origin == SeekOrigin::Current ? SEEK_CUR
                                                 : SEEK_END;
    off_t at = ::lseek(fd_, offset, whence);
    if (at < 0) throw StreamError("Stream seek error");
    return at;
  }

  // Writes out what is buffered; false (with Error() set) when it cannot.
  bool Flush() {
    if (error_ != 0) return false;
    bool ok = WriteThrough(buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok;
  }
  // The errno of the first failure, or 0.
  int Error() const { return error_; }

 private:
  static constexpr size_t kBufferSize = 256 * 1024;

  bool WriteThrough(const uint8_t* p, size_t count) {
    while (count > 0) {
      ssize_t n = ::write(fd_, p, count);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error_ = n < 0 ? errno : EIO;
        return false;
      }
      p += n;
      count -= static_cast<size_t>(n);
    }
    return true;
  }

  int fd_;
  int error_ = 0;
  std::vector<uint8_t> buffer_;
};

// The default action of SIGXFSZ ends the program; ignored, an oversize write
// fails with EFBIG and the save reports it.
void IgnoreFileSizeSignal() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
        !(current.sa_flags & SA_SIGINFO))
      ::signal(SIGXFSZ, SIG_IGN);
  });
}

std::string TempPrefix(const std::string& base) {
  return "." + base.substr(0, kMaxBaseInTempName) + kTempInfix;
}

std::string RandomSuffix() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  uint8_t bytes[kTempSuffixLength];
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    static std::atomic<uint64_t> counter{0};
    uint64_t v = static_cast<uint64_t>(::getpid()) * 1000003u + counter++;
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(v >>= 5);
  }
  std::string out;
  for (uint8_t b : bytes) out.push_back(kLetters[b % 36]);
  return out;
}

// Removes temporaries of earlier saves of the target that a killed process
// left. A save in progress holds a lock on its temporary, so it is left alone.
void RemoveLeftTemporaries(int dirFd, const std::string& base) {
  const std::string prefix = TempPrefix(base);
  int scanFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (scanFd < 0) return;
  DIR* dir = ::fdopendir(scanFd);
  if (!dir) {
    ::close(scanFd);
    return;
  }
  std::vector<std::string> left;
  while (dirent* e = ::readdir(dir)) {
    std::string_view name(e->d_name);
    if (name.size() == prefix.size() + kTempSuffixLength && name.starts_with(prefix))
      left.emplace_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : left) {
    Fd fd(::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;  // a save in progress
    ::unlinkat(dirFd, name.c_str(), 0);
  }
}

// Gives the unnamed file a name in the folder; false with errno set.
bool LinkUnnamed(int fd, int dirFd, const std::string& name) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  // No /proc: the direct form, which needs a privilege most processes lack.
  return ::linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH) == 0;
}

class SaveFailure {
 public:
  explicit SaveFailure(std::string shown) : shown_(std::move(shown)) {}
  [[noreturn]] void Create(int error) const {
    throw StreamError("Cannot create file \"" + shown_ + "\". " + std::strerror(error));
  }
  [[noreturn]] void Write(int error) const {
    throw StreamError("Cannot write " + shown_ + ": " + std::strerror(error));
  }

 private:
  std::string shown_;
};

}  // namespace

namespace testing {
void SetSafeFileWriteUnnamedTemporaries(bool allowed) {
  gUnnamedAllowed = allowed;
}
}  // namespace testing

void SafeFileWrite(const std::string& path, const std::function<void(Stream&)>& write) {
  namespace fs = std::filesystem;
  IgnoreFileSizeSignal();
  const SaveFailure fail(path);
  std::error_code ec;
  fs::path target(path);
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
  }
  const std::string base = target.filename().string();
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (base.empty() || base == "." || base == "..") fail.Create(EISDIR);

  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid()) fail.Create(errno);
  RemoveLeftTemporaries(dir.Get(), base);

  struct stat old {};
  bool exists = ::fstatat(dir.Get(), base.c_str(), &old, 0) == 0;
  if (exists && !S_ISREG(old.st_mode)) fail.Create(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);

  // The temporary: unnamed where the file system allows, else a named one.
  std::optional<std::string> tempName;
  int raw = -1;
  if (gUnnamedAllowed) {
    raw = ::openat(dir.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (raw < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) fail.Create(errno);
  }
  if (raw < 0) {
    for (int attempt = 0; raw < 0 && attempt < 100; ++attempt) {
      tempName = TempPrefix(base) + RandomSuffix();
      raw = ::openat(dir.Get(), tempName->c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (raw < 0 && errno != EEXIST) fail.Create(errno);
    }
    if (raw < 0) fail.Create(EEXIST);
  }
  Fd file(raw);
  // Held until the descriptor closes: tells a later save that this temporary
  // is in use, not left behind.
  ::flock(file.Get(), LOCK_EX | LOCK_NB);
  auto removeTemp = [&] {
    if (tempName) ::unlinkat(dir.Get(), tempName->c_str(), 0);
  };

  try {
    if (exists) {
      // Rights first, before any content is in the file.
      if (::fchmod(file.Get(), old.st_mode & 07777) != 0) fail.Create(errno);
      struct stat mine {};
      if (::fstat(file.Get(), &mine) == 0 &&
          (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
          ::fchown(file.Get(), old.st_uid, old.st_gid) == 0)
        ::fchmod(file.Get(), old.st_mode & 07777);  // a change of owner may clear set-id bits
    }
    DescriptorStream out(file.Get());
    try {
      write(out);
    } catch (...) {
      if (out.Error() != 0) fail.Write(out.Error());
      throw;
    }
    if (!out.Flush()) fail.Write(out.Error());
    // The content is on disk before it gets the target's name, so that a
    // power cut leaves the old file or the new one, never a mix.
    if (::fsync(file.Get()) != 0) fail.Write(errno);

    if (!tempName && !exists) {
      if (LinkUnnamed(file.Get(), dir.Get(), base)) {
        ::fsync(dir.Get());
        return;
      }
      if (errno != EEXIST) fail.Create(errno);
      // Someone made the file meanwhile: replace it as an existing one.
    }
    if (!tempName) {
      // A link cannot replace a file: the content gets a temporary name for
      // the instant before the rename.
      for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TempPrefix(base) + RandomSuffix();
        if (LinkUnnamed(file.Get(), dir.Get(), name)) {
          tempName = name;
          break;
        }
        if (errno != EEXIST) fail.Create(errno);
      }
      if (!tempName) fail.Create(EEXIST);
    }
    if (::renameat(dir.Get(), tempName->c_str(), dir.Get(), base.c_str()) != 0) fail.Create(errno);
    tempName.reset();
    ::fsync(dir.Get());
  } catch (...) {
    removeTemp();
    throw;
  }
}

}  // namespace ostro

/*
 * Keeps a folder-based directory of message windows. Each window has a "<base>.window" description
 * and a "<base>.sock" socket, where base is "<pid>-<16 hex digits>". A description is six
 * NUL-terminated fields. ListWindows reads and decodes all descriptions, newest first.
 * FindWindowIn matches names ignoring ASCII case and returns the first live entry. The cleanup
 * functions unlink the files of windows whose process is gone and whose socket no longer listens.
 */
#include "platform/internal/WindowDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "foundation/Utf.h"
#include "platform/MessageWindow.h"
#include "platform/RuntimeFolder.h"
#include "platform/internal/UniqueFd.h"

namespace ostro::platform {
namespace {

constexpr std::string_view kInfoMagic = "OSTROLOG-WINDOW";
constexpr std::string_view kInfoVersion = "1";
constexpr std::string_view kInfoSuffix = ".window";
constexpr std::string_view kSocketSuffix = ".sock";
constexpr std::string_view kPendingSuffix = ".window.new";
// Descriptions are tiny; anything larger is not one of ours.
constexpr size_t kMaxInfoSize = 64 * 1024;

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

template <typename T>
bool ParseNumber(std::string_view text, T* out) {
  // The whole text must be a number: "12x" and "-1" are rejected.
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

bool ReadSmallFile(const std::string& path, std::string* out) {
  // O_NOFOLLOW refuses symbolic links, and O_NONBLOCK keeps a FIFO planted under that name from
  // blocking the open.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.Valid()) return false;
  out->clear();
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd.Get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out->append(buf, static_cast<size_t>(n));
    // Reading stops as soon as the content passes the limit.
    if (out->size() > kMaxInfoSize) return false;
  }
}

// Whether something listens at the socket path; never blocks (a full backlog
// counts as listening).
bool SocketListens(const std::string& path) {
  sockaddr_un addr{};
  if (path.size() >= sizeof addr.sun_path) return false;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.data(), path.size());
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd.Valid()) return true;  // cannot tell: do not remove anything
  if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return true;
  // Only a refused or missing socket counts as not listening. EAGAIN from a full backlog,
  // EINPROGRESS and other errors count as listening.
  return errno != ECONNREFUSED && errno != ENOENT;
}

bool ProcessAlive(uint32_t pid) {
  // Signalling pid 0 would address the caller's process group, so it is rejected.
  if (pid == 0) return false;
  // Signal 0 only probes: EPERM means the process exists under another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void RemoveEntryFiles(const std::string& infoPath, const std::string& socketPath) {
  ::unlink(infoPath.c_str());
  ::unlink(socketPath.c_str());
}

}  // namespace

std::string EncodeWindowInfo(std::u16string_view className, std::u16string_view windowName,
                             uint32_t pid, uint64_t registeredNs) {
  // Each field is followed by a NUL; pid 42 is stored as "42\0".
  const std::string fields[] = {std::string(kInfoMagic), std::string(kInfoVersion),
                                Utf16ToUtf8(className),  Utf16ToUtf8(windowName),
                                std::to_string(pid),     std::to_string(registeredNs)};
  std::string out;
  for (const std::string& field : fields) {
    out += field;
    out.push_back('\0');
  }
  return out;
}

bool DecodeWindowInfo(std::string_view bytes, WindowEntry* entry) {
  std::string_view fields[6];
  size_t count = 0;
  while (!bytes.empty()) {
    size_t nul = bytes.find('\0');
    // Bytes after the last NUL, or a seventh field, reject the description.
    if (nul == std::string_view::npos || count == 6) return false;
    fields[count++] = bytes.substr(0, nul);
    bytes.remove_prefix(nul + 1);
  }
  if (count != 6 || fields[0] != kInfoMagic || fields[1] != kInfoVersion) return false;
  if (!ParseNumber(fields[4], &entry->pid) || !ParseNumber(fields[5], &entry->registeredNs))
    return false;
  entry->className = Utf8ToUtf16(fields[2]);
  entry->windowName = Utf8ToUtf16(fields[3]);
  // A name that does not convert whole is not one a window registered.
  return Utf16ToUtf8(entry->className).size() == fields[2].size() &&
         Utf16ToUtf8(entry->windowName).size() == fields[3].size();
}

std::vector<WindowEntry> ListWindows(const std::string& folder) {
  std::vector<WindowEntry> entries;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return entries;
  while (dirent* e = ::readdir(dir)) {
    std::string_view name(e->d_name);
    // Pending ".window.new" files do not end in ".window" and are not listed.
    if (!EndsWith(name, kInfoSuffix)) continue;
    std::string base(name.substr(0, name.size() - kInfoSuffix.size()));
    WindowEntry entry;
    entry.infoPath = folder + "/" + std::string(name);
    entry.socketPath = folder + "/" + base + std::string(kSocketSuffix);
    std::string bytes;
    // Unreadable or undecodable descriptions are skipped here, not removed.
    if (!ReadSmallFile(entry.infoPath, &bytes) || !DecodeWindowInfo(bytes, &entry)) continue;
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(), [](const WindowEntry& a, const WindowEntry& b) {
    // Newest registration first; equal times are ordered by socket path so the order is stable.
    if (a.registeredNs != b.registeredNs) return a.registeredNs > b.registeredNs;
    return a.socketPath < b.socketPath;
  });
  return entries;
}

bool WindowAliveOrRemove(const WindowEntry& entry) {
  // An entry is removed only when its process is gone and its socket does not listen; then both
  // files are unlinked.
  if (ProcessAlive(entry.pid)) return true;
  if (SocketListens(entry.socketPath)) return true;
  RemoveEntryFiles(entry.infoPath, entry.socketPath);
  return false;
}

void RemoveStaleSocket(const std::string& folder, const std::string& socketPath) {
  // Accepts only a ".sock" path directly in the folder: for folder "/r", "/r/12-ab.sock" gives
  // base "12-ab", while "/r/x/1.sock" is stopped at the slash check.
  if (socketPath.size() <= folder.size() + 1 || socketPath.compare(0, folder.size(), folder) != 0 ||
      socketPath[folder.size()] != '/' || !EndsWith(socketPath, kSocketSuffix))
    return;
  std::string_view base(socketPath);
  base.remove_prefix(folder.size() + 1);
  base.remove_suffix(kSocketSuffix.size());
  if (base.find('/') != std::string_view::npos) return;
  // Connections may be refused for a moment while a window is just starting
  // to listen; its description is written only after that, so a refused
  // socket with a description is dead.
  if (SocketListens(socketPath)) return;
  std::string infoPath = folder + "/" + std::string(base) + std::string(kInfoSuffix);
  // Without a description nothing is removed here; SweepStaleWindows deals with such sockets by
  // process id.
  if (::access(infoPath.c_str(), F_OK) != 0) return;
  RemoveEntryFiles(infoPath, socketPath);
}

void SweepStaleWindows(const std::string& folder) {
  for (const WindowEntry& entry : ListWindows(folder)) WindowAliveOrRemove(entry);
  // Sockets without a description, and descriptions being written: removed
  // only when the process named in the file name is gone, since a window
  // that is starting has neither description nor listener yet.
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> orphans;
  while (dirent* e = ::readdir(dir)) {
    std::string_view name(e->d_name);
    bool socket = EndsWith(name, kSocketSuffix);
    if (!socket && !EndsWith(name, kPendingSuffix)) continue;
    // Base runs up to the first dot, so "12-ab.sock" and "12-ab.window.new" both give "12-ab".
    std::string_view base = name.substr(0, name.find('.'));
    if (socket &&
        ::access((folder + "/" + std::string(base) + std::string(kInfoSuffix)).c_str(), F_OK) == 0)
      continue;
    uint32_t pid = 0;
    // Names that do not start with a number before '-', or whose process still exists, are kept.
    if (!ParseNumber(base.substr(0, base.find('-')), &pid) || ProcessAlive(pid)) continue;
    // Paths are collected and unlinked after closedir, so the folder is not changed while it is
    // being read.
    orphans.push_back(folder + "/" + std::string(name));
  }
  ::closedir(dir);
  for (const std::string& path : orphans)
    if (!EndsWith(path, kSocketSuffix) || !SocketListens(path)) ::unlink(path.c_str());
}

bool SameWindowName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    // Only ASCII letters are folded, so "Abc" matches "aBC" while other characters must match
    // exactly.
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

std::string WindowBaseName(uint32_t pid, uint64_t nonce) {
  char hex[17];
  // The nonce is written as 16 zero-padded lowercase hex digits, most significant first: pid 42
  // and nonce 255 give "42-00000000000000ff".
  for (int i = 0; i < 16; ++i) hex[i] = "0123456789abcdef"[(nonce >> (60 - 4 * i)) & 15];
  hex[16] = 0;
  return std::to_string(pid) + "-" + hex;
}

std::optional<WindowHandle> FindWindowIn(const std::string& folder, std::u16string_view className,
                                         std::u16string_view windowName) {
  // Nothing is looked up unless IsPrivateFolder accepts the folder.
  if (!IsPrivateFolder(folder)) return std::nullopt;
  for (const WindowEntry& entry : ListWindows(folder)) {
    // An empty name matches any entry. Dead entries met before a match are removed on the way.
    if (!className.empty() && !SameWindowName(entry.className, className)) continue;
    if (!windowName.empty() && !SameWindowName(entry.windowName, windowName)) continue;
    if (!WindowAliveOrRemove(entry)) continue;
    return WindowHandle{entry.socketPath, entry.className, entry.windowName};
  }
  return std::nullopt;
}

std::optional<WindowHandle> FindMessageWindow(std::u16string_view className,
                                              std::u16string_view windowName) {
  return FindWindowIn(RuntimeFolder(), className, windowName);
}

}  // namespace ostro::platform

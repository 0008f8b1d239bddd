/*
 * Finds the running program's path through /proc/self/exe and derives from it the file name a
 * producer reports.
 */
#include "platform/Executable.h"

#include <errno.h>
#include <unistd.h>

#include <vector>

#include "foundation/Utf.h"

namespace ostro::platform {

std::string ExecutablePath() {
  std::vector<char> buffer(4096);
  for (;;) {
    // readlink does not add a terminator, and a result that fills the buffer may be cut. The
    // buffer then doubles, up to 1 MiB.
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), size_t(n));
    if (buffer.size() >= (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::u16string ExecutableFileName() {
  std::string path = ExecutablePath();
  if (path.empty()) return Utf8ToUtf16Lossy(program_invocation_short_name);
  // A replaced executable reads as "/path/name (deleted)".
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.size() > kDeleted.size() && path.ends_with(kDeleted))
    path.resize(path.size() - kDeleted.size());
  // When there is no slash, rfind gives npos, and npos+1 is 0, so the whole path is kept.
  return Utf8ToUtf16Lossy(path.substr(path.rfind('/') + 1));
}

}  // namespace ostro::platform

/*
 * Computes the per-user runtime folder path and checks, with lstat, that it is a real directory
 * owned by the effective user with no group or other permission bits; EnsurePrivateFolder creates
 * it first and throws, IsPrivateFolder only answers.
 */
#include "platform/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/ChannelError.h"

namespace ostro::platform {
namespace {

// Empty when the folder is fine, else the reason it is not.
std::string CheckFolder(const std::string& path, bool* missing) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (missing) *missing = errno == ENOENT;
    return std::strerror(errno);
  }
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  if (st.st_uid != ::geteuid()) return "it belongs to another user";
  if ((st.st_mode & 077) != 0) return "it is open to other users";
  return {};
}

}  // namespace

std::string RuntimeFolder() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && xdg[0] == '/') {
    std::string base(xdg);
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/ostrolog";
  }
  return "/tmp/ostrolog-" + std::to_string(::geteuid());
}

void EnsurePrivateFolder(const std::string& path) {
  // An existing path is accepted here and must still pass the check below, so a file or another
  // user's folder of that name is refused.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    throw ChannelError("Cannot create the runtime folder \"" + path +
                       "\": " + std::strerror(errno));
  }
  std::string reason = CheckFolder(path, nullptr);
  if (!reason.empty())
    throw ChannelError("The runtime folder \"" + path + "\" cannot be used: " + reason);
}

bool IsPrivateFolder(const std::string& path) {
  return CheckFolder(path, nullptr).empty();
}

}  // namespace ostro::platform

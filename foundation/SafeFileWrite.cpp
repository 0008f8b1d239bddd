#include "foundation/SafeFileWrite.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace ostro {

void SafeFileWrite(const std::string& path, const std::function<void(Stream&)>& write) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target = fs::path(path);
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
  }
  struct stat old {};
  if (::stat(target.c_str(), &old) != 0) {
    try {
      FileStream out(target.string(), FileMode::Create);
      write(out);
      out.Close();
    } catch (...) {
      fs::remove(target, ec);
      throw;
    }
    return;
  }
  std::string temp = target.string() + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    throw StreamError("Cannot create file \"" + target.string() + "\". " + std::strerror(errno));
  }
  ::fchmod(fd, old.st_mode & 07777);
  ::close(fd);
  try {
    FileStream out(temp, FileMode::Create);
    write(out);
    out.Close();
    fs::rename(temp, target);
  } catch (const fs::filesystem_error& e) {
    fs::remove(temp, ec);
    throw StreamError("Cannot create file \"" + target.string() + "\". " + e.code().message());
  } catch (...) {
    fs::remove(temp, ec);
    throw;
  }
}

}  // namespace ostro

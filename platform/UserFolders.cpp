/*
 * Works out the per-user configuration folder from XDG_CONFIG_HOME or the home folder, and
 * optionally creates the console's subfolder in it.
 */
#include "platform/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace ostro::platform {
namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // HOME is used only when absolute. Otherwise the account entry is read once with a 4096-byte
  // buffer, and "/tmp" is the last resort.
  if (home && home[0] == '/') return home;
  std::vector<char> buffer(4096);
  passwd entry;
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/')
    return found->pw_dir;
  return "/tmp";
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string ApplicationDataFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return WithoutTrailingSlash(config);
  return WithoutTrailingSlash(HomeFolder()) + "/.config";
}

std::string ConsoleDataFolder(bool create) {
  std::string folder = ApplicationDataFolder() + "/Ostrolog";
  if (create) {
    // Folder by folder with mode 0700 (the umask may only narrow it), rather
    // than changing the process-wide umask under other threads.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
      std::string part = folder.substr(0, slash);
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::filesystem::filesystem_error("Cannot create folder", part,
                                                std::error_code(errno, std::generic_category()));
      if (slash == std::string::npos) break;
    }
    // EEXIST is also reported for a non-folder of that name, hence the final check.
    if (!std::filesystem::is_directory(folder))
      throw std::filesystem::filesystem_error("Cannot create folder", folder,
                                              std::make_error_code(std::errc::not_a_directory));
  }
  return folder;
}

}  // namespace ostro::platform

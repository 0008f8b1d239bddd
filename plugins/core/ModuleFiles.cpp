/*
 * Finds and vets viewer module files. ViewerModuleFolders builds the candidate folders,
 * ListModuleFiles lists the matching files in one folder, and UnsafeModuleReason checks a file's
 * owner and write bits before it is loaded. MatchesMask is an independent wildcard test.
 */
#include "plugins/core/ModuleFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ostro::plugins {

std::vector<std::string> ViewerModuleFolders(const std::string& executablePath) {
  std::vector<std::string> out;
  if (!executablePath.empty()) {
    const fs::path dir = fs::path(executablePath).parent_path();
    // For an executable at /a/bin/prog this is /a/lib/.../viewers, because lexically_normal folds
    // the bin/.. step. The next path is left as built, /a/bin/Viewers.
    out.push_back((dir / ".." / "lib" / "ostrolog" / "viewers").lexically_normal().string());
    out.push_back((dir / "Viewers").string());
  }
  const char* data = std::getenv("XDG_DATA_HOME");
  fs::path base;
  if (data && fs::path(data).is_absolute()) {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute()) {
    base = fs::path(home) / ".local" / "share";
  }
  // With neither variable absolute no third folder is added, so an empty executablePath then
  // leaves the list empty.
  if (!base.empty()) out.push_back((base / "Ostrolog" / "viewers").string());
  return out;
}

std::vector<std::string> ListModuleFiles(const std::string& folder, const std::string& suffix) {
  std::vector<std::string> out;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  // A read error ends the walk, and whatever was gathered is still sorted and returned. The strict
  // size test skips a name equal to the suffix itself.
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(it->path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

namespace {
std::optional<std::string> CheckOwnerAndMode(const struct stat& st, const std::string& what) {
  if (st.st_uid != 0 && st.st_uid != geteuid()) return what + " belongs to another user";
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return what + " can be written by other users";
  return std::nullopt;
}
}  // namespace

std::optional<std::string> UnsafeModuleReason(const std::string& path) {
  std::error_code ec;
  // canonical resolves symbolic links, so every check below applies to the real target and its
  // real folder.
  const fs::path real = fs::canonical(path, ec);
  if (ec) return "the file cannot be found";
  struct stat st {};
  if (stat(real.c_str(), &st) != 0) return "the file cannot be found";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  if (auto r = CheckOwnerAndMode(st, "the file")) return r;
  struct stat dst {};
  if (stat(real.parent_path().c_str(), &dst) != 0) return "its folder cannot be read";
  if (auto r = CheckOwnerAndMode(dst, "its folder " + real.parent_path().string())) return r;
  return std::nullopt;
}

bool MatchesMask(const std::string& name, const std::string& mask) {
  // Iterative wildcard match with one back-track point.
  size_t n = 0, m = 0, starM = std::string::npos, starN = 0;
  // starM and starN remember the last '*' and where in name it began matching; on a mismatch that
  // star absorbs one more character. For "ab.so" against "*.so", '.' fails at 'a' and at 'b', then
  // matches, and the rest follow until m reaches 4, the mask size. Comparison is case-sensitive.
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (starM != std::string::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace ostro::plugins

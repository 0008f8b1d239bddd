// Where viewer modules are looked for, and which files may be loaded.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ostro::plugins {

// The console's module folders, in load order: <exe dir>/../lib/ostrolog/viewers
// (installed), <exe dir>/Viewers (build tree), $XDG_DATA_HOME/Ostrolog/viewers
// ($HOME/.local/share when unset or not absolute). Never the working folder.
std::vector<std::string> ViewerModuleFolders(const std::string& executablePath);

// The files of folder (not its subfolders) whose names end in suffix, sorted
// by name (byte order), as full paths. Empty when the folder is missing.
std::vector<std::string> ListModuleFiles(const std::string& folder, const std::string& suffix);

// Why path must not be loaded, or none: it is not a regular file, or it or
// its folder can be written by users other than its owner, or the owner is
// neither root nor the current user. Symbolic links are followed and the
// target and its folder checked.
std::optional<std::string> UnsafeModuleReason(const std::string& path);

// Whether a file name matches a mask with * and ? wildcards.
bool MatchesMask(const std::string& name, const std::string& mask);

}  // namespace ostro::plugins

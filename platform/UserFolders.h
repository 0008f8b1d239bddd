// Per-user folders.
#pragma once

#include <string>

namespace ostro::platform {

// The per-user application data folder: $XDG_CONFIG_HOME when set to an
// absolute path, else $HOME/.config (the account's home folder when HOME is
// not set). Not created.
std::string ApplicationDataFolder();

// The console's own folder, "Ostrolog" in the application data folder, where
// "settings.ini", "layout.xml" and "zrkviews.xml" live. With create set, it
// is created (parents too, new folders for the user only); throws
// std::filesystem::filesystem_error when that fails.
std::string ConsoleDataFolder(bool create = false);

}  // namespace ostro::platform

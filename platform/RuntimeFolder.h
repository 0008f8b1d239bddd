// The per-user folder where the windows of the local message channel listen:
// $XDG_RUNTIME_DIR/ostrolog when XDG_RUNTIME_DIR is set (and absolute), else
// /tmp/ostrolog-<uid>. Only a folder that belongs to the current user and is
// closed to everyone else is used; anything else could let another user
// plant or watch a window.
#pragma once

#include <string>

namespace ostro::platform {

// The folder's path; nothing is created or checked.
std::string RuntimeFolder();

// Creates the folder (mode 0700, parents must exist) when it is missing, then
// checks it. Throws ChannelError when it cannot be created, is not a folder (a
// symbolic link counts as not a folder), belongs to another user, or grants
// any right to group or others.
void EnsurePrivateFolder(const std::string& path);

// The same check without creating or throwing: false when the folder is
// missing or unsafe.
bool IsPrivateFolder(const std::string& path);

}  // namespace ostro::platform

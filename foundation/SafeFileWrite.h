// Saving a file so that a failed save never costs the file that was there.
#pragma once

#include <functional>
#include <string>

#include "foundation/Stream.h"

namespace ostro {

// Writes the file at path through write(). A new file is written in place and
// removed again when writing fails. An existing file is written beside itself
// under a unique name, with its permissions, and renamed over it only once the
// whole content is on disk; a save through a symbolic link replaces the link's
// target, as an in-place write would. Failures to create or replace the file
// throw StreamError "Cannot create file \"PATH\". REASON"; whatever write()
// throws is passed on after the partial file is removed.
void SafeFileWrite(const std::string& path, const std::function<void(Stream&)>& write);

}  // namespace ostro

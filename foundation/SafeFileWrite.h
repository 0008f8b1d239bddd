// Saving a file so that neither a failed save, nor a process killed while
// saving, nor a power cut costs the file that was there.
#pragma once

#include <functional>
#include <string>

#include "foundation/Stream.h"

namespace ostro {

// Writes the file at path through write(). New and existing files go the same
// way: the content is written into an unnamed temporary file in the target's
// folder and synced to disk, and only then does it get the target's name, in
// one step; the folder is synced after. So the target is always either the
// old file or the whole new one, and a process killed while writing leaves
// nothing behind. An existing file's permissions (and, where allowed, owner)
// are kept; a new file gets the usual rights less the umask. A save through a
// symbolic link replaces the link's target.
//
// Where the file system has no unnamed temporary files, and for the instant
// in which a replacement has its temporary name, the temporary is a hidden
// file beside the target (".NAME.ostro-save-XXXXXX"); the next save of the
// same target removes one left by a killed process.
//
// Failures throw StreamError and leave the target as it was:
//   "Cannot create file \"PATH\". REASON"  the temporary could not be made or
//                                          put in the target's place;
//   "Cannot write PATH: REASON"            the content could not be written or
//                                          synced ("No space left on device",
//                                          "File too large").
// Anything else write() throws is passed on. The first save of the process
// makes SIGXFSZ ignored (unless the program handles it), so that a file size
// limit gives a write error instead of ending the program.
void SafeFileWrite(const std::string& path, const std::function<void(Stream&)>& write);

namespace testing {
// Makes saves use a named temporary from the start, as on file systems without
// unnamed temporary files.
void SetSafeFileWriteUnnamedTemporaries(bool allowed);
}  // namespace testing

}  // namespace ostro

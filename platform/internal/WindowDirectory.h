// How windows of the local message channel are listed in the runtime folder.
//
// A window with base name B ("<pid>-<16 hex digits>") listens on the socket
// "B.sock" and describes itself in "B.window", written after the socket
// listens and removed before it closes:
//
//   "OSTROLOG-WINDOW" NUL "1" NUL class NUL window name NUL pid NUL time NUL
//
// (names in UTF-8, pid and registration time, nanoseconds since 1970, in
// decimal). A lookup reads the descriptions, so it never needs the window's
// thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MessageWindow.h"

namespace ostro::platform {

struct WindowEntry {
  std::string socketPath;
  std::string infoPath;
  std::u16string className;
  std::u16string windowName;
  uint32_t pid = 0;
  uint64_t registeredNs = 0;
};

std::string EncodeWindowInfo(std::u16string_view className, std::u16string_view windowName,
                             uint32_t pid, uint64_t registeredNs);
// False when the bytes are not a description of this version.
bool DecodeWindowInfo(std::string_view bytes, WindowEntry* entry);

// Every described window in the folder, newest registration first (ties by
// socket path), without checking whether they live.
std::vector<WindowEntry> ListWindows(const std::string& folder);

// True when the entry's process is alive, or (a process id may belong to
// another pid namespace) its socket still accepts connections. A dead entry's
// files are removed.
bool WindowAliveOrRemove(const WindowEntry& entry);

// Removes the files of the window listening at socketPath after a connection
// to it was refused; only a socket path inside folder is touched.
void RemoveStaleSocket(const std::string& folder, const std::string& socketPath);

// Removes entries of dead processes, and sockets and half-written
// descriptions ("B.window.new") of dead processes.
void SweepStaleWindows(const std::string& folder);

// Names match without regard to the case of ASCII letters, as window class
// and window names traditionally do; other characters must be equal.
bool SameWindowName(std::u16string_view a, std::u16string_view b);

// "<pid>-<nonce as 16 hex digits>".
std::string WindowBaseName(uint32_t pid, uint64_t nonce);

// The lookup of FindMessageWindow() in a given folder: the newest live
// registration that matches (an empty name matches any). Nothing is found in
// a folder that is not private.
std::optional<WindowHandle> FindWindowIn(const std::string& folder, std::u16string_view className,
                                         std::u16string_view windowName);

}  // namespace ostro::platform

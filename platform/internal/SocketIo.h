// Blocking-with-deadline socket helpers for the sending side of the local
// message channel, and the peer credential check both sides use.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/internal/UniqueFd.h"

namespace ostro::platform {

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

// No deadline for a zero time-out.
Deadline DeadlineAfter(std::chrono::milliseconds timeout);

// Connects to a listening socket; the result is non-blocking. On failure the
// result is invalid and *error holds errno.
UniqueFd ConnectToWindow(const std::string& path, const Deadline& deadline, int* error);

// The effective user id of the process at the other end, when known.
std::optional<uid_t> PeerUid(int fd);

// Sends the frame header and payload. *complete tells whether every byte was
// handed to the kernel (only then can the receiver have seen the packet).
bool SendFrame(int fd, const void* data, size_t size, const Deadline& deadline, bool* complete);

// Waits for one answer byte; nullopt on end of stream, error or time-out.
std::optional<uint8_t> ReceiveAnswer(int fd, const Deadline& deadline);

// True when an idle connection has been closed by (or has unexpected bytes
// from) the other end.
bool IdleConnectionBroken(int fd);

}  // namespace ostro::platform

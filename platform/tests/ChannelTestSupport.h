// Helpers for the local message channel's tests: a private runtime folder per
// test, raw connections that speak (or break) the framing, and child
// processes.
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/MessageWindow.h"
#include "platform/RuntimeFolder.h"
#include "platform/internal/FrameReader.h"
#include "platform/internal/UniqueFd.h"

namespace ostro::platform::testing {

// Points XDG_RUNTIME_DIR at a fresh private folder for the test's duration,
// so windows of tests (and of a real console) never meet.
class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ostro-channel-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    base_ = pattern;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old) oldXdg_ = old, hadXdg_ = true;
    ::setenv("XDG_RUNTIME_DIR", base_.c_str(), 1);
  }
  void TearDown() override {
    if (hadXdg_)
      ::setenv("XDG_RUNTIME_DIR", oldXdg_.c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(base_, ignored);
  }

  std::string base_;
  std::string oldXdg_;
  bool hadXdg_ = false;
};

inline std::vector<uint8_t> Frame(const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> out(kFrameHeaderSize);
  EncodeFrameHeader(static_cast<uint32_t>(payload.size()), out.data());
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// A blocking connection to a window's socket that sends whatever bytes a test
// wants.
inline UniqueFd RawConnect(const std::string& socketPath) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, socketPath.data(), socketPath.size());
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) fd.Reset();
  return fd;
}

inline bool RawSend(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Every byte the other end sends until it closes.
inline std::vector<uint8_t> RawReadToEnd(int fd) {
  std::vector<uint8_t> out;
  uint8_t buf[256];
  for (;;) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return out;
    out.insert(out.end(), buf, buf + n);
  }
}

// Runs body in a child process; its exit status is what body returns.
inline pid_t Fork(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int status = 1;
    try {
      status = body();
    } catch (...) {
    }
    ::_exit(status);
  }
  return pid;
}

// True once the child has ended; its exit code lands in *exitCode (-1 when it
// was killed).
inline bool Reaped(pid_t pid, int* exitCode) {
  int status = 0;
  if (::waitpid(pid, &status, WNOHANG) != pid) return false;
  *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

}  // namespace ostro::platform::testing

#include "logmsg/LogFileSendThread.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/Utf.h"
#include "logmsg/LogFileTransport.h"
#include "logmsg/LogMessage.h"

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAllAt(int fd, uint8_t* data, size_t size, off_t at) {
  while (size > 0) {
    ssize_t n = ::pread(fd, data, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
    at += n;
  }
  return true;
}

int OpenForWriting(const std::string& path, bool truncate, bool append = false) {
  if (path.empty()) return -1;
  int flags = O_RDWR | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0) | (append ? O_APPEND : 0);
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

TZRKLogFileSendThread::TZRKLogFileSendThread(TZRKThreadBuffer& buffer,
                                             TZRKLogFileTransport& transport)
    : TZRKLogCustomSendThread(buffer), FTransport(transport) {
  std::lock_guard lock(FTransport.FSettingsLock);
  std::string path = ostro::U8(FTransport.FFileName);
  struct stat st {};
  bool exists = !path.empty() && ::stat(path.c_str(), &st) == 0;
  // In a forked child the parent has set the file up and may still write it.
  bool keep = exists && (FTransport.FAppended || FTransport.FSetUpByParent);
  int fd = OpenForWriting(path, !keep);
  if (fd < 0) return;
  std::vector<uint8_t> header;
  if (FTransport.FLayout) header = FTransport.FLayout->GetHeaderAsBinary();
  FHeaderSize = static_cast<int32_t>(header.size());
  // A file kept for appending already starts with its header; writing one over
  // its first bytes could only damage what is there.
  off_t size = ::lseek(fd, 0, SEEK_END);
  if (size == 0 && !header.empty()) WriteAll(fd, header.data(), header.size());
  ::close(fd);
}

TZRKLogFileSendThread::~TZRKLogFileSendThread() {
  CloseFile();
}

void TZRKLogFileSendThread::CloseFile() {
  if (FFile >= 0) ::close(FFile);
  FFile = -1;
  FOpenPath.clear();
}

bool TZRKLogFileSendThread::OpenAtEnd(const std::string& path, const std::vector<uint8_t>& footer) {
  // Without a footer every write goes to the end of the file as it is then,
  // even when another process (a forked child, its parent) writes it too.
  FFile = OpenForWriting(path, false, footer.empty());
  if (FFile < 0) return false;
  FOpenPath = path;
  off_t end = ::lseek(FFile, 0, SEEK_END);
  if (end < 0) {
    CloseFile();
    return false;
  }
  // The new message takes the footer's place; a file that does not end in the
  // footer (cut short, or written by something else) keeps all its bytes.
  if (!footer.empty() && end >= static_cast<off_t>(footer.size())) {
    std::vector<uint8_t> tail(footer.size());
    off_t at = end - static_cast<off_t>(footer.size());
    if (ReadAllAt(FFile, tail.data(), tail.size(), at) && tail == footer) {
      if (::ftruncate(FFile, at) != 0 || ::lseek(FFile, at, SEEK_SET) < 0) {
        CloseFile();
        return false;
      }
    }
  }
  return true;
}

bool TZRKLogFileSendThread::SendOne(std::unique_ptr<TZRKLogMessage> message) {
  std::lock_guard lock(FTransport.FSettingsLock);
  if (!FTransport.FLayout) return false;
  std::string path = ostro::U8(FTransport.FFileName);
  bool keepOpen = FTransport.FKeepOpen;
  try {
    if (FFile >= 0 && (!keepOpen || FOpenPath != path)) CloseFile();
    if (FFile < 0 && !OpenAtEnd(path, FTransport.FLayout->GetFooterAsBinary())) return false;
    std::vector<uint8_t> bytes = FTransport.FLayout->GetMessageAsBinary(*message);
    bool ok = WriteAll(FFile, bytes.data(), bytes.size());
    if (!keepOpen || !ok) CloseFile();
    return ok;
  } catch (...) {
    CloseFile();
    return false;
  }
}

void TZRKLogFileSendThread::Finish() {
  std::lock_guard lock(FTransport.FSettingsLock);
  try {
    std::vector<uint8_t> footer;
    if (FTransport.FLayout) footer = FTransport.FLayout->GetFooterAsBinary();
    if (!footer.empty()) {
      std::string path = ostro::U8(FTransport.FFileName);
      if (FFile < 0 || FOpenPath != path) {
        CloseFile();
        FFile = OpenForWriting(path, false);
        FOpenPath = path;
      }
      if (FFile >= 0 && ::lseek(FFile, 0, SEEK_END) >= 0)
        WriteAll(FFile, footer.data(), footer.size());
    }
  } catch (...) {
  }
  CloseFile();
}

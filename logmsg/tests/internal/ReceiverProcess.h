// A message receiver in a child process, for tests and benchmarks of the
// console transport: a MessageWindow that decodes every packet and checks that
// the messages of each producer arrive complete and in order.
//
// Producers title their messages "P=N": producer P (0..kMaxProducers-1) sends
// N = 0, 1, 2, ... A message titled "STOP" ends the receiver after it has
// answered; the parent then reads the Summary. Optionally the receiver stalls
// on its first packet until the parent calls Release().
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "platform/MessageWindow.h"

namespace ostro::testing {

class ReceiverProcess {
 public:
  static constexpr int kMaxProducers = 16;

  struct Summary {
    uint64_t total = 0;        // packets taken, STOP excluded
    uint64_t undecodable = 0;  // packets that were not a message
    uint64_t outOfOrder = 0;   // messages whose number was not the next of its producer
    uint64_t counts[kMaxProducers] = {};
  };

  // A window name no other receiver uses.
  static std::u16string UniqueName(const char* what) {
    static std::atomic<int> serial{0};
    return ostro::U16(std::string("ostro-test-") + what + "-" + std::to_string(::getpid()) + "-" +
                      std::to_string(serial++));
  }

  ReceiverProcess(std::u16string className, std::u16string windowName, bool stallFirst = false)
      : className_(std::move(className)), windowName_(std::move(windowName)) {
    int ready[2], result[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(result) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(result[0]);
      ::close(release[1]);
      RunChild(ready[1], result[1], release[0], stallFirst);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(result[1]);
    ::close(release[0]);
    result_ = result[0];
    release_ = release[1];
    char byte = 0;
    ready_ = pid_ > 0 && ::read(ready[0], &byte, 1) == 1 && byte == 'R';
    ::close(ready[0]);
  }

  ~ReceiverProcess() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (result_ >= 0) ::close(result_);
    if (release_ >= 0) ::close(release_);
  }

  // The receiver's process (to stop and continue it).
  pid_t Pid() const { return pid_; }
  // The window was registered and the child is taking packets.
  bool Ready() const { return ready_; }
  const std::u16string& ClassName() const { return className_; }
  const std::u16string& WindowName() const { return windowName_; }

  // Lets a receiver that stalls on its first packet go on.
  void Release() {
    char byte = 'G';
    if (release_ >= 0) (void)!::write(release_, &byte, 1);
  }

  // Waits for the child to take STOP and report, then reaps it. False when it
  // ended without a report.
  bool WaitForSummary(Summary& summary) {
    size_t got = 0;
    auto* p = reinterpret_cast<char*>(&summary);
    while (got < sizeof summary) {
      ssize_t n = ::read(result_, p + got, sizeof summary - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    if (pid_ > 0) {
      ::waitpid(pid_, nullptr, 0);
      reaped_ = true;
    }
    return got == sizeof summary;
  }

  // "P=N" for producer p's message n.
  static std::u16string Title(int producer, uint64_t n) {
    return ostro::U16(std::to_string(producer) + "=" + std::to_string(n));
  }

 private:
  void RunChild(int readyFd, int resultFd, int releaseFd, bool stallFirst) {
    Summary summary;
    uint64_t next[kMaxProducers] = {};
    bool stop = false;
    bool stalled = !stallFirst;
    TZRKLogMessage::IdentityPool pool;
    try {
      ostro::platform::MessageWindow window(
          className_, windowName_, [&](const uint8_t* data, size_t size) {
            if (!stalled) {
              stalled = true;
              char byte;
              (void)!::read(releaseFd, &byte, 1);
            }
            TZRKLogMessage m(TZRKLogMessage::BlankTag{});
            if (m.DecodeFrom(data, size, &pool) == 0) {
              ++summary.undecodable;
              return false;
            }
            std::string title = ostro::U8(m.Title());
            if (title == "STOP") {
              stop = true;
              return true;
            }
            ++summary.total;
            size_t eq = title.find('=');
            int p = eq == std::string::npos ? -1 : std::atoi(title.substr(0, eq).c_str());
            if (p < 0 || p >= kMaxProducers) return true;
            uint64_t n = std::strtoull(title.c_str() + eq + 1, nullptr, 10);
            if (n != next[p]) ++summary.outOfOrder;
            next[p] = n + 1;
            ++summary.counts[p];
            return true;
          });
      char byte = 'R';
      (void)!::write(readyFd, &byte, 1);
      window.RunUntil([&] { return stop; }, std::chrono::milliseconds(50));
    } catch (...) {
      ::_exit(1);
    }
    (void)!::write(resultFd, &summary, sizeof summary);
  }

  std::u16string className_;
  std::u16string windowName_;
  pid_t pid_ = -1;
  int result_ = -1;
  int release_ = -1;
  bool ready_ = false;
  bool reaped_ = false;
};

}  // namespace ostro::testing

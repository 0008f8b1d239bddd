// ostrolog-record [--out FILE.lgl] [--count N]: receives log messages exactly
// as the console does (the same receiving window), prints one line per
// message (time sent, application, process id, title), and on SIGINT or
// SIGTERM, or after N messages, writes everything received to FILE.lgl when
// given and exits 0. Failures exit 1, a wrong command line 2.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "foundation/Utf.h"
#include "platform/Clock.h"
#include "reception/WMCopyDataCollector.h"

namespace {

int gSignalPipe[2] = {-1, -1};

void OnSignal(int) {
  int saved = errno;
  char c = 1;
  (void)!write(gSignalPipe[1], &c, 1);
  errno = saved;
}

int Usage() {
  std::fprintf(stderr, "usage: ostrolog-record [--out FILE.lgl] [--count N]\n");
  return 2;
}

std::string FormatTime(double days) {
  if (!ostro::platform::IsValidDayCount(days)) return ostro::platform::kInvalidDateText;
  int ms = 0;
  std::tm t = ostro::platform::LocalFromDayCount(days, &ms);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ms);
  return buf;
}

// One line per message: control characters in the text would break it.
std::string OneLine(const std::u16string& text) {
  std::string s = ostro::U8(text);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  long long count = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc && argv[i + 1][0] != '\0') {
      out = argv[++i];
    } else if (a == "--count" && i + 1 < argc) {
      char* end = nullptr;
      errno = 0;
      count = std::strtoll(argv[++i], &end, 10);
      if (errno != 0 || *end != '\0' || end == argv[i] || count < 1) return Usage();
    } else {
      return Usage();
    }
  }

  if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("ostrolog-record");
    return 1;
  }
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // A file size limit makes the save fail with its cause, not end the program.
  signal(SIGXFSZ, SIG_IGN);

  try {
    TZRKWMCopyDataCollector collector;
    collector.SetLogged(true);
    long long received = 0;
    collector.OnNewMessage = [&](TZRKLogCollector&, TZRKLogMessage& m) {
      std::printf("%s  %s  %u  %s\n", FormatTime(m.DateTimeSent()).c_str(),
                  OneLine(m.AppName()).c_str(), m.ProcessId(), OneLine(m.Title()).c_str());
      std::fflush(stdout);
      // Packets already waiting when the count is reached are handled in the
      // same pass and kept too: every packet answered TRUE ends up in the file.
      ++received;
    };
    bool stop = false;
    while (!stop && (count < 0 || received < count)) {
      pollfd fds[2] = {{collector.Fd(), POLLIN, 0}, {gSignalPipe[0], POLLIN, 0}};
      int n = poll(fds, 2, -1);
      if (n < 0 && errno != EINTR) throw std::runtime_error(std::strerror(errno));
      if (n > 0 && (fds[1].revents & POLLIN)) stop = true;
      collector.ProcessPending();
    }
    if (!out.empty()) collector.SaveToFile(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}

// Packets per second from a second process over the local message channel,
// measured beside a raw request/reply over the same kind of socket (a Unix
// stream socket, one frame out, one answer byte back, blocking calls on both
// ends) with the same payload, in the same run. The payload is one encoded,
// realistic message; the receiving handler decodes it.
//
//   build-<name>/bench/platform/bench_channel
//
// prints each case's packets/s and, at the end, each case's ratio to the raw
// round trip (target: at least 0.6), the ratio of one producer beside 1,000
// idle producer connections to the same producer alone (target: at least
// 0.9), and the memory a window holds for 100 producers stalled in 8 MiB
// packets (peak at most 1.2 times the bytes sent; given back after the drop). Compare
// items_per_second: an iteration of a window case is one wake-up of the receiving loop, which may
// handle more than one packet.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/Stream.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "logmsg/Subtypes.h"
#include "platform/MessageWindow.h"
#include "platform/internal/FrameReader.h"
#include "platform/internal/UniqueFd.h"
#ifdef OSTRO_HAVE_RECEPTION
#include "reception/WMCopyDataCollector.h"
#endif

namespace {

using namespace ostro;
using namespace ostro::platform;
using Clock = std::chrono::steady_clock;

constexpr char16_t kClass[] = u"TZRKLogHelperWindow";
constexpr char16_t kName[] = u"ZRKLogHelper";

std::map<std::string, double> gRates;  // packets per second by case

std::vector<uint8_t> RealisticPacket() {
  TZRKLogMessage m;
  m.SetMessageType(mtDataMessage);
  m.MessageSubType().SetAsGUID(SubtypeString);
  m.SetProcessId(4242);
  m.SetUserName(u"developer");
  m.SetComputerName(u"buildbox");
  m.SetAppName(u"orderservice");
  m.SetSessionName(u"Root");
  m.SetLogLevel(500);
  m.SetTitle(
      u"OrderProcessor.Commit: order 118204 committed in 12.4 ms (3 lines, total 249.90 EUR)");
  MemoryStream out;
  m.SaveToStream(out);
  return out.TakeBytes();
}

const std::vector<uint8_t>& Payload() {
  static const std::vector<uint8_t> payload = RealisticPacket();
  return payload;
}

bool Decode(const uint8_t* data, size_t size) {
  TZRKLogMessage m;
  ViewStream s(data, size);
  try {
    m.LoadFromStream(s);
  } catch (const EZRKLogException&) {
    return false;
  }
  return true;
}

// A child that sends the payload until the other side goes away.
pid_t StartSender(const std::function<void()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  return pid;
}

void Finish(pid_t child) {
  int status;
  if (::waitpid(child, &status, 0) != child) std::perror("waitpid");
}

void Report(benchmark::State& state, const std::string& name, size_t packets,
            Clock::duration elapsed) {
  double seconds = std::chrono::duration<double>(elapsed).count();
  state.SetItemsProcessed(static_cast<int64_t>(packets));
  state.SetBytesProcessed(static_cast<int64_t>(packets * Payload().size()));
  if (seconds > 0) gRates[name] = packets / seconds;
}

// Drives a window the way an event loop does: wait for Fd(), then handle.
template <typename Window>
size_t RunWindow(benchmark::State& state, Window& window) {
  size_t packets = 0;
  for (auto _ : state) {
    size_t got = 0;
    while (got == 0) {
      pollfd p{window.Fd(), POLLIN, 0};
      ::poll(&p, 1, 1000);
      got = window.ProcessPending();
    }
    packets += got;
  }
  return packets;
}

void WindowSender() {
  PacketSender sender(kClass, kName);
  const auto& payload = Payload();
  while (sender.Send(payload.data(), payload.size())) {
  }
}

void BM_RawRoundTrip(benchmark::State& state) {
  std::string folder = std::filesystem::temp_directory_path() / "ostro-bench-XXXXXX";
  if (!::mkdtemp(folder.data())) {
    state.SkipWithError("mkdtemp");
    return;
  }
  std::string path = folder + "/raw.sock";
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.data(), path.size());
  UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  ::bind(listener.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listener.Get(), 8);

  pid_t child = StartSender([&] {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
    std::vector<uint8_t> frame(kFrameHeaderSize);
    EncodeFrameHeader(static_cast<uint32_t>(Payload().size()), frame.data());
    frame.insert(frame.end(), Payload().begin(), Payload().end());
    uint8_t answer;
    while (::send(fd.Get(), frame.data(), frame.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(frame.size()) &&
           ::recv(fd.Get(), &answer, 1, 0) == 1) {
    }
  });
  UniqueFd conn(::accept(listener.Get(), nullptr, nullptr));
  std::vector<uint8_t> buffer(kFrameHeaderSize + Payload().size());
  size_t packets = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    uint8_t header[kFrameHeaderSize];
    if (::recv(conn.Get(), header, kFrameHeaderSize, MSG_WAITALL) != kFrameHeaderSize) break;
    uint32_t length;
    std::memcpy(&length, header + 4, 4);
    if (::recv(conn.Get(), buffer.data(), length, MSG_WAITALL) != static_cast<ssize_t>(length))
      break;
    uint8_t answer = Decode(buffer.data(), length) ? kAnswerTrue : kAnswerFalse;
    ::send(conn.Get(), &answer, 1, MSG_NOSIGNAL);
    ++packets;
  }
  auto elapsed = Clock::now() - start;
  conn.Reset();
  Finish(child);
  std::filesystem::remove_all(folder);
  Report(state, "raw round trip", packets, elapsed);
}

// The benchmarks run with their own runtime folder, so a console running on
// this machine is never disturbed.
struct PrivateRuntime {
  PrivateRuntime() {
    folder = std::filesystem::temp_directory_path() / "ostro-bench-XXXXXX";
    if (::mkdtemp(folder.data())) ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  }
  ~PrivateRuntime() { std::filesystem::remove_all(folder); }
  std::string folder;
};

// Producers that keep a connection open and send nothing, held by a child
// process until it is told to end.
class IdleProducers {
 public:
  IdleProducers(MessageWindow& window, size_t count) {
    if (count == 0) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    std::string address = FindMessageWindow(kClass, kName)->address;
    pid_ = StartSender([&] {
      ::close(fds[1]);
      std::vector<UniqueFd> held;
      for (size_t i = 0; i < count; ++i) held.push_back(Connect(address));
      char c;
      (void)!::read(fds[0], &c, 1);
    });
    ::close(fds[0]);
    release_ = fds[1];
    auto end = Clock::now() + std::chrono::seconds(30);
    while (window.ConnectionCount() < count && Clock::now() < end) {
      pollfd p{window.Fd(), POLLIN, 0};
      ::poll(&p, 1, 100);
      window.ProcessPending();
    }
  }
  ~IdleProducers() {
    if (pid_ <= 0) return;
    ::close(release_);
    Finish(pid_);
  }

 private:
  static UniqueFd Connect(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), path.size());
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) fd.Reset();
    return fd;
  }
  pid_t pid_ = -1;
  int release_ = -1;
};

// One active producer, with state.range(0) idle producers connected beside it.
void BM_MessageWindow(benchmark::State& state) {
  PrivateRuntime runtime;
  auto window = std::make_unique<MessageWindow>(kClass, kName, Decode);
  size_t idleCount = static_cast<size_t>(state.range(0));
  if (idleCount + 1 > window->MaxConnections()) {
    state.SkipWithError("the process may not open that many descriptors");
    return;
  }
  std::string name = "message window";
  if (idleCount > 0) name += ", " + std::to_string(idleCount) + " idle";
  {
    IdleProducers idle(*window, idleCount);
    if (window->ConnectionCount() != idleCount) {
      state.SkipWithError("the idle producers did not all connect");
      return;
    }
    pid_t child = StartSender(WindowSender);
    auto start = Clock::now();
    size_t packets = RunWindow(state, *window);
    auto elapsed = Clock::now() - start;
    state.counters["connections"] = static_cast<double>(window->ConnectionCount());
    window.reset();
    Finish(child);
    Report(state, name, packets, elapsed);
  }
}

size_t ResidentBytes() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long pages = 0, resident = 0;
  if (std::fscanf(f, "%lu %lu", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

struct StallFigures {
  double peakRatio = 0;      // resident growth at the peak / bytes sent
  double residentAfter = 0;  // MiB still resident after the drop, beyond the start
};
std::vector<StallFigures> gStallRounds;

// 100 producers each stop in the middle of an 8 MiB packet; the window holds
// what they sent until the stall time-out drops them. Three rounds; reports
// the peak memory per byte sent and what stays resident after each drop.
void BM_StalledProducersMemory(benchmark::State& state) {
  constexpr size_t kProducers = 100;
  constexpr size_t kFrame = 8u << 20;
  constexpr size_t kSent = kFrame - 4096;
  PrivateRuntime runtime;
  MessageWindow window(kClass, kName, Decode);
  std::string address = FindMessageWindow(kClass, kName)->address;
  const size_t before = ResidentBytes();
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      window.SetStallTimeout(kStallTimeout);
      pid_t child = StartSender([&] {
        std::vector<UniqueFd> fds;
        for (size_t i = 0; i < kProducers; ++i) {
          sockaddr_un addr{};
          addr.sun_family = AF_UNIX;
          std::memcpy(addr.sun_path, address.data(), address.size());
          UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
          if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
          fds.push_back(std::move(fd));
        }
        std::vector<uint8_t> bytes(kSent, 'x');
        EncodeFrameHeader(kFrame, bytes.data());
        // A piece at a time to each, so that the buffers grow side by side.
        constexpr size_t kPiece = 64 * 1024;
        for (size_t at = 0; at < kSent; at += kPiece)
          for (UniqueFd& fd : fds)
            ::send(fd.Get(), bytes.data() + at, std::min(kPiece, kSent - at), MSG_NOSIGNAL);
        // Stays (stalled) until the window drops it.
        for (UniqueFd& fd : fds) {
          char c;
          (void)!::recv(fd.Get(), &c, 1, 0);
        }
      });
      size_t peak = 0;
      int exitStatus = 0;
      // Drives the window until everything sent has been read.
      auto end = Clock::now() + std::chrono::seconds(60);
      while (::waitpid(child, &exitStatus, WNOHANG) == 0 && Clock::now() < end) {
        pollfd p{window.Fd(), POLLIN, 0};
        ::poll(&p, 1, 20);
        window.ProcessPending();
        peak = std::max(peak, ResidentBytes());
        if (peak - std::min(peak, before) >= kProducers * kSent) break;
      }
      for (int i = 0; i < 20; ++i) {
        window.ProcessPending();
        peak = std::max(peak, ResidentBytes());
      }
      window.SetStallTimeout(std::chrono::milliseconds(1));
      while (window.ConnectionCount() > 0) window.ProcessPending();
      Finish(child);
      size_t after = ResidentBytes();
      StallFigures f;
      f.peakRatio = static_cast<double>(peak - std::min(peak, before)) / (kProducers * kSent);
      f.residentAfter = static_cast<double>(after - std::min(after, before)) / (1 << 20);
      gStallRounds.push_back(f);
    }
  }
}

#ifdef OSTRO_HAVE_RECEPTION
void BM_Collector(benchmark::State& state) {
  PrivateRuntime runtime;
  auto collector = std::make_unique<TZRKWMCopyDataCollector>();
  collector->SetLogged(true);
  pid_t child = StartSender(WindowSender);
  auto start = Clock::now();
  size_t packets = RunWindow(state, *collector);
  auto elapsed = Clock::now() - start;
  collector.reset();
  Finish(child);
  Report(state, "collector", packets, elapsed);
}
#endif

}  // namespace

BENCHMARK(BM_RawRoundTrip)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_MessageWindow)->Arg(0)->Arg(1000)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_StalledProducersMemory)->Iterations(1)->UseRealTime();
#ifdef OSTRO_HAVE_RECEPTION
BENCHMARK(BM_Collector)->UseRealTime()->MinTime(1.0);
#endif

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (size_t i = 0; i < gStallRounds.size(); ++i)
    std::printf(
        "stalled producers, round %zu: peak %.2fx the bytes sent (target at most 1.2x), "
        "%.1f MiB resident after the drop\n",
        i + 1, gStallRounds[i].peakRatio, gStallRounds[i].residentAfter);
  auto none = gRates.find("message window");
  auto crowded = gRates.find("message window, 1000 idle");
  if (none != gRates.end() && crowded != gRates.end() && none->second > 0)
    std::printf("one producer beside 1000 idle ones: %.2fx the same producer alone (target 0.9x)\n",
                crowded->second / none->second);
  auto raw = gRates.find("raw round trip");
  if (raw == gRates.end() || raw->second <= 0) return 0;
  std::printf("\npayload: %zu bytes\n", Payload().size());
  for (const auto& [name, rate] : gRates) {
    if (name == raw->first) continue;
    std::printf("%-16s %10.0f packets/s, %.2fx the raw round trip (%.0f packets/s; target 0.6x)\n",
                name.c_str(), rate, rate / raw->second, raw->second);
  }
  return 0;
}

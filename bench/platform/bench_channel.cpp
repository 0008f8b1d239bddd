// Packets per second from a second process over the local message channel,
// measured beside a raw request/reply over the same kind of socket (a Unix
// stream socket, one frame out, one answer byte back, blocking calls on both
// ends) with the same payload, in the same run. The payload is one encoded,
// realistic message; the receiving handler decodes it.
//
//   build-<name>/bench/platform/bench_channel
//
// prints each case's packets/s and, at the end, each case's ratio to the raw
// round trip (target: at least 0.6). Compare items_per_second: an iteration of
// a window case is one wake-up of the receiving loop, which may handle more
// than one packet.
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

void BM_MessageWindow(benchmark::State& state) {
  PrivateRuntime runtime;
  auto window = std::make_unique<MessageWindow>(kClass, kName, Decode);
  pid_t child = StartSender(WindowSender);
  auto start = Clock::now();
  size_t packets = RunWindow(state, *window);
  auto elapsed = Clock::now() - start;
  window.reset();
  Finish(child);
  Report(state, "message window", packets, elapsed);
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
BENCHMARK(BM_MessageWindow)->UseRealTime()->MinTime(1.0);
#ifdef OSTRO_HAVE_RECEPTION
BENCHMARK(BM_Collector)->UseRealTime()->MinTime(1.0);
#endif

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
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

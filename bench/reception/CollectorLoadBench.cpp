// Loading 1,000,000 realistic messages through a collector with no handlers,
// beside zlib inflate alone of the same body, in the same run:
//   - time: the streaming load (inflating on one thread, decoding on the
//     other) and the load with the whole-body inflater (libdeflate), each over
//     zlib inflate alone (streamed into one buffer, no messages made); in this
//     process, whose allocator has the memory from an earlier load, and once
//     in a fresh process, where the kernel must hand out every page;
//   - memory: the peak resident memory while loading over the memory the
//     loaded messages take once loaded (each load in a child process of its
//     own, so that what one load leaves in the allocator does not hide the
//     next one's memory);
//   - a 510 KB file that inflates to zeros: how long and how much memory it
//     takes to be refused.
// Run: build/bench/reception/bench_collector_load [--messages=N]
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/logmsg/RealisticMessages.h"
#include "logmsg/LogStream.h"
#include "logmsg/logfile/LogStreamReader.h"
#include "reception/LogCollector.h"

namespace {

size_t gMessages = 1000000;

struct Saved {
  std::vector<uint8_t> log;  // the whole log stream
  size_t bodySize = 0;       // inflated
  double saveSeconds = 0;
};

const Saved& SavedLog() {
  static Saved saved = [] {
    Saved s;
    TZRKLogCollector c;
    c.SetLogged(true);
    for (auto& m : RealisticMessages(gMessages)) c.ProcessMessage(m);
    ostro::MemoryStream out;
    auto t0 = std::chrono::steady_clock::now();
    c.SaveToStream(out);
    s.saveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    s.log = out.TakeBytes();
    for (const auto& m : c.MessageList()) s.bodySize += m->EncodedSize();
    return s;
  }();
  return saved;
}

// Resident memory from /proc: now, and the peak since ResetPeak().
size_t StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0) return std::strtoull(line.c_str() + n, nullptr, 10);
  return 0;
}
double ResidentMb() {
  return double(StatusKb("VmRSS:")) / 1024.0;
}
double PeakMb() {
  return double(StatusKb("VmHWM:")) / 1024.0;
}
void ResetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Wall time, and the CPU time of this thread and of the whole process: on a
// machine whose cores are busy with other work the wall time of two threads
// says little, their CPU times say what the work costs.
double CpuNow(clockid_t which) {
  timespec ts;
  clock_gettime(which, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}
struct Clock {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  double thread = CpuNow(CLOCK_THREAD_CPUTIME_ID);
  double process = CpuNow(CLOCK_PROCESS_CPUTIME_ID);
  double Wall() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  }
  double Thread() const { return CpuNow(CLOCK_THREAD_CPUTIME_ID) - thread; }
  // The CPU time of the other threads (the benchmark itself has none).
  double Others() const { return CpuNow(CLOCK_PROCESS_CPUTIME_ID) - process - Thread(); }
};

// CPU times of one streaming load: the reader alone (inflating thread, and
// decoding on this one), then the whole collector load on this thread.
struct CpuSplit {
  double inflating = 0, decoding = 0, accepting = 0;
};
CpuSplit StreamingCpu(benchmark::State& state) {
  const Saved& saved = SavedLog();
  CpuSplit r;
  {
    ostro::ViewStream in(saved.log.data(), saved.log.size());
    TZRKLogStreamReader::TZRKMessageList list;
    Clock clock;
    TZRKLogStreamReader reader(in);
    reader.ReadAll(list);
    r.decoding = clock.Thread();
    r.inflating = clock.Others();
    if (list.size() != gMessages) state.SkipWithError("read lost messages");
  }
  auto collector = std::make_unique<TZRKLogCollector>();
  collector->SetLogged(true);
  ostro::ViewStream in(saved.log.data(), saved.log.size());
  Clock clock;
  collector->LoadFromStream(in);
  r.accepting = std::max(0.0, clock.Thread() - r.decoding);
  return r;
}

// zlib alone: the body inflated into one reused buffer, nothing else.
double InflateAlone(const uint8_t* body, size_t size, double* cpu = nullptr) {
  z_stream z{};
  inflateInit(&z);
  std::vector<uint8_t> out(128 * 1024);
  z.next_in = const_cast<Bytef*>(body);
  z.avail_in = static_cast<uInt>(size);
  Clock clock;
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    rc = inflate(&z, Z_NO_FLUSH);
    benchmark::DoNotOptimize(out.data());
  }
  double t = clock.Wall();
  if (cpu) *cpu = clock.Thread();
  inflateEnd(&z);
  return rc == Z_STREAM_END ? t : -1;
}

struct Load {
  double seconds = 0;
  double peakMb = 0;    // above the resident memory before the load
  double loadedMb = 0;  // the loaded messages, once loaded
};

// One load, in a child process of its own, so that what earlier loads left in
// the allocator cannot hide memory: the child starts from the same heap each
// time. ok is false when the load lost messages.
struct LoadOutcome {
  Load load;
  bool ok = false;
};

// Runs f() in a child process and returns what it returned (a plain struct).
template <class R, class F>
R InChild(F f) {
  int fds[2];
  if (pipe(fds) != 0) return R{};
  pid_t pid = fork();
  if (pid == 0) {
    R r = f();
    (void)!write(fds[1], &r, sizeof r);
    _exit(0);
  }
  close(fds[1]);
  R r{};
  if (read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r = R{};
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return r;
}

LoadOutcome LoadInChild(uint64_t wholeLimit) {
  return InChild<LoadOutcome>([wholeLimit] {
    const Saved& saved = SavedLog();
    LoadOutcome r;
    auto collector = std::make_unique<TZRKLogCollector>();
    collector->SetLogged(true);
    TZRKLogReadOptions options;
    options.WholeInflateLimit = wholeLimit;
    collector->SetReadOptions(options);
    ostro::ViewStream in(saved.log.data(), saved.log.size());
    ResetPeak();
    const double before = ResidentMb();
    Clock clock;
    auto result = collector->LoadFromStream(in);
    r.load.seconds = clock.Wall();
    r.load.peakMb = PeakMb() - before;
    r.load.loadedMb = ResidentMb() - before;
    r.ok =
        result.Status == TZRKLogCollector::lrLoaded && collector->MessageList().size() == gMessages;
    return r;
  });
}

// One load in this process, whose allocator already holds the memory of an
// earlier load: the steady state of a console that opens one log after
// another.
double LoadHere(uint64_t wholeLimit, benchmark::State& state) {
  const Saved& saved = SavedLog();
  auto collector = std::make_unique<TZRKLogCollector>();
  collector->SetLogged(true);
  TZRKLogReadOptions options;
  options.WholeInflateLimit = wholeLimit;
  collector->SetReadOptions(options);
  ostro::ViewStream in(saved.log.data(), saved.log.size());
  Clock clock;
  auto result = collector->LoadFromStream(in);
  const double t = clock.Wall();
  if (result.Status != TZRKLogCollector::lrLoaded || collector->MessageList().size() != gMessages)
    state.SkipWithError("load lost messages");
  return t;
}

constexpr uint64_t kStream = 0;
constexpr uint64_t kWhole = uint64_t{1} << 30;

void BM_LoadBesideInflate(benchmark::State& state) {
  const Saved& saved = SavedLog();
  const uint8_t* body = saved.log.data() + kLogStreamHeaderSize;
  const size_t bodyCompressed = saved.log.size() - kLogStreamHeaderSize;
  LoadHere(kStream, state);  // the allocator's memory, once
  double inflate = 0, streamed = 0, whole = 0, inflateCpu = 0;
  CpuSplit cpu;
  for (auto _ : state) {
    double c = 0;
    inflate += InflateAlone(body, bodyCompressed, &c);
    inflateCpu += c;
    const double s = LoadHere(kStream, state);
    streamed += s;
    whole += LoadHere(kWhole, state);
    const CpuSplit split = StreamingCpu(state);
    cpu.inflating += split.inflating;
    cpu.decoding += split.decoding;
    cpu.accepting += split.accepting;
    state.SetIterationTime(s);
  }
  const LoadOutcome so = LoadInChild(kStream);
  const LoadOutcome wo = LoadInChild(kWhole);
  if (!so.ok || !wo.ok) state.SkipWithError("load lost messages");
  const double it = double(state.iterations());
  inflate /= it;
  streamed /= it;
  whole /= it;
  inflateCpu /= it;
  cpu.inflating /= it;
  cpu.decoding /= it;
  cpu.accepting /= it;
  // Two free cores would run the two threads side by side, then accept.
  const double twoCores = std::max(cpu.inflating, cpu.decoding) + cpu.accepting;
  const Load& sc = so.load;
  const Load& wc = wo.load;
  state.counters["inflate_ms"] = 1000 * inflate;
  state.counters["load_ms"] = 1000 * streamed;
  state.counters["load_whole_ms"] = 1000 * whole;
  state.counters["load_per_inflate"] = streamed / inflate;
  state.counters["load_whole_per_inflate"] = whole / inflate;
  state.counters["peak_per_loaded"] = sc.peakMb / sc.loadedMb;
  state.counters["peak_whole_per_loaded"] = wc.peakMb / wc.loadedMb;
  std::printf(
      "%zu messages, %.1f MB compressed, %.1f MB inflated (saved in %.0f ms)\n"
      "zlib inflate alone                %7.0f ms\n"
      "streaming load                    %7.0f ms  ratio %.2f (target <= 1.1)\n"
      "whole-body load (libdeflate)      %7.0f ms  ratio %.2f (target <= 0.6)\n"
      "in a fresh process, where every page of the messages is new to it:\n"
      "streaming load                    %7.0f ms  ratio %.2f\n"
      "whole-body load                   %7.0f ms  ratio %.2f\n"
      "streaming peak %.0f MB beside %.0f MB loaded: ratio %.2f (target <= 1.2)\n"
      "whole-body peak %.0f MB beside %.0f MB loaded: ratio %.2f\n"
      "CPU time: zlib inflate alone %.0f ms; streaming load: inflating thread %.0f ms (ratio "
      "%.2f), decoding thread %.0f ms while reading, then %.0f ms accepting the messages;\n"
      "on two free cores: max(inflating, decoding) + accepting = %.0f ms, ratio %.2f\n",
      gMessages, bodyCompressed / 1e6, saved.bodySize / 1e6, 1000 * saved.saveSeconds,
      1000 * inflate, 1000 * streamed, streamed / inflate, 1000 * whole, whole / inflate,
      1000 * sc.seconds, sc.seconds / inflate, 1000 * wc.seconds, wc.seconds / inflate, sc.peakMb,
      sc.loadedMb, sc.peakMb / sc.loadedMb, wc.peakMb, wc.loadedMb, wc.peakMb / wc.loadedMb,
      1000 * inflateCpu, 1000 * cpu.inflating, cpu.inflating / inflateCpu, 1000 * cpu.decoding,
      1000 * cpu.accepting, 1000 * twoCores, twoCores / inflateCpu);
  state.counters["two_cores_per_inflate_cpu"] = twoCores / inflateCpu;
}

BENCHMARK(BM_LoadBesideInflate)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A header announcing 1000 messages over a body that inflates to zeros, about
// 510 KB on disk.
std::string ZeroBombFile() {
  namespace fs = std::filesystem;
  std::string path =
      (fs::temp_directory_path() / ("ostro-bomb-" + std::to_string(getpid()))).string();
  std::ofstream out(path, std::ios::binary);
  const char header[18] = {'Z', 'R', 'K', 'L', 'O', 'G', char(0xE8), 3, 0, 0};
  out.write(header, sizeof header);
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  std::vector<uint8_t> zeros(1 << 20), packed(1 << 16);
  for (int i = 0; i <= 527; ++i) {
    z.next_in = zeros.data();
    z.avail_in = static_cast<uInt>(zeros.size());
    int flush = i == 527 ? Z_FINISH : Z_NO_FLUSH;
    int rc;
    do {
      z.next_out = packed.data();
      z.avail_out = static_cast<uInt>(packed.size());
      rc = deflate(&z, flush);
      out.write(reinterpret_cast<const char*>(packed.data()), packed.size() - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
  }
  deflateEnd(&z);
  return path;
}

void BM_ZeroBombRefused(benchmark::State& state) {
  const std::string path = ZeroBombFile();
  const double fileMb = double(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
  double seconds = 0, total = 0, peakMb = 0;
  std::string error;
  struct Refusal {
    double seconds = 0;
    double peakMb = 0;
    bool damaged = false;
    char error[64] = {};
  };
  for (auto _ : state) {
    // In a child of its own, whose memory grows only with what this load takes.
    const Refusal r = InChild<Refusal>([&path] {
      Refusal out;
      TZRKLogCollector collector;
      collector.SetLogged(true);
      ResetPeak();
      const double before = ResidentMb();
      Clock clock;
      auto result = collector.LoadFromFile(path);
      out.seconds = clock.Wall();
      out.peakMb = PeakMb() - before;
      out.damaged = result.Status == TZRKLogCollector::lrDamaged;
      std::snprintf(out.error, sizeof out.error, "%s", result.Error.c_str());
      return out;
    });
    seconds = std::max(seconds, r.seconds);
    total += r.seconds;
    peakMb = std::max(peakMb, r.peakMb);
    error = r.error;
    if (!r.damaged) state.SkipWithError("bomb not refused");
    state.SetIterationTime(r.seconds);
  }
  std::filesystem::remove(path);
  state.counters["refused_ms"] = 1000 * seconds;
  state.counters["peak_beyond_file_MB"] = peakMb - fileMb;
  std::printf(
      "zero bomb of %.0f KB refused (\"%s\") in %.2f ms on average, %.2f ms at most (target "
      "<= 10), peak %.2f MB, %.2f MB beyond the file size (target <= 1)\n",
      fileMb * 1024, error.c_str(), 1000 * total / double(state.iterations()), 1000 * seconds,
      peakMb, peakMb - fileMb);
}

BENCHMARK(BM_ZeroBombRefused)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--messages=", 11) == 0) gMessages = std::stoul(argv[i] + 11);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

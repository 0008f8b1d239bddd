// Saving and loading 1,000,000 realistic messages through a collector with no
// handlers, beside zlib inflate alone of the same body; and the memory each
// stored message takes beside its encoded size.
// Run: build/bench/reception/bench_collector_load [--messages=N]
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/logmsg/RealisticMessages.h"
#include "logmsg/LogStream.h"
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

size_t HeapInUse() {
  struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd;
}

// Wall and CPU time together: on a shared machine the CPU time (user and
// system, page faults included) is the steadier of the two.
struct Clock {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  double cpu = Cpu();
  static double Cpu() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
  }
  double Wall() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  }
  double CpuSince() const { return Cpu() - cpu; }
};

void BM_LoadBesideInflate(benchmark::State& state) {
  const Saved& saved = SavedLog();
  const uint8_t* body = saved.log.data() + kLogStreamHeaderSize;
  size_t bodyCompressed = saved.log.size() - kLogStreamHeaderSize;
  double inflateWall = 0, inflateCpu = 0, loadWall = 0, loadCpu = 0, bytesPerMessage = 0;
  for (auto _ : state) {
    // Inflate alone, into a buffer of its own as a loader would need.
    Clock inflateClock;
    {
      std::unique_ptr<uint8_t[]> inflated(new uint8_t[saved.bodySize]);
      uLongf n = saved.bodySize;
      if (uncompress(inflated.get(), &n, body, bodyCompressed) != Z_OK || n != saved.bodySize)
        state.SkipWithError("inflate failed");
      benchmark::DoNotOptimize(inflated.get());
    }
    inflateWall += inflateClock.Wall();
    inflateCpu += inflateClock.CpuSince();

    auto collector = std::make_unique<TZRKLogCollector>();
    collector->SetLogged(true);
    size_t before = HeapInUse();
    ostro::ViewStream in(saved.log.data(), saved.log.size());
    Clock loadClock;
    collector->LoadFromStream(in);
    double wall = loadClock.Wall();
    loadWall += wall;
    loadCpu += loadClock.CpuSince();
    size_t after = HeapInUse();
    if (collector->MessageList().size() != gMessages) state.SkipWithError("load lost messages");
    state.SetIterationTime(wall);
    bytesPerMessage = double(after - before) / double(gMessages);
    state.PauseTiming();
    collector.reset();
    state.ResumeTiming();
  }
  double it = double(state.iterations());
  double encodedPerMessage = double(saved.bodySize) / double(gMessages);
  state.counters["messages"] = double(gMessages);
  state.counters["inflate_ms"] = 1000 * inflateWall / it;
  state.counters["load_ms"] = 1000 * loadWall / it;
  state.counters["load_per_inflate"] = loadWall / inflateWall;
  state.counters["load_per_inflate_cpu"] = loadCpu / inflateCpu;
  state.counters["encoded_B_per_msg"] = encodedPerMessage;
  state.counters["memory_B_per_msg"] = bytesPerMessage;
  state.counters["memory_per_encoded"] = bytesPerMessage / encodedPerMessage;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * gMessages));
  std::printf(
      "%zu messages\n"
      "load %.0f ms (cpu %.0f) beside inflate alone %.0f ms (cpu %.0f): ratio %.2f, cpu %.2f "
      "(target <= 2)\n"
      "memory %.0f bytes per stored message beside %.0f encoded: ratio %.2f (target <= 2)\n"
      "save %.0f ms\n",
      gMessages, 1000 * loadWall / it, 1000 * loadCpu / it, 1000 * inflateWall / it,
      1000 * inflateCpu / it, loadWall / inflateWall, loadCpu / inflateCpu, bytesPerMessage,
      encodedPerMessage, bytesPerMessage / encodedPerMessage, 1000 * saved.saveSeconds);
}

BENCHMARK(BM_LoadBesideInflate)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--messages=", 11) == 0) gMessages = std::stoul(argv[i] + 11);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

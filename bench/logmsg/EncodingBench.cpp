// Encoding and decoding a realistic mix of messages, beside memcpy of the same
// bytes. Run: build/bench/logmsg/bench_encoding
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "bench/logmsg/RealisticMessages.h"

namespace {

// The same count sizes the generated set and the items reported per iteration, so Report assumes
// every pass handles exactly this many messages.
constexpr size_t kMessages = 20000;

// Built once, on the first call, and then shared by all three benchmarks. BM_Encode and BM_Decode
// reach it before their timed loops, so generation is never timed.
const std::vector<std::unique_ptr<TZRKLogMessage>>& Messages() {
  static auto messages = RealisticMessages(kMessages);
  return messages;
}

// Each message's encoding is appended in order. BM_Decode reads these bytes back and BM_Memcpy
// copies them, so all three benchmarks handle the same byte count.
const std::string& Encoded() {
  static std::string bytes = [] {
    std::string out;
    for (const auto& m : Messages()) m->AppendEncoding(out);
    return out;
  }();
  return bytes;
}

void Report(benchmark::State& state) {
  // Items per run are iterations times 20000. Bytes per run are iterations times the encoded size,
  // so the three byte rates can be compared directly.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kMessages));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Encoded().size()));
}

void BM_Encode(benchmark::State& state) {
  std::string out;
  // Reserving the final size up front, and clearing without shrinking, keeps reallocation out of
  // the timed appends.
  out.reserve(Encoded().size());
  for (auto _ : state) {
    out.clear();
    for (const auto& m : Messages()) m->AppendEncoding(out);
    benchmark::DoNotOptimize(out.data());
  }
  Report(state);
}

void BM_Decode(benchmark::State& state) {
  const std::string& bytes = Encoded();
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  std::vector<std::unique_ptr<TZRKLogMessage>> out;
  out.reserve(kMessages);
  for (auto _ : state) {
    out.clear();
    // A fresh pool each pass means no pass starts with what an earlier pass put into it.
    TZRKLogMessage::IdentityPool pool;
    size_t pos = 0;
    while (pos < bytes.size()) {
      auto m = std::make_unique<TZRKLogMessage>(TZRKLogMessage::BlankTag{});
      // The result is the number of bytes the message consumed, and 0 marks a decode failure.
      size_t used = m->DecodeFrom(data + pos, bytes.size() - pos, &pool);
      if (used == 0) state.SkipWithError("decode failed");
      pos += used;
      out.push_back(std::move(m));
    }
    benchmark::DoNotOptimize(out.data());
  }
  Report(state);
}

void BM_Memcpy(benchmark::State& state) {
  const std::string& bytes = Encoded();
  std::string out(bytes.size(), '\0');
  for (auto _ : state) {
    std::memcpy(out.data(), bytes.data(), bytes.size());
    benchmark::ClobberMemory();
  }
  Report(state);
}

BENCHMARK(BM_Encode);
BENCHMARK(BM_Decode);
BENCHMARK(BM_Memcpy);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Ratios against memcpy of the same bytes, from one run of each.
  struct Collect : benchmark::ConsoleReporter {
    std::map<std::string, double> seconds;
    // Each run's adjusted real time is turned into seconds by dividing by the unit multiplier. For
    // example, 1500 ns divided by 1e9 gives 1.5e-6 s.
    void ReportRuns(const std::vector<Run>& runs) override {
      for (const auto& r : runs)
        seconds[r.benchmark_name()] =
            r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      ConsoleReporter::ReportRuns(runs);
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // operator[] yields 0 when BM_Memcpy was filtered out, so the ratios are then skipped.
  double copy = reporter.seconds["BM_Memcpy"];
  if (copy > 0) {
    std::printf("%zu messages, %zu encoded bytes (%.1f bytes per message)\n", kMessages,
                Encoded().size(), double(Encoded().size()) / kMessages);
    // The count check keeps filtered-out benchmarks from being inserted with 0 and printed.
    for (const char* name : {"BM_Encode", "BM_Decode"})
      if (reporter.seconds.count(name))
        std::printf("%s takes %.1fx the time of memcpy of the same bytes\n", name,
                    reporter.seconds[name] / copy);
  }
  benchmark::Shutdown();
  return 0;
}

// What a producer pays for a message, and how fast messages reach a receiver
// in another process, each measured beside its baseline in the same run:
//
//   CallerCost/SendString a session's SendString into the console transport
//                         (receiver running, queue not full): what a program pays
//   CallerCost/Transport  the transport's share of it: a message built with
//                         the least work, handed to SendMsg
//   CallerCost/Spdlog     spdlog's asynchronous logger, same text, null sink
//   Throughput/Transport  messages per second from one producer thread until
//                         the receiver has answered every one
//   Throughput/RawChannel request/reply round trips of the channel's socket
//                         with the same packet
//   CallerCost/MethodScope a TZRKMethodScope entered and left (two messages),
//                         per scope, beside two SendString calls
//   CompiledAway/Calls    a loop of logging macros built with
//                         OSTROLOG_NO_LOGGING, beside CompiledAway/EmptyLoop
//
// The ratios are printed at the end (targets: caller cost at most 2x spdlog's,
// throughput at least 0.5x the raw round trip, a method scope at most 2x two
// SendString calls, compiled-away calls no slower than the empty loop). Run:
//   build/bench/producer/producer_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "bench/producer/DisabledCalls.h"
#include "logmsg/LogMessage.h"
#include "logmsg/LogMethodScope.h"
#include "logmsg/LogSession.h"
#include "logmsg/Subtypes.h"
#include "logmsg/WMCopyDataTransport.h"
#include "logmsg/tests/internal/ReceiverProcess.h"
#include "platform/MessageWindow.h"
#include "platform/Process.h"

#ifdef OSTRO_HAVE_SPDLOG
#include <spdlog/async.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>
#endif

using ostro::testing::ReceiverProcess;

namespace {

constexpr char16_t kValue[] = u"the quick brown fox jumps over the lazy dog";
constexpr char kValue8[] = "the quick brown fox jumps over the lazy dog";

struct Results {
  double sessionCallNs = 0;
  double transportCallNs = 0;
  double spdlogCallNs = 0;
  double transportPerSecond = 0;
  double rawPerSecond = 0;
  double scopeNs = 0;
  double disabledNs = 0;
  double emptyNs = 0;
} results;

TZRKLogCustomSession* GlobalLogSessionForBench() {
  static TZRKLogSession session(nullptr, u"Off", nullptr);
  return &session;
}

ReceiverProcess& Receiver() {
  static ReceiverProcess receiver(ReceiverProcess::UniqueName("bench-cls"),
                                  ReceiverProcess::UniqueName("bench-win"));
  return receiver;
}

std::shared_ptr<const TZRKLogMessage::Identity> ProducerIdentity() {
  static auto identity = std::make_shared<const TZRKLogMessage::Identity>(
      TZRKLogMessage::Identity{u"Root", u"benchhost", u"bench", u"producer_bench"});
  return identity;
}

// What a session's SendString does on the calling thread before the transport.
std::unique_ptr<TZRKLogMessage> StringMessage(std::u16string_view name, std::u16string_view value) {
  auto m = std::make_unique<TZRKLogMessage>();
  m->SetSharedIdentity(ProducerIdentity());
  static const uint32_t pid = ostro::platform::CurrentProcessId();
  m->SetProcessId(pid);
  m->SetLogLevel(200);
  m->SetMessageType(mtDataMessage);
  m->MessageSubType().SetAsGUID(SubtypeString);
  std::u16string title;
  title.reserve(name.size() + 1 + value.size());
  title.append(name).append(u"=").append(value);
  m->SetTitle(std::move(title));
  return m;
}

std::shared_ptr<TZRKWMCopyDataTransport> OpenTransport() {
  auto t =
      std::make_shared<TZRKWMCopyDataTransport>(Receiver().ClassName(), Receiver().WindowName());
  t->SetActive(true);
  return t;
}

// Batches that fit the queue, so the caller never waits for the receiver; the
// queue is emptied between batches, outside the measured time. The emptying
// costs far more wall time than the batch, so these run a fixed number of
// batches instead of a minimum time.
constexpr int kBatch = 100;

void CallerCostSendString(benchmark::State& state) {
  if (!Receiver().Ready()) return state.SkipWithError("receiver did not start");
  auto t = OpenTransport();
  TZRKLogSession session(nullptr, u"Bench", t);
  int64_t items = 0;
  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(session.SendString(u"Name", kValue));
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    seconds += elapsed.count();
    items += kBatch;
    t->Flush();
  }
  state.SetItemsProcessed(items);
  results.sessionCallNs = seconds * 1e9 / items;
  state.counters["ns_per_call"] = results.sessionCallNs;
}

void CallerCostTransport(benchmark::State& state) {
  if (!Receiver().Ready()) return state.SkipWithError("receiver did not start");
  auto t = OpenTransport();
  int64_t items = 0;
  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) {
      auto m = StringMessage(u"Name", kValue);
      benchmark::DoNotOptimize(t->SendMsg(m));
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    seconds += elapsed.count();
    items += kBatch;
    t->Flush();
  }
  state.SetItemsProcessed(items);
  results.transportCallNs = seconds * 1e9 / items;
  state.counters["ns_per_call"] = results.transportCallNs;
}

// Each scope sends two messages; a batch stays within the queue.
void CallerCostMethodScope(benchmark::State& state) {
  if (!Receiver().Ready()) return state.SkipWithError("receiver did not start");
  auto t = OpenTransport();
  TZRKLogSession session(nullptr, u"Bench", t);
  int64_t items = 0;
  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch / 2; ++i) {
      TZRKMethodScope scope(&session, TZRKMethodName{u"the quick brown fox"});
      benchmark::DoNotOptimize(scope.Entered());
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    seconds += elapsed.count();
    items += kBatch / 2;
    t->Flush();
  }
  state.SetItemsProcessed(items);
  results.scopeNs = seconds * 1e9 / items;
  state.counters["ns_per_scope"] = results.scopeNs;
}

constexpr int kLoop = 1 << 20;

void CompiledAwayCalls(benchmark::State& state) {
  for (auto _ : state) LoopWithDisabledCalls(GlobalLogSessionForBench(), kLoop);
  state.SetItemsProcessed(state.iterations() * kLoop);
}

void CompiledAwayEmptyLoop(benchmark::State& state) {
  for (auto _ : state) EmptyLoop(GlobalLogSessionForBench(), kLoop);
  state.SetItemsProcessed(state.iterations() * kLoop);
}

#ifdef OSTRO_HAVE_SPDLOG
void CallerCostSpdlog(benchmark::State& state) {
  spdlog::init_thread_pool(8192, 1);
  auto logger = std::make_shared<spdlog::async_logger>(
      "bench", std::make_shared<spdlog::sinks::null_sink_mt>(), spdlog::thread_pool(),
      spdlog::async_overflow_policy::block);
  int64_t items = 0;
  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) logger->info("{}={}", "Name", kValue8);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    seconds += elapsed.count();
    items += kBatch;
    while (spdlog::thread_pool()->queue_size() > 0) std::this_thread::yield();
  }
  state.SetItemsProcessed(items);
  results.spdlogCallNs = seconds * 1e9 / items;
  state.counters["ns_per_call"] = results.spdlogCallNs;
  spdlog::shutdown();
}
#endif

constexpr int kRun = 1000;

void ThroughputTransport(benchmark::State& state) {
  if (!Receiver().Ready()) return state.SkipWithError("receiver did not start");
  auto t = OpenTransport();
  int64_t items = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int i = 0; i < kRun; ++i) {
      auto m = StringMessage(u"Name", kValue);
      benchmark::DoNotOptimize(t->SendMsg(m));
    }
    t->Flush();  // every message answered by the receiver
    items += kRun;
  }
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  state.SetItemsProcessed(items);
  results.transportPerSecond = items / elapsed.count();
  state.counters["msgs_per_s"] = results.transportPerSecond;
}

void ThroughputRawChannel(benchmark::State& state) {
  if (!Receiver().Ready()) return state.SkipWithError("receiver did not start");
  std::string packet;
  StringMessage(u"Name", kValue)->AppendEncoding(packet);
  ostro::platform::PacketSender sender(Receiver().ClassName(), Receiver().WindowName());
  int64_t items = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int i = 0; i < kRun; ++i)
      benchmark::DoNotOptimize(sender.Send(packet.data(), packet.size()));
    items += kRun;
  }
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  state.SetItemsProcessed(items);
  results.rawPerSecond = items / elapsed.count();
  state.counters["msgs_per_s"] = results.rawPerSecond;
}

// Keeps the per-item times of the two compiled-away loops for the summary.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations == 0) continue;
      double ns = run.real_accumulated_time / static_cast<double>(run.iterations) * 1e9 / kLoop;
      if (run.benchmark_name().starts_with("CompiledAway/Calls")) results.disabledNs = ns;
      if (run.benchmark_name().starts_with("CompiledAway/EmptyLoop")) results.emptyNs = ns;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

BENCHMARK(CallerCostSendString)->Name("CallerCost/SendString")->UseManualTime()->Iterations(300);
BENCHMARK(CallerCostTransport)->Name("CallerCost/Transport")->UseManualTime()->Iterations(300);
#ifdef OSTRO_HAVE_SPDLOG
BENCHMARK(CallerCostSpdlog)->Name("CallerCost/Spdlog")->UseManualTime()->Iterations(300);
#endif
BENCHMARK(CallerCostMethodScope)->Name("CallerCost/MethodScope")->UseManualTime()->Iterations(300);
BENCHMARK(CompiledAwayCalls)->Name("CompiledAway/Calls")->MinTime(0.5);
BENCHMARK(CompiledAwayEmptyLoop)->Name("CompiledAway/EmptyLoop")->MinTime(0.5);
BENCHMARK(ThroughputTransport)->Name("Throughput/Transport")->UseRealTime()->MinTime(2.0);
BENCHMARK(ThroughputRawChannel)->Name("Throughput/RawChannel")->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) {
  Receiver();  // fork before any benchmark starts threads
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (results.sessionCallNs > 0 && results.spdlogCallNs > 0)
    std::printf(
        "caller cost: SendString %.0f ns, transport share %.0f ns, spdlog async %.0f ns; "
        "ratio SendString/spdlog %.2fx (target <= 2x), transport/spdlog %.2fx\n",
        results.sessionCallNs, results.transportCallNs, results.spdlogCallNs,
        results.sessionCallNs / results.spdlogCallNs,
        results.transportCallNs / results.spdlogCallNs);
  if (results.transportPerSecond > 0 && results.rawPerSecond > 0)
    std::printf(
        "throughput: transport %.0f msg/s, raw round trip %.0f msg/s, ratio %.2fx (target >= "
        "0.5x)\n",
        results.transportPerSecond, results.rawPerSecond,
        results.transportPerSecond / results.rawPerSecond);
  if (results.scopeNs > 0 && results.sessionCallNs > 0)
    std::printf(
        "method scope: enter+leave %.0f ns, two SendString %.0f ns, ratio %.2fx (target <= 2x)\n",
        results.scopeNs, 2 * results.sessionCallNs, results.scopeNs / (2 * results.sessionCallNs));
  if (results.disabledNs > 0 && results.emptyNs > 0)
    std::printf(
        "compiled away: %.3f ns per loop pass with three disabled calls, %.3f ns empty, ratio "
        "%.2fx (target: no measurable difference)\n",
        results.disabledNs, results.emptyNs, results.disabledNs / results.emptyNs);
  return 0;
}

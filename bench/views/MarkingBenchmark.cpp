// Marking and filtering: every message goes through a view's chain and, when
// it passes, through the view's ten markers, as the log tree does for each
// line it adds. One iteration is 1,000,000 messages, so the time per
// iteration in milliseconds reads as nanoseconds per message; the counter
// ns_per_message says the same.
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "views/LogColoredMarker.h"
#include "views/LogTreeLine.h"
#include "views/LogView.h"

namespace {

// CPU time of this thread: the machine may be shared, wall time is not the
// cost of the work.
double ThreadCpuNs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

constexpr int kMessages = 1000000;

class NullLine : public IZRKLogTreeLine {
 public:
  const TZRKLogMessage& Message() const override { return *FMessage; }
  void SetLineHidden(bool hidden) override { FHidden = hidden; }
  void SetOwnBackground(uint32_t color) override { FColor = color; }
  void Reset(const TZRKLogMessage& message) { FMessage = &message; }

 private:
  const TZRKLogMessage* FMessage = nullptr;
  bool FHidden = false;
  uint32_t FColor = 0;
};

std::vector<std::unique_ptr<TZRKLogMessage>> Messages() {
  std::vector<std::unique_ptr<TZRKLogMessage>> pool;
  const char* titles[] = {"Request served",    "Cache miss for key 17", "Connection reset by peer",
                          "User logged in",    "Disk almost full",      "Retrying in 5 s",
                          "Query took 120 ms", "Shutting down"};
  for (int i = 0; i < 1024; ++i) {
    auto m = std::make_unique<TZRKLogMessage>();
    m->SetAppName(i % 4 ? u"Server" : u"Client");
    m->SetComputerName(u"HOST" + ostro::U16(std::to_string(i % 3)));
    m->SetProcessId(1000 + i % 50);
    m->SetThreadId(1 + i % 7);
    m->SetLogLevel(i % 5 == 0 ? 5000 : 200);
    m->SetTitle(ostro::U16(titles[i % 8]) + u" #" + ostro::U16(std::to_string(i)));
    m->SetMessageType(mtDataMessage);
    pool.push_back(std::move(m));
  }
  return pool;
}

// matchFirst: where a message is taken (0 = no marker takes any message, so
// all ten are tried for every line; otherwise the markers mostly take lines).
std::unique_ptr<TZRKLogView> TenMarkerView(bool mostlyTaken) {
  auto view = std::make_unique<TZRKLogView>(u"bench");
  view->FilterController().SetAsString(
      u"SELECT FROM TZRKLogMessage WHERE AppName EQUAL \"Server\" OR LogLevel GREATER \"1000\"");
  const char16_t* never[] = {
      u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"panic\" ",
      u"SELECT FROM TZRKLogMessage WHERE ProcessId EQUAL \"7\" ",
      u"SELECT FROM TZRKLogMessage WHERE Title REGEXP \"^Fatal\" ",
      u"SELECT FROM TZRKLogMessage WHERE ComputerName EQUAL \"HOST9\" AND LogLevel GREATER "
      u"\"100\" ",
      u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"timeout\" OR Title CONTAINS \"refused\" ",
      u"SELECT FROM TZRKLogMessage WHERE ThreadId GREATER \"100\" ",
      u"SELECT FROM TZRKLogMessage WHERE UserName EQUAL \"root\" ",
      u"SELECT FROM TZRKLogMessage WHERE Title REGEXP \"(?i)segfault\" ",
      u"SELECT FROM TZRKLogMessage WHERE SessionName EQUAL \"Debug\" ",
      u"SELECT FROM TZRKLogMessage WHERE LogLevel GREATER \"9000\" ",
  };
  for (int i = 0; i < 10; ++i) {
    auto marker = std::make_unique<TZRKLogColoredMarker>();
    marker->SetColor(i == 9 ? clNone : 0x0000FF + static_cast<uint32_t>(i));
    if (mostlyTaken && i == 2)
      marker->FilterController().SetAsString(
          u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"e\" ");
    else
      marker->FilterController().SetAsString(never[i]);
    view->Markers().Add(std::move(marker));
  }
  return view;
}

void RunView(benchmark::State& state, TZRKLogView& view, bool mark) {
  auto pool = Messages();
  NullLine line;
  size_t shown = 0;
  double cpuNs = 0;
  for (auto _ : state) {
    const double start = ThreadCpuNs();
    for (int i = 0; i < kMessages; ++i) {
      const TZRKLogMessage& message = *pool[static_cast<size_t>(i) & 1023];
      if (!view.FilterController().IsObjectAvailable(message)) continue;
      ++shown;
      if (mark) {
        line.Reset(message);
        benchmark::DoNotOptimize(view.Markers().MarkItem(line, nullptr));
      }
    }
    cpuNs += ThreadCpuNs() - start;
  }
  benchmark::DoNotOptimize(shown);
  state.SetItemsProcessed(state.iterations() * kMessages);
  state.counters["ns_per_message"] = cpuNs / (static_cast<double>(state.iterations()) * kMessages);
}

void BM_MarkTenMarkersNoneTakes(benchmark::State& state) {
  auto view = TenMarkerView(false);
  RunView(state, *view, true);
}

void BM_MarkTenMarkersThirdTakes(benchmark::State& state) {
  auto view = TenMarkerView(true);
  RunView(state, *view, true);
}

// The view's chain alone, for comparison: what marking adds on top of it.
void BM_ViewChainOnly(benchmark::State& state) {
  auto view = TenMarkerView(false);
  RunView(state, *view, false);
}

}  // namespace

BENCHMARK(BM_ViewChainOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MarkTenMarkersNoneTakes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MarkTenMarkersThirdTakes)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();

// Auto-view rules: the six built-in rules are asked for a view for each of
// 1,000,000 messages from 50 processes, as the message intake does while
// automatic views are on. After the first message of each process every key
// is known, so this measures the known-key path: one hash look-up per rule.
// One iteration is 1,000,000 messages: milliseconds per iteration read as
// nanoseconds per message (the counter ns_per_message says the same).
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "views/MTree.h"
#include "views/TriggerList.h"
#include "views/ViewsFile.h"

namespace {

// CPU time of this thread: the machine may be shared, wall time is not the
// cost of the work.
double ThreadCpuNs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

constexpr int kMessages = 1000000;
constexpr int kProcesses = 50;

std::vector<std::unique_ptr<TZRKLogMessage>> Messages() {
  std::vector<std::unique_ptr<TZRKLogMessage>> pool;
  for (int p = 0; p < kProcesses; ++p) {
    for (int t = 0; t < 4; ++t) {
      auto m = std::make_unique<TZRKLogMessage>();
      const std::string n = std::to_string(p);
      m->SetAppName(u"Application number " + ostro::U16(n));
      m->SetComputerName(u"BUILD-HOST-" + ostro::U16(std::to_string(p % 5)));
      m->SetSessionName(u"Session " + ostro::U16(std::to_string(p % 10)));
      m->SetUserName(u"user" + ostro::U16(std::to_string(p % 3)));
      m->SetProcessId(4000 + static_cast<uint32_t>(p) * 4);
      m->SetThreadId(100000 + static_cast<uint32_t>(p) * 16 + static_cast<uint32_t>(t));
      m->SetTitle(u"message");
      m->SetMessageType(mtDataMessage);
      pool.push_back(std::move(m));
    }
  }
  return pool;
}

void BM_SixRulesFiftyProcesses(benchmark::State& state) {
  TZRKMTree tree;
  TZRKViewsFile::BuildDefault(tree);
  auto rules = TZRKTriggerList::CreateBuiltIn(tree);
  auto pool = Messages();
  size_t made = 0;
  double cpuNs = 0;
  for (auto _ : state) {
    const double start = ThreadCpuNs();
    for (int i = 0; i < kMessages; ++i) {
      const TZRKLogMessage& message = *pool[static_cast<size_t>(i) % pool.size()];
      for (int r = 0; r < rules->Count(); ++r) {
        std::unique_ptr<TZRKLogView> view = rules->Item(r)->GetAutoView(message);
        if (view) {
          ++made;
          tree.Add(nullptr, std::move(view));
        }
      }
    }
    cpuNs += ThreadCpuNs() - start;
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
  state.counters["views_made"] = static_cast<double>(made);
  state.counters["ns_per_message"] = cpuNs / (static_cast<double>(state.iterations()) * kMessages);
}

// One rule kind at a time on the known-key path: text keys look the field up
// directly, id keys first format eight hexadecimal digits.
void BM_OneRuleKnownKey(benchmark::State& state) {
  TZRKMTree tree;
  auto rules = TZRKTriggerList::CreateBuiltIn(tree);
  TZRKLogBaseTrigger* rule = rules->Item(static_cast<int>(state.range(0)));
  auto pool = Messages();
  for (const auto& m : pool) rule->GetAutoView(*m);
  double cpuNs = 0;
  for (auto _ : state) {
    const double start = ThreadCpuNs();
    for (int i = 0; i < kMessages; ++i)
      benchmark::DoNotOptimize(rule->GetAutoView(*pool[static_cast<size_t>(i) % pool.size()]));
    cpuNs += ThreadCpuNs() - start;
  }
  state.SetLabel(ostro::U8(rule->GetDescription()));
  state.counters["ns_per_message"] = cpuNs / (static_cast<double>(state.iterations()) * kMessages);
}

}  // namespace

BENCHMARK(BM_SixRulesFiftyProcesses)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneRuleKnownKey)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();

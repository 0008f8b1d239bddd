// A five-condition filter chain (text, integer, enumeration, subtype, regular
// expression) against 1,000,000 messages, beside a hand-written C++
// expression of the same conditions. Prints chain / hand-written at the end
// (target <= 3).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bench/views/Titles.h"
#include "logmsg/LogMessage.h"
#include "logmsg/Subtypes.h"
#include "views/FilterController.h"

namespace {

constexpr size_t kMessages = 1'000'000;

// Builds the million messages on the first call and keeps them for the rest of the process. main
// calls it before the runs, so the build is timed in neither benchmark. With seed 7 and draws in
// the order level, type, subtype for each message, every run sees the same data.
const std::vector<std::unique_ptr<TZRKLogMessage>>& Messages() {
  static const auto msgs = [] {
    std::vector<std::unique_ptr<TZRKLogMessage>> out;
    std::vector<std::u16string> titles = MakeTitles(kMessages);
    std::mt19937 rng(7);
    const uint32_t levels[] = {100, 200, 500, 1000, 5000, 10000};
    const ostro::Guid subtypes[] = {SubtypeString, SubtypeError, SubtypeWarning, SubtypeNumber};
    out.reserve(kMessages);
    for (size_t i = 0; i < kMessages; ++i) {
      auto m = std::make_unique<TZRKLogMessage>();
      m->SetTitle(std::move(titles[i]));
      // Two of the six levels, 5000 and 10000, meet the LogLevel >= 5000 condition.
      m->SetLogLevel(levels[rng() % 6]);
      m->SetMessageType(static_cast<TZRKLogMessageType>(rng() % 4));
      m->MessageSubType().SetAsGUID(subtypes[rng() % 4]);
      out.push_back(std::move(m));
    }
    return out;
  }();
  return msgs;
}

// Title CONTAINS "timeout" OR LogLevel GREATEROREQUAL 5000 AND MessageType
// EQUAL mtDataMessage AND MessageSubType NOTEQUAL SubtypeString OR Title
// REGEXP "(?i)fail(ed|ure)"
void BuildChain(TZRKFilterController& c) {
  c.Add(u"Title", cmpContains, std::u16string_view(u"timeout"));
  c.Add(jmtOR);
  c.Add(u"LogLevel", cmpGreaterOrEqual, int32_t{5000});
  c.Add(jmtAND);
  c.Add(u"MessageType", cmpEqual, uint8_t{mtDataMessage}, TypeInfoLogMessageType());
  c.Add(jmtAND);
  c.Add(u"MessageSubType", cmpNotEqual, SubtypeString);
  c.Add(jmtOR);
  c.Add(u"Title", cmpRegExp, std::u16string_view(u"(?i)fail(ed|ure)"));
  c.Add(jmtAND);
}

// CPU time per iteration of each benchmark, filled in by the reporter. A benchmark that did not
// run leaves its value at 0.
double gChain = 0, gHand = 0;

void Chain(benchmark::State& state) {
  TZRKFilterController c;
  BuildChain(c);
  const auto& msgs = Messages();
  size_t hits = 0;
  for (auto _ : state) {
    // Reset each iteration, so the passed counter holds the count for one pass and can be compared
    // with hand_written's.
    hits = 0;
    for (const auto& m : msgs) hits += c.IsObjectAvailable(*m);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["passed"] = static_cast<double>(hits);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * msgs.size()));
}

// The same conditions as plain C++ joined by short-circuit ||, so the regular expression runs only
// for messages that the first two branches reject.
bool HandWritten(const TZRKLogMessage& m, TZRKRegExp& re) {
  // A regular-expression hit counts only when the matched text, stripped at both ends of units up
  // to and including space, is still non-empty.
  auto regexp = [&] {
    if (!re.Exec(m.Title())) return false;
    std::u16string_view s = re.Match(0);
    while (!s.empty() && s.front() <= u' ') s.remove_prefix(1);
    while (!s.empty() && s.back() <= u' ') s.remove_suffix(1);
    return !s.empty();
  };
  return m.Title().find(u"timeout") != std::u16string::npos ||
         (static_cast<int32_t>(m.LogLevel()) >= 5000 && m.MessageType() == mtDataMessage &&
          !(m.MessageSubType().AsGUID() == SubtypeString)) ||
         regexp();
}

void Hand(benchmark::State& state) {
  TZRKRegExp re(u"(?i)fail(ed|ure)");
  const auto& msgs = Messages();
  size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const auto& m : msgs) hits += HandWritten(*m, re);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["passed"] = static_cast<double>(hits);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * msgs.size()));
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // These names are the ones given through Name at registration.
      if (r.run_name.function_name == "chain") gChain = r.GetAdjustedCPUTime();
      if (r.run_name.function_name == "hand_written") gHand = r.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

BENCHMARK(Chain)->Name("chain")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Hand)->Name("hand_written")->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Messages();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Printed only when the hand-written run reported a time: 90 ms against 40 ms prints 2.25, under
  // the target of 3.
  if (gHand > 0) std::printf("\nchain / hand-written: %.2f\n", gChain / gHand);
  benchmark::Shutdown();
  return 0;
}

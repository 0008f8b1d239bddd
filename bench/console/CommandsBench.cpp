// The console's long commands over a million messages, each beside its
// baseline measured in the same run:
// - find in a log tree (plain text and a pattern) beside a bare loop calling
//   the same search on the same UTF-16 titles (target <= 1.5);
// - saving the log (safe file save of the whole log stream) beside zlib
//   deflate alone of the same encoded body (target <= 1.3);
// - the duration report beside iterating the messages and parsing their
//   titles (target <= 2).
// Times are CPU time of the running thread (the machine is shared); the
// ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <time.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/commands/DurationReport.h"
#include "console/commands/TextFind.h"
#include "console/core/LogTreeCore.h"
#include "console/core/LogTreeItem.h"
#include "foundation/SafeFileWrite.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "logmsg/LogStream.h"
#include "logmsg/Subtypes.h"
#include "views/LogView.h"

namespace {

constexpr size_t kMessages = 1'000'000;

// Seconds of CPU time the calling thread has used so far; only differences between two calls are
// meaningful, and work done by other processes on the shared machine does not count toward them.
double Cpu() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Best (smallest) time in seconds of each measured step, filled by the benchmarks and read by
// main() for the ratios; 0 means the step was never measured, which the update pattern and the
// printing both rely on.
struct Figures {
  double bareFind = 0, treeFind = 0, barePattern = 0, treePattern = 0;
  double deflate = 0, save = 0;
  double parse = 0, duration = 0;
} g;

// A realistic session: method calls around values, texts and numbers.
const std::vector<std::unique_ptr<TZRKLogMessage>>& Messages() {
  // Built on the first call only (a function-local static), so the cost of generating a million
  // messages falls outside every timed section; all benchmarks share the same objects.
  static std::vector<std::unique_ptr<TZRKLogMessage>> messages = [] {
    std::vector<std::unique_ptr<TZRKLogMessage>> out;
    out.reserve(kMessages);
    for (size_t i = 0; i < kMessages; ++i) {
      auto m = std::make_unique<TZRKLogMessage>();
      std::string title;
      // Every enter is closed nine messages later with the same name: i = 10 enters Process10 (10
      // % 97) and i = 19 leaves Process10, because (19 - 9) % 97 = 10; index 3 of each ten is a
      // counter and the other six are order texts.
      switch (i % 10) {
        case 0:
          title = "EnterMethod=TOrderService.Process" + std::to_string(i % 97);
          break;
        case 9:
          title = "LeaveMethod=TOrderService.Process" + std::to_string((i - 9) % 97);
          break;
        case 3:
          title = "Counter=" + std::to_string(i);
          break;
        default:
          title = "Order " + std::to_string(i) + " accepted from client " + std::to_string(i % 331);
      }
      m->SetTitle(ostro::Utf8ToUtf16(title));
      // Only the enter and leave lines are flow messages, which is how Tree() decides between
      // AddFlowMessage and AddMessage.
      m->SetMessageType(i % 10 == 0 || i % 10 == 9 ? mtFlowMessage : mtDataMessage);
      m->MessageSubType().SetAsGUID(SubtypeString);
      // The sent time grows by 1/86400 of a day, one second, per message from day 46000.
      m->SetDateTimeSent(46000.0 + static_cast<double>(i) / 86400.0);
      m->SetProcessId(1234);
      m->SetThreadId(5678);
      m->SetAppName(u"OrderDesk");
      out.push_back(std::move(m));
    }
    return out;
  }();
  return messages;
}

// One tree core over one view holding every message of Messages(), built once through TheTree()
// and shared by both find benchmarks.
struct Tree {
  TZRKLogView view{u"All entries"};
  TZRKLogTreeCore core;
  Tree() {
    core.SetView(&view);
    for (const auto& m : Messages()) {
      if (m->MessageType() == mtFlowMessage)
        core.AddFlowMessage(*m);
      else
        core.AddMessage(*m, 5);
    }
  }
};

// Constructed on first use; RunFind calls it before any timing, so adding the million messages is
// never measured.
Tree& TheTree() {
  static Tree tree;
  return tree;
}

// The find command's walk: every line in tree order, hidden and collapsed
// ones included, until a line matches.
size_t WalkTree(TZRKSearchLocal& search) {
  TZRKLogTreeCore& core = TheTree().core;
  size_t visited = 0;
  for (TZRKLogTreeItem* item = core.First(); item; item = core.Next(item)) {
    if (!item->Hidden() && !item->IsSeparator() && item->MessagePtr() &&
        search.Matches(item->MessagePtr()->Title()))
      return visited;
    ++visited;
  }
  return visited;
}

// The baseline for WalkTree: the same search and the same count over a plain vector, with no tree
// stepping and no per-line checks, so the difference in time is what the tree walk adds.
size_t BareLoop(TZRKSearchLocal& search, const std::vector<std::u16string_view>& titles) {
  size_t visited = 0;
  for (std::u16string_view title : titles) {
    if (search.Matches(title)) return visited;
    ++visited;
  }
  return visited;
}

// Titles in the order WalkTree visits them, one per line; the views point into messages owned by
// Messages(), which live for the whole run.
std::vector<std::u16string_view> TitlesInTreeOrder() {
  std::vector<std::u16string_view> titles;
  TZRKLogTreeCore& core = TheTree().core;
  for (TZRKLogTreeItem* item = core.First(); item; item = core.Next(item))
    titles.push_back(item->MessagePtr()->Title());
  return titles;
}

void RunFind(benchmark::State& state, bool pattern, double& bare, double& tree) {
  TZRKSeacrhFormResult options;
  options.RegularExpression = pattern;
  // Nothing matches: both loops visit every title.
  options.TextToFind = pattern ? u"client 9\\d{4}x" : u"client 12345x";
  // Plain text is matched as a whole word only; the pattern is matched without that restriction.
  options.WholeWordOnly = !pattern;
  TZRKSearchLocal search(options);
  // Builds the tree here if no earlier benchmark did, keeping that out of the timed loop.
  TheTree();
  const auto titles = TitlesInTreeOrder();
  state.counters["titles"] = static_cast<double>(titles.size());
  // With no match both counters equal the number of lines, which shows that the walk really
  // covered every line.
  state.counters["walked"] = static_cast<double>(WalkTree(search));
  // Each iteration runs the bare loop and then the tree walk back to back on the same thread, so a
  // change in machine load falls on both; only the tree's time becomes the iteration time.
  for (auto _ : state) {
    double start = Cpu();
    benchmark::DoNotOptimize(BareLoop(search, titles));
    const double b = Cpu() - start;
    start = Cpu();
    benchmark::DoNotOptimize(WalkTree(search));
    const double t = Cpu() - start;
    state.SetIterationTime(t);
    // Keeps the minimum across iterations, with 0 meaning unset: times of 0.42, 0.40 and 0.45 s
    // leave 0.40.
    bare = bare == 0 ? b : std::min(bare, b);
    tree = tree == 0 ? t : std::min(tree, t);
  }
  state.counters["bare_ms"] = bare * 1e3;
  state.counters["ratio"] = tree / bare;
}

void BM_FindPlain(benchmark::State& state) {
  RunFind(state, false, g.bareFind, g.treeFind);
}
void BM_FindPattern(benchmark::State& state) {
  RunFind(state, true, g.barePattern, g.treePattern);
}

// The whole log is encoded once outside the timing; each iteration times zlib deflating that body,
// then writing the full log stream to a temporary file through SafeFileWrite.
void BM_Save(benchmark::State& state) {
  const auto& messages = Messages();
  std::string body;
  for (const auto& m : messages) m->AppendEncoding(body);
  const std::string path =
      (std::filesystem::temp_directory_path() / "ostrolog-bench-save.lgl").string();
  // compressBound gives the largest output deflate can produce for this input size, so compress2
  // always has room.
  std::vector<unsigned char> out(compressBound(static_cast<uLong>(body.size())));
  for (auto _ : state) {
    double start = Cpu();
    // Reset every iteration because compress2 replaces it with the compressed length.
    uLongf size = static_cast<uLongf>(out.size());
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(body.data()),
              static_cast<uLong>(body.size()), Z_DEFAULT_COMPRESSION);
    const double d = Cpu() - start;
    start = Cpu();
    ostro::SafeFileWrite(path, [&](ostro::Stream& stream) {
      // SaveLogStream gets the message count and a callback returning message i by reference, read
      // straight from the shared vector.
      SaveLogStream(stream, messages.size(),
                    [&](size_t i) -> const TZRKLogMessage& { return *messages[i]; });
    });
    const double s = Cpu() - start;
    state.SetIterationTime(s);
    g.deflate = g.deflate == 0 ? d : std::min(g.deflate, d);
    g.save = g.save == 0 ? s : std::min(g.save, s);
  }
  // The file is removed only after all iterations have run.
  std::filesystem::remove(path);
  state.counters["deflate_ms"] = g.deflate * 1e3;
  state.counters["ratio"] = g.save / g.deflate;
}

// The baseline reads each message's name, value and sent time; summing the sizes and passing them
// to DoNotOptimize keeps the loop from being dropped.
void BM_DurationReport(benchmark::State& state) {
  const auto& messages = Messages();
  for (auto _ : state) {
    double start = Cpu();
    size_t names = 0;
    for (const auto& m : messages) {
      const std::u16string_view name = m->MessageName();
      names += name.size() + m->MessageValue().size();
      benchmark::DoNotOptimize(m->DateTimeSent());
    }
    benchmark::DoNotOptimize(names);
    const double p = Cpu() - start;
    start = Cpu();
    TZRKDurationReport report = BuildDurationReport(messages);
    benchmark::DoNotOptimize(report.CallCount);
    // Releasing the report's root inside the timed span counts tearing the report down as part of
    // its cost.
    report.Root.reset();
    const double r = Cpu() - start;
    state.SetIterationTime(r);
    g.parse = g.parse == 0 ? p : std::min(g.parse, p);
    g.duration = g.duration == 0 ? r : std::min(g.duration, r);
  }
  state.counters["parse_ms"] = g.parse * 1e3;
  state.counters["ratio"] = g.duration / g.parse;
}

}  // namespace

// With manual time the reported figure is the CPU time passed to SetIterationTime; fixed iteration
// counts keep the million-message runs short.
BENCHMARK(BM_FindPlain)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPattern)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DurationReport)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Prints nothing when either time is 0, for instance when a benchmark was filtered out on the
  // command line.
  auto line = [](const char* what, double value, double base, const char* baseName, double target) {
    if (value > 0 && base > 0)
      std::printf("%s: %.0f ms beside %.0f ms of %s: ratio %.2f (target <= %.1f)\n", what,
                  value * 1e3, base * 1e3, baseName, value / base, target);
  };
  std::printf("\n%zu messages, best of the runs, CPU time of the thread\n", kMessages);
  line("find plain text in the tree", g.treeFind, g.bareFind, "the bare loop", 1.5);
  line("find a pattern in the tree", g.treePattern, g.barePattern, "the bare loop", 1.5);
  line("save the log", g.save, g.deflate, "zlib deflate alone", 1.3);
  line("duration report", g.duration, g.parse, "iterating and parsing titles", 2.0);
  return 0;
}

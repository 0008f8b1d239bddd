// The log tree under load: appending 1,000,000 messages to one tree's model,
// clearing it, and finding the line of a message, each beside the same work
// done with a std::unordered_map of the same message pointers in the same
// run. Times are the CPU time of this thread (the machine may be shared).
//
// Targets: appending at most 2x the map's inserting, clearing at most 1x;
// the look-up is a hash look-up (no scan), so its time does not grow with
// the tree. The ratios are printed at the end. Also measured, without
// targets: the same append with a view of ten markers (two regular
// expressions), through the frame (not shown), and into a shown frame whose
// event loop runs after every burst, as under live intake.
//
//   QT_QPA_PLATFORM=offscreen build/bench/console/bench_log_tree
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/LogTree.h"
#include "console/LogTreeModel.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "views/LogColoredMarker.h"
#include "views/LogView.h"

namespace {

constexpr size_t kMessages = 1000000;

double ThreadCpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A live session: mostly data messages, one in ten a method entered or left
// (at most eight deep), from a few producers.
const std::vector<std::unique_ptr<TZRKLogMessage>>& Messages() {
  static const auto messages = [] {
    std::vector<std::unique_ptr<TZRKLogMessage>> out;
    out.reserve(kMessages);
    std::mt19937 random(7);
    auto identity = std::make_shared<TZRKLogMessage::Identity>();
    identity->AppName = u"OrderService";
    identity->ComputerName = u"BUILD-SRV-07";
    identity->UserName = u"jsmith";
    identity->SessionName = u"Main";
    const char16_t* methods[] = {u"TOrderService.Process", u"TBilling.Post", u"TDbPool.Acquire"};
    int depth = 0;
    double t = 46000.5;
    for (size_t i = 0; i < kMessages; ++i) {
      auto m = std::make_unique<TZRKLogMessage>(TZRKLogMessage::BlankTag{});
      m->SetSharedIdentity(identity);
      // Numbered in order of arrival, as the console's collector numbers them.
      m->SetArrival(static_cast<uint32_t>(i + 1));
      m->SetProcessId(4100);
      m->SetThreadId(4101 + random() % 4);
      t += 0.00000002;
      m->SetDateTimeSent(t);
      m->SetDateTimeReceived(t);
      const unsigned kind = random() % 100;
      if (kind < 5 && depth < 8) {
        ++depth;
        m->SetMessageType(mtFlowMessage);
        m->SetTitle(std::u16string(u"EnterMethod=") + methods[random() % 3]);
      } else if (kind < 10 && depth > 0) {
        --depth;
        m->SetMessageType(mtFlowMessage);
        m->SetTitle(std::u16string(u"LeaveMethod=") + methods[random() % 3]);
      } else {
        m->SetMessageType(mtDataMessage);
        m->MessageSubType().SetAsGUID(SubtypeString);
        m->SetTitle(u"Order " + ostro::U16(std::to_string(100000 + random() % 900000)) +
                    u" accepted in " + ostro::U16(std::to_string(random() % 300)) + u" ms");
      }
      out.push_back(std::move(m));
    }
    return out;
  }();
  return messages;
}

void AddTenMarkers(TZRKLogView& view) {
  const char16_t* chains[] = {
      u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"panic\" ",
      u"SELECT FROM TZRKLogMessage WHERE ProcessId EQUAL \"7\" ",
      u"SELECT FROM TZRKLogMessage WHERE Title REGEXP \"^Fatal\" ",
      u"SELECT FROM TZRKLogMessage WHERE ComputerName EQUAL \"HOST9\" AND LogLevel GREATER "
      u"\"100\" ",
      u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"timeout\" OR Title CONTAINS "
      u"\"refused\" ",
      u"SELECT FROM TZRKLogMessage WHERE ThreadId GREATER \"100000\" ",
      u"SELECT FROM TZRKLogMessage WHERE UserName EQUAL \"root\" ",
      u"SELECT FROM TZRKLogMessage WHERE Title REGEXP \"in [0-9]{3,} ms\" ",
      u"SELECT FROM TZRKLogMessage WHERE SessionName EQUAL \"Debug\" ",
      u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"heartbeat\" ",
  };
  for (int i = 0; i < 10; ++i) {
    auto marker = std::make_unique<TZRKLogColoredMarker>();
    marker->SetColor(i == 9 ? clNone : 0x0000FF + static_cast<uint32_t>(i));
    marker->FilterController().SetAsString(chains[i]);
    view.Markers().Add(std::move(marker));
  }
}

// Hands every message to a tree as the dispatch does; publishes rows every
// `burst` messages (a pass of the event loop).
template <typename Add, typename AddFlow, typename Pass>
void Dispatch(Add add, AddFlow addFlow, Pass pass, size_t burst) {
  const auto& messages = Messages();
  for (size_t i = 0; i < messages.size(); ++i) {
    TZRKLogMessage* m = messages[i].get();
    if (m->MessageType() == mtFlowMessage)
      addFlow(m);
    else
      add(m);
    if ((i + 1) % burst == 0) pass();
  }
  pass();
}

struct Figures {
  double bytesPerLine = 0;
  double mapInsert = 0, append = 0, clear = 0, marked = 0, frame = 0;
  double mapFind = 0, treeFind = 0;
  double liveTotal = 0, liveWall = 0, liveLongestPass = 0;
  size_t liveMessages = 0;
} g;

void Keep(double& slot, double value) {
  slot = slot == 0 ? value : std::min(slot, value);
}

void BM_UnorderedMapInsert(benchmark::State& state) {
  const auto& messages = Messages();
  for (auto _ : state) {
    auto map = std::make_unique<std::unordered_map<const TZRKLogMessage*, void*>>();
    const double start = ThreadCpuSeconds();
    for (const auto& m : messages) map->emplace(m.get(), nullptr);
    const double spent = ThreadCpuSeconds() - start;
    benchmark::DoNotOptimize(map->size());
    state.SetIterationTime(spent);
    Keep(g.mapInsert, spent);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kMessages));
}

// Heap bytes in use, large blocks that malloc maps on their own included.
size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void BM_ModelAppendAndClear(benchmark::State& state) {
  TZRKLogView view(u"All entries", true);
  double clear = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    TZRKLogTreeModel model;
    TZRKLogTreeCore& core = model.Core();
    core.SetView(&view);
    const double start = ThreadCpuSeconds();
    Dispatch([&](TZRKLogMessage* m) { core.AddMessage(*m, 2); },
             [&](TZRKLogMessage* m) { core.AddFlowMessage(*m); }, [&] { model.Flush(); }, 10000);
    const double spent = ThreadCpuSeconds() - start;
    state.SetIterationTime(spent);
    Keep(g.append, spent);
    g.bytesPerLine = static_cast<double>(HeapInUse() - before) / kMessages;
    if (core.ItemCount() != kMessages) state.SkipWithError("lines missing");
    const double clearStart = ThreadCpuSeconds();
    core.ClearThis();
    clear = ThreadCpuSeconds() - clearStart;
    Keep(g.clear, clear);
    core.SetView(nullptr);
  }
  state.counters["clear_ms"] = g.clear * 1e3;
  state.counters["bytes_per_line"] = g.bytesPerLine;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kMessages));
}

void BM_ModelAppendTenMarkers(benchmark::State& state) {
  TZRKLogView view(u"All entries", true);
  AddTenMarkers(view);
  for (auto _ : state) {
    TZRKLogTreeModel model;
    TZRKLogTreeCore& core = model.Core();
    core.SetView(&view);
    const double start = ThreadCpuSeconds();
    Dispatch([&](TZRKLogMessage* m) { core.AddMessage(*m, 2); },
             [&](TZRKLogMessage* m) { core.AddFlowMessage(*m); }, [&] { model.Flush(); }, 10000);
    const double spent = ThreadCpuSeconds() - start;
    state.SetIterationTime(spent);
    Keep(g.marked, spent);
    core.SetView(nullptr);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kMessages));
}

void BM_FrameAppend(benchmark::State& state) {
  TZRKLogView view(u"All entries", true);
  for (auto _ : state) {
    TLogTree frame;
    frame.SetView(&view);
    const double start = ThreadCpuSeconds();
    Dispatch([&](TZRKLogMessage* m) { frame.AddMessage(m, 2); },
             [&](TZRKLogMessage* m) { frame.AddFlowMessage(m); }, [&] { frame.Flush(); }, 10000);
    const double spent = ThreadCpuSeconds() - start;
    state.SetIterationTime(spent);
    Keep(g.frame, spent);
    frame.SetView(nullptr);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kMessages));
}

void BM_FindItemByData(benchmark::State& state) {
  const auto& messages = Messages();
  TZRKLogView view(u"All entries", true);
  TZRKLogTreeModel model;
  model.Core().SetView(&view);
  std::unordered_map<const TZRKLogMessage*, void*> map;
  for (const auto& m : messages) {
    map.emplace(m.get(), nullptr);
    if (m->MessageType() == mtFlowMessage)
      model.Core().AddFlowMessage(*m);
    else
      model.Core().AddMessage(*m, 2);
  }
  std::vector<const TZRKLogMessage*> probes;
  std::mt19937 random(3);
  for (int i = 0; i < 100000; ++i) probes.push_back(messages[random() % messages.size()].get());
  for (auto _ : state) {
    double start = ThreadCpuSeconds();
    size_t found = 0;
    for (const TZRKLogMessage* m : probes) found += map.find(m) != map.end();
    Keep(g.mapFind, (ThreadCpuSeconds() - start) / static_cast<double>(probes.size()));
    start = ThreadCpuSeconds();
    for (const TZRKLogMessage* m : probes) found += model.Core().FindItemByData(m) != nullptr;
    const double spent = ThreadCpuSeconds() - start;
    Keep(g.treeFind, spent / static_cast<double>(probes.size()));
    state.SetIterationTime(spent);
    if (found != 2 * probes.size()) state.SkipWithError("a message was not found");
  }
  state.counters["ns_per_lookup"] = g.treeFind * 1e9;
  model.Core().SetView(nullptr);
}

// A shown frame receiving bursts of 1,000 messages with a pass of the event
// loop after each (rows, layout, scrolling and painting included): the CPU
// time in all and of the longest pass.
void BM_ShownFrameLiveIntake(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  TZRKLogView view(u"All entries", true);
  for (auto _ : state) {
    TLogTree frame;
    frame.SetView(&view);
    frame.resize(1000, 600);
    frame.show();
    QApplication::processEvents();
    const auto& messages = Messages();
    QElapsedTimer wall;
    wall.start();
    double longest = 0;
    const double cpuStart = ThreadCpuSeconds();
    for (size_t i = 0; i < count; ++i) {
      TZRKLogMessage* m = messages[i].get();
      if (m->MessageType() == mtFlowMessage)
        frame.AddFlowMessage(m);
      else
        frame.AddMessage(m, 2);
      if ((i + 1) % 1000 == 0) {
        const double passStart = ThreadCpuSeconds();
        QApplication::processEvents();
        longest = std::max(longest, ThreadCpuSeconds() - passStart);
      }
    }
    frame.Flush();
    QApplication::processEvents();
    const double spent = ThreadCpuSeconds() - cpuStart;
    state.SetIterationTime(spent);
    g.liveTotal = spent;
    g.liveWall = static_cast<double>(wall.nsecsElapsed()) * 1e-9;
    g.liveLongestPass = longest;
    g.liveMessages = count;
    frame.SetView(nullptr);
  }
  state.counters["longest_pass_ms"] = g.liveLongestPass * 1e3;
}

// One pass of the event loop after a burst of 1,000 new top-level lines in a
// shown frame that already holds range(0) top-level lines: new rows, layout
// and scrolling to the end. CPU time of the pass.
void BM_ShownFramePassAfterBurst(benchmark::State& state) {
  const size_t rows = static_cast<size_t>(state.range(0));
  TZRKLogView view(u"All entries", true);
  TLogTree frame;
  frame.SetView(&view);
  frame.resize(1000, 600);
  frame.show();
  const auto& messages = Messages();
  std::vector<TZRKLogMessage*> data;
  for (const auto& m : messages)
    if (m->MessageType() == mtDataMessage) data.push_back(m.get());
  for (size_t i = 0; i < rows; ++i) frame.AddMessage(data[i % data.size()], 2);
  frame.Flush();
  QApplication::processEvents();
  size_t next = rows;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) frame.AddMessage(data[next++ % data.size()], 2);
    const double start = ThreadCpuSeconds();
    frame.Flush();
    QApplication::processEvents();
    state.SetIterationTime(ThreadCpuSeconds() - start);
  }
  frame.SetView(nullptr);
}

}  // namespace

BENCHMARK(BM_ShownFramePassAfterBurst)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedMapInsert)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelAppendAndClear)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelAppendTenMarkers)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAppend)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindItemByData)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShownFrameLiveIntake)
    ->Arg(200000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Messages();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g.mapInsert > 0 && g.append > 0) {
    std::printf(
        "\nappend %zu messages to a tree's model: %.0f ms beside %.0f ms of "
        "std::unordered_map inserts: ratio %.2f (target <= 2)\n",
        kMessages, g.append * 1e3, g.mapInsert * 1e3, g.append / g.mapInsert);
    std::printf("clear that tree: %.0f ms: ratio %.2f (target <= 1)\n", g.clear * 1e3,
                g.clear / g.mapInsert);
    std::printf("memory of the tree: %.0f bytes per line (line, look-up by message, child list)\n",
                g.bytesPerLine);
  }
  if (g.marked > 0 && g.mapInsert > 0)
    std::printf(
        "append with ten markers (two regular expressions): %.0f ms, %.0f ns per "
        "message\n",
        g.marked * 1e3, g.marked * 1e9 / kMessages);
  if (g.frame > 0)
    std::printf("append through the frame (not shown): %.0f ms, %.0f ns per message\n",
                g.frame * 1e3, g.frame * 1e9 / kMessages);
  if (g.treeFind > 0)
    std::printf(
        "find the line of a message: %.0f ns beside %.0f ns for std::unordered_map "
        "find (in a tree of %zu lines)\n",
        g.treeFind * 1e9, g.mapFind * 1e9, kMessages);
  if (g.liveMessages)
    std::printf(
        "shown frame, %zu messages in bursts of 1000 with an event-loop pass after "
        "each: %.0f ms (cpu; %.0f ms wall), longest pass %.0f ms (cpu)\n",
        g.liveMessages, g.liveTotal * 1e3, g.liveWall * 1e3, g.liveLongestPass * 1e3);
  return 0;
}

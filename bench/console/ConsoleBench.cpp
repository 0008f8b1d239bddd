// The console's main window under load, each figure beside its baseline
// measured in the same run:
//
//  - live intake: a producer in another process floods the channel; the real
//    main window (offscreen) with the root view, two filtered views and ten
//    markers (two regular expressions) receives it, beside ostrolog-record
//    on the same channel. Targets: >= 0.8x the recorder's messages/s, the
//    longest event-loop stall under 100 ms, nothing lost.
//  - loading 1,000,000 messages from a log file into that window, beside the
//    collector alone reading the same file. Targets: <= 2.5x the collector's
//    time, no stall over 200 ms, heap per message <= 2.5x its encoded size.
//
// Sizes: OSTRO_BENCH_LIVE (default 100000) and OSTRO_BENCH_LOAD (default
// 1000000) messages.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fcntl.h>
#include <signal.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console/ErrorReporter.h"
#include "console/LogTree.h"
#include "console/MainLogConsole.h"
#include "console/MiscDataModule.h"
#include "console/ProcessHeap.h"
#include "console/core/LogTreeCore.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "platform/HeapStatistics.h"
#include "platform/MessageWindow.h"
#include "reception/LogCollector.h"
#include "reception/WMCopyDataCollector.h"
#include "views/LogColoredMarker.h"
#include "views/LogView.h"
#include "views/MTree.h"

// Handed to posix_spawn so that children inherit this process's environment, including the XDG
// folders set by Sandbox.
extern char** environ;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Build folder given at compile time; the producer's and the recorder's paths are built from it.
const std::string kBin = OSTRO_BINARY_DIR;

// Falls back when the variable is unset, not a number, or not positive: "0" or "-5" give fallback,
// "2000" gives 2000.
long SizeFromEnv(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && std::atol(text) > 0 ? std::atol(text) : fallback;
}

// CPU seconds of the calling thread only, excluding the console's other threads.
double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// The CPU time of all the process's threads.
double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Monotonic wall-clock seconds, used for elapsed times and deadlines.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Starts the program at argv[0] as given, with no PATH search, and its standard output (descriptor
// 1) sent to out, created or truncated with mode 0600; the result of posix_spawn is not checked.
pid_t Spawn(std::vector<std::string> argv, const char* out = "/dev/null") {
  std::vector<char*> args;
  // The char pointers point into argv's strings, which this function holds by value until it
  // returns.
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// A private runtime and configuration folder for the whole run, so that no
// console of the user's session takes the producer's messages.
struct Sandbox {
  // Unique folder made by mkdtemp; removed with everything in it when the sandbox is destroyed at
  // exit.
  fs::path Root;
  // Overwriting the XDG variables (the 1 argument) makes this process and every child spawned
  // afterwards use the sandbox; the runtime folder is owner-only.
  Sandbox() {
    char pattern[] = "/tmp/ostrolog-console-bench-XXXXXX";
    Root = ::mkdtemp(pattern);
    fs::create_directories(Root / "run");
    fs::permissions(Root / "run", fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (Root / "run").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (Root / "config").c_str(), 1);
  }
  // The error_code form keeps the destructor from throwing if removal fails.
  ~Sandbox() {
    std::error_code ec;
    fs::remove_all(Root, ec);
  }
};

// Created on first call and kept until exit; each benchmark calls it first so the environment is
// set before any window or child exists.
Sandbox& TheSandbox() {
  static Sandbox sandbox;
  return sandbox;
}

// argc and argv are static because QApplication keeps references to them for its lifetime; the
// application is created once and never deleted, and a platform already chosen by the caller is
// kept (setenv's 0).
void EnsureApplication() {
  static int argc = 1;
  static char arg0[] = "bench_console";
  static char* argv[] = {arg0, nullptr};
  if (!qApp) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    new QApplication(argc, argv);
  }
}

// The longest time the event loop did not come round, measured by a timer
// that wants to run every 5 ms.
class StallMeter {
 public:
  // Each timeout stores the gap since the previous one in nanoseconds and keeps the largest: a
  // loop coming round on time gives about 5 ms, one blocked for 120 ms gives 120. Only gaps after
  // construction count.
  StallMeter() {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      const qint64 now = FClock.nsecsElapsed();
      FLongest = std::max(FLongest, now - FLast);
      FLast = now;
    });
    FClock.start();
    // Starting at 0 together with the clock makes the first gap run from construction.
    FLast = 0;
    FTimer.start();
  }
  double LongestMs() const { return FLongest / 1e6; }

 private:
  QTimer FTimer;
  QElapsedTimer FClock;
  qint64 FLast = 0;
  qint64 FLongest = 0;
};

// The root view with ten markers (two regular expressions), and two
// filtered views beside it.
void SetUpViews(TZRKMainLogConsole& window) {
  const char16_t* chains[] = {
      u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"panic\" ",
      u"SELECT FROM TZRKLogMessage WHERE ProcessId EQUAL \"7\" ",
      u"SELECT FROM TZRKLogMessage WHERE Title REGEXP \"^Fatal\" ",
      u"SELECT FROM TZRKLogMessage WHERE ComputerName EQUAL \"HOST9\" AND LogLevel GREATER "
      u"\"100\" ",
      u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"timeout\" OR Title CONTAINS "
      u"\"refused\" ",
      u"SELECT FROM TZRKLogMessage WHERE ThreadId GREATER \"100000000\" ",
      u"SELECT FROM TZRKLogMessage WHERE UserName EQUAL \"nobody\" ",
      u"SELECT FROM TZRKLogMessage WHERE Title REGEXP \"in [0-9]{3,} ms\" ",
      u"SELECT FROM TZRKLogMessage WHERE SessionName EQUAL \"Debug\" ",
      u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"heartbeat\" ",
  };
  TZRKLogView* root = window.ViewsTree().RootView();
  for (int i = 0; i < 10; ++i) {
    auto marker = std::make_unique<TZRKLogColoredMarker>();
    // The first nine markers get colours 0x0000FF + i; the tenth has clNone.
    marker->SetColor(i == 9 ? clNone : 0x0000FF + static_cast<uint32_t>(i));
    marker->FilterController().SetAsString(chains[i]);
    root->Markers().Add(std::move(marker));
  }
  const char16_t* filters[] = {
      u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"7 of\" ",
      u"SELECT FROM TZRKLogMessage WHERE LogLevel GREATER \"500\" ",
  };
  int n = 0;
  for (const char16_t* filter : filters) {
    // n++ yields 0 for the first filter, naming it "Sevens", and 1 for the second, naming it
    // "Warnings".
    auto view = std::make_unique<TZRKLogView>(n++ ? u"Warnings" : u"Sevens");
    view->FilterController().SetAsString(filter);
    TZRKLogView* raw = view.get();
    // Ownership of the view passes to the views tree; raw is kept to create the view's page.
    window.ViewsTree().Add(nullptr, std::move(view));
    window.CreateLogTreePage(raw);
  }
}

// Polls every 5 ms for the helper window that receives the channel; true as soon as it exists,
// false once seconds have passed.
bool WaitForWindow(double seconds) {
  const double end = Now() + seconds;
  while (Now() < end) {
    if (ostro::platform::FindMessageWindow(kZRKLogHelperWindowClass, kZRKLogHelperWindowName))
      return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

// Blocks until pid ends; if asked, stores the child's user plus system CPU seconds from wait4's
// usage. Returns the exit code, or -1 when the child did not exit normally.
int WaitChild(pid_t pid, double* cpuSeconds = nullptr) {
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  if (cpuSeconds)
    *cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                  usage.ru_stime.tv_usec / 1e6;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The recorder and the console take turns over several rounds, so that a
// change in the machine's load falls on both; the ratio is of the summed
// times. Each console round is a new window.
void BM_LiveIntake(benchmark::State& state) {
  TheSandbox();
  EnsureApplication();
  const long count = SizeFromEnv("OSTRO_BENCH_LIVE", 100000);
  // At least one round.
  const long rounds = std::max(1L, SizeFromEnv("OSTRO_BENCH_LIVE_ROUNDS", 3));
  const std::string producer = kBin + "/bench/console/console-producer";
  for (auto _ : state) {
    double recordTotal = 0, consoleTotal = 0, longestStall = 0;
    double recordCpu = 0, consoleCpu = 0;
    long lost = 0, rootLines = 0;
    for (long round = 0; round < rounds; ++round) {
      // Baseline: ostrolog-record on the same channel.
      pid_t record = Spawn({kBin + "/tools/ostrolog-record", "--count", std::to_string(count)});
      // The recorder has to own the channel window before the producer starts sending.
      if (!WaitForWindow(20)) {
        state.SkipWithError("ostrolog-record did not start");
        return;
      }
      double start = Now();
      // The round is timed from the flood's start until the recorder exits after taking count
      // messages.
      pid_t flood = Spawn({producer, "flood", std::to_string(count)});
      double cpu = 0;
      WaitChild(record, &cpu);
      const double recordSeconds = Now() - start;
      recordCpu += cpu;
      ::kill(flood, SIGKILL);
      WaitChild(flood);

      // The console.
      TMiscDataModule dataModule((TheSandbox().Root / "config" / "Ostrolog").string());
      TZRKMainLogConsole window(dataModule);
      window.Errors().SetShowBoxes(false);
      SetUpViews(window);
      window.resize(1200, 800);
      window.show();
      // One pass shows and lays out the window before the meter and the clock start, so start-up
      // is not counted as a stall.
      QCoreApplication::processEvents();
      StallMeter stalls;
      start = Now();
      const double cpuStart = ThreadCpuSeconds();
      flood = Spawn({producer, "flood", std::to_string(count)});
      // After 600 s the round ends even without count messages; the shortfall is added to lost.
      const double deadline = start + 600;
      while (window.Log().MessageList().size() < size_t(count) && Now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
      const double consoleSeconds = Now() - start;
      consoleCpu += ThreadCpuSeconds() - cpuStart;
      const long received = long(window.Log().MessageList().size());
      WaitChild(flood);
      // A few more passes let the window settle before it is destroyed at the end of the round.
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();

      recordTotal += recordSeconds;
      consoleTotal += consoleSeconds;
      longestStall = std::max(longestStall, stalls.LongestMs());
      lost += count - received;
      // Lines in the first page, from the last round only.
      rootLines = long(window.LogTrees().Get(0)->Core().ItemCount());
      std::printf("round %ld: ostrolog-record %.0f msg/s, console %.0f msg/s, ratio %.2f\n",
                  round + 1, count / recordSeconds, received / consoleSeconds,
                  (received / consoleSeconds) / (count / recordSeconds));
    }
    // Only the console's time is reported; the recorder is just the baseline.
    state.SetIterationTime(consoleTotal);

    // The recorder is taken to have received every message, while the console's rate excludes lost
    // ones: three rounds of 100000 in 6 s give 50000 msg/s, and 7.5 s with none lost give 40000, a
    // ratio of 0.8.
    const double recordRate = count * rounds / recordTotal;
    const double consoleRate = (count * rounds - lost) / consoleTotal;
    state.counters["record_msgs_per_s"] = recordRate;
    state.counters["console_msgs_per_s"] = consoleRate;
    state.counters["ratio"] = consoleRate / recordRate;
    state.counters["longest_stall_ms"] = longestStall;
    state.counters["lost"] = double(lost);
    state.counters["root_lines"] = double(rootLines);
    // CPU per message: the recorder process, and the console's own thread.
    state.counters["record_cpu_us"] = recordCpu * 1e6 / double(count * rounds);
    // The recorder's figure covers its whole process; the console's covers only the thread running
    // the event loop.
    state.counters["console_cpu_us"] = consoleCpu * 1e6 / double(count * rounds);
    std::printf(
        "live intake of %ld x %ld messages: ostrolog-record %.0f msg/s, console %.0f msg/s, "
        "ratio %.2f (target >= 0.8); longest stall %.1f ms (target < 100); lost %ld; CPU per "
        "message: ostrolog-record %.1f us, the console's thread %.1f us\n",
        rounds, count, recordRate, consoleRate, consoleRate / recordRate, longestStall, lost,
        recordCpu * 1e6 / double(count * rounds), consoleCpu * 1e6 / double(count * rounds));
  }
}

// A log file of count messages: text messages of several kinds, nested
// method calls, watches and counters, as a producer session writes them.
std::string MakeLogFile(long count) {
  const fs::path path = TheSandbox().Root / ("load-" + std::to_string(count) + ".lgl");
  if (fs::exists(path)) return path.string();
  TZRKLogCollector collector;
  collector.SetLogged(true);
  const ostro::Guid kinds[] = {SubtypeString, SubtypeNumber, SubtypeWarning, SubtypeInformation};
  for (long i = 0; i < count; ++i) {
    auto m = std::make_unique<TZRKLogMessage>();
    m->SetProcessId(4242);
    m->SetThreadId(4242 + int(i % 3));
    m->SetAppName(u"loader");
    m->SetComputerName(u"HOST1");
    m->SetUserName(u"alice");
    m->SetSessionName(u"Root");
    m->SetLogLevel(i % 50 == 0 ? 1000 : 200);
    // 86400000 ms in a day, so the sent time advances one millisecond per message.
    m->SetDateTimeSent(45000.5 + i / 86400000.0);
    const long phase = i % 20;
    if (phase == 0) {
      m->SetMessageType(mtFlowMessage);
      m->MessageSubType().SetAsGUID(SubtypeFlow);
      m->SetTitle(u"EnterMethod=Worker::Step");
    } else if (phase == 19) {
      m->SetMessageType(mtFlowMessage);
      m->MessageSubType().SetAsGUID(SubtypeFlow);
      m->SetTitle(u"LeaveMethod=Worker::Step");
    } else if (phase == 10) {
      m->SetMessageType(mtWatchMessage);
      m->MessageSubType().SetAsGUID(SubtypeNumber);
      m->SetTitle(u"progress=" + ostro::Utf8ToUtf16(std::to_string(i)));
    } else if (phase == 11) {
      m->SetMessageType(mtFlowMessage);
      m->MessageSubType().SetAsGUID(SubtypeCounterInc);
      m->SetTitle(u"items=1");
    } else {
      m->SetMessageType(mtDataMessage);
      m->MessageSubType().SetAsGUID(kinds[i % 4]);
      m->SetTitle(u"value=" + ostro::Utf8ToUtf16(std::to_string(i)) + u" of the loaded log in " +
                  ostro::Utf8ToUtf16(std::to_string(i % 1500)) + u" ms");
    }
    collector.ProcessMessage(m);
  }
  collector.SaveToFile(path.string());
  return path.string();
}

// The collector alone loads the file first, in its own scope so its memory is released before the
// console is measured; then the window opens the same file.
void BM_LoadIntoConsole(benchmark::State& state) {
  TheSandbox();
  EnsureApplication();
  const long count = SizeFromEnv("OSTRO_BENCH_LOAD", 1000000);
  const std::string file = MakeLogFile(count);
  for (auto _ : state) {
    double encoded = 0;
    double collectorCpu = 0, collectorAll = 0, collectorWall = 0, collectorHeap = 0;
    {
      TZRKLogCollector collector;
      collector.SetLogged(true);
      // Heap growth across LoadFromFile, divided by the number of messages, gives the collector's
      // bytes per message.
      const uint64_t heap = ostro::platform::ReadHeapStatistics().TotalAllocated;
      const double cpu = ThreadCpuSeconds(), all = ProcessCpuSeconds(), wall = Now();
      collector.LoadFromFile(file);
      collectorCpu = ThreadCpuSeconds() - cpu;
      collectorAll = ProcessCpuSeconds() - all;
      collectorWall = Now() - wall;
      collectorHeap = double(ostro::platform::ReadHeapStatistics().TotalAllocated - heap) /
                      double(collector.MessageList().size());
      // Mean encoded size per message, the denominator of the memory ratio.
      for (const auto& m : collector.MessageList()) encoded += double(m->EncodedSize());
      encoded /= double(collector.MessageList().size());
    }
    TMiscDataModule dataModule((TheSandbox().Root / "config" / "Ostrolog").string());
    TZRKMainLogConsole::Settings settings;
    settings.Receive = false;
    settings.ErrorBoxes = false;
    TZRKMainLogConsole window(dataModule, settings);
    SetUpViews(window);
    window.resize(1200, 800);
    window.show();
    QCoreApplication::processEvents();
    // Read after the window is shown, so the heap delta covers the loaded log and not the window's
    // own set-up.
    const uint64_t heapBefore = ostro::platform::ReadHeapStatistics().TotalAllocated;
    StallMeter stalls;
    const double cpu = ThreadCpuSeconds(), all = ProcessCpuSeconds(), wall = Now();
    // Timing ends after one event-loop pass following OpenLogFile.
    window.OpenLogFile(QString::fromStdString(file));
    QCoreApplication::processEvents();
    const double consoleCpu = ThreadCpuSeconds() - cpu, consoleWall = Now() - wall;
    const double consoleAll = ProcessCpuSeconds() - all;
    const uint64_t heapAfter = ostro::platform::ReadHeapStatistics().TotalAllocated;
    const double loaded = double(window.Log().MessageList().size());
    // 300 MB of growth over 1,000,000 messages gives 300 bytes each; against 150 encoded bytes
    // that is a ratio of 2.0, within the 2.5 target.
    const double perMessage = double(heapAfter - heapBefore) / loaded;
    // The reported time is the console's wall time for the load.
    state.SetIterationTime(consoleWall);
    state.counters["collector_cpu_s"] = collectorCpu;
    state.counters["console_cpu_s"] = consoleCpu;
    state.counters["ratio_cpu"] = consoleCpu / collectorCpu;
    state.counters["collector_all_cpu_s"] = collectorAll;
    state.counters["console_all_cpu_s"] = consoleAll;
    state.counters["ratio_wall"] = consoleWall / collectorWall;
    state.counters["longest_stall_ms"] = stalls.LongestMs();
    state.counters["heap_per_msg"] = perMessage;
    state.counters["encoded_per_msg"] = encoded;
    state.counters["memory_ratio"] = perMessage / encoded;
    state.counters["collector_heap_per_msg"] = collectorHeap;
    std::printf(
        "load of %.0f messages: collector %.2f s CPU (%.2f s wall), console %.2f s CPU (%.2f s "
        "wall), ratio %.2f CPU / %.2f wall (target <= 2.5); longest stall %.1f ms (target <= "
        "200); heap %.0f bytes per message for %.0f encoded, ratio %.2f (target <= 2.5); the "
        "collector alone holds %.0f bytes per message (%.2f); all threads' CPU: collector %.2f s, "
        "console %.2f s\n",
        loaded, collectorCpu, collectorWall, consoleCpu, consoleWall, consoleCpu / collectorCpu,
        consoleWall / collectorWall, stalls.LongestMs(), perMessage, encoded, perMessage / encoded,
        collectorHeap, collectorHeap / encoded, collectorAll, consoleAll);
  }
}

// One iteration each: every run spawns processes or loads a million messages.
BENCHMARK(BM_LiveIntake)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIntoConsole)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The heap is set up as the program's main() sets it up, before any thread.
int main(int argc, char** argv) {
  ostro::console::UseOneHeapArena();
  benchmark::Initialize(&argc, argv);
  // Unknown arguments end the program with 1 before any benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Export of 1,000,000 realistic messages in each format, beside ostrolog-dump
// of the same file, measured in the same run:
//   - the two programs run as a user runs them (log file in, file out), wall
//     and CPU time of each, and the ratio export / dump;
//   - the exporters over a stored log held in memory, as the console runs
//     them, with the heap they take beyond the stored log at their peak
//     (every operator new is counted).
// Run: build/bench/export/bench_export [--messages=N] [--runs=R]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "bench/logmsg/RealisticMessages.h"
#include "export/ExporterFactory.h"
#include "logmsg/LogStream.h"
#include "logmsg/Subtypes.h"

extern char** environ;

// Every allocation through operator new is counted, so that the heap an
// export takes at its peak is known exactly.
std::atomic<size_t> gLive{0};
std::atomic<size_t> gPeak{0};

void* operator new(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  const size_t now =
      gLive.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  size_t peak = gPeak.load(std::memory_order_relaxed);
  while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return p;
}
// The pointers come from the operator new above, which takes them from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  if (!p) return;
  gLive.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}
#pragma GCC diagnostic pop
void operator delete(void* p, size_t) noexcept {
  operator delete(p);
}

namespace {

namespace fs = std::filesystem;

size_t gMessages = 1000000;
int gRuns = 3;

const char kReport[] =
    "[CallStack\\0]\r\nFileName=Order.pas\r\nLine Number=42\r\nMethod=TOrder.Post\r\n\r\n"
    "[CallStack\\1]\r\nFileName=Main.pas\r\nLine Number=7\r\nMethod=Run\r\n\r\n"
    "[Processes\\4100]\r\nModule Name=OrderService.exe\r\nThread Count=12\r\n"
    "Priority Class=Normal\r\n\r\n"
    "[Modules\\00400000]\r\nModule Name=OrderService.exe\r\nModule Path=C:\\Svc\\Order.exe\r\n\r\n"
    "[General\\Exception]\r\nClass=EAccessViolation\r\nMessage=Access violation\r\n";

// The realistic mix, with its flow messages as method enters and leaves and
// one message in a thousand an exception with its report.
std::vector<std::unique_ptr<TZRKLogMessage>>& Messages() {
  static auto messages = [] {
    auto list = RealisticMessages(gMessages);
    for (size_t i = 0; i < list.size(); ++i) {
      TZRKLogMessage& m = *list[i];
      const std::u16string& t = m.Title();
      if (t.rfind(u"Enter: ", 0) == 0) m.SetTitle(u"EnterMethod=" + t.substr(7));
      if (t.rfind(u"Leave: ", 0) == 0) m.SetTitle(u"LeaveMethod=" + t.substr(7));
      if (i % 1000 == 999) {
        m.MessageSubType().SetAsGUID(SubtypeException);
        m.SetTitle(u"Exception=EAccessViolation");
        m.Storage().Clear();
        m.Storage().Write(kReport, sizeof kReport - 1);
      }
      if (i % 7 == 0) m.SetBackgroundColor(0x00C0FFC0);
    }
    return list;
  }();
  return messages;
}

struct Folder {
  std::string path;
  Folder() {
    std::string t = (fs::temp_directory_path() / "ostro-bench-export-XXXXXX").string();
    if (::mkdtemp(t.data())) path = t;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

Folder& Dir() {
  static Folder folder;
  return folder;
}

const std::string& LogFile() {
  static std::string file = [] {
    std::string f = Dir().path + "/log.lgl";
    auto& list = Messages();
    ostro::FileStream out(f, ostro::FileMode::Create);
    SaveLogStream(out, list.size(), [&](size_t i) -> const TZRKLogMessage& { return *list[i]; });
    out.Close();
    return f;
  }();
  return file;
}

struct RunResult {
  double wall = 0, cpu = 0;
  long maxRssKiB = 0;
  int code = -1;
};

// Runs a program with stdout into a file.
RunResult RunProgram(const std::vector<std::string>& args, const std::string& stdoutFile) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  RunResult r;
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    struct rusage ru {};
    ::wait4(pid, &status, 0, &ru);
    r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
            double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    r.maxRssKiB = ru.ru_maxrss;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&fa);
  return r;
}

// The programs, dump and export taking turns; the best of gRuns each.
void BM_ProgramBesideDump(benchmark::State& state) {
  const auto format = static_cast<TZRKExportFormat>(state.range(0));
  const std::string& log = LogFile();
  const std::string out = Dir().path + "/out." + ExportFormatName(format);
  const double target = format == efmtText || format == efmtCSV ? 2 : 4;
  RunResult dump{1e9, 1e9, 0, 0}, exp{1e9, 1e9, 0, 0};
  for (auto _ : state) {
    for (int run = 0; run < gRuns; ++run) {
      RunResult d = RunProgram({OSTRO_DUMP_TOOL, log}, Dir().path + "/dump.jsonl");
      RunResult e = RunProgram({OSTRO_EXPORT_TOOL, "--format", ExportFormatName(format), log, out},
                               "/dev/null");
      if (d.code != 0 || e.code != 0) state.SkipWithError("a program failed");
      dump.wall = std::min(dump.wall, d.wall);
      dump.cpu = std::min(dump.cpu, d.cpu);
      dump.maxRssKiB = std::max(dump.maxRssKiB, d.maxRssKiB);
      exp.wall = std::min(exp.wall, e.wall);
      exp.cpu = std::min(exp.cpu, e.cpu);
      exp.maxRssKiB = std::max(exp.maxRssKiB, e.maxRssKiB);
    }
    state.SetIterationTime(exp.wall);
  }
  state.counters["dump_ms"] = 1000 * dump.wall;
  state.counters["export_ms"] = 1000 * exp.wall;
  state.counters["ratio"] = exp.wall / dump.wall;
  state.counters["ratio_cpu"] = exp.cpu / dump.cpu;
  std::printf(
      "%-4s  ostrolog-export %6.0f ms (cpu %6.0f)  ostrolog-dump %6.0f ms (cpu %6.0f)  "
      "ratio %.2f, cpu %.2f (target <= %.0f)  peak RSS %ld MiB beside dump's %ld MiB, "
      "output %.0f MiB beside %.0f MiB\n",
      ExportFormatName(format), 1000 * exp.wall, 1000 * exp.cpu, 1000 * dump.wall, 1000 * dump.cpu,
      exp.wall / dump.wall, exp.cpu / dump.cpu, target, exp.maxRssKiB / 1024, dump.maxRssKiB / 1024,
      double(fs::file_size(out)) / (1 << 20),
      double(fs::file_size(Dir().path + "/dump.jsonl")) / (1 << 20));
  std::fflush(stdout);
}

double ProcessCpu() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The stored log handed over as the console hands it.
class StoredSource final : public IZRKExportSource {
 public:
  explicit StoredSource(const std::vector<std::unique_ptr<TZRKLogMessage>>& list) : FList(list) {}
  const TZRKLogMessage* Next() override {
    return FNext < FList.size() ? FList[FNext++].get() : nullptr;
  }
  int64_t Count() const override { return static_cast<int64_t>(FList.size()); }

 private:
  const std::vector<std::unique_ptr<TZRKLogMessage>>& FList;
  size_t FNext = 0;
};

// The exporter over the stored log, into a file: time and extra memory.
void BM_ExporterOverStoredLog(benchmark::State& state) {
  const auto format = static_cast<TZRKExportFormat>(state.range(0));
  auto& list = Messages();
  double extraMiB = 0, seconds = 0, cpu = 0;
  for (auto _ : state) {
    TZRKExportSettings settings;
    settings.SetFormat(format);
    settings.SetSeparator(u"\t");
    settings.SetPath(Dir().path + "/stored." + ExportFormatName(format));
    const size_t before = gLive.load();
    gPeak.store(before);
    StoredSource source(list);
    auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = ProcessCpu();
    if (!CreateLogExporter(settings)->Save(source)) state.SkipWithError("cancelled");
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu = ProcessCpu() - cpu0;
    state.SetIterationTime(seconds);
    extraMiB = std::max(extraMiB, double(gPeak.load() - before) / (1 << 20));
  }
  state.counters["extra_MiB"] = extraMiB;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * list.size()));
  std::printf(
      "%-4s  exporter over the stored log %6.0f ms (cpu %6.0f), extra heap at peak "
      "%.1f MiB (target <= 64)\n",
      ExportFormatName(format), 1000 * seconds, 1000 * cpu, extraMiB);
  std::fflush(stdout);
}

BENCHMARK(BM_ProgramBesideDump)
    ->DenseRange(efmtText, efmtXML)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExporterOverStoredLog)
    ->DenseRange(efmtText, efmtXML)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--messages=", 11) == 0) gMessages = std::stoul(argv[i] + 11);
    if (std::strncmp(argv[i], "--runs=", 7) == 0) gRuns = std::max(1, std::stoi(argv[i] + 7));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

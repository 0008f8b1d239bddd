// The regular-expression engine on typical filter and search patterns over
// 1,000,000 titles, beside PCRE2 (16-bit code units, interpreter, no JIT) and
// std::regex (on the same titles as UTF-8), measured in the same run. Prints
// the ratios at the end: ours / PCRE2 (target <= 2) and ours / std::regex
// (target < 1).
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "bench/views/Titles.h"
#include "foundation/Utf.h"
#include "views/RegExp.h"

namespace {

constexpr size_t kTitles = 1'000'000;

const std::vector<std::u16string>& Titles16() {
  static const std::vector<std::u16string> t = MakeTitles(kTitles);
  return t;
}

const std::vector<std::string>& Titles8() {
  static const std::vector<std::string> t = [] {
    std::vector<std::string> out;
    out.reserve(kTitles);
    for (const auto& s : Titles16()) out.push_back(ostro::U8(s));
    return out;
  }();
  return t;
}

struct Pattern {
  const char* Name;
  const char* Ours;  // also PCRE2's
  const char* Std;   // std::regex (ECMAScript) form
  bool StdIcase;
};

const Pattern kPatterns[] = {
    {"literal", "timeout", "timeout", false},
    {"icase_literal", "(?i)error", "error", true},
    {"anchored", "^Error", "^Error", false},
    {"class_repeat", "[0-9]+ ms", "[0-9]+ ms", false},
    {"alternation", "warning|error|fatal", "warning|error|fatal", false},
    {"backreference", "(\\w+) \\1", "(\\w+) \\1", false},
};

void Ours(benchmark::State& state, const Pattern* p) {
  TZRKRegExp re(ostro::U16(p->Ours));
  const auto& titles = Titles16();
  size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const auto& t : titles) hits += re.Exec(t);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["matches"] = static_cast<double>(hits);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * titles.size()));
}

void Pcre2(benchmark::State& state, const Pattern* p) {
  std::u16string pat = ostro::U16(p->Ours);
  int err = 0;
  PCRE2_SIZE off = 0;
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pat.data()), pat.size(), 0, &err, &off, nullptr);
  if (!code) {
    state.SkipWithError("pcre2_compile failed");
    return;
  }
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
  const auto& titles = Titles16();
  size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const auto& t : titles)
      hits += pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(t.data()), t.size(), 0, 0, md,
                          nullptr) >= 0;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["matches"] = static_cast<double>(hits);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * titles.size()));
  pcre2_match_data_free(md);
  pcre2_code_free(code);
}

void StdRegex(benchmark::State& state, const Pattern* p) {
  auto flags = std::regex::ECMAScript;
  if (p->StdIcase) flags |= std::regex::icase;
  std::regex re(p->Std, flags);
  const auto& titles = Titles8();
  size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const auto& t : titles) hits += std::regex_search(t, re);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["matches"] = static_cast<double>(hits);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * titles.size()));
}

// Keeps each run's CPU time per iteration for the ratios (CPU time, as the
// machine running them may be shared).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) Times[r.run_name.function_name] = r.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  for (const Pattern& p : kPatterns) {
    benchmark::RegisterBenchmark((std::string("ours/") + p.Name).c_str(), Ours, &p)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark((std::string("pcre2/") + p.Name).c_str(), Pcre2, &p)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark((std::string("std_regex/") + p.Name).c_str(), StdRegex, &p)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  Titles16();
  Titles8();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-16s %14s %18s\n", "pattern", "ours/pcre2", "ours/std::regex");
  for (const Pattern& p : kPatterns) {
    auto get = [&](const char* engine) {
      auto it = reporter.Times.find(std::string(engine) + "/" + p.Name);
      return it == reporter.Times.end() ? 0.0 : it->second;
    };
    double ours = get("ours"), pcre = get("pcre2"), stdr = get("std_regex");
    std::printf("%-16s %14.2f %18.3f\n", p.Name, pcre > 0 ? ours / pcre : 0.0,
                stdr > 0 ? ours / stdr : 0.0);
  }
  benchmark::Shutdown();
  return 0;
}

// The regular-expression engine beside PCRE2 (16-bit code units, interpreter
// and JIT) and std::regex (on the same titles as UTF-8), measured in the same
// run. Three parts:
//
// 1. Typical filter and search patterns over 1,000,000 short titles. Ratios:
//    ours / PCRE2 interpreter, ours / PCRE2 JIT, ours / std::regex.
// 2. Patterns that used to give up on long titles, over 10,000 titles of
//    2,000 and of 20,000 code units (a pool of 1,000 distinct titles of each
//    length, searched ten times per run). Ratios: ours / PCRE2 interpreter
//    (target <= 2) per length, and the time for 20,000-unit titles over the
//    time for 2,000-unit ones (target <= 12, the length growing tenfold).
// 3. Patterns on which backtracking engines take exponential time: the time
//    of one search, PCRE2's with its result code (it stops at its match limit).
//
// PCRE2 compiles the long-title and exponential patterns with PCRE2_DOTALL,
// since a dot matches every character in this engine by default.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "bench/views/LongTitles.h"
#include "bench/views/Titles.h"
#include "foundation/Utf.h"
#include "views/RegExp.h"

namespace {

constexpr size_t kTitles = 1'000'000;

// The short titles, built once on the first call.
const std::vector<std::u16string>& Titles16() {
  static const std::vector<std::u16string> t = MakeTitles(kTitles);
  return t;
}

// The same titles converted to UTF-8 for std::regex, built once from Titles16.
const std::vector<std::string>& Titles8() {
  static const std::vector<std::string> t = [] {
    std::vector<std::string> out;
    out.reserve(kTitles);
    for (const auto& s : Titles16()) out.push_back(ostro::U8(s));
    return out;
  }();
  return t;
}

// The long titles: searched ten times over per run, 10,000 searches in all.
constexpr size_t kLongPool = 1'000;
constexpr size_t kLongRounds = 10;

// Builds the 1,000 titles of a given length with a fixed seed on the first request and caches them
// per length. Map elements do not move, so the references returned stay valid when other lengths
// are added.
const std::vector<std::u16string>& LongTitles(size_t length) {
  static std::map<size_t, std::vector<std::u16string>> sets;
  auto it = sets.find(length);
  if (it == sets.end())
    it = sets.emplace(length, long_titles::Make(kLongPool, length, 20240611)).first;
  return it->second;
}

// One short-title pattern in two spellings. Ours goes to this engine and to PCRE2, Std is the
// ECMAScript form for std::regex, and StdIcase sets std::regex::icase in place of the (?i) prefix.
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

struct LongPattern {
  const char* Name;
  const char* Ours;
};

const LongPattern kLongPatterns[] = {
    {"icase_dotstar", "(?i).*error"}, {"lazy_dotstar", ".*?error"},
    {"email", "\\w+@\\w+\\.com"},     {"negated_run", "[^x]*x"},
    {"ipv4", "(\\d+\\.){3}\\d+"},     {"level_timeout", "(?i)(warn|err|fatal).*timeout"},
};
const size_t kLengths[] = {2'000, 20'000};

struct Exponential {
  const char* Name;
  const char* Pattern;
  std::u16string Subject;
};

// Built once. The subjects are 30 a's, alone or followed by "!b". (a+)+b can match neither
// subject, since no b directly follows an a. (a|a)*b may repeat zero times, so the final b of the
// "!b" subject matches on its own.
const std::vector<Exponential>& Exponentials() {
  static const std::vector<Exponential> e = [] {
    const std::u16string a30(30, u'a');
    return std::vector<Exponential>{
        {"nested_plus", "(a+)+b", a30},
        {"nested_plus_b_after", "(a+)+b", a30 + u"!b"},
        {"same_alternatives", "(a|a)*b", a30},
        {"same_alternatives_b_after", "(a|a)*b", a30 + u"!b"},
    };
  }();
  return e;
}

// ---------------------------------------------------------------------------

template <class Titles>
void SearchOurs(benchmark::State& state, const char* pattern, const Titles& titles, size_t rounds) {
  // Compiled once, outside the timed loop. The template lets the same body serve the short-title
  // vector and each long-title pool.
  TZRKRegExp re(ostro::U16(pattern));
  size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    // rounds repeats the whole pool: 1,000 long titles times 10 rounds are 10,000 searches per
    // iteration.
    for (size_t r = 0; r < rounds; ++r)
      for (const auto& t : titles) hits += re.Exec(t);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["matches"] = static_cast<double>(hits);
  // Items count every search: 3 iterations x 1,000 titles x 10 rounds give 30,000 for a long-title
  // run.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * titles.size() * rounds));
}

class Pcre2Pattern {
 public:
  Pcre2Pattern(const char* pattern, uint32_t options, bool jit) {
    const std::u16string pat = ostro::U16(pattern);
    int err = 0;
    PCRE2_SIZE off = 0;
    // The length is given in 16-bit code units. err and off receive the error code and its
    // position, but they are not reported; a failed compile just leaves FCode null.
    FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pat.data()), pat.size(), options, &err, &off,
                          nullptr);
    // A JIT failure counts as a failed compile, so a pcre2_jit run never falls back to the
    // interpreter.
    if (FCode && jit && pcre2_jit_compile(FCode, PCRE2_JIT_COMPLETE) != 0) {
      pcre2_code_free(FCode);
      FCode = nullptr;
    }
    // The match data is sized from the pattern's capture groups and is reused by every Match call.
    if (FCode) FData = pcre2_match_data_create_from_pattern(FCode, nullptr);
  }
  ~Pcre2Pattern() {
    if (FData) pcre2_match_data_free(FData);
    if (FCode) pcre2_code_free(FCode);
  }
  bool Ok() const { return FCode != nullptr; }
  // pcre2_match's result: >= 0 a match, PCRE2_ERROR_NOMATCH none, other
  // negative values errors (such as the match limit).
  int Match(const std::u16string& s) const {
    // Start offset 0, with no match options and no match context, so PCRE2's default limits apply.
    return pcre2_match(FCode, reinterpret_cast<PCRE2_SPTR>(s.data()), s.size(), 0, 0, FData,
                       nullptr);
  }

 private:
  pcre2_code* FCode = nullptr;
  pcre2_match_data* FData = nullptr;
};

template <class Titles>
void SearchPcre2(benchmark::State& state, const char* pattern, uint32_t options, bool jit,
                 const Titles& titles, size_t rounds) {
  Pcre2Pattern re(pattern, options, jit);
  if (!re.Ok()) {
    // A pattern that failed to compile is reported as an error run instead of being timed.
    state.SkipWithError("pcre2 compile failed");
    return;
  }
  size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (size_t r = 0; r < rounds; ++r)
      for (const auto& t : titles) hits += re.Match(t) >= 0;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["matches"] = static_cast<double>(hits);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * titles.size() * rounds));
}

void SearchStd(benchmark::State& state, const Pattern* p) {
  auto flags = std::regex::ECMAScript;
  if (p->StdIcase) flags |= std::regex::icase;
  // One iteration over the UTF-8 titles for each pattern.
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

void ExponentialOurs(benchmark::State& state, const Exponential* e) {
  TZRKRegExp re(ostro::U16(e->Pattern));
  bool found = false;
  for (auto _ : state) {
    found = re.Exec(e->Subject);
    benchmark::DoNotOptimize(found);
  }
  state.counters["matched"] = found;
}

// The result code of each PCRE2 exponential run, keyed by its benchmark name, for the final table.
std::map<std::string, int> gPcre2Results;

void ExponentialPcre2(benchmark::State& state, const Exponential* e, bool jit) {
  Pcre2Pattern re(e->Pattern, PCRE2_DOTALL, jit);
  if (!re.Ok()) {
    state.SkipWithError("pcre2 compile failed");
    return;
  }
  int rc = 0;
  for (auto _ : state) {
    rc = re.Match(e->Subject);
    benchmark::DoNotOptimize(rc);
  }
  // With one iteration, rc is the result of that single search.
  gPcre2Results[std::string(jit ? "pcre2_jit/" : "pcre2/") + e->Name] = rc;
  state.counters["result"] = rc;
}

// Keeps each run's CPU time per iteration for the ratios (CPU time, as the
// machine running them may be shared).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Times;
  void ReportRuns(const std::vector<Run>& runs) override {
    // Keyed by the run's function name, which main builds as engine/pattern or
    // engine/pattern/length. The time is in the run's own unit, so both sides of each ratio share
    // a unit.
    for (const Run& r : runs) Times[r.run_name.function_name] = r.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // Returns 0 for a name that has not reported.
  double Get(const std::string& name) const {
    auto it = Times.find(name);
    return it == Times.end() ? 0.0 : it->second;
  }
};

// Returns 0 when the divisor is zero or missing, so an absent run prints 0.00 instead of dividing
// by zero.
double Ratio(double a, double b) {
  return b > 0 ? a / b : 0.0;
}

// For example, "ours", email and 2000 give "ours/email/2000".
std::string LongName(const char* engine, const LongPattern& p, size_t length) {
  return std::string(engine) + "/" + p.Name + "/" + std::to_string(length);
}

}  // namespace

int main(int argc, char** argv) {
  for (const Pattern& p : kPatterns) {
    // Each lambda captures p by reference into the static pattern table, which outlives the runs.
    benchmark::RegisterBenchmark(
        (std::string("ours/") + p.Name).c_str(),
        [&p](benchmark::State& s) { SearchOurs(s, p.Ours, Titles16(), 1); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark(
        (std::string("pcre2/") + p.Name).c_str(),
        [&p](benchmark::State& s) { SearchPcre2(s, p.Ours, 0, false, Titles16(), 1); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark(
        (std::string("pcre2_jit/") + p.Name).c_str(),
        [&p](benchmark::State& s) { SearchPcre2(s, p.Ours, 0, true, Titles16(), 1); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    // The Pattern pointer is passed to SearchStd as an extra argument.
    benchmark::RegisterBenchmark((std::string("std_regex/") + p.Name).c_str(), SearchStd, &p)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  for (const LongPattern& p : kLongPatterns) {
    for (size_t length : kLengths) {
      benchmark::RegisterBenchmark(LongName("ours", p, length).c_str(),
                                   [&p, length](benchmark::State& s) {
                                     SearchOurs(s, p.Ours, LongTitles(length), kLongRounds);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3);
      benchmark::RegisterBenchmark(LongName("pcre2", p, length).c_str(),
                                   [&p, length](benchmark::State& s) {
                                     // With PCRE2_DOTALL, PCRE2's dot also matches line breaks, as
                                     // this engine's does, and the stack-trace titles contain line
                                     // breaks.
                                     SearchPcre2(s, p.Ours, PCRE2_DOTALL, false, LongTitles(length),
                                                 kLongRounds);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3);
      benchmark::RegisterBenchmark(LongName("pcre2_jit", p, length).c_str(),
                                   [&p, length](benchmark::State& s) {
                                     SearchPcre2(s, p.Ours, PCRE2_DOTALL, true, LongTitles(length),
                                                 kLongRounds);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3);
    }
  }
  for (const Exponential& e : Exponentials()) {
    // With no fixed iteration count, the library repeats our search until its time is measurable.
    // PCRE2 runs once, since a single search can run up to its match limit.
    benchmark::RegisterBenchmark((std::string("ours/") + e.Name).c_str(), ExponentialOurs, &e)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("pcre2/") + e.Name).c_str(), ExponentialPcre2, &e,
                                 false)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark((std::string("pcre2_jit/") + e.Name).c_str(), ExponentialPcre2, &e,
                                 true)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(1);
  }
  // Benchmarks are registered first; Initialize then applies command-line options such as filters
  // to the registered set.
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nShort titles (1,000,000)\n%-16s %12s %12s %16s\n", "pattern", "ours/pcre2",
              "ours/jit", "ours/std::regex");
  for (const Pattern& p : kPatterns) {
    const double ours = reporter.Get(std::string("ours/") + p.Name);
    // Each column is our time divided by the other engine's time: 12 ms against 8 ms prints 1.50.
    std::printf("%-16s %12.2f %12.2f %16.3f\n", p.Name,
                Ratio(ours, reporter.Get(std::string("pcre2/") + p.Name)),
                Ratio(ours, reporter.Get(std::string("pcre2_jit/") + p.Name)),
                Ratio(ours, reporter.Get(std::string("std_regex/") + p.Name)));
  }

  std::printf("\nLong titles (10,000 of each length)\n%-16s %14s %14s %12s %12s %12s %12s\n",
              "pattern", "ours/pcre2 2k", "ours/pcre2 20k", "ours/jit 2k", "ours/jit 20k",
              "ours 20k/2k", "pcre2 20k/2k");
  for (const LongPattern& p : kLongPatterns) {
    auto get = [&](const char* engine, size_t length) {
      return reporter.Get(LongName(engine, p, length));
    };
    // The last two columns divide one engine's 20,000-unit time by its 2,000-unit time. Time that
    // grows in step with length gives about 10: 48 ms over 5 ms prints 9.60, under the target of
    // 12.
    std::printf("%-16s %14.2f %14.2f %12.2f %12.2f %12.2f %12.2f\n", p.Name,
                Ratio(get("ours", 2'000), get("pcre2", 2'000)),
                Ratio(get("ours", 20'000), get("pcre2", 20'000)),
                Ratio(get("ours", 2'000), get("pcre2_jit", 2'000)),
                Ratio(get("ours", 20'000), get("pcre2_jit", 20'000)),
                Ratio(get("ours", 20'000), get("ours", 2'000)),
                Ratio(get("pcre2", 20'000), get("pcre2", 2'000)));
  }

  std::printf(
      "\nExponential for backtracking (one search, microseconds)\n%-28s %10s %10s %8s %10s %8s\n",
      "case", "ours", "pcre2", "result", "pcre2 jit", "result");
  for (const Exponential& e : Exponentials()) {
    const std::string n = e.Name;
    // Times are per search in microseconds. The result columns hold PCRE2's codes, which are
    // negative where it stopped without an answer.
    std::printf("%-28s %10.2f %10.2f %8d %10.2f %8d\n", e.Name, reporter.Get("ours/" + n),
                reporter.Get("pcre2/" + n), gPcre2Results["pcre2/" + n],
                reporter.Get("pcre2_jit/" + n), gPcre2Results["pcre2_jit/" + n]);
  }
  benchmark::Shutdown();
  return 0;
}

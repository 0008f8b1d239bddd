// Loading and saving a document of about 10 MB, beside expat parsing the same
// bytes with empty handlers (the floor any reader built on it stands on).
// Prints, after the runs, each load's speed as a share of expat's.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include "xml/XmlDocument.h"

namespace {

// An export-like document: items with attributes and text, some nested, with
// Cyrillic in places.
IZRKXmlDocumentPtr MakeDocument(std::u16string_view encoding) {
  auto doc = CreateXmlDocument(u"Log", u"1.0", encoding);
  auto root = doc->DocumentElement();
  IZRKXmlElementPtr method;
  for (int i = 0; i < 60000; ++i) {
    if (i % 50 == 0) {
      method = root->AppendElement(u"Method");
      method->SetAttr(u"Name", u"TZRKMainLogConsole.Dispatch");
    }
    auto item = method->AppendElement(u"Item");
    item->SetIntAttr(u"Index", i);
    item->SetDateTimeAttr(u"Time", 43161.5 + i / 86400.0);
    item->SetAttr(u"Level", i % 7 ? u"Information" : u"Warning");
    item->SetAttr(u"Application", u"Producer & Co");
    item->SetFloatAttr(u"Ratio", i / 7.0);
    item->SetText(i % 3 ? u"Value of x = 42; state <ready>, "
                          u"\u0441\u043e\u0441\u0442\u043e\u044f\u043d\u0438\u0435 ok"
                        : u"Plain message text written by a producer session");
  }
  return doc;
}

const std::string& Bytes(const std::string& encoding) {
  static std::map<std::string, std::string> cache;
  auto it = cache.find(encoding);
  if (it == cache.end()) {
    std::u16string wide(encoding.begin(), encoding.end());
    it = cache.emplace(encoding, MakeDocument(wide)->SaveToBytes()).first;
  }
  return it->second;
}

// Bytes and CPU seconds over every run of a benchmark, trial runs included.
std::map<std::string, std::pair<double, double>> g_totals;

// CPU time of this thread: the machine may be shared, and the ratio should not
// depend on what else runs.
double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void Record(const std::string& key, size_t bytes, int64_t iterations, double seconds) {
  auto& t = g_totals[key];
  t.first += static_cast<double>(bytes) * static_cast<double>(iterations);
  t.second += seconds;
}

const char* kEncodings[] = {"UTF-8", "windows-1251", "UTF-16"};

void XMLCALL NoStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL NoEnd(void*, const XML_Char*) {}
void XMLCALL NoText(void*, const XML_Char*, int) {}

void BM_ExpatEmptyHandlers(benchmark::State& state) {
  const std::string encoding = kEncodings[state.range(0)];
  const std::string& bytes = Bytes(encoding);
  state.SetLabel(encoding);
  const double start = CpuSeconds();
  for (auto _ : state) {
    XML_Parser p = XML_ParserCreate(nullptr);
    XML_SetElementHandler(p, NoStart, NoEnd);
    XML_SetCharacterDataHandler(p, NoText);
    if (encoding == "windows-1251") {
      // expat needs the 8-bit table from a handler; a plain byte map does.
      XML_SetUnknownEncodingHandler(
          p,
          [](void*, const XML_Char*, XML_Encoding* info) -> int {
            for (int b = 0; b < 256; ++b) info->map[b] = b < 0x80 ? b : 0x400 + (b & 0x3F);
            info->data = nullptr, info->convert = nullptr, info->release = nullptr;
            return XML_STATUS_OK;
          },
          nullptr);
    }
    if (XML_Parse(p, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) != XML_STATUS_OK)
      state.SkipWithError(XML_ErrorString(XML_GetErrorCode(p)));
    XML_ParserFree(p);
  }
  const double took = CpuSeconds() - start;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  Record("expat " + encoding, bytes.size(), state.iterations(), took);
}

// Parsing and building a new document; freeing it is left out (as expat's
// baseline keeps nothing to free).
void BM_Load(benchmark::State& state) {
  const std::string encoding = kEncodings[state.range(0)];
  const std::string& bytes = Bytes(encoding);
  state.SetLabel(encoding);
  double took = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    auto doc = CreateXmlDocument();
    ostro::ViewStream in(bytes.data(), bytes.size());
    doc->LoadFromStream(in);
    benchmark::DoNotOptimize(doc->DocumentElement());
    took += CpuSeconds() - start;
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  Record("load " + encoding, bytes.size(), state.iterations(), took);
}

void BM_Save(benchmark::State& state) {
  const std::string encoding = kEncodings[state.range(0)];
  auto doc = CreateXmlDocument();
  const std::string& bytes = Bytes(encoding);
  ostro::ViewStream in(bytes.data(), bytes.size());
  doc->LoadFromStream(in);
  state.SetLabel(encoding);
  size_t size = 0;
  for (auto _ : state) {
    std::string out = doc->SaveToBytes();
    size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

BENCHMARK(BM_ExpatEmptyHandlers)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const char* e : kEncodings)
    std::printf("document in %s: %.1f MB\n", e, static_cast<double>(Bytes(e).size()) / 1e6);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const char* e : kEncodings) {
    auto speed = [](const std::string& key) {
      const auto& t = g_totals[key];
      return t.second > 0 ? t.first / t.second / 1e6 : 0.0;
    };
    const double expat = speed("expat " + std::string(e));
    const double load = speed("load " + std::string(e));
    if (expat > 0 && load > 0)
      std::printf(
          "load %-12s %7.1f MB/s, expat with empty handlers %7.1f MB/s (CPU time): ratio %.2f "
          "(target 0.40)\n",
          e, load, expat, load / expat);
  }
  return 0;
}

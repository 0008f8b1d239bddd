// Loading a built-in style with every element read, beside the floor it
// stands on: parsing the same XML with expat (empty handlers) and decoding the
// same bitmap. Both are timed in the same iterations, in CPU time of this
// thread; the counter "ratio" = load / (expat + bitmap) must stay <= 3.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <ctime>
#include <string>

#include "dockstyles/core/DockElems.h"
#include "dockstyles/core/DockStyles.h"
#include "platform/Resources.h"

using namespace ostro::dockstyles;

namespace {

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::span<const uint8_t> Resource(const std::string& name) {
  auto bytes = ostro::platform::FindResource(name);
  if (!bytes) throw std::runtime_error("no resource " + name);
  return *bytes;
}

void StartElement(void* data, const XML_Char*, const XML_Char**) {
  ++*static_cast<int*>(data);
}

// The floor: expat over the XML (the text is ASCII, read as Latin-1) and our
// decoder over the bitmap.
void Floor(std::span<const uint8_t> xml, std::span<const uint8_t> bmp) {
  XML_Parser parser = XML_ParserCreate("ISO-8859-1");
  int elements = 0;
  XML_SetUserData(parser, &elements);
  XML_SetStartElementHandler(parser, StartElement);
  if (XML_Parse(parser, reinterpret_cast<const char*>(xml.data()), static_cast<int>(xml.size()),
                1) != XML_STATUS_OK)
    throw std::runtime_error("expat failed");
  XML_ParserFree(parser);
  benchmark::DoNotOptimize(elements);
  TZRKStyleBitmap bitmap = ReadBmp(bmp);
  benchmark::DoNotOptimize(bitmap.Pixels.data());
}

void Load(TZRKDockStyles& styles, const std::string& resName) {
  TZRKResourceSource source(resName);
  TZRKDockStyle* style = styles.Add(u"Bench", source);
  for (const TZRKElemClass* cls : styles.DefinedElems())
    benchmark::DoNotOptimize(style->GetElem(*cls));
  styles.Delete(style);
}

void LoadBuiltin(benchmark::State& state) {
  const TZRKBuiltinStyle& b = BuiltinStyles()[state.range(0)];
  state.SetLabel(std::string(b.ResName));
  const std::string res = b.ResName;
  const auto xml = Resource(res + "_XML"), bmp = Resource(res + "_BMP");
  TZRKDockStyles styles;
  styles.DefineElements(TZRKDockElems::Class);
  double load = 0, floor = 0, dom = 0;
  for (auto _ : state) {
    const double t0 = CpuSeconds();
    Load(styles, res);
    const double t1 = CpuSeconds();
    Floor(xml, bmp);
    const double t2 = CpuSeconds();
    {
      // For the breakdown: the document model's part of a load.
      IZRKXmlDocumentPtr doc = CreateXmlDocument();
      ostro::ViewStream in(xml.data(), xml.size());
      doc->LoadFromStream(in);
    }
    const double t3 = CpuSeconds();
    load += t1 - t0;
    floor += t2 - t1;
    dom += t3 - t2;
    state.SetIterationTime(t1 - t0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["load_ms"] = load / n * 1e3;
  state.counters["floor_ms"] = floor / n * 1e3;
  state.counters["xml_dom_ms"] = dom / n * 1e3;
  state.counters["ratio"] = load / floor;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (xml.size() + bmp.size())));
}
BENCHMARK(LoadBuiltin)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

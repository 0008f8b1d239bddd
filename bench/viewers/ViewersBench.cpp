// Viewer benchmarks; each reports its baseline from the same run and the
// ratio the viewer has to stay under:
//   HexOpen64MiB    ratio = open / (2 x memcpy + one screenful painted)   <= 1
//                   (memcpy into a new buffer; ratio_warm: into one already touched)
//   HexScroll       ratio = scroll+paint on 64 MiB / on 64 KiB            ~ 1
//   TableOpen100k   ratio = open (model + first paint) / plain split      <= 3
//   SwitchFocus1000 max_ms = the longest switch of the viewer panel       <= 50
// Times are CPU time of the benchmark's thread (see Clock).
// Run: QT_QPA_PLATFORM=offscreen build/bench/viewers/bench_viewers
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "foundation/Utf.h"
#include "logmsg/Bitmap.h"
#include "plugins/console/ConsolePluginManager.h"
#include "plugins/console/ViewerPanel.h"
#include "plugins/viewers/HexForm.h"
#include "plugins/viewers/TableForm.h"

namespace {

// The machine these run on is shared, so every phase is timed in CPU time of
// this thread: waiting for a core counts for neither side of a ratio.
struct Clock {
  using time_point = double;
  // Reads the calling thread's CPU clock and returns it in seconds as a double. Two readings
  // passed to Seconds give an elapsed CPU time: readings of 1.250 and 1.262 give 0.012 s.
  static double now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
};
double Seconds(double a, double b) {
  return b - a;
}

// Builds a log message with the given subtype and title. With a nonzero dataSize it also sizes the
// message's storage and fills it with bytes i*31 + (i >> 12) cut to 8 bits, so the pattern shifts
// every 4 KiB: byte 1 is 31, and byte 4096 is 1. With dataSize 0 the storage is not touched.
std::unique_ptr<TZRKLogMessage> Message(const ostro::Guid& subtype, std::u16string title,
                                        size_t dataSize = 0) {
  auto m = std::make_unique<TZRKLogMessage>();
  m->MessageSubType().SetAsGUID(subtype);
  m->SetTitle(std::move(title));
  if (dataSize) {
    m->Storage().SetSize(dataSize);
    uint8_t* p = m->Storage().Data();
    for (size_t i = 0; i < dataSize; ++i) p[i] = static_cast<uint8_t>(i * 31 + (i >> 12));
  }
  return m;
}

// Renders the widget once into an off-screen pixmap of its current size, so a timed phase includes
// a full paint. DoNotOptimize keeps the pixmap from being discarded.
void Paint(QWidget& w) {
  QPixmap pm(w.size());
  w.render(&pm);
  benchmark::DoNotOptimize(pm);
}

void HexOpen64MiB(benchmark::State& state) {
  // 64 << 20 is 67,108,864 bytes.
  const size_t size = size_t{64} << 20;
  auto big = Message(SubtypeBinary, u"Binary=big", size);
  auto small = Message(SubtypeBinary, u"Binary=small", 4096);
  THexForm form;
  form.resize(1000, 700);
  // The vector is zero-filled when it is built, so its pages are touched before the first timed
  // copy into it.
  std::vector<uint8_t> target(size);
  double open = 0, copy = 0, paint = 0, warmCopy = 0;
  for (auto _ : state) {
    // The baseline: a copy of the payload into a new buffer, as any copy
    // of it needs one (and, for reference, into a buffer already touched).
    auto w0 = Clock::now();
    // Copy into the buffer that is already touched, timed into warmCopy.
    std::memcpy(target.data(), big->Storage().Data(), size);
    benchmark::DoNotOptimize(target.data());
    auto t0 = Clock::now();
    {
      // The fresh buffer is not initialised, so this copy also pays for first touching its pages.
      // The buffer is freed at the end of the block, before the viewer is measured.
      std::unique_ptr<uint8_t[]> fresh(new uint8_t[size]);
      std::memcpy(fresh.get(), big->Storage().Data(), size);
      benchmark::DoNotOptimize(fresh.get());
    }
    auto t1 = Clock::now();
    warmCopy += Seconds(w0, t0);
    // Switching to the small payload first makes every iteration open the big one from the same
    // state. This paint, right after the switch, is not counted.
    form.SetFormData(small.get());
    Paint(*form.View()->viewport());
    auto t2 = Clock::now();
    // Only the painting of the small view counts as "one screenful".
    Paint(*form.View()->viewport());
    auto t3 = Clock::now();
    // The timed open loads the 64 MiB payload into the form and paints its viewport once. This
    // span is also the iteration time that the library reports.
    form.SetFormData(big.get());
    Paint(*form.View()->viewport());
    auto t4 = Clock::now();
    copy += Seconds(t0, t1);
    (void)t2;
    paint += Seconds(t2, t3);
    open += Seconds(t3, t4);
    state.SetIterationTime(Seconds(t3, t4));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["open_ms"] = open / n * 1e3;
  state.counters["memcpy_ms"] = copy / n * 1e3;
  state.counters["memcpy_warm_ms"] = warmCopy / n * 1e3;
  state.counters["paint_ms"] = paint / n * 1e3;
  // Example: copy 20 ms, paint 2 ms and open 30 ms per iteration give 30 / (2 x 20 + 2) = 0.71,
  // under the limit of 1. The ratio is taken on sums over all iterations, so the iteration count
  // cancels out.
  state.counters["ratio"] = open / (2 * copy + paint);
  state.counters["ratio_warm"] = open / (2 * warmCopy + paint);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(HexOpen64MiB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void HexScroll(benchmark::State& state) {
  auto big = Message(SubtypeBinary, u"Binary=big", size_t{64} << 20);
  auto small = Message(SubtypeBinary, u"Binary=small", size_t{64} << 10);
  THexForm bigForm, smallForm;
  // Both forms get the same size, so they show the same number of rows and only the payload size
  // differs.
  for (THexForm* f : {&bigForm, &smallForm}) f->resize(1000, 700);
  bigForm.SetFormData(big.get());
  smallForm.SetFormData(small.get());
  // The fixed seed makes every run visit the same scroll positions. The draws alternate between
  // the two forms, so each form gets its own sequence.
  std::mt19937 rng(7);
  double tb = 0, ts = 0;
  for (auto _ : state) {
    for (THexForm* f : {&bigForm, &smallForm}) {
      QScrollBar* bar = f->View()->verticalScrollBar();
      // A random position between the top and the bottom of the scroll range, drawn before the
      // clock starts so the draw is not timed.
      const int to = std::uniform_int_distribution<int>(0, bar->maximum())(rng);
      auto t0 = Clock::now();
      bar->setValue(to);
      Paint(*f->View()->viewport());
      auto t1 = Clock::now();
      (f == &bigForm ? tb : ts) += Seconds(t0, t1);
    }
    // The time reported per iteration is zero; the results are in the large_us, small_us and ratio
    // counters.
    state.SetIterationTime(0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["large_us"] = tb / n * 1e6;
  state.counters["small_us"] = ts / n * 1e6;
  // A ratio near 1 means scrolling the 64 MiB view costs the same as scrolling the 64 KiB one: 400
  // us against 380 us gives 1.05.
  state.counters["ratio"] = tb / ts;
  // Whatever the big form's view returns for the rows of its last paint, which follows the final
  // scroll.
  state.counters["rows_painted"] = bigForm.View()->LastPaintedRows();
}
BENCHMARK(HexScroll)->UseManualTime()->Iterations(200);

// Semicolon-separated table text: a header line, then one line per row, each ending in \r\n. Row 1
// is "1;Customer 1;NO;37;", and every tenth row ends in "a\;b" instead, as in row 10, "10;Customer
// 10;NO;370;a\;b".
std::u16string TableText(int rows) {
  std::u16string t = u"Table=ID;Name;Country;Total;Note\r\n";
  for (int i = 0; i < rows; ++i)
    t += ostro::U16(std::to_string(i)) + u";Customer " + ostro::U16(std::to_string(i % 977)) +
         u";NO;" + ostro::U16(std::to_string(i * 37 % 100000)) +
         (i % 10 ? u";\r\n" : u";a\\;b\r\n");
  return t;
}

// The baseline: the same text cut into rows of cells with a plain loop.
size_t PlainSplit(std::u16string_view text) {
  std::vector<std::vector<std::u16string>> rows;
  std::vector<std::u16string> row;
  std::u16string cell;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A line end closes the current cell and the current row. A \r followed by \n is stepped over
    // as one line end, so "a;b\r\nc" gives the row ["a","b"] and starts a new row at "c".
    if (c == u'\r' || c == u'\n') {
      row.push_back(std::move(cell));
      cell.clear();
      rows.push_back(std::move(row));
      row.clear();
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else if (c == u';' && (i == 0 || text[i - 1] != u'\\')) {
      row.push_back(std::move(cell));
      cell.clear();
    } else {
      cell.push_back(c);
    }
  }
  benchmark::DoNotOptimize(rows.data());
  return rows.size();
}

void TableOpen100k(benchmark::State& state) {
  auto m = Message(SubtypeTableData, TableText(100000));
  const std::u16string_view value = m->MessageValue();
  TTableForm form;
  form.resize(1000, 700);
  double open = 0, split = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(PlainSplit(value));
    auto t1 = Clock::now();
    // The open builds the form's model from the message and paints the whole form once. Both the
    // counter and the reported iteration time use this span.
    form.SetFormData(m.get());
    Paint(form);
    auto t2 = Clock::now();
    split += Seconds(t0, t1);
    open += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["open_ms"] = open / n * 1e3;
  state.counters["plain_split_ms"] = split / n * 1e3;
  // Example: split 40 ms and open 100 ms give 2.5, under the limit of 3.
  state.counters["ratio"] = open / split;
  state.counters["rows"] = form.Model()->rowCount();
}
BENCHMARK(TableOpen100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Saves a w by h bitmap filled with one colour through a memory stream and returns its bytes. The
// bitmap messages in the focus benchmark carry these bytes as their stored image.
std::string BmpBytes(int w, int h) {
  ostro::MemoryStream s;
  TZRKBitmap(w, h, 0x336699).SaveToStream(s);
  return std::string(reinterpret_cast<const char*>(s.Data()), s.Length());
}

void SwitchFocus1000(benchmark::State& state) {
  TZRKConsolePluginManager::Options o;
  o.LoadModules = false;
  TZRKConsolePluginManager manager(nullptr, o);
  TZRKViewerPanel panel;
  panel.resize(900, 600);
  // The forms are attached before any timing, so each timed switch only picks and fills a viewer.
  panel.AttachForms(&manager);
  std::vector<std::unique_ptr<TZRKLogMessage>> msgs;
  const std::string bmp = BmpBytes(640, 480);
  std::mt19937 rng(11);
  // The eight kinds come in turn by i % 8, 125 messages of each. The case order matches the kinds
  // table used for the per-kind counters, so worstOfKind[3] is the bitmap case.
  for (int i = 0; i < 1000; ++i) {
    switch (i % 8) {
      case 0:
        msgs.push_back(Message(SubtypeNumber, u"n=" + ostro::U16(std::to_string(i))));
        break;
      case 1:
        msgs.push_back(Message(SubtypeString, u"s=some text " + ostro::U16(std::to_string(i))));
        break;
      case 2:
        msgs.push_back(Message(SubtypeBinary, u"Binary=b", 1 << 20));
        break;
      case 3: {
        auto m = Message(SubtypeGraphic, u"Bitmap=b");
        m->Storage().Write(bmp.data(), bmp.size());
        msgs.push_back(std::move(m));
        break;
      }
      case 4:
        msgs.push_back(Message(SubtypeTableData, TableText(2000)));
        break;
      case 5: {
        auto m = Message(SubtypeSourceCode, u"q=SQL");
        std::string sql;
        for (int k = 0; k < 300; ++k) sql += "SELECT a, b FROM t WHERE c = 'x' -- line\r\n";
        m->Storage().Write(sql.data(), sql.size());
        msgs.push_back(std::move(m));
        break;
      }
      case 6: {
        auto m = Message(SubtypeObject, u"Object=o");
        std::string ini = "[Form1]\r\n";
        for (int k = 0; k < 200; ++k)
          ini += "Key" + std::to_string(k) + "=" + std::to_string(k * 3) + "\r\n";
        m->Storage().Write(ini.data(), ini.size());
        msgs.push_back(std::move(m));
        break;
      }
      default:
        msgs.push_back(Message(SubtypeHtml, u"HTML=no viewer"));
        break;
    }
  }
  double worst = 0, total = 0;
  double worstOfKind[8] = {};
  size_t switches = 0;
  for (auto _ : state) {
    double iteration = 0;
    // Messages are shown in order, so each switch goes from kind k-1 to kind k. The last message
    // of one pass is followed by the first message of the next pass.
    for (size_t i = 0; i < msgs.size(); ++i) {
      auto t0 = Clock::now();
      panel.UpdateViewer(msgs[i].get());
      Paint(panel);
      // Each switch is timed from the viewer update through one paint of the whole panel.
      const double d = Seconds(t0, Clock::now());
      worst = std::max(worst, d);
      worstOfKind[i % 8] = std::max(worstOfKind[i % 8], d);
      total += d;
      iteration += d;
      ++switches;
    }
    state.SetIterationTime(iteration);
  }
  state.counters["max_ms"] = worst * 1e3;
  const char* kinds[8] = {"number",   "string", "hex_1MiB", "bitmap",
                          "table_2k", "sql",    "object",   "none"};
  for (int k = 0; k < 8; ++k)
    state.counters[std::string("max_ms_") + kinds[k]] = worstOfKind[k] * 1e3;
  // The mean is over every switch of every iteration: two iterations of 1000 messages give 2000
  // switches.
  state.counters["mean_ms"] = total / static_cast<double>(switches) * 1e3;
}
BENCHMARK(SwitchFocus1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  // The platform must be set before QApplication is constructed. A setting that already exists is
  // left as it is.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // QApplication takes argc by reference and can remove the options it recognises, so the
  // benchmark library parses only what remains.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

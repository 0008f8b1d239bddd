// The style editor's work on the UI thread, each figure beside its baseline
// in the same run:
//
//  - the designer at zoom 64 painting an 800 x 600 view of bitmaps of 64,
//    256 and 1024 pixels square: only the visible part is painted, so the
//    cost must not grow with the bitmap (ratio 1024 / 64 printed);
//  - one drag step of a region in the designer (a real mouse move: the
//    layer's region changes, the document is marked modified, the inspector
//    and the preview are refreshed, and the preview is painted) beside one
//    full repaint of the preview alone: at most 1.5x; the longest step is
//    printed against the 100 ms the UI thread may take.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/styleeditor/bench_styleeditor
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <map>
#include <memory>

#include "styleeditor/Designer.h"
#include "styleeditor/EditorSites.h"
#include "styleeditor/LayerView.h"
#include "styleeditor/MainForm.h"

using namespace ostro::styleeditor;

namespace {

std::map<std::string, double> gNsPerIteration;

TZRKStyleBitmap NoiseBitmap(int side) {
  TZRKStyleBitmap b;
  b.Resize(side, side);
  uint32_t x = 0x12345678;
  for (uint32_t& p : b.Pixels) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    p = x | 0x80000000u;
  }
  return b;
}

void BM_DesignerPaintZoom64(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  TDesigner d;
  d.resize(800, 600);
  d.show();
  d.SetBitmap(NoiseBitmap(side));
  d.SetZoom(64);
  QImage target(d.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&target);
    d.PaintTo(p, d.viewport()->rect());
  }
  benchmark::DoNotOptimize(target.bits());
}
BENCHMARK(BM_DesignerPaintZoom64)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

// The window with a region layer's tool attached in the designer.
struct Editor {
  std::unique_ptr<TMainForm> W;
  QWidget* Preview = nullptr;
  QImage Target;
  QPoint Press;
  bool Ready = false;

  Editor() {
    W = std::make_unique<TMainForm>();
    W->resize(1600, 1000);
    W->show();
    Preview = SiteWidget(W->PreviewSite());
    Target = QImage(Preview->size(), QImage::Format_ARGB32_Premultiplied);
    QTreeWidget* tree = W->Structure();
    for (int e = 0; e < tree->topLevelItemCount() && !Ready; ++e) {
      W->SelectElements({tree->topLevelItem(e)->text(0)});
      for (int r = 0; r < W->Inspector()->ItemCount() && !Ready; ++r) {
        W->Inspector()->SetActiveRow(r);
        TLayerView* v = W->LayerViewFrame();
        if (!v) continue;
        TZRKElemState& st = v->ElemState();
        for (int i = 0; i < st.LayerCount(); ++i)
          if (auto* l = dynamic_cast<TZRKRegionLayerBase*>(st.Layers(i));
              l && l->Region().Width() > 4 && l->Region().Height() > 4) {
            v->SelectIds({l->Id()});
            Ready = dynamic_cast<TRegionTool*>(W->Designer()->Tool()) != nullptr;
            break;
          }
      }
    }
    if (!Ready) return;
    auto* tool = static_cast<TRegionTool*>(W->Designer()->Tool());
    const IRect& g = tool->Region.Region;
    const QRect bmp(g.Left, g.Top, g.Width(), g.Height());
    W->Designer()->SetZoom(4);
    W->Designer()->ShowRegion(bmp);
    const QRect r = W->Designer()->BmpToClient(bmp);
    Press = r.center();
    QApplication::processEvents();
  }
  void PaintPreview() {
    QPainter p(&Target);
    Preview->render(&p);
  }
};

Editor& TheEditor() {
  static Editor e;
  return e;
}

void BM_PreviewRepaint(benchmark::State& state) {
  Editor& e = TheEditor();
  for (auto _ : state) e.PaintPreview();
}
BENCHMARK(BM_PreviewRepaint)->Unit(benchmark::kMicrosecond);

double gLongestStepMs = 0;

void BM_DesignerDragStep(benchmark::State& state) {
  Editor& e = TheEditor();
  if (!e.Ready) {
    state.SkipWithError("no region layer found");
    return;
  }
  QWidget* vp = e.W->Designer()->viewport();
  const int zoom = e.W->Designer()->Zoom();
  QTest::mousePress(vp, Qt::LeftButton, {}, e.Press);
  int i = 0;
  QElapsedTimer t;
  for (auto _ : state) {
    t.start();
    // Alternately one bitmap pixel right and back: every step moves the region.
    QTest::mouseMove(vp, e.Press + QPoint((++i & 1) ? zoom : 0, 0));
    e.PaintPreview();
    gLongestStepMs = std::max(gLongestStepMs, t.nsecsElapsed() / 1e6);
  }
  QTest::mouseRelease(vp, Qt::LeftButton, {}, e.Press);
  if (!e.W->Document().IsModified()) state.SkipWithError("the drag changed nothing");
}
BENCHMARK(BM_DesignerDragStep)->Unit(benchmark::kMicrosecond);

class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred) gNsPerIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto get = [](const char* n) {
    auto it = gNsPerIteration.find(n);
    return it == gNsPerIteration.end() ? 0.0 : it->second;
  };
  const double small = get("BM_DesignerPaintZoom64/64"), large = get("BM_DesignerPaintZoom64/1024");
  if (small > 0 && large > 0)
    std::printf("designer paint at zoom 64, 1024x1024 / 64x64 bitmap: %.2fx (target: about 1)\n",
                large / small);
  const double preview = get("BM_PreviewRepaint"), step = get("BM_DesignerDragStep");
  if (preview > 0 && step > 0)
    std::printf("drag step / full preview repaint: %.2fx (target <= 1.5x)\n", step / preview);
  std::printf("longest drag step: %.1f ms (UI thread budget 100 ms)\n", gLongestStepMs);
  TheEditor().W.reset();
  benchmark::Shutdown();
  return 0;
}

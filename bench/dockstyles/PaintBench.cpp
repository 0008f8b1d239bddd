// Repainting a 1920x1080 dock site (a document group and two tool groups of
// ten tabs each, panels in a row and a column, auto-hidden panels in two pin
// areas) with a docking style beside the built-in painter, at 100% and 200%,
// measured in the same iterations; the counter "ratio" = style / built-in
// must stay <= 2. "hits" counts states drawn from the cache as they were and
// "redraws" states painted again during the timed repaints: an identical
// repaint paints no layer of a cached state again ("direct" counts the states
// too large for the cache, such as the site's background, which are always
// painted straight). BM_HoverTab moves the mouse from one tab to the next
// through the site's own event handling and lets the shown window repaint
// what the move marked, beside a full repaint of the same window
// ("ratio" = hover / full <= 0.1).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <ctime>
#include <memory>
#include <vector>

#include "docksite/DefaultDockPainter.h"
#include "docksite/DockManager.h"
#include "docksite/DockPanel.h"
#include "docksite/DockSite.h"
#include "dockstyles/StyleDockPainter.h"
#include "dockstyles/core/DockStyles.h"

namespace {

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void EnsureApp() {
  static int argc = 1;
  static char name[] = "bench_dockstyles_paint";
  static char* argv[] = {name, nullptr};
  if (!qApp) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
  }
}

struct TSiteFixture {
  std::unique_ptr<QWidget> Form;
  TZRKDockManager* Manager = nullptr;
  TZRKDockSite* Site = nullptr;
  int Dpi = 96;

  explicit TSiteFixture(int dpi) : Dpi(dpi) {
    Form = std::make_unique<QWidget>();
    Form->setObjectName("Form");
    Manager = new TZRKDockManager(Form.get());
    Manager->OnGetSiteDpi = [this](TZRKDockManager*, TZRKDockSite*, int& d) { d = Dpi; };
    Site = new TZRKDockSite(Form.get(), Manager);
    Site->setObjectName("Site");
    Site->setGeometry(0, 0, 1920, 1080);
    int n = 0;
    auto add = [&](const QString& caption, bool document) {
      auto* p = new TZRKDockPanel(Site, QStringLiteral("p%1").arg(n++));
      p->SetCaption(caption);
      p->SetControl(new QLabel(caption));
      if (document) p->SetKind(TZRKPanelKind::pkDocument);
      return p;
    };
    TZRKDockPanel* doc = add("Document0.cpp", true);
    Site->DockPanel(doc, nullptr, TZRKDockAlign::daClient);
    for (int i = 1; i < 10; ++i)
      Site->DockPanel(add(QStringLiteral("Document%1.cpp").arg(i), true), Site->ZoneOf(doc),
                      TZRKDockAlign::daClient);
    Site->SetSpaceZone(Site->ZoneOf(doc)->Parent() ? Site->ZoneOf(doc)->Parent()
                                                   : Site->ZoneOf(doc));
    TZRKDockPanel* left = add("Solution", false);
    Site->DockPanel(left, nullptr, TZRKDockAlign::daLeft);
    for (int i = 1; i < 10; ++i)
      Site->DockPanel(add(QStringLiteral("Tool %1").arg(i), false), Site->ZoneOf(left),
                      TZRKDockAlign::daClient);
    TZRKDockPanel* bottom = add("Output", false);
    Site->DockPanel(bottom, nullptr, TZRKDockAlign::daBottom);
    for (int i = 1; i < 10; ++i)
      Site->DockPanel(add(QStringLiteral("Output %1").arg(i), false), Site->ZoneOf(bottom),
                      TZRKDockAlign::daClient);
    TZRKDockPanel* right = add("Properties", false);
    Site->DockPanel(right, nullptr, TZRKDockAlign::daRight);
    Site->DockPanel(add("Classes", false), Site->ZoneOf(right), TZRKDockAlign::daBottom);
    Site->DockPanel(add("Watch", false), Site->ZoneOf(right), TZRKDockAlign::daBottom);
    for (int i = 0; i < 4; ++i) {
      TZRKDockPanel* pin = add(QStringLiteral("Pinned %1").arg(i), false);
      Site->DockPanel(pin, nullptr, i < 2 ? TZRKDockAlign::daLeft : TZRKDockAlign::daTop);
      Site->SetAutoHide(pin, true);
    }
    // A site lays out its parts (captions, strips, tabs, pin tabs) only while
    // it is shown; hidden, it would paint its background alone.
    Form->resize(1920, 1080);
    Form->show();
    Site->setGeometry(0, 0, 1920, 1080);
    QApplication::processEvents();
    Site->Relayout();
  }

  // The site alone (the panels' own widgets are the same for any painter).
  void Paint(QImage& img, const QRegion& region = {}) {
    Site->render(&img, region.isEmpty() ? QPoint() : region.boundingRect().topLeft(), region,
                 QWidget::DrawWindowBackground);
  }
};

void BM_RepaintSite(benchmark::State& state) {
  EnsureApp();
  const int dpi = static_cast<int>(state.range(0));
  TSiteFixture f(dpi);
  TZRKStyleDockPainter painter(&DockStyles().DefaultStyle());
  QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  if (f.Site->Parts().empty()) {
    state.SkipWithError("the site laid out no parts");
    return;
  }
  // Warm: the style's states drawn once into the cache.
  f.Manager->SetPainter(&painter);
  f.Paint(img);
  if (qEnvironmentVariableIsSet("OSTRO_BENCH_SHOT"))
    img.save(qEnvironmentVariable("OSTRO_BENCH_SHOT"));
  TZRKCacheStats& stats = DockStyles().Cache().Stats();
  const TZRKCacheStats before = stats;
  double styled = 0, plain = 0;
  for (auto _ : state) {
    f.Manager->SetPainter(nullptr);
    double t0 = CpuSeconds();
    f.Paint(img);
    plain += CpuSeconds() - t0;
    f.Manager->SetPainter(&painter);
    t0 = CpuSeconds();
    f.Paint(img);
    styled += CpuSeconds() - t0;
  }
  state.counters["ratio"] = plain > 0 ? styled / plain : 0;
  state.counters["ready"] = painter.Elems().Ready() ? 1 : 0;
  state.counters["hits"] = static_cast<double>(stats.Hits - before.Hits);
  state.counters["redraws"] = static_cast<double>(stats.Redraws - before.Redraws);
  state.counters["direct"] = static_cast<double>(stats.DirectDraws - before.DirectDraws);
}
BENCHMARK(BM_RepaintSite)->Arg(96)->Arg(192)->Unit(benchmark::kMillisecond);

// Counts the site's paint events and the area they covered.
class TPaintCounter : public QObject {
 public:
  int Paints = 0;
  long long Pixels = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      ++Paints;
      for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
        Pixels += static_cast<long long>(r.width()) * r.height();
    }
    return false;
  }
};

// What a user sees: the mouse moves from one tab to another, the site
// handles the move and the window repaints what it marked; beside it the
// same shown window repaints the whole site. Both run through the window's
// own painting (backing store, panels' widgets included where they are
// covered), in the same iterations.
void BM_HoverTab(benchmark::State& state) {
  EnsureApp();
  TSiteFixture f(static_cast<int>(state.range(0)));
  TZRKStyleDockPainter painter(&DockStyles().DefaultStyle());
  f.Manager->SetPainter(&painter);
  f.Form->show();
  f.Site->setGeometry(0, 0, 1920, 1080);
  f.Site->Relayout();
  QCoreApplication::processEvents();
  // Two tabs that are not selected, in the same strip: the mouse goes to and
  // fro between them, so every move changes the hot tab.
  std::vector<QRect> tabs;
  for (const TZRKDockSitePart& part : f.Site->Parts())
    if (part.PartKind == TZRKDockSitePart::Kind::Tab && !part.Selected && tabs.size() < 2)
      tabs.push_back(part.Rect);
  if (tabs.size() < 2 || tabs[0].top() != tabs[1].top()) {
    state.SkipWithError("no two tabs");
    return;
  }
  TPaintCounter counter;
  f.Site->installEventFilter(&counter);
  auto move = [&](const QPoint& pos) {
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), QPointF(f.Site->mapToGlobal(pos)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.Site, &e);
  };
  move(tabs[1].center());
  QCoreApplication::processEvents();
  double full = 0, hover = 0;
  int hoverPaints = 0, fullPaints = 0;
  long long hoverPixels = 0;
  size_t next = 0;
  for (auto _ : state) {
    counter.Paints = 0;
    counter.Pixels = 0;
    double t0 = CpuSeconds();
    move(tabs[next].center());
    QCoreApplication::processEvents();
    hover += CpuSeconds() - t0;
    hoverPaints += counter.Paints;
    hoverPixels += counter.Pixels;
    next = 1 - next;
    counter.Paints = 0;
    t0 = CpuSeconds();
    f.Site->update();
    QCoreApplication::processEvents();
    full += CpuSeconds() - t0;
    fullPaints += counter.Paints;
  }
  f.Site->removeEventFilter(&counter);
  const double n = static_cast<double>(state.iterations());
  if (hoverPaints < state.iterations() || fullPaints < state.iterations()) {
    state.SkipWithError("a move or a full update was not painted");
    return;
  }
  state.counters["ratio"] = full > 0 ? hover / full : 0;
  state.counters["hover_ms"] = hover / n * 1e3;
  state.counters["full_ms"] = full / n * 1e3;
  // The share of the site a hover move repainted.
  state.counters["hover_area"] =
      static_cast<double>(hoverPixels) / n / (f.Site->width() * double(f.Site->height()));
}
BENCHMARK(BM_HoverTab)->Arg(96)->Arg(192)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

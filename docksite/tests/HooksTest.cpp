// What the programs ask of the framework: can-dock queries, custom inserts,
// floating-site managers, DPI overrides, design layouts and the painter.
#include <QImage>

#include "docksite/DefaultDockPainter.h"
#include "docksite/internal/DockDrag.h"
#include "docksite/tests/DockFixture.h"

// Hooks adds nothing to DockTest; it only groups these tests under one name.
class Hooks : public DockTest {};

TEST_F(Hooks, CanDockDecidesWhetherASiteIsOffered) {
  TZRKDockPanel* a = AddPanel("A");
  TZRKDockPanel* b = AddPanel("B");
  Show();
  Site->DockPanel(a, nullptr, TZRKDockAlign::daClient);
  Site->FloatPanel(b, QRect(600, 400, 150, 100));
  b->SetTag(1);
  // OnCanDock is asked per dragged panel. Tag 1 marks B as refused, so while the tag stands the
  // site is offered neither as a drop target nor through its drop spots.
  Site->OnCanDock = [](TZRKDockSite*, TZRKDockPanel* p) { return p->Tag() != 1; };
  // DropTarget, SiteAt and Spots take global points, so the centre of A's zone is mapped to the
  // screen first.
  const QPoint over = Site->mapToGlobal(Site->ZoneRect(Site->ZoneOf(a)).center());
  TZRKDockSite* site = nullptr;
  TZRKDockZone* zone = nullptr;
  TZRKDockAlign align{};
  // With the site refused, DropTarget returns false; the site, zone and align out-parameters are
  // not checked in that case.
  EXPECT_FALSE(Manager->DropTarget(b, over, site, zone, align));
  // Spots is run on whatever SiteAt finds at that point, so an empty list means no hot spot at all
  // is shown for B.
  EXPECT_TRUE(TZRKDockDrag::Spots(TZRKDockDrag::SiteAt(b, over), b, over).empty());
  // Clearing the tag turns the same hook to true without setting it again, so the hook is asked at
  // each query and its answer is not kept.
  b->SetTag(0);
  EXPECT_EQ(TZRKDockDrag::SiteAt(b, over), Site);
  EXPECT_TRUE(Manager->DropTarget(b, over, site, zone, align));  // the centre spot lies there
  // Over the middle of A's zone the centre spot is hit, and it reports daClient.
  EXPECT_EQ(align, TZRKDockAlign::daClient);
}

TEST_F(Hooks, CustomInsertTakesMatchingPanels) {
  TZRKDockPanel* central = AddPanel("pnlCentral");
  Show();
  Site->DockPanel(central, nullptr, TZRKDockAlign::daClient);
  std::vector<TZRKDockPanel*> inserted;
  // The predicate claims only client drops onto central's zone of panels whose object name starts
  // with LogTree; any other drop is docked by the site as usual.
  Manager->OnCanCustomInsert = [&](TZRKDockSite*, TZRKDockPanel* p, TZRKDockZone* target,
                                   TZRKDockAlign a) {
    return a == TZRKDockAlign::daClient && target == Site->ZoneOf(central) &&
           p->objectName().startsWith("LogTree");
  };
  // A claimed panel is handed to OnCustomInsert and the site does not place it: page ends with no
  // zone while other, refused by the predicate, gets one.
  Manager->OnCustomInsert = [&](TZRKDockSite*, TZRKDockPanel* p, TZRKDockZone*, TZRKDockAlign) {
    inserted.push_back(p);
  };
  auto* page = new TZRKDockPanel(Form.get());
  page->setObjectName("LogTree0");
  auto* other = new TZRKDockPanel(Form.get());
  other->setObjectName("Other");
  Site->DockPanel(page, Site->ZoneOf(central), TZRKDockAlign::daClient);
  Site->DockPanel(other, Site->ZoneOf(central), TZRKDockAlign::daClient);
  // Exactly one call shows that other never reached OnCustomInsert.
  ASSERT_EQ(inserted.size(), 1u);
  EXPECT_EQ(inserted[0], page);
  EXPECT_EQ(Site->ZoneOf(page), nullptr);
  EXPECT_NE(Site->ZoneOf(other), nullptr);
  ExpectSane();
}

TEST_F(Hooks, FloatingSitesGoToTheManagerTheEventChooses) {
  TZRKDockPanel* a = AddPanel("A");
  TZRKDockPanel* b = AddPanel("B");
  Show();
  Site->DockPanel(a, nullptr, TZRKDockAlign::daClient);
  Site->DockPanel(b, nullptr, TZRKDockAlign::daRight);
  auto* preview = new TZRKDockManager(Form.get());
  Manager->OnCreateFloatingSite = [&](TZRKDockManager*, TZRKDockPanel* p, TZRKDockManager*& m) {
    if (p == b) m = preview;
  };
  int created = 0;
  // OnFloatingSiteCreated is raised on the chosen manager, preview, once for the new site. That
  // lets hooks be set on the site before it is used.
  preview->OnFloatingSiteCreated = [&](TZRKDockManager*, TZRKDockSite* s) {
    ++created;
    s->OnCanDock = [](TZRKDockSite*, TZRKDockPanel* p) { return p->Tag() == 1; };
  };
  Site->FloatPanel(b);
  ASSERT_TRUE(b->Site()->IsFloating());
  EXPECT_EQ(b->Site()->Manager(), preview);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(preview->Sites().size(), 1u);
  // CanDock on the floating site runs the hook set when it was made; A keeps tag 0, so it is
  // refused.
  EXPECT_FALSE(b->Site()->CanDock(a));
  Site->FloatPanel(a);
  EXPECT_EQ(a->Site()->Manager(), Manager);
}

TEST_F(Hooks, SiteDpiCanBeOverridden) {
  TZRKDockPanel* a = AddPanel("A");
  Show();
  Site->DockPanel(a, nullptr, TZRKDockAlign::daClient);
  // The button size and caption are measured before the override, as the baseline for the checks
  // after it.
  const int normal = Site->Metrics().ButtonSize;
  const QRect caption = Site->CaptionRect(a);
  // OnGetSiteDpi can change dpi for each site; here only Site is asked to use 192.
  Manager->OnGetSiteDpi = [&](TZRKDockManager*, TZRKDockSite* s, int& dpi) {
    if (s == Site) dpi = 192;
  };
  // Relayout makes the site ask for its DPI again. The test expects Dpi() to be 192, the button
  // size exactly double the baseline and a taller caption.
  Site->Relayout();
  EXPECT_EQ(Site->Dpi(), 192);
  EXPECT_EQ(Site->Metrics().ButtonSize, 2 * normal);
  EXPECT_GT(Site->CaptionRect(a).height(), caption.height());
  ExpectSane();
}

TEST_F(Hooks, DesignLayoutWaitsForTheFormOrTheManager) {
  TZRKDockPanel* a = AddPanel("dpA");
  TZRKDockPanel* b = AddPanel("dpB");
  const std::string design =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><sitelist><site id=\"SELF_SITE\">"
      "<zone kind=\"VERT\"><zone kind=\"PANEL\" id=\"dpA\" visible=\"1\" size=\"100\" "
      "dsize=\"0.25\"/>"
      "<zone kind=\"PANEL\" id=\"dpB\" visible=\"1\" size=\"300\" dsize=\"0.75\"/></zone>"
      "</site></sitelist>";
  // With SetLoadDesignLayout(false) the design layout is stored but not applied when the form is
  // shown; it stays pending until the manager applies it.
  Site->SetLoadDesignLayout(false);
  Site->SetDesignLayout(design);
  int changes = 0;
  Manager->OnLayoutChange = [&](TZRKDockManager*) { ++changes; };
  Show();  // the form is created: the layout is held
  EXPECT_TRUE(Site->HasPendingDesignLayout());
  EXPECT_EQ(a->Site(), nullptr);
  // ApplyDesignLayout uses the pending layout, clears it and fires OnLayoutChange exactly once.
  Manager->ApplyDesignLayout();
  EXPECT_FALSE(Site->HasPendingDesignLayout());
  EXPECT_EQ(changes, 1);
  ExpectSane();
  ASSERT_EQ(Site->Root()->Kind(), TZRKZoneKind::zkVert);
  EXPECT_EQ(Site->Root()->Child(1)->Panel(), b);
  // dsize 0.25 gives A a quarter of the height left after one splitter. For a 400-pixel site with
  // a 4-pixel splitter that is (400 - 4) / 4 = 99, within one pixel for rounding.
  EXPECT_NEAR(Site->ZoneRect(Site->ZoneOf(a)).height(),
              (Site->height() - Site->Metrics().SplitterWidth) / 4.0, 1.0);
  // The panels' undocked sizes are recorded from where they stand.
  EXPECT_EQ(b->UndockWidth(), b->width());
  EXPECT_GT(b->UndockHeight(), 0);
  // Written back as a design layout it names panels, not paths.
  const std::string again = Site->SaveDesignLayout();
  // The site is written back under the SELF_SITE id it was loaded with, not under its dotted path.
  EXPECT_NE(again.find("<site id=\"SELF_SITE\">"), std::string::npos) << again;
  EXPECT_NE(again.find("id=\"dpB\""), std::string::npos) << again;
  // Loading any layout drops a pending design layout.
  Site->SetDesignLayout(design);
  // Save() followed by Load() is an ordinary load; it drops the design layout set on the line
  // before.
  Load(Save());
  EXPECT_FALSE(Site->HasPendingDesignLayout());
}

namespace {

// Counts what the site asks to be painted.
class RecordingPainter : public TZRKDefaultDockPainter {
 public:
  // The counters are mutable because every paint method is a const override.
  mutable int Captions = 0, Buttons = 0, Tabs = 0, Splitters = 0, PinTabs = 0, Frames = 0;
  // Each override counts the call and then forwards to the default painter, so the rendered image
  // still looks as usual.
  void PaintCaption(QPainter& p, const QRect& r, const QRect& b, const QString& t, bool a,
                    int d) const override {
    ++Captions;
    TZRKDefaultDockPainter::PaintCaption(p, r, b, t, a, d);
  }
  void PaintCaptionButton(QPainter& p, const QRect& r, TZRKPanelBtnKind k, const TZRKButtonState& s,
                          int d) const override {
    ++Buttons;
    TZRKDefaultDockPainter::PaintCaptionButton(p, r, k, s, d);
  }
  void PaintTab(QPainter& p, const QRect& r, const QString& t, const TZRKTabState& s,
                int d) const override {
    ++Tabs;
    TZRKDefaultDockPainter::PaintTab(p, r, t, s, d);
  }
  void PaintSplitter(QPainter& p, const QRect& r, bool v, bool h, int d) const override {
    ++Splitters;
    TZRKDefaultDockPainter::PaintSplitter(p, r, v, h, d);
  }
  void PaintPinTab(QPainter& p, const QRect& r, const QString& t, TZRKSide s, bool h,
                   int d) const override {
    ++PinTabs;
    TZRKDefaultDockPainter::PaintPinTab(p, r, t, s, h, d);
  }
  void PaintPanelFrame(QPainter& p, const QRect& r, bool a, int d) const override {
    ++Frames;
    TZRKDefaultDockPainter::PaintPanelFrame(p, r, a, d);
  }
};

}  // namespace

TEST_F(Hooks, EveryPartIsPaintedThroughThePainter) {
  RecordingPainter painter;
  Manager->SetPainter(&painter);
  TZRKDockPanel* a = AddPanel("A");
  TZRKDockPanel* b = AddPanel("B");
  TZRKDockPanel* c = AddPanel("C");
  TZRKDockPanel* d = AddPanel("D");
  Show();
  Site->DockPanel(a, nullptr, TZRKDockAlign::daClient);
  Site->DockPanel(b, nullptr, TZRKDockAlign::daRight);
  Site->DockPanel(c, Site->ZoneOf(b), TZRKDockAlign::daClient);
  Site->DockPanel(d, nullptr, TZRKDockAlign::daLeft);
  // Auto-hidden, D is drawn as a pin tab at the left edge, not with a caption.
  Site->SetAutoHide(d, true);
  QImage image(Site->size(), QImage::Format_ARGB32);
  // render paints into the image synchronously, so every counter is final once it returns.
  Site->render(&image);
  EXPECT_EQ(painter.Captions, 2);  // A, and the group of B and C
  // Two captions with four buttons each (Close, Auto Hide, Maximize, Menu) give 8.
  EXPECT_EQ(painter.Buttons, 8);
  // The two tabs are B's and C's in their group. The one splitter lies between A and that group.
  EXPECT_EQ(painter.Tabs, 2);
  EXPECT_EQ(painter.Splitters, 1);
  EXPECT_EQ(painter.PinTabs, 1);
  EXPECT_EQ(painter.Frames, 2);
  Manager->SetPainter(nullptr);
}

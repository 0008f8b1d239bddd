// Layout documents that cannot all be trusted: ids naming what cannot be a
// panel, numbers out of every range, floating sites left empty, nesting at
// the limit, and random and malformed documents, all applied to real widgets.
#include <QLabel>
#include <QPointer>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "docksite/FloatingForm.h"
#include "docksite/core/LayoutRecord.h"
#include "docksite/tests/DockFixture.h"
#include "docksite/tests/RandomLayout.h"

class RobustLoad : public DockTest {
 protected:
  // Form holds the main site, and a box holding a second site; a panel of the
  // main site holds a third site of its own.
  void SetUp() override {
    DockTest::SetUp();
    for (const char* name : {"A", "B", "C", "D"}) Panels.push_back(AddPanel(name));
    Box = new QWidget(Form.get());
    Box->setObjectName("Box");
    auto* boxLayout = new QVBoxLayout(Box);
    Inner = new TZRKDockSite(Box, Manager);
    Inner->setObjectName("Inner");
    boxLayout->addWidget(Inner);
    Form->layout()->addWidget(Box);
    Outer = AddPanel("Outer");
    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    Nested = new TZRKDockSite(holder, Manager);
    Nested->setObjectName("Nested");
    Nested->setProperty("zrkOwner", QVariant::fromValue<QObject*>(Form.get()));
    holderLayout->addWidget(Nested);
    Outer->SetControl(holder);
    Info = new QLabel("info", Form.get());
    Info->setObjectName("lblInfo");
    Info->setWindowTitle("Info");
    Show();
    Site->DockPanel(Panels[0], nullptr, TZRKDockAlign::daClient);
    Site->DockPanel(Outer, nullptr, TZRKDockAlign::daRight);
    Inner->DockPanel(Panels[1], nullptr, TZRKDockAlign::daClient);
  }

  // Sites stay where they were put, and no widget became its own ancestor
  // (the box holding a site may go into another site like any control).
  void ExpectChainsIntact() {
    EXPECT_EQ(Site->parentWidget(), Form.get());
    EXPECT_EQ(Inner->parentWidget(), Box);
    EXPECT_TRUE(Form->isWindow());
    std::vector<QWidget*> all{Site, Inner, Nested, Box, Info};
    for (TZRKDockPanel* p : TZRKDockPanel::AllPanels()) all.push_back(p);
    for (QWidget* w : all) {
      int steps = 0;
      for (QWidget* p = w; p && steps < 100; p = p->parentWidget()) ++steps;
      EXPECT_LT(steps, 100) << w->objectName().toStdString();
    }
  }

  std::vector<TZRKDockPanel*> Panels;
  QWidget* Box = nullptr;
  TZRKDockSite* Inner = nullptr;
  TZRKDockSite* Nested = nullptr;
  TZRKDockPanel* Outer = nullptr;
  QLabel* Info = nullptr;
};

TEST_F(RobustLoad, IdsOfTheSiteItsWindowOrWhatHoldsItAreRefused) {
  struct Case {
    const char* site;  // the site element's opening tag
    const char* id;    // the panel id it names
  } cases[] = {
      {"<site id='Form.Inner'>", "Form"},
      {"<site id='Form.Inner'>", "Form.Box"},
      {"<site id='Form.Inner'>", "Form.Inner"},
      {"<site id='Form.Inner'>", "Form.Site"},  // another site is no content either
      {"<site id='Form.Site'>", "Form"},
      {"<site id='Form.Nested'>", "Form.Outer"},  // the panel the site lies in
      {"<site id='Form.Nested'>", "Form"},
      {"<site floating='1' left='10' top='10' width='200' height='100'>", "Form"},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.site) + " " + c.id;
    const std::string xml = std::string("<sitelist>") + c.site +
                            "<zone kind='HORZ'><zone kind='PANEL' id='" + c.id +
                            "' visible='1'/><zone kind='PANEL' id='Form.C' visible='1'/></zone>"
                            "</site></sitelist>";
    EXPECT_EQ(LoadAnything(xml), "") << what;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ExpectChainsIntact();
    ExpectSane();
    RenderAll();
    // The zone stays empty; the rest of the document is applied.
    EXPECT_NE(Panels[2]->Site(), nullptr) << what;
    EXPECT_EQ(Outer->parentWidget() != Nested, true) << what;
  }
}

TEST_F(RobustLoad, AFloatingSiteClosesWhenItsLastPanelLeaves) {
  // Docked away by the program.
  Site->FloatPanel(Panels[2], QRect(100, 100, 200, 150));
  QPointer<TZRKFloatingForm> form = Panels[2]->Site()->FloatingForm();
  Site->DockPanel(Panels[2], nullptr, TZRKDockAlign::daBottom);
  EXPECT_EQ(FloatingForms().size(), 0u);  // out of the manager at once
  EXPECT_FALSE(Contains(Save(), "floating"));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());

  // Loaded without a panel, or left without one by a later site of the document.
  const char* documents[] = {
      "<sitelist><site floating='1' left='10' top='10' width='200' height='100'>"
      "<zone kind='PANEL'/></site></sitelist>",
      "<sitelist><site floating='1' left='10' top='10' width='200' height='100'>"
      "<zone kind='TABS'><zone kind='PANEL' id='Form.Nobody'/></zone></site></sitelist>",
      "<sitelist><site floating='1' left='10' top='10' width='200' height='100'>"
      "<zone kind='VERT'><zone kind='PANEL' id='Form.C' visible='1'/><zone kind='PANEL'/></zone>"
      "</site><site id='Form.Site'><zone kind='PANEL' id='Form.C' visible='1'/></site></sitelist>",
  };
  for (const char* xml : documents) {
    EXPECT_EQ(LoadAnything(xml), "") << xml;
    EXPECT_EQ(FloatingForms().size(), 0u) << xml;
    EXPECT_FALSE(Contains(Save(), "floating")) << xml;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form->findChildren<TZRKFloatingForm*>().size(), 0u) << xml;
    ExpectSane();
  }
}

TEST_F(RobustLoad, AFloatingControlKeepsTheIdOfItsForm) {
  Load(
      "<sitelist><site id='Form.Site'><zone kind='HORZ'>"
      "<zone kind='PANEL' id='Form.A' visible='1'/><zone kind='PANEL' id='Form.lblInfo' "
      "visible='1'/></zone></site></sitelist>");
  ExpectSane();
  TZRKDockPanel* wrapper = nullptr;
  for (TZRKDockPanel* p : Site->Panels())
    if (p->WrappedControl() == Info) wrapper = p;
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->Caption(), "Info");
  Site->FloatPanel(wrapper, QRect(200, 200, 240, 160));
  ASSERT_TRUE(wrapper->Site()->IsFloating());
  const std::string saved = Save();
  EXPECT_TRUE(Contains(saved, "<zone kind=\"PANEL\" id=\"Form.lblInfo\" visible=\"1\"/>")) << saved;
  // The next run finds it again, floating.
  Site->DockPanel(wrapper, nullptr, TZRKDockAlign::daLeft);
  Load(saved);
  ASSERT_TRUE(wrapper->Site() && wrapper->Site()->IsFloating());
  EXPECT_EQ(wrapper->WrappedControl(), Info);
  EXPECT_EQ(Save(), saved);
  ExpectSane();
}

TEST_F(RobustLoad, NumbersOutOfEveryRangeAreHeldToSaneOnes) {
  const char* documents[] = {
      "<sitelist><site floating='1' left='2147483647' top='2147483647' width='2147483647' "
      "height='2147483647'><zone kind='PANEL' id='Form.C' visible='1'/></site></sitelist>",
      "<sitelist><site floating='1' left='-2147483648' top='-2147483648' width='-2147483648' "
      "height='0'><zone kind='PANEL' id='Form.C' visible='1'/></site></sitelist>",
      "<sitelist><site floating='1' left='100' top='100' width='16777215' height='16777215'>"
      "<zone kind='PANEL' id='Form.C' visible='1'/></site></sitelist>",
      "<sitelist><site id='Form.Site'><zone kind='HORZ'>"
      "<zone kind='PANEL' id='Form.A' visible='1' size='300' dsize='1e308'/>"
      "<zone kind='PANEL' id='Form.C' visible='1' size='300' "
      "dsize='1e308'/></zone></site></sitelist>",
      "<sitelist><site id='Form.Site'><zone kind='VERT'>"
      "<zone kind='PANEL' id='Form.A' visible='1' size='-2147483648' dsize='nan'/>"
      "<zone kind='PANEL' id='Form.C' visible='1' size='2147483647' dsize='-1'/>"
      "<zone kind='PANEL' id='Form.D' visible='1' size='2147483647' dsize='inf'/></zone></site>"
      "</sitelist>",
      "<sitelist><site id='Form.Site'><zone kind='HORZ'>"
      "<zone kind='PANEL' id='Form.A' visible='1' size='10' dsize='0.5'/>"
      "<zone kind='PANEL' id='Form.C' autohide='1' visible='1' size='2147483647' "
      "hiddenwidth='2147483647' hiddenheight='-5'/></zone></site></sitelist>",
      "<sitelist><site id='Form.Site'><zone kind='TABS' activetab='2147483647'>"
      "<zone kind='PANEL' id='Form.A' visible='1'/><zone kind='PANEL' id='Form.C' visible='1'/>"
      "</zone></site></sitelist>",
  };
  const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
  for (const char* xml : documents) {
    EXPECT_EQ(LoadAnything(xml), "") << xml;
    QApplication::processEvents();
    ExpectSane();
    RenderAll();
    for (TZRKFloatingForm* f : FloatingForms()) {
      EXPECT_LE(f->width(), desktop.width()) << xml;
      EXPECT_LE(f->height(), desktop.height()) << xml;
      EXPECT_TRUE(f->geometry().intersects(desktop)) << xml;
    }
    // Every panel shown in the main site gets room.
    for (TZRKDockPanel* p : Site->Panels())
      if (p->isVisible()) {
        EXPECT_GT(p->width(), 0) << xml;
        EXPECT_GT(p->height(), 0) << xml;
      }
    if (TZRKDockPanel* c = Panels[2]; c->Site() == Site && Site->IsAutoHidden(c)) {
      Site->SlideOut(c, false);
      RenderAll();
      EXPECT_LE(c->width(), Site->width()) << xml;
      Site->SlideIn(false);
    }
  }
}

TEST_F(RobustLoad, TheDeepestLayoutReadLoadsAgainAfterSaving) {
  // kMaxZoneDepth levels of alternating splits, the deepest as far down as
  // the reader goes; D is left out, so the site docks it back at the right,
  // one level above all of it.
  std::string xml = "<sitelist><site id='Form.Site'>";
  for (int level = 0; level + 1 < kMaxZoneDepth; ++level)
    xml += std::string("<zone kind='") + (level % 2 ? "HORZ" : "VERT") + "'>" +
           (level == 3 ? "<zone kind='PANEL' id='Form.A' visible='1'/>" : "") +
           (level == 20 ? "<zone kind='PANEL' id='Form.B' visible='1'/>" : "");
  xml += "<zone kind='PANEL' id='Form.C' visible='1'/>";
  for (int level = 0; level + 1 < kMaxZoneDepth; ++level) xml += "</zone>";
  xml += "</site></sitelist>";
  ASSERT_EQ(LoadAnything(xml), "");
  EXPECT_EQ(Panels[3]->Site(), Site);
  const std::string saved = Save();
  ASSERT_EQ(LoadAnything(saved), "");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Panels[i]->Site(), Site) << i;
  ExpectSane();
  EXPECT_EQ(Save(), saved);

  // Docking by hand never nests deeper than a document may either.
  for (int i = 0; i < 200; ++i)
    Site->DockPanel(Panels[i % 2 ? 1 : 2], Site->ZoneOf(Panels[i % 2 ? 2 : 1]),
                    i % 4 < 2 ? TZRKDockAlign::daBottom : TZRKDockAlign::daRight);
  int depth = 0;
  Site->Root()->ForEach([&](TZRKDockZone* z) {
    depth = std::max(depth, z->Depth() + 1);
    return true;
  });
  EXPECT_LE(depth, kMaxZoneDepth);
  ExpectSane();
}

TEST_F(RobustLoad, RandomDocumentsLoadIntoRealWidgets) {
  RandomLayout random(
      20240611,
      {"Form.A", "Form.B", "Form.C", "Form.D", "Form.Outer", "Form.lblInfo", "Form", "Form.Box",
       "Form.Site", "Form.Inner", "Form.Nested", "", "Form.Nobody", "Form.A.x", "Form..A"},
      {"Form.Site", "Form.Inner", "Form.Nested", "Form.Box", "Form.Nobody", ""});
  for (int i = 0; i < 250; ++i) {
    const std::string xml = random.Next();
    LoadAnything(xml);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ExpectChainsIntact();
    for (TZRKDockSite* s : Manager->Sites()) {
      s->Relayout();
      ASSERT_EQ(s->CheckSanity(), "") << xml;
      if (s->IsFloating()) {
        ASSERT_FALSE(s->Panels().empty()) << xml;
      }
    }
    RenderAll();
    // Whatever was read, it writes a document that reads back the same (once
    // the sites it names have taken back the panels of their forms that a
    // document left in no site).
    // Floating windows are compared by size: a platform may nudge a window
    // that lies partly off the screen by its frame.
    const auto withoutPlaces = [](std::string text) {
      return std::regex_replace(text, std::regex(" left=\"-?[0-9]+\" top=\"-?[0-9]+\""), "");
    };
    ASSERT_EQ(LoadAnything(Save()), "") << xml;
    const std::string saved = Save();
    ASSERT_EQ(LoadAnything(saved), "") << xml;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(withoutPlaces(Save()), withoutPlaces(saved)) << xml;
  }
  // No window is left behind for floating sites that closed.
  EXPECT_EQ(Form->findChildren<TZRKFloatingForm*>().size(), FloatingForms().size());
}

TEST_F(RobustLoad, TheMalformedCorpusLoadsIntoRealWidgets) {
  const std::filesystem::path dir =
      std::filesystem::path(OSTRO_SOURCE_DIR) / "docksite/core/tests/malformed";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ++files;
    // Site ids of the corpus name the fixture's sites where they name any.
    LoadAnything(text.str());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ExpectChainsIntact();
    ExpectSane();
    RenderAll();
  }
  EXPECT_GT(files, 10);
}

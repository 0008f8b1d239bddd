// The dock layout document as the manager writes and reads it.
#include <unistd.h>

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "docksite/tests/DockFixture.h"
#include "xml/XmlDocument.h"

namespace {

// Builds: HORZ[ VERT[ TABS[A,B], C ], TABS[D,E] (documents, space), TABS[P1,P2] auto-hidden ]
// and a floating site with F.
struct Arrangement {
  // The eight panels Build creates, named as in the layout described above.
  TZRKDockPanel *A, *B, *C, *D, *E, *P1, *P2, *F;
};

}  // namespace

class LayoutDocument : public DockTest {
 protected:
  // Docking order matters. The document group is made first and becomes the space zone, A and B
  // then go left, C below their group, and P1 and P2 right before they are pinned. F floats last.
  Arrangement Build() {
    Arrangement a{AddPanel("A"), AddPanel("B"),  AddPanel("C"),  AddPanel("D"),
                  AddPanel("E"), AddPanel("P1"), AddPanel("P2"), AddPanel("F")};
    // D and E are document panels, and their TABS group is the one saved with isspace="1".
    a.D->SetKind(TZRKPanelKind::pkDocument);
    a.E->SetKind(TZRKPanelKind::pkDocument);
    Show();
    Site->DockPanel(a.D, nullptr, TZRKDockAlign::daClient);
    Site->DockPanel(a.E, Site->ZoneOf(a.D), TZRKDockAlign::daClient);
    Site->SetSpaceZone(Site->ZoneOf(a.D)->Parent());
    Site->DockPanel(a.A, nullptr, TZRKDockAlign::daLeft);
    Site->DockPanel(a.B, Site->ZoneOf(a.A), TZRKDockAlign::daClient);
    // Docking at the bottom of the A/B group's parent wraps that group and C in a VERT zone.
    Site->DockPanel(a.C, Site->ZoneOf(a.A)->Parent(), TZRKDockAlign::daBottom);
    Site->DockPanel(a.P1, nullptr, TZRKDockAlign::daRight);
    Site->DockPanel(a.P2, Site->ZoneOf(a.P1), TZRKDockAlign::daClient);
    // Pinning P1 auto-hides the whole P1/P2 group.
    Site->SetAutoHide(a.P1, true);
    // F floats at 120,90 with size 300 by 200; these exact bounds show up on the saved floating
    // site.
    Site->FloatPanel(a.F, QRect(120, 90, 300, 200));
    // processEvents lets the floating form be shown before the sanity check.
    QApplication::processEvents();
    ExpectSane();
    return a;
  }
};

TEST_F(LayoutDocument, EveryZoneKindRoundTripsByteForByte) {
  Arrangement a = Build();
  // This text is the reference that the reload must reproduce byte for byte.
  const std::string saved = Save();
  // The floating site (created last) comes first, without an id.
  EXPECT_TRUE(Contains(saved,
                       "<sitelist>\r\n\t<site floating=\"1\" left=\"120\" top=\"90\" "
                       "width=\"300\" height=\"200\">\r\n\t\t<zone kind=\"PANEL\" "
                       "id=\"Form.F\" visible=\"1\"/>"))
      << saved;
  // Elements sit on lines ending in CR LF, each indented with one tab per level of depth.
  EXPECT_TRUE(Contains(saved, "<site id=\"Form.Site\">\r\n\t\t<zone kind=\"HORZ\">")) << saved;
  EXPECT_TRUE(Contains(saved, "<zone kind=\"TABS\" activetab=\"1\" size=\"")) << saved;
  EXPECT_TRUE(Contains(saved, "isspace=\"1\">")) << saved;
  EXPECT_TRUE(Contains(saved, "<zone kind=\"VERT\" size=\"")) << saved;
  // The saved text starts with the UTF-8 byte order mark.
  EXPECT_EQ(saved.compare(0, 3, "\xEF\xBB\xBF"), 0);

  // Rearrange everything, then load: the document brings it all back.
  Site->SetAutoHide(a.P1, false);
  Site->DockPanel(a.C, nullptr, TZRKDockAlign::daTop);
  a.B->ClosePanel();
  Site->DockPanel(a.F, Site->ZoneOf(a.D), TZRKDockAlign::daClient);
  // Docking F empties its floating site, whose deletion is deferred; the flush keeps it out of the
  // next save.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ExpectSane();
  // The layout must really differ before loading, or an identical save afterwards would prove
  // nothing.
  ASSERT_NE(Save(), saved);

  Load(saved);
  ExpectSane();
  // An identical save shows the document restored every zone kind, share and flag it recorded.
  EXPECT_EQ(Save(), saved);
  EXPECT_TRUE(a.F->Site()->IsFloating());
  EXPECT_TRUE(Site->IsAutoHidden(a.P2));
  EXPECT_TRUE(a.B->PanelVisible());
}

TEST_F(LayoutDocument, SharesAreWrittenWithFifteenDigits) {
  AddPanel("A");
  AddPanel("B");
  Show();
  // Each dsize must come back exactly as written, with fifteen digits after the point, not as a
  // rounded double.
  Load(
      "<sitelist><site id='Form.Site'><zone kind='HORZ'>"
      "<zone kind='PANEL' id='Form.A' visible='1' size='315' dsize='0.332629355860612'/>"
      "<zone kind='PANEL' id='Form.B' visible='1' size='632' dsize='0.667370644139388'/>"
      "</zone></site></sitelist>");
  ExpectSane();
  const std::string saved = Save();
  EXPECT_TRUE(Contains(saved, "dsize=\"0.332629355860612\"")) << saved;
  EXPECT_TRUE(Contains(saved, "dsize=\"0.667370644139388\"")) << saved;
}

TEST_F(LayoutDocument, AutoHiddenGroupsCarryHiddenSizesAndNoShare) {
  TZRKDockPanel* a = AddPanel("A");
  TZRKDockPanel* b = AddPanel("B");
  TZRKDockPanel* c = AddPanel("C");
  Show();
  Site->DockPanel(a, nullptr, TZRKDockAlign::daClient);
  Site->DockPanel(b, nullptr, TZRKDockAlign::daRight);
  Site->DockPanel(c, Site->ZoneOf(b), TZRKDockAlign::daClient);
  // The group's rect is taken before pinning, because the hidden sizes record where it stood.
  const QRect group = Site->ZoneRect(Site->ZoneOf(b)->Parent());
  Site->SetAutoHide(b, true);
  ExpectSane();
  const std::string saved = Save();
  // The auto-hidden group is saved with size equal to its width on the right edge and no dsize.
  // The panel carries hiddenwidth and hiddenheight from the rect before pinning.
  const QString expected = QString(
                               "<zone kind=\"TABS\" autohide=\"1\" activetab=\"1\" size=\"%1\">\r\n"
                               "\t\t\t\t<zone kind=\"PANEL\" id=\"Form.B\" visible=\"1\" "
                               "hiddenwidth=\"%2\" hiddenheight=\"%3\"/>")
                               .arg(group.width())
                               .arg(group.width())
                               .arg(group.height());
  EXPECT_TRUE(Contains(saved, expected.toStdString())) << saved << "\n" << expected.toStdString();
}

TEST_F(LayoutDocument, ReadingFollowsTheDocumentsRules) {
  TZRKDockPanel* a = AddPanel("A");
  TZRKDockPanel* b = AddPanel("B");
  TZRKDockPanel* c = AddPanel("C");             // a panel of the form the document leaves out
  auto* stray = new TZRKDockPanel(Form.get());  // not created with the site's form
  stray->setObjectName("Stray");
  Show();
  Site->DockPanel(a, nullptr, TZRKDockAlign::daClient);
  Site->DockPanel(stray, nullptr, TZRKDockAlign::daLeft);
  Site->DockPanel(c, nullptr, TZRKDockAlign::daBottom);

  // The document mixes the case of kinds and has an activetab past three children, a panel without
  // visible and an unknown panel id. It also has a site id that matches no site and a non-site
  // element. The load must not throw, so the GRID zone under the unknown site is never read.
  Load(
      "<sitelist><site id='Form.Site'><zone kind='tabs' activetab='5'>"
      "<zone kind='panel' id='Form.A' visible='1'/><zone kind='Panel' id='Form.B'/>"
      "<zone kind='PANEL' id='Form.Nobody' visible='1'/></zone></site>"
      "<site id='Form.NoSuchSite'><zone kind='GRID'/></site><other/></sitelist>");
  ExpectSane();
  ASSERT_TRUE(Site->Root());
  // Lower-case kinds are read; an active tab out of range selects nothing.
  EXPECT_EQ(Site->Root()->Kind(), TZRKZoneKind::zkHorz);  // C came back at the right
  // A's zone keeps the TABS parent read from the document; C sits beside it under a HORZ root.
  TZRKDockZone* tabs = Site->ZoneOf(a)->Parent();
  ASSERT_EQ(tabs->Kind(), TZRKZoneKind::zkTabs);
  EXPECT_EQ(tabs->ActiveTab(), -1);
  EXPECT_EQ(tabs->ChildCount(), 3);
  EXPECT_EQ(tabs->Child(2)->Panel(), nullptr);  // an unknown id leaves the zone empty
  // No "visible": hidden.
  EXPECT_TRUE(a->PanelVisible());
  EXPECT_FALSE(b->PanelVisible());
  // A panel the site held but the document leaves out is taken out...
  EXPECT_EQ(stray->Site(), nullptr);
  // The stray panel stays a child of the form but is hidden and belongs to no site.
  EXPECT_EQ(stray->parentWidget(), Form.get());
  EXPECT_FALSE(stray->isVisible());
  // ...except the form's own panels, which come back hidden at the right.
  EXPECT_EQ(c->Site(), Site);
  EXPECT_FALSE(c->PanelVisible());
  EXPECT_EQ(Site->Root()->Child(Site->Root()->ChildCount() - 1)->Panel(), c);
}

TEST_F(LayoutDocument, AFailingSiteKeepsWhatWasReadAndStopsTheLoad) {
  TZRKDockPanel* a = AddPanel("A");
  TZRKDockPanel* b = AddPanel("B");
  // A second named site under the same manager, to show that a failed load stops before later
  // sites.
  auto* second = new TZRKDockSite(Form.get(), Manager);
  second->setObjectName("Second");
  Form->layout()->addWidget(second);
  TZRKDockPanel* s = AddPanel("S", second);
  Show();
  second->DockPanel(s, nullptr, TZRKDockAlign::daClient);
  int changes = 0;
  Manager->OnLayoutChange = [&](TZRKDockManager*) { ++changes; };

  // The GRID zone sits between A and B. A is read before the error, B would come after it, and the
  // Second site's PANEL zone is never reached.
  const char* bad =
      "<sitelist><site id='Form.Site'><zone kind='HORZ'>"
      "<zone kind='PANEL' id='Form.A' visible='1'/><zone kind='GRID'/>"
      "<zone kind='PANEL' id='Form.B' visible='1'/></zone></site>"
      "<site id='Form.Second'><zone kind='PANEL'/></site></sitelist>";
  try {
    Load(bad);
    FAIL() << "no exception";
  } catch (const EZRKDockManager& e) {
    EXPECT_STREQ(e.what(), "Invalid zone kind: GRID.");
  }
  ExpectSane();
  EXPECT_EQ(a->Site(), Site);
  EXPECT_TRUE(a->PanelVisible());
  // The loading state is cleared even though the load threw.
  EXPECT_FALSE(Site->IsLoading());
  // B was never read: as a panel of the form it is back, hidden.
  EXPECT_EQ(b->Site(), Site);
  EXPECT_FALSE(b->PanelVisible());
  // The second site was not touched.
  EXPECT_EQ(s->Site(), second);
  // A failed load fires no OnLayoutChange.
  EXPECT_EQ(changes, 0);
}

TEST_F(LayoutDocument, DocumentsThatCannotBeLayoutsFailCleanly) {
  AddPanel("A");
  Show();
  struct Case {
    const char* text;
    const char* dockError;  // null: the XML reader's error
  } cases[] = {
      {"", nullptr},
      {"<?xml version='1.0'?>", nullptr},
      {"<sitelist><site>", nullptr},
      {"<sitelist><site id='Form.Site'><zone/></site></sitelist>", "Invalid zone kind: ."},
  };
  // Every case must throw. With dockError null, either an EZRKXmlError or an EZRKDockManager
  // saying "Invalid layout XML" is accepted. A document that parses but has a zone without a kind
  // must give the dock error text.
  for (const Case& c : cases) {
    try {
      Load(c.text);
      ADD_FAILURE() << "no exception for " << c.text;
    } catch (const EZRKDockManager& e) {
      if (c.dockError)
        EXPECT_STREQ(e.what(), c.dockError);
      else
        EXPECT_STREQ(e.what(), "Invalid layout XML");
    } catch (const EZRKXmlError&) {
      EXPECT_EQ(c.dockError, nullptr) << c.text;
    }
    // After each failure the site must still pass the sanity check.
    ExpectSane();
  }
}

TEST_F(LayoutDocument, FloatingBoundsAreMovedOntoTheNearestScreen) {
  TZRKDockPanel* a = AddPanel("A");
  Show();
  // The site asks for a left edge of -2000.
  Load(
      "<sitelist><site floating='1' left='-2000' top='50' width='300' height='200'>"
      "<zone kind='PANEL' id='Form.A' visible='1'/></site></sitelist>");
  ExpectSane();
  ASSERT_TRUE(a->Site() && a->Site()->IsFloating());
  // The work area is that of the screen at the origin, or the primary screen if no screen covers
  // that point.
  const QRect work = QGuiApplication::screenAt(QPoint(0, 0))
                         ? QGuiApplication::screenAt(QPoint(0, 0))->availableGeometry()
                         : QGuiApplication::primaryScreen()->availableGeometry();
  // Some platforms place a window's frame where its client area was asked for.
  const QRect g = a->Site()->FloatingForm()->geometry();
  const QRect frame = a->Site()->FloatingForm()->frameGeometry();
  // Eight of the 300 pixels are expected to stay on the work area. With work.left() = 0 that gives
  // a left edge of 8 - 300 = -292. Either the client or the frame geometry may carry that value.
  EXPECT_TRUE(g.left() == work.left() + 8 - 300 || frame.left() == work.left() + 8 - 300)
      << g.left() << " " << frame.left();
  EXPECT_EQ(g.width(), 300);
  EXPECT_TRUE(g.top() == 50 || frame.top() == 50);
}

TEST_F(LayoutDocument, SitesWithoutIdsAreSavedOnlyWhenFloatingWithPanels) {
  TZRKDockPanel* a = AddPanel("A");
  // A site with no object name has no id. While docked it is left out of the document, so Form.U
  // never appears.
  auto* unnamed = new TZRKDockSite(Form.get(), Manager);
  Form->layout()->addWidget(unnamed);
  TZRKDockPanel* u = AddPanel("U", unnamed);
  Show();
  unnamed->DockPanel(u, nullptr, TZRKDockAlign::daClient);
  Site->DockPanel(a, nullptr, TZRKDockAlign::daClient);
  std::string saved = Save();
  EXPECT_FALSE(Contains(saved, "Form.U")) << saved;
  EXPECT_TRUE(Contains(saved, "<site id=\"Form.Site\">")) << saved;

  // Floated, A's site is written without an id but with its bounds, and the emptied Form.Site
  // becomes a self-closing element.
  Site->FloatPanel(a, QRect(10, 10, 200, 100));
  saved = Save();
  EXPECT_TRUE(
      Contains(saved, "<site floating=\"1\" left=\"10\" top=\"10\" width=\"200\" height=\"100\">"))
      << saved;
  EXPECT_FALSE(Contains(saved, "<site floating=\"1\" id")) << saved;
  // An emptied site with an id is still written, without zones.
  EXPECT_TRUE(Contains(saved, "<site id=\"Form.Site\"/>")) << saved;

  // OnSaveSite returning false skips a site; here every floating site is dropped.
  Manager->OnSaveSite = [](TZRKDockManager*, TZRKDockSite*, bool floating) { return !floating; };
  EXPECT_FALSE(Contains(Save(), "floating"));
}

TEST_F(LayoutDocument, IdsComeFromTheEventsWhenGiven) {
  TZRKDockPanel* a = AddPanel("A");
  TZRKDockPanel* b = AddPanel("B");
  Show();
  Site->DockPanel(a, nullptr, TZRKDockAlign::daClient);
  Site->DockPanel(b, nullptr, TZRKDockAlign::daRight);
  // An empty id from OnGetCompId falls back to the dotted path, so B is still written as Form.B.
  Manager->OnGetCompId = [&](TZRKDockManager*, QObject* c) -> QString {
    if (c == Site) return "main";
    if (c == a) return "panel:a";
    return {};  // the dotted path for the rest
  };
  // OnGetComp turns the custom ids back into objects on load. The test expects Form.B to still be
  // found by its dotted path when nullptr is returned.
  Manager->OnGetComp = [&](TZRKDockManager*, const QString& id) -> QObject* {
    if (id == "main") return Site;
    if (id == "panel:a") return a;
    return nullptr;
  };
  const std::string saved = Save();
  EXPECT_TRUE(Contains(saved, "<site id=\"main\">")) << saved;
  EXPECT_TRUE(Contains(saved, "id=\"panel:a\"")) << saved;
  EXPECT_TRUE(Contains(saved, "id=\"Form.B\"")) << saved;
  // Moving B first lets the load's effect show in the next save.
  Site->DockPanel(b, nullptr, TZRKDockAlign::daLeft);
  Load(saved);
  EXPECT_EQ(Save(), saved);
  ExpectSane();
}

TEST_F(LayoutDocument, ApplicationElementsAndUndockedSizes) {
  TZRKDockPanel* a = AddPanel("A");
  Show();
  Site->DockPanel(a, nullptr, TZRKDockAlign::daClient);
  a->SetUndockSize(320, 240);
  // PersistFloatSize decides whether floatwidth and floatheight are written and read at all.
  Manager->SetPersistFloatSize(true);
  // The BeforeWrite element comes before the first site, while the OnWriteAppInfo element follows
  // the last one.
  Manager->BeforeWrite = [](TZRKDockManager*, IZRKXmlDocument* doc) {
    doc->DocumentElement()->AppendElement(u"before");
  };
  Manager->OnWriteAppInfo = [](TZRKDockManager*, IZRKXmlDocument* doc) {
    doc->DocumentElement()->AppendElement(u"app")->SetIntAttr(u"version", 3);
  };
  const std::string saved = Save();
  EXPECT_TRUE(Contains(saved, "<before/>\r\n\t<site")) << saved;
  EXPECT_TRUE(Contains(saved, "floatwidth=\"320\" floatheight=\"240\"")) << saved;
  EXPECT_TRUE(Contains(saved, "</site>\r\n\t<app version=\"3\"/>")) << saved;

  int version = 0, readBefore = 0;
  Manager->BeforeRead = [&](TZRKDockManager*, IZRKXmlDocument*) { ++readBefore; };
  Manager->OnReadAppInfo = [&](TZRKDockManager*, IZRKXmlDocument* doc) {
    version = doc->DocumentElement()->SelectSingleNode(u"app")->GetIntAttr(u"version", 0);
  };
  // A size of 1 by 1 makes a read width of 320 prove that the load restored it.
  a->SetUndockSize(1, 1);
  Load(saved);
  EXPECT_EQ(readBefore, 1);
  EXPECT_EQ(version, 3);
  EXPECT_EQ(a->UndockWidth(), 320);
  // Without PersistFloatSize the sizes are neither written nor read.
  Manager->SetPersistFloatSize(false);
  EXPECT_FALSE(Contains(Save(), "floatwidth"));
  // With persistence off, loading the same document, which still holds floatwidth, leaves the
  // width at 5.
  a->SetUndockSize(5, 5);
  Load(saved);
  EXPECT_EQ(a->UndockWidth(), 5);
}

TEST_F(LayoutDocument, FilesAreWrittenWholeAndReadBack) {
  TZRKDockPanel* a = AddPanel("A");
  TZRKDockPanel* b = AddPanel("B");
  Show();
  Site->DockPanel(a, nullptr, TZRKDockAlign::daClient);
  Site->DockPanel(b, nullptr, TZRKDockAlign::daRight);
  // A directory named after the process id keeps concurrent test runs from sharing a file.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("docklayout-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "layout.xml").string();
  Manager->SaveToFile(file);
  const std::string saved = Save();
  std::ifstream in(file, std::ios::binary);
  // The file holds exactly the bytes Save returns, BOM and CR LF included.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved);
  Site->DockPanel(b, nullptr, TZRKDockAlign::daLeft);
  Manager->LoadFromFile(file);
  EXPECT_EQ(Save(), saved);
  // A save that cannot be made leaves no file behind and says so.
  EXPECT_THROW(Manager->SaveToFile((dir / "missing" / "layout.xml").string()), std::exception);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  std::filesystem::remove_all(dir);
}

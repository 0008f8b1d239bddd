// Repainting part of a dock site: what a hover change marks for repainting
// (the parts that lost and gained the mouse, not their strip), and that a
// repaint of any part's rectangle gives the pixels a full repaint gives
// there, with the built-in look and with a style, at 100% and 200%.

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "docksite/DefaultDockPainter.h"
#include "docksite/DockManager.h"
#include "docksite/DockPanel.h"
#include "docksite/DockSite.h"
#include "dockstyles/QtStyleServices.h"
#include "dockstyles/StyleDockPainter.h"
#include "dockstyles/core/DockStyles.h"
#include "dockstyles/tests/QtApp.h"
#include "dockstyles/tests/StyledSiteFixture.h"

namespace {

// Collects the regions the site is asked to paint.
class TPaintLog : public QObject {
 public:
  QRegion Painted;
  int Count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      Painted += static_cast<QPaintEvent*>(e)->region();
      ++Count;
    }
    return false;
  }
};

class PartialRepaintTest : public StyledSiteTest {
 protected:
  void SetUp() override {
    MakeSite(900, 600);
    int n = 0;
    auto add = [&](const QString& caption, bool document) {
      auto* p = new TZRKDockPanel(Site, QStringLiteral("p%1").arg(n++));
      p->SetCaption(caption);
      if (document) p->SetKind(TZRKPanelKind::pkDocument);
      return p;
    };
    TZRKDockPanel* doc = add("Main.cpp", true);
    Site->DockPanel(doc, nullptr, TZRKDockAlign::daClient);
    for (const char* d : {"Notes.txt", "Settings.ini", "Readme.md"})
      Site->DockPanel(add(d, true), Site->ZoneOf(doc), TZRKDockAlign::daClient);
    TZRKDockPanel* tools = add("Explorer", false);
    Site->DockPanel(tools, nullptr, TZRKDockAlign::daLeft);
    for (const char* t : {"Classes", "Outline", "Bookmarks"})
      Site->DockPanel(add(t, false), Site->ZoneOf(tools), TZRKDockAlign::daClient);
    Site->DockPanel(add("Output", false), nullptr, TZRKDockAlign::daBottom);
    TZRKDockPanel* pinned = add("Toolbox", false);
    Site->DockPanel(pinned, nullptr, TZRKDockAlign::daRight);
    Site->SetAutoHide(pinned, true);
    // The second document tab is selected, so that both of its neighbours
    // border on a selected tab.
    Site->ActivatePanel(Site->Panels()[1]);
    Window->show();
    QApplication::processEvents();
  }

  void TearDown() override {
    Window.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::vector<TZRKDockSitePart> PartsOf(TZRKDockSitePart::Kind kind) const {
    std::vector<TZRKDockSitePart> found;
    for (const TZRKDockSitePart& p : Site->Parts())
      if (p.PartKind == kind) found.push_back(p);
    return found;
  }

  QImage Render(const QRegion& region = {}) const {
    QImage img(Site->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::magenta);
    Site->render(&img, region.isEmpty() ? QPoint() : region.boundingRect().topLeft(), region,
                 QWidget::DrawWindowBackground);
    return img;
  }
};

}  // namespace

TEST_F(PartialRepaintTest, APartsRectangleRepaintedAloneLooksAsInAFullRepaint) {
  // A flat style, one whose selected tabs reach beyond their rectangles, and
  // the built-in look.
  TZRKStyleDockPainter flat(&DockStyles().GetByName(u"VS2012"));
  TZRKStyleDockPainter raised(&DockStyles().GetByName(u"VS2010"));
  for (const TZRKDockPainter* painter :
       {static_cast<const TZRKDockPainter*>(&flat), static_cast<const TZRKDockPainter*>(&raised),
        static_cast<const TZRKDockPainter*>(nullptr)}) {
    Manager->SetPainter(painter);
    for (int dpi : {96, 192}) {
      Dpi = dpi;
      Site->Relayout();
      const QImage full = Render();
      std::vector<std::pair<std::string, QRect>> rects;
      for (const TZRKDockSitePart& p : Site->Parts())
        rects.emplace_back(p.Name.toStdString(), p.Rect);
      // Neither a part's nor a strip's rectangle: a piece across a strip's
      // edge and a caption's, and the site's corner.
      rects.emplace_back(
          "across", QRect(PartsOf(TZRKDockSitePart::Kind::Tab)[0].Rect.center(), QSize(120, 60)));
      rects.emplace_back("corner", QRect(0, 0, 7, 7));
      ASSERT_GT(rects.size(), 15u);
      for (const auto& [name, r] : rects) {
        const QImage part = Render(QRegion(r));
        int wrong = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
          for (int x = r.left(); x <= r.right(); ++x)
            if (part.pixel(x, y) != full.pixel(x, y)) ++wrong;
        EXPECT_EQ(wrong, 0) << name << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                            << r.height() << ", dpi " << dpi
                            << (painter == &flat ? ", flat"
                                : painter        ? ", raised"
                                                 : ", built-in");
      }
    }
  }
}

TEST_F(PartialRepaintTest, ARegionOfSeveralRectanglesRepaintedLooksAsInAFullRepaint) {
  // A hover's region is two rectangles apart; backs, strips and stretched
  // pictures are then painted piece by piece, and must come out as they do
  // across the whole site.
  TZRKStyleDockPainter flat(&DockStyles().GetByName(u"VS2012"));
  TZRKStyleDockPainter raised(&DockStyles().GetByName(u"VS2010"));
  for (const TZRKDockPainter* painter :
       {static_cast<const TZRKDockPainter*>(&flat), static_cast<const TZRKDockPainter*>(&raised)}) {
    Manager->SetPainter(painter);
    for (int dpi : {96, 192}) {
      Dpi = dpi;
      Site->Relayout();
      const QImage full = Render();
      const std::vector<TZRKDockSitePart> tabs = PartsOf(TZRKDockSitePart::Kind::Tab);
      const std::vector<TZRKDockSitePart> captions = PartsOf(TZRKDockSitePart::Kind::Caption);
      ASSERT_GE(tabs.size(), 4u);
      ASSERT_FALSE(captions.empty());
      const struct {
        const char* Name;
        QRegion Region;
      } cases[] = {
          {"two tabs apart", QRegion(tabs[0].Rect).united(tabs[2].Rect)},
          {"two neighbouring tabs", QRegion(tabs[0].Rect).united(tabs[1].Rect)},
          {"a tab and a caption", QRegion(tabs[3].Rect).united(captions[0].Rect)},
          {"a tab and the corner", QRegion(tabs[1].Rect).united(QRect(0, 0, 7, 7))},
          {"a ragged piece across a strip",
           QRegion(QRect(tabs[0].Rect.center(), QSize(90, 40)))
               .united(QRect(tabs[0].Rect.center() + QPoint(30, -20), QSize(25, 90)))},
      };
      for (const auto& c : cases) {
        // Drawn a little away from where the site has it, as a site placed
        // inside its window is.
        const QPoint shift(5, 3);
        QImage part(Site->size() + QSize(shift.x(), shift.y()),
                    QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::magenta);
        Site->render(&part, c.Region.boundingRect().topLeft() + shift, c.Region,
                     QWidget::DrawWindowBackground);
        int wrong = 0;
        for (const QRect& r : c.Region)
          for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
              if (part.pixel(QPoint(x, y) + shift) != full.pixel(x, y)) ++wrong;
        EXPECT_EQ(wrong, 0) << c.Name << ", dpi " << dpi
                            << (painter == &flat ? ", flat" : ", raised");
      }
    }
  }
}

TEST_F(PartialRepaintTest, AHoverChangeRepaintsOnlyThePartsThatLostAndGainedTheMouse) {
  TZRKStyleDockPainter style(&DockStyles().GetByName(u"VS2012"));
  Manager->SetPainter(&style);
  QApplication::processEvents();
  std::vector<QRect> tabs;
  for (const TZRKDockSitePart& p : PartsOf(TZRKDockSitePart::Kind::Tab))
    if (!p.Selected) tabs.push_back(p.Rect);
  ASSERT_GE(tabs.size(), 2u);
  // The tab right after tabs[1] in its strip (the last document's).
  QRect neighbour;
  for (const QRect& t : tabs)
    if (t.top() == tabs[1].top() && t.left() > tabs[1].right() &&
        (neighbour.isNull() || t.left() < neighbour.left()))
      neighbour = t;
  ASSERT_FALSE(neighbour.isNull());
  ASSERT_LE(neighbour.left() - tabs[1].right() - 1, tabs[1].height() / 2) << "not a neighbour";
  const std::vector<TZRKDockSitePart> buttons = PartsOf(TZRKDockSitePart::Kind::CaptionButton);
  ASSERT_FALSE(buttons.empty());
  const QRect button = buttons.front().Rect;
  // The pin area's end, below its only tab.
  const QPoint nowhere(Site->width() - 3, Site->height() - 3);
  TPaintLog log;
  Site->installEventFilter(&log);
  const struct {
    const char* Name;
    QPoint To;
    QRegion Expected;
  } steps[] = {
      {"onto a tab", tabs[0].center(), QRegion(tabs[0])},
      // Past the selected tab: two rectangles apart.
      {"to the next tab", tabs[1].center(), QRegion(tabs[0]).united(tabs[1])},
      {"within the same tab", tabs[1].center() + QPoint(2, 1), QRegion()},
      // Neighbours are one rectangle, with what little lies between them.
      {"to its neighbour", neighbour.center(), QRegion(tabs[1].united(neighbour))},
      {"onto a caption button", button.center(), QRegion(neighbour).united(button)},
      {"off every part", nowhere, QRegion(button)},
  };
  for (const auto& step : steps) {
    log.Painted = {};
    log.Count = 0;
    QTest::mouseMove(Site, step.To);
    QApplication::processEvents();
    EXPECT_EQ(log.Painted, step.Expected) << step.Name;
    EXPECT_LE(log.Count, 1) << step.Name;
  }
  Site->removeEventFilter(&log);
}

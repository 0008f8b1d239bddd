// Floating windows framed by a style: where the caption, the edges, the
// corners and the buttons are at 100% and 200%, what dragging, double-
// clicking and clicking them does, the frame's colours, the glow, and the
// platform frame the built-in look keeps.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "docksite/DockManager.h"
#include "docksite/DockPanel.h"
#include "docksite/DockSite.h"
#include "docksite/FloatingForm.h"
#include "docksite/FloatingSite.h"
#include "dockstyles/QtStyleServices.h"
#include "dockstyles/StyleDockPainter.h"
#include "dockstyles/core/DockStyles.h"
#include "dockstyles/tests/QtApp.h"
#include "dockstyles/tests/StyledSiteFixture.h"

namespace {

// Maps a TZRKFormHit to a printable name by its underlying integer, so a failed EXPECT_STREQ shows
// the region found instead of a number. The table's order must match the enumerators' order, and
// the value must be 0 to 11.
const char* HitName(TZRKFormHit hit) {
  static const char* names[] = {"none",        "caption",      "left",     "top",
                                "right",       "bottom",       "top-left", "top-right",
                                "bottom-left", "bottom-right", "maximize", "close"};
  return names[static_cast<int>(hit)];
}

// A 700x500 site with three panels docked right, painted by a style painter that the fixture owns
// and hands to the manager.
class FloatingFormTest : public StyledSiteTest {
 protected:
  void SetUp() override {
    MakeSite(700, 500);
    // The painter is held here and given to the manager as a raw pointer; TearDown destroys the
    // window before this member is destroyed with the fixture.
    Painter = std::make_unique<TZRKStyleDockPainter>(&DockStyles().GetByName(u"VS2012"));
    Manager->SetPainter(Painter.get());
    for (const char* name : {"Output", "Locals", "Calls"}) {
      auto* p = new TZRKDockPanel(Site, name);
      p->SetCaption(name);
      Site->DockPanel(p, Site->Root() ? Site->Root() : nullptr, TZRKDockAlign::daRight);
      Panels.push_back(p);
    }
    Window->show();
  }

  void TearDown() override {
    Window.reset();
    // Flushes objects scheduled with deleteLater, so widgets from this test are destroyed here
    // rather than during the next one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void UseStyle(const char16_t* name) {
    // The painter's style is changed in place, then the same painter is handed to the manager
    // again; the tests below expect open floating windows to re-evaluate their frame after this,
    // as CustomFrame changes after UseStyle.
    Painter->SetStyle(&DockStyles().GetByName(name));
    Manager->SetPainter(Painter.get());
  }

  // Locals and Calls float together as a group of tabs.
  TZRKFloatingForm* FloatGroup(const QRect& at = QRect(100, 80, 420, 300)) {
    // Panels[1] goes into a new floating site, Panels[2] joins its zone as a tab (daClient),
    // making the window a group, and Panels[1]'s tab is selected.
    Site->FloatPanel(Panels[1], at);
    TZRKDockSite* floating = Panels[1]->Site();
    floating->DockPanel(Panels[2], floating->ZoneOf(Panels[1]), TZRKDockAlign::daClient);
    floating->ActivatePanel(Panels[1]);
    TZRKFloatingForm* form = floating->FloatingForm();
    // The geometry is set again after the second panel joins, so the window is exactly at `at`
    // whatever the docking did; callers compare form->geometry() with it.
    form->setGeometry(at);
    QApplication::processEvents();
    return form;
  }

  std::unique_ptr<TZRKStyleDockPainter> Painter;
  std::vector<TZRKDockPanel*> Panels;
};

}  // namespace

// For each DPI a group is floated, its frame layout and hit areas are checked, and both panels are
// docked back so the next pass floats a fresh window.
TEST_F(FloatingFormTest, CaptionEdgesCornersAndButtonsAreWhereTheUserPoints) {
  for (int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    // Dpi is a fixture field set before FloatGroup, so the floated window is laid out at that DPI.
    Dpi = dpi;
    TZRKFloatingForm* form = FloatGroup();
    ASSERT_TRUE(form->CustomFrame());
    ASSERT_TRUE(form->HasCaption());
    EXPECT_EQ(form->Kind(), TZRKFloatFormKind::ffGroup);
    const TZRKFloatFrame& f = form->Frame();
    const int w = form->width(), h = form->height(), g = form->GripWidth();
    EXPECT_GE(g, dpi == 96 ? 4 : 8);
    // The caption grows with the DPI; the site starts below it.
    EXPECT_GE(f.Caption.height(), dpi == 96 ? 16 : 32);
    EXPECT_EQ(form->Site()->geometry().top(), f.Content.top());
    EXPECT_GE(form->Site()->geometry().left(), g);
    EXPECT_LE(form->Site()->geometry().right(), w - 1 - g);
    EXPECT_LE(form->Site()->geometry().bottom(), h - 1 - g);
    const QRect close = f.Buttons[int(TZRKPanelBtnKind::pbClose)];
    const QRect max = f.Buttons[int(TZRKPanelBtnKind::pbMaximize)];
    ASSERT_FALSE(close.isEmpty());
    ASSERT_FALSE(max.isEmpty());
    EXPECT_LT(max.right(), close.left()) << "maximise stands left of close";
    // Edge bands are g pixels deep: with g = 4 at 96 DPI, x = 0 to 3 is left and x = 4 is none.
    // Corner zones reach two grip widths along each edge, so (7, 0) is still top-left. A point
    // outside the window, such as x = -1, hits nothing.
    const struct {
      QPoint At;
      TZRKFormHit Hit;
    } cases[] = {
        {{f.Caption.left() + f.Caption.width() / 3, f.Caption.center().y()},
         TZRKFormHit::fhCaption},
        {close.center(), TZRKFormHit::fhClose},
        {max.center(), TZRKFormHit::fhMaximize},
        {{0, h / 2}, TZRKFormHit::fhLeft},
        {{g - 1, h / 2}, TZRKFormHit::fhLeft},
        {{w - 1, h / 2}, TZRKFormHit::fhRight},
        {{w - g, h / 2}, TZRKFormHit::fhRight},
        {{w / 3, 0}, TZRKFormHit::fhTop},
        {{w / 2, h - 1}, TZRKFormHit::fhBottom},
        {{w / 2, h - g}, TZRKFormHit::fhBottom},
        {{0, 0}, TZRKFormHit::fhTopLeft},
        {{g * 2 - 1, 0}, TZRKFormHit::fhTopLeft},
        {{0, g * 2 - 1}, TZRKFormHit::fhTopLeft},
        {{w - 1, 0}, TZRKFormHit::fhTopRight},
        {{0, h - 1}, TZRKFormHit::fhBottomLeft},
        {{w - 1, h - 1}, TZRKFormHit::fhBottomRight},
        {{w - 1 - g * 2 + 1, h - 1}, TZRKFormHit::fhBottomRight},
        {{g, h / 2}, TZRKFormHit::fhNone},
        {{w / 2, h / 2}, TZRKFormHit::fhNone},
        {{-1, h / 2}, TZRKFormHit::fhNone},
    };
    for (const auto& c : cases)
      EXPECT_STREQ(HitName(form->HitAt(c.At)), HitName(c.Hit))
          << c.At.x() << "," << c.At.y() << " in " << w << "x" << h;
    // Closing the window and docking both panels back into the main site, then flushing deferred
    // deletes, removes the emptied floating site before the next DPI pass.
    form->close();
    for (TZRKDockPanel* p : {Panels[1], Panels[2]})
      Site->DockPanel(p, nullptr, TZRKDockAlign::daRight);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Each case presses at one spot, drags by d = (30, 20) and compares the window's geometry with
// where that spot should have taken it.
TEST_F(FloatingFormTest, DraggingTheCaptionMovesAndDraggingAnEdgeOrCornerResizes) {
  for (int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    Dpi = dpi;
    const QRect start(100, 80, 420, 300);
    const QPoint d(30, 20);
    // Captureless lambdas convert to these function pointers: At gives the press point in window
    // coordinates, and Expected derives the target geometry from the start rectangle and d.
    const struct {
      const char* Name;
      QPoint (*At)(const TZRKFloatingForm*);
      QRect (*Expected)(QRect, QPoint);
    } cases[] = {
        {"caption",
         [](const TZRKFloatingForm* f) {
           return QPoint(f->Frame().Caption.left() + 40, f->Frame().Caption.center().y());
         },
         [](QRect r, QPoint d) { return r.translated(d); }},
        {"left", [](const TZRKFloatingForm* f) { return QPoint(1, f->height() / 2); },
         [](QRect r, QPoint d) { return r.adjusted(d.x(), 0, 0, 0); }},
        {"right", [](const TZRKFloatingForm* f) { return QPoint(f->width() - 2, f->height() / 2); },
         [](QRect r, QPoint d) { return r.adjusted(0, 0, d.x(), 0); }},
        {"top", [](const TZRKFloatingForm* f) { return QPoint(f->width() / 3, 1); },
         [](QRect r, QPoint d) { return r.adjusted(0, d.y(), 0, 0); }},
        {"bottom",
         [](const TZRKFloatingForm* f) { return QPoint(f->width() / 2, f->height() - 2); },
         [](QRect r, QPoint d) { return r.adjusted(0, 0, 0, d.y()); }},
        {"top-left", [](const TZRKFloatingForm*) { return QPoint(1, 1); },
         [](QRect r, QPoint d) { return r.adjusted(d.x(), d.y(), 0, 0); }},
        {"top-right", [](const TZRKFloatingForm* f) { return QPoint(f->width() - 2, 1); },
         [](QRect r, QPoint d) { return r.adjusted(0, d.y(), d.x(), 0); }},
        {"bottom-left", [](const TZRKFloatingForm* f) { return QPoint(1, f->height() - 2); },
         [](QRect r, QPoint d) { return r.adjusted(d.x(), 0, 0, d.y()); }},
        {"bottom-right",
         [](const TZRKFloatingForm* f) { return QPoint(f->width() - 2, f->height() - 2); },
         [](QRect r, QPoint d) { return r.adjusted(0, 0, d.x(), d.y()); }},
    };
    // Press points lie one pixel inside the edges (1 and width - 2), well inside bands that are at
    // least 4 pixels deep.
    TZRKFloatingForm* form = FloatGroup(start);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Name);
      // Each case starts from the same geometry, so one case's move or resize does not shift the
      // next.
      form->setGeometry(start);
      QApplication::processEvents();
      ASSERT_EQ(form->geometry(), start);
      const QPoint at = c.At(form);
      QTest::mousePress(form, Qt::LeftButton, {}, at);
      // Past the drag distance in two steps, as a hand would.
      QTest::mouseMove(form, at + QPoint(1, 1));
      // Mouse coordinates are relative to the window, which moves when the caption or a left or
      // top edge is dragged. Subtracting how far it has moved keeps the target at start + d on
      // screen: if the window has moved by (1, 1), the point becomes at + (29, 19).
      QTest::mouseMove(form, at + d - (form->pos() - start.topLeft()));
      QTest::mouseRelease(form, Qt::LeftButton, {}, at + d - (form->pos() - start.topLeft()));
      // For example, a left-edge drag yields x 130 and width 390, and a bottom-right drag yields
      // 450x320 at the same top-left.
      EXPECT_EQ(form->geometry(), c.Expected(start, d));
    }
    // No edge drags the window smaller than its parts need.
    form->setGeometry(start);
    // Left unconstrained, dragging the right edge from width - 2 to width - 400 would leave 420 -
    // 398 = 22 pixels; the minimum size must stop it first.
    QTest::mousePress(form, Qt::LeftButton, {}, QPoint(form->width() - 2, form->height() / 2));
    QTest::mouseMove(form, QPoint(form->width() - 400, form->height() / 2));
    QTest::mouseRelease(form, Qt::LeftButton, {}, QPoint(form->width() - 400, form->height() / 2));
    EXPECT_GE(form->width(), form->minimumSizeHint().width());
    EXPECT_GT(form->width(), 20);
    // The same cleanup as in the hit test lets the next DPI pass float a fresh group.
    form->close();
    for (TZRKDockPanel* p : {Panels[1], Panels[2]})
      Site->DockPanel(p, nullptr, TZRKDockAlign::daRight);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Maximise and restore, a close cancelled by releasing elsewhere, a docking double-click, then the
// close button on a second floated group.
TEST_F(FloatingFormTest, DoubleClickOnTheCaptionDocksBackAndTheButtonsWork) {
  TZRKFloatingForm* form = FloatGroup();
  const QPoint caption(form->Frame().Caption.left() + 40, form->Frame().Caption.center().y());
  // Maximise and restore.
  const QPoint max = form->Frame().Buttons[int(TZRKPanelBtnKind::pbMaximize)].center();
  QTest::mouseClick(form, Qt::LeftButton, {}, max);
  EXPECT_TRUE(form->isMaximized());
  // The restore click reads the button's rectangle again because maximising lays the frame out at
  // the new size; processEvents lets that layout happen first.
  QApplication::processEvents();
  QTest::mouseClick(form, Qt::LeftButton, {},
                    form->Frame().Buttons[int(TZRKPanelBtnKind::pbMaximize)].center());
  EXPECT_FALSE(form->isMaximized());
  // A press on close that is released elsewhere does nothing.
  const QPoint close = form->Frame().Buttons[int(TZRKPanelBtnKind::pbClose)].center();
  // Close acts only when the release also falls on the button, so a release over the caption
  // leaves the window shown.
  QTest::mousePress(form, Qt::LeftButton, {}, close);
  QTest::mouseRelease(form, Qt::LeftButton, {}, caption);
  EXPECT_TRUE(form->isVisible());
  // A double-click on the caption docks both panels back into the site.
  QPointer<TZRKFloatingForm> guard(form);
  QTest::mouseDClick(form, Qt::LeftButton, {}, caption);
  // The emptied window goes through deleteLater, so the deletion is flushed before the guard is
  // checked.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Panels[1]->Site(), Site);
  EXPECT_EQ(Panels[2]->Site(), Site);
  EXPECT_TRUE(guard.isNull()) << "the emptied window is gone";
  EXPECT_EQ(Site->CheckSanity(), "");
  // Floated again, the close button closes the window and its panels.
  form = FloatGroup();
  QTest::mouseClick(form, Qt::LeftButton, {},
                    form->Frame().Buttons[int(TZRKPanelBtnKind::pbClose)].center());
  EXPECT_FALSE(form->isVisible());
  // Closing hides the window and marks both of its panels not visible, rather than docking them
  // back.
  EXPECT_FALSE(Panels[1]->PanelVisible());
  EXPECT_FALSE(Panels[2]->PanelVisible());
}

// Pixels from the grabbed window are compared with the single colour layers of the style's states,
// for two styles at two DPIs.
TEST_F(FloatingFormTest, TheFramesColoursShowAtBothDpisInTwoStyles) {
  for (const char16_t* name : {u"VS2012", u"VS2012Dark"}) {
    UseStyle(name);
    for (int dpi : {96, 192}) {
      SCOPED_TRACE(dpi);
      Dpi = dpi;
      TZRKFloatingForm* form = FloatGroup();
      form->Site()->Relayout();
      // Frame and caption colours depend on activity, so the expected states are chosen by whether
      // the form is the active window.
      const bool active = form->isActiveWindow();
      const TZRKDockElems& e = Painter->Elems();
      const TZRKFloatFrameBase* frame = e.GetForm(TZRKFloatFormKind::ffGroup);
      // Expects each state's first layer to be a colour layer; otherwise a failure is recorded and
      // an invalid QColor is returned, which matches no pixel.
      auto colour = [](TZRKElemState* s) {
        auto* layer = dynamic_cast<TZRKColorLayer*>(s->First());
        EXPECT_NE(layer, nullptr);
        return layer ? ToQColor(layer->Color().RgbValue()) : QColor();
      };
      const QImage img = form->grab().toImage();
      const int w = form->width(), h = form->height();
      const QRect cap = form->Frame().Caption;
      const QString what = QString::fromStdU16String(name);
      // The ring, all round.
      for (const QPoint at :
           {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1), QPoint(w / 2, 0)})
        EXPECT_EQ(img.pixelColor(at), colour(frame->GetFrame(active)))
            << what.toStdString() << " " << at.x() << "," << at.y();
      // The caption's back before the text, and the floating site's back in
      // the band the window is resized by.
      EXPECT_EQ(img.pixelColor(cap.left() + 2, cap.top() + 2), colour(frame->GetCaption(active)))
          << what.toStdString();
      // x = 2 * dpi / 96 gives 2 at 96 DPI and 4 at 192: inside the resize band (at least 4 or 8
      // pixels deep), but past the outer column sampled as the ring.
      EXPECT_EQ(img.pixelColor(2 * dpi / 96, h / 2), colour(e.SiteBack()->GetBack(true, false)))
          << what.toStdString();
      // Cleanup per pass, as in the tests above, so each style and DPI gets a fresh window.
      form->close();
      for (TZRKDockPanel* p : {Panels[1], Panels[2]})
        Site->DockPanel(p, nullptr, TZRKDockAlign::daRight);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

TEST_F(FloatingFormTest, TheGlowLiesOutsideTheWindowAndIsLeftOutWithoutACompositor) {
  TZRKFloatingForm* form = FloatGroup();
  const TZRKFloatFrame& f = form->Frame();
  ASSERT_FALSE(f.Glow.isNull()) << "the style has a glow";
  // The offscreen platform composes nothing: no glow window at all.
  EXPECT_EQ(form->Glow(), nullptr);
  // Painted on its own, the glow fades out from the frame and leaves the
  // window's own rectangle untouched.
  for (int dpi : {96, 192}) {
    // FloatFrame gives the glow margins for a 200x120 window at this DPI; at 192 they must be
    // twice the 96 DPI margins of the fixture's window.
    const QMargins glow =
        Painter->FloatFrame(QRect(0, 0, 200, 120), TZRKFloatFormKind::ffGroup, 0, dpi, form->font())
            .Glow;
    EXPECT_EQ(glow.left(), dpi == 96 ? f.Glow.left() : 2 * f.Glow.left());
    // The window is placed at the glow's left and top margins inside an image grown by all four
    // margins, so the glow has room on every side.
    const QRect frame(glow.left(), glow.top(), 200, 120);
    QImage img(frame.size().grownBy(glow), QImage::Format_ARGB32_Premultiplied);
    // A transparent fill makes any alpha above zero the glow's own.
    img.fill(Qt::transparent);
    {
      QPainter p(&img);
      Painter->PaintFloatGlow(p, img.rect(), frame, TZRKFloatFormKind::ffGroup, true, dpi);
    }
    const int y = frame.center().y();
    // Strongest by the frame, fading out to nothing at the glow's edge.
    int nearest = 0;
    // The three columns just left of the frame, on its middle row, give the glow's strongest
    // alpha.
    for (int x = frame.left() - 3; x < frame.left(); ++x)
      nearest = std::max(nearest, img.pixelColor(x, y).alpha());
    EXPECT_GT(nearest, 40) << dpi;
    // Column 0 is the glow's outer edge, so its alpha must have fallen below a quarter of that
    // strongest value.
    EXPECT_LT(img.pixelColor(0, y).alpha(), nearest / 4) << dpi;
    EXPECT_GT(img.pixelColor(frame.left() - 3, frame.top() - 3).alpha(), 0) << "round the corner";
    // The window's own rectangle, including its first column, must stay fully transparent.
    EXPECT_EQ(img.pixelColor(frame.center()).alpha(), 0) << dpi;
    EXPECT_EQ(img.pixelColor(frame.left(), y).alpha(), 0) << dpi;
  }
}

TEST_F(FloatingFormTest, TheBuiltInLookAndAPlatformFramedStyleKeepThePlatformFrame) {
  TZRKFloatingForm* form = FloatGroup();
  const QRect at = form->geometry();
  ASSERT_TRUE(form->CustomFrame());
  // Back to the built-in look: a platform tool window, the site fills it,
  // the window stays where it was and shown, the panels show captions again.
  Manager->SetPainter(nullptr);
  EXPECT_FALSE(form->CustomFrame());
  EXPECT_FALSE(form->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->geometry(), at);
  EXPECT_EQ(form->Site()->geometry(), form->rect());
  EXPECT_FALSE(form->Site()->CaptionRect(Panels[1]).isEmpty());
  // No custom hit areas remain: even the top-left corner reports none.
  EXPECT_EQ(form->HitAt(QPoint(0, 0)), TZRKFormHit::fhNone);
  // VS2005 frames floating windows with the platform's tool frame.
  UseStyle(u"VS2005");
  EXPECT_FALSE(form->CustomFrame());
  // And the style's own frame again: no panel caption under the window's.
  UseStyle(u"VS2012");
  // Switching back to a custom-framed style must keep the window where it was and shown, and the
  // panel caption is dropped again under the window's caption.
  EXPECT_TRUE(form->CustomFrame());
  EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->geometry(), at);
  EXPECT_TRUE(form->Site()->CaptionRect(Panels[1]).isEmpty());
  // A lone panel floats in a frame without a caption; its own caption serves.
  Site->FloatPanel(Panels[0], QRect(600, 300, 240, 180));
  TZRKFloatingForm* lone = Panels[0]->Site()->FloatingForm();
  EXPECT_EQ(lone->Kind(), TZRKFloatFormKind::ffPanel);
  EXPECT_TRUE(lone->CustomFrame());
  EXPECT_FALSE(lone->HasCaption());
  EXPECT_FALSE(lone->Site()->CaptionRect(Panels[0]).isEmpty());
}

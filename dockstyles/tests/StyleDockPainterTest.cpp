// Painting the docking framework with a style: sizes from the elements at the
// site's DPI, the states' colours on screen at 100% and 200%, text in the
// element's colour, the built-in look while a style is unusable, and the
// palette-driven style repainted when the palette changes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include "docksite/DefaultDockPainter.h"
#include "dockstyles/QtStyleServices.h"
#include "dockstyles/StyleDockPainter.h"
#include "dockstyles/core/DockStyles.h"
#include "dockstyles/tests/QtApp.h"

namespace {

// Each test needs an application object and the Qt style services before building painters; the
// helpers are static and hold no state.
class StyleDockPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    InstallQtStyleServices();
  }

  static TZRKDockStyle& Style(const char16_t* name) { return DockStyles().GetByName(name); }

  // The colour of a state made of one colour layer.
  static QColor LayerColour(TZRKElemState* state) {
    // When the state's first layer is not a colour layer, a failure is recorded and an invalid
    // QColor is returned, so the colour comparison fails too.
    auto* layer = dynamic_cast<TZRKColorLayer*>(state->First());
    EXPECT_NE(layer, nullptr);
    return layer ? ToQColor(layer->Color().RgbValue()) : QColor();
  }

  static QImage Canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // Magenta marks pixels the painter left alone.
    img.fill(Qt::magenta);
    return img;
  }

  // A fixed pixel size makes text sizes independent of the screen, and no antialiasing makes glyph
  // pixels exactly the text colour, which the caption test counts.
  static QFont PlainFont() {
    QFont f("DejaVu Sans");
    f.setPixelSize(13);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
  }
};

}  // namespace

// The top half of a 120x80 canvas gets the site back and the bottom half the left pin area, in
// four styles and at two DPIs.
TEST_F(StyleDockPainterTest, SitePartsShowTheStatesColoursAtBothDpis) {
  for (const char16_t* name : {u"VS2005", u"VS2012", u"VS2012Dark", u"VS2012Blue"}) {
    TZRKStyleDockPainter painter(&Style(name));
    const QColor back = LayerColour(painter.Elems().SiteBack()->Normal());
    const QColor pinBack = LayerColour(painter.Elems().LeftPinArea()->Background());
    for (int dpi : {96, 192}) {
      QImage img = Canvas(120, 80);
      {
        QPainter p(&img);
        painter.PaintSiteBackground(p, QRect(0, 0, 120, 40), dpi);
        painter.PaintPinArea(p, QRect(0, 40, 120, 40), TZRKSide::sdLeft, dpi);
      }
      EXPECT_EQ(img.pixelColor(60, 20), back) << QString::fromStdU16String(name).toStdString();
      EXPECT_EQ(img.pixelColor(60, 60), pinBack) << dpi;
      // The corner pixels show that painting reaches the rectangles' edges.
      EXPECT_EQ(img.pixelColor(0, 0), back) << "the corners are painted too";
      EXPECT_EQ(img.pixelColor(119, 79), pinBack);
    }
  }
}

TEST_F(StyleDockPainterTest, SizesComeFromTheElementsAtTheSitesDpiStep) {
  TZRKStyleDockPainter painter(&Style(u"VS2012"));
  const QFont font = PlainFont();
  // DPI 96 maps to the dv100 element values and 192 to dv200, which the following checks compare
  // one by one.
  const TZRKDockMetrics m100 = painter.Metrics(96, font);
  const TZRKDockMetrics m200 = painter.Metrics(192, font);
  const TZRKDockElems& e = painter.Elems();
  EXPECT_EQ(m100.ButtonSize, e.PanelButton()->Width()->Value(dv100));
  EXPECT_EQ(m200.ButtonSize, e.PanelButton()->Width()->Value(dv200));
  EXPECT_EQ(m200.ButtonSize, 2 * m100.ButtonSize);
  EXPECT_EQ(m100.HotSpotSize, e.LeftHotspot()->Width()->Value(dv100));
  EXPECT_EQ(m100.SplitterWidth, e.HorzZone()->GetSplitterSize(dv100));
  // The same font at a higher DPI step: margins grow, the text does not.
  EXPECT_GT(m200.CaptionHeight, m100.CaptionHeight);
  EXPECT_GT(m200.TabHeight, m100.TabHeight);
  // At 100% the tab height is the larger of the tab zone's and the document zone's tab-area
  // heights.
  EXPECT_EQ(m100.TabHeight, std::max(e.TabZone()->GetTabAreaHeight(dv100, 16),
                                     e.DocsZone()->GetTabAreaHeight(dv100, 16)));
  // 108 pixels per inch is nearer 96 than 120: the 100% step.
  EXPECT_EQ(painter.Metrics(108, font).CaptionHeight, m100.CaptionHeight);
  // A tab is as wide as its text plus the element's tab content margins.
  const QFontMetrics fm(font);
  const TZRKDpiMargins* tc = e.DocsZone()->TabContent();
  // The width is at least the text's advance plus the left and right tab content margins at dv100.
  EXPECT_GE(painter.TabWidth(96, font, "Notes.txt", true),
            fm.horizontalAdvance("Notes.txt") + tc->GetLeft(dv100) + tc->GetRight(dv100));
}

TEST_F(StyleDockPainterTest, CaptionTextAndStatesFollowActivity) {
  TZRKStyleDockPainter painter(&Style(u"VS2012"));
  const TZRKPanelElem* panel = painter.Elems().Panel();
  for (bool active : {false, true}) {
    QImage img = Canvas(300, 24);
    {
      QPainter p(&img);
      p.setFont(PlainFont());
      // Six wide glyphs fill the first 80 columns; with antialiasing off, more than 20 pixels of
      // exactly the panel's text colour show the text drawn in that activity's colour.
      painter.PaintCaption(p, QRect(0, 0, 300, 24), QRect(), "WWWWWW", active, 96);
    }
    const QColor text = ToQColor(panel->GetTextColor(active));
    int textPixels = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 80; ++x) textPixels += img.pixelColor(x, y) == text ? 1 : 0;
    EXPECT_GT(textPixels, 20) << "active " << active;
    // A pixel near the top-left corner is not magenta, so the caption back was painted.
    EXPECT_NE(img.pixelColor(2, 1), QColor(Qt::magenta));
  }
}

TEST_F(StyleDockPainterTest, KeptCaptionsFollowARenameAFontAWidthAndTheDevicesDpi) {
  // A painter that has shown a caption once draws what a fresh painter
  // draws after the caption, the font, the room or the device changed.
  struct TTab {
    QString Text;
    QFont Font;
    int Width;
    int DotsPerInch;
  };
  const auto paint = [](const TZRKStyleDockPainter& painter, const TTab& t) {
    QImage img = Canvas(160, 24);
    // Dots per inch become dots per metre (one inch is 0.0254 m), so 96 gives 3780. The painter
    // always receives 96, so only the device's resolution changes a font sized in points.
    img.setDotsPerMeterX(qRound(t.DotsPerInch / 0.0254));
    img.setDotsPerMeterY(qRound(t.DotsPerInch / 0.0254));
    {
      QPainter p(&img);
      p.setFont(t.Font);
      TZRKTabState s;
      s.Document = true;
      painter.PaintTab(p, QRect(0, 0, t.Width, 24), t.Text, s, 96);
    }
    return img;
  };
  QFont bold = PlainFont();
  bold.setBold(true);
  QFont points("DejaVu Sans");
  points.setPointSize(9);
  const TTab first{"Settings.ini", PlainFont(), 150, 96};
  const struct {
    const char* Name;
    TTab Tab;
  } cases[] = {
      {"renamed", {"Readme.md", PlainFont(), 150, 96}},
      {"another font", {"Settings.ini", bold, 150, 96}},
      {"less room: elided", {"Settings.ini", PlainFont(), 60, 96}},
      {"a font in points on a device at 96", {"Settings.ini", points, 150, 96}},
      {"the same font at 192", {"Settings.ini", points, 150, 192}},
  };
  // One painter is reused through every case: its output must match a fresh painter's and differ
  // from the first tab's, so a kept caption cannot pass.
  TZRKStyleDockPainter kept(&Style(u"VS2012"));
  const QImage before = paint(kept, first);
  for (const auto& c : cases) {
    TZRKStyleDockPainter fresh(&Style(u"VS2012"));
    EXPECT_EQ(paint(kept, c.Tab), paint(fresh, c.Tab)) << c.Name;
    EXPECT_NE(paint(kept, c.Tab), before) << c.Name << " looks as before the change";
  }
  // Returning to the first tab must reproduce the original pixels.
  EXPECT_EQ(paint(kept, first), before) << "back to the first caption";
}

TEST_F(StyleDockPainterTest, UnusableStyleFallsBackToTheBuiltInLook) {
  // The newly added style is used as it is; its metrics must equal the default painter's, and the
  // background must still be painted.
  TZRKDockStyle* empty = DockStyles().Add(u"EmptyForPainterTest");
  TZRKStyleDockPainter painter(empty);
  const QFont font = PlainFont();
  const TZRKDockMetrics a = painter.Metrics(96, font);
  const TZRKDockMetrics b = TZRKDefaultDockPainter::Instance().Metrics(96, font);
  EXPECT_EQ(a.CaptionHeight, b.CaptionHeight);
  EXPECT_EQ(a.TabHeight, b.TabHeight);
  EXPECT_EQ(a.ButtonSize, b.ButtonSize);
  QImage img = Canvas(50, 50);
  {
    QPainter p(&img);
    painter.PaintSiteBackground(p, QRect(0, 0, 50, 50), 96);
  }
  EXPECT_NE(img.pixelColor(25, 25), QColor(Qt::magenta));
  // The painter's style is cleared before the style is deleted, so the painter holds no pointer to
  // a deleted style.
  painter.SetStyle(nullptr);
  DockStyles().Delete(empty);
}

TEST_F(StyleDockPainterTest, PaletteStyleIsRepaintedWhenThePaletteChanges) {
  // The palette is saved so it can be restored at the end for later tests.
  const QPalette before = QApplication::palette();
  TZRKStyleDockPainter painter(&Style(u"VCLStyle"));
  int changes = 0;
  // OnChanged counts notifications; three palette changes must raise at least three.
  painter.OnChanged = [&] { ++changes; };
  const struct {
    QColor Window;
  } palettes[] = {{QColor(200, 30, 40)}, {QColor(20, 160, 60)}, {QColor(40, 40, 44)}};
  for (const auto& c : palettes) {
    QPalette pal = before;
    pal.setColor(QPalette::Window, c.Window);
    QApplication::setPalette(pal);
    // processEvents delivers the palette change before painting, so the site back is expected in
    // the new window colour.
    QApplication::processEvents();
    QImage img = Canvas(40, 40);
    {
      QPainter p(&img);
      painter.PaintSiteBackground(p, QRect(0, 0, 40, 40), 96);
    }
    EXPECT_EQ(img.pixelColor(20, 20), c.Window);
  }
  EXPECT_GE(changes, 3);
  QApplication::setPalette(before);
}

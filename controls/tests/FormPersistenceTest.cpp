/*
 * Tests the form persistence helper. It checks that saved frames fit onto the screens there are
 * now, that a window and extra values survive a write to INI text and a reread, and that stored
 * windows with bad values are refused. The fitting cases form a table of wanted frame, screen list
 * and expected frame. The other tests build an INI in memory, either from a window or from raw
 * text.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>

#include "controls/FormPersistence.h"
#include "foundation/IniFile.h"

namespace {

// One QApplication for the whole test binary, never freed. argc and argv are static because
// QApplication keeps references to them.
void EnsureApp() {
  static int argc = 1;
  static char name[] = "controls_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

TEST(FormPersistence, FramesAreKeptOnTheScreensThereAreNow) {
  // Two screens side by side. The first covers x 0 to 1919; the second covers 1920 to 3199 and is
  // 1000 high.
  const QList<QRect> two = {QRect(0, 0, 1920, 1050), QRect(1920, 0, 1280, 1000)};
  struct Case {
    const char* what;
    QRect wanted;
    QList<QRect> screens;
    QRect expected;
  } cases[] = {
      {"on screen stays", QRect(100, 100, 800, 600), two, QRect(100, 100, 800, 600)},
      {"on the second screen stays", QRect(2000, 50, 800, 600), two, QRect(2000, 50, 800, 600)},
      {"across both stays", QRect(1500, 100, 800, 600), two, QRect(1500, 100, 800, 600)},
      {"partly off to the right, caption reachable",
       QRect(1000, 100, 1500, 600),
       {QRect(0, 0, 1920, 1050)},
       QRect(1000, 100, 1500, 600)},
      {"on a screen that is gone moves to the nearest", QRect(3500, 200, 800, 600), two,
       QRect(2400, 200, 800, 600)},
      {"far above moves down", QRect(100, -5000, 800, 600), two, QRect(100, 0, 800, 600)},
      {"caption just above the top", QRect(100, -10, 800, 600), two, QRect(100, 0, 800, 600)},
      {"larger than the screen shrinks",
       QRect(-50, -50, 5000, 4000),
       {QRect(0, 0, 1920, 1050)},
       QRect(0, 0, 1920, 1050)},
      {"no screens: as it was", QRect(5, 5, 10, 10), {}, QRect(5, 5, 10, 10)},
  };
  // E.g. a frame at x 3500 and width 800 lies past the second screen's right edge at 3200, so it
  // moves left to 3200 - 800 = 2400. A frame at y -5000 moves down to 0. With no screens, the
  // frame comes back as given.
  for (const Case& c : cases)
    EXPECT_EQ(TKwFormPersistence::FitToScreens(c.wanted, c.screens), c.expected) << c.what;
}

// The saving helper lives in a scope, and the check reads from re-parsed bytes, so the values must
// survive the text form.
TEST(FormPersistence, WindowGeometryStateAndExtraValuesRoundTrip) {
  EnsureApp();
  TKwIniFile ini;
  {
    QMainWindow w;
    w.setGeometry(60, 70, 640, 480);
    TKwFormPersistence p(ini, u"\\MainLogConsole");
    p.SaveWindow(w);
    p.WriteStrings(u"NavigationItems", {"alpha", "beta"});
    p.WriteString(u"NavigationText", "alpha");
    p.WriteBool(u"AutoViews", true);
    p.WriteBool(u"IgnoreMessagesEnabled", false);
  }
  TKwIniFile reread;
  reread.LoadFromBytes(ini.SaveToBytes());
  TKwFormPersistence p(reread, u"\\MainLogConsole");
  // State 0: the window was saved in its normal state.
  EXPECT_EQ(p.StoredState(), 0);
  QMainWindow restored;
  ASSERT_TRUE(p.RestoreWindow(restored));
  EXPECT_EQ(restored.size(), QSize(640, 480));
  EXPECT_EQ(p.ReadStrings(u"NavigationItems"), QStringList({"alpha", "beta"}));
  EXPECT_EQ(p.ReadString(u"NavigationText"), "alpha");
  EXPECT_TRUE(p.ReadBool(u"AutoViews", false));
  EXPECT_FALSE(p.ReadBool(u"IgnoreMessagesEnabled", true));
  // Keys that are missing yield the caller's default.
  EXPECT_EQ(p.ReadInteger(u"Missing", 7), 7);
  EXPECT_EQ(p.ReadString(u"Missing", "d"), "d");
  // Extra values follow the window's in the order first written.
  std::string text = reread.SaveToBytes();
  EXPECT_LT(text.find("Height="), text.find("NavigationItems[0]=")) << text;
  EXPECT_LT(text.find("NavigationText="), text.find("AutoViews="));
}

TEST(FormPersistence, MaximizedStateAndBadValues) {
  EnsureApp();
  struct Case {
    const char* file;
    bool restores;
    int state;
  } cases[] = {
      {"[W]\r\nWindowState=2\r\nLeft=10\r\nTop=10\r\nWidth=300\r\nHeight=200\r\n", true, 2},
      {"[W]\r\nWindowState=9\r\nLeft=10\r\nTop=10\r\nWidth=300\r\nHeight=200\r\n", true, 0},
      {"[W]\r\nLeft=10\r\nTop=10\r\nWidth=0\r\nHeight=200\r\n", false, 0},
      {"[W]\r\nLeft=x\r\nTop=10\r\nWidth=300\r\nHeight=200\r\n", false, 0},
      {"[W]\r\nLeft=10\r\nTop=10\r\nWidth=99999999999\r\nHeight=200\r\n", false, 0},
      {"", false, 0},
  };
  // WindowState 9 is out of range and reads as 0, yet the frame still restores. Width 0, a
  // non-number, a width past the int range and an empty file all refuse.
  for (const Case& c : cases) {
    TKwIniFile ini;
    ini.LoadFromBytes(c.file);
    TKwFormPersistence p(ini, u"\\W");
    QMainWindow w;
    // The window starts at 123x45, so a refused restore can be seen to leave its size alone.
    w.resize(123, 45);
    EXPECT_EQ(p.RestoreWindow(w), c.restores) << c.file;
    EXPECT_EQ(p.StoredState(), c.state) << c.file;
    if (!c.restores) {
      EXPECT_EQ(w.size(), QSize(123, 45));
    }
    // The window ends maximized exactly when the stored state is 2.
    EXPECT_EQ(w.windowState().testFlag(Qt::WindowMaximized), c.state == 2);
    EXPECT_FALSE(ini.Modified());  // restoring writes nothing
  }
}

}  // namespace

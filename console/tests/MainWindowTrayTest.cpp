// Minimizing and closing with the tray options: where the window goes.
#include "console/options/ConsoleGlobalOptions.h"
#include "console/tests/MainWindowFixture.h"

using namespace console_test;

namespace {

enum class Act { Minimize, Close };
enum class State { Normal, Maximized };

// Each row gives the tray availability, the three options, the starting state and the action, then
// the expected outcome. The table shows that closing a maximized window closes it for good even
// with every option on, and that without a tray the options do not matter.
struct TrayCase {
  const char* Name;
  bool TrayAvailable;
  bool EnabledTrayIcon, MinimizeToTray, CloseToTray;
  State Start;
  Act Action;
  bool InTray;  // hidden into the tray
  bool Closed;  // the window closed for good
};

class MainWindowTray : public MainWindowTest, public ::testing::WithParamInterface<TrayCase> {
 protected:
  // The tray override is set back to -1 here as well, so a case that stops at a failed ASSERT
  // still does not leak its forced availability into later tests.
  void TearDown() override {
    TZRKMainLogConsole::SetTrayAvailableForTests(-1);
    MainWindowTest::TearDown();
  }
};

TEST_P(MainWindowTray, GoesWhereTheOptionsSay) {
  const TrayCase& c = GetParam();
  // Tray availability is forced to 1 or 0 so each case does not depend on the desktop the tests
  // run on.
  TZRKMainLogConsole::SetTrayAvailableForTests(c.TrayAvailable ? 1 : 0);
  Open();
  TZRKConsoleGlobalOptions& options = Window->Options();
  options.SetEnabledTrayIcon(c.EnabledTrayIcon);
  options.SetMinimizeToTray(c.MinimizeToTray);
  options.SetCloseToTray(c.CloseToTray);
  if (c.Start == State::Maximized)
    Window->showMaximized();
  else
    Window->show();
  // The window must be really shown before the minimize or close, otherwise the state change has
  // nothing to act on.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));

  bool closed = false;
  if (c.Action == Act::Close) {
    // QWidget::close returns false when the window is hidden into the tray instead of closing.
    closed = Window->close();
  } else {
    // Minimizing goes through the window state. The short wait and processEvents let the
    // state-change event reach the window before its tray state is read.
    Window->setWindowState(Window->windowState() | Qt::WindowMinimized);
    QTest::qWait(20);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(Window->InTray(), c.InTray);
  EXPECT_EQ(closed, c.Closed);
  if (c.InTray) {
    EXPECT_FALSE(Window->isVisible());
    // AppRestore shows the window again and clears both the tray flag and the minimized state.
    Window->AppRestore();
    EXPECT_TRUE(Window->isVisible());
    EXPECT_FALSE(Window->InTray());
    EXPECT_FALSE(Window->windowState() & Qt::WindowMinimized);
  } else if (c.Action == Act::Minimize) {
    EXPECT_TRUE(Window->windowState() & Qt::WindowMinimized);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Options, MainWindowTray, ::testing::Values(
  //       name                      avail  tray   min    close  start             action        tray   closed
  TrayCase{"FirstStartMinimizes",    true,  true,  true,  false, State::Normal,    Act::Minimize, true,  false},
  TrayCase{"FirstStartCloses",       true,  true,  true,  false, State::Normal,    Act::Close,    false, true},
  TrayCase{"TrayOffMinimizes",       true,  false, true,  true,  State::Normal,    Act::Minimize, false, false},
  TrayCase{"TrayOffCloses",          true,  false, true,  true,  State::Normal,    Act::Close,    false, true},
  TrayCase{"CloseToTrayNormal",      true,  true,  true,  true,  State::Normal,    Act::Close,    true,  false},
  TrayCase{"CloseToTrayMaximized",   true,  true,  true,  true,  State::Maximized, Act::Close,    false, true},
  TrayCase{"CloseOnlyCloseToTray",   true,  true,  false, true,  State::Normal,    Act::Close,    true,  false},
  TrayCase{"CloseOnlyMinimizes",     true,  true,  false, true,  State::Normal,    Act::Minimize, false, false},
  TrayCase{"NoTrayHereCloses",       false, true,  true,  true,  State::Normal,    Act::Close,    false, true},
  TrayCase{"NoTrayHereMinimizes",    false, true,  true,  true,  State::Normal,    Act::Minimize, false, false}),
  [](const auto& info) { return std::string(info.param.Name); });
// clang-format on

TEST_F(MainWindowTest, ExitFromTheTrayEndsTheProgram) {
  // With a tray forced present and CloseToTray set, the first close only hides the window into the
  // tray.
  TZRKMainLogConsole::SetTrayAvailableForTests(1);
  Open();
  Window->Options().SetCloseToTray(true);
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  EXPECT_FALSE(Window->close());
  ASSERT_TRUE(Window->InTray());
  // "E&xit" of the tray menu, SIGTERM and SIGINT close for good.
  Window->CloseForGood();
  EXPECT_FALSE(Window->isVisible());
  EXPECT_TRUE(std::filesystem::exists(Folder / "layout.xml"));
  TZRKMainLogConsole::SetTrayAvailableForTests(-1);
}

}  // namespace

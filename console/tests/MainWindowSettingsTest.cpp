// The settings file a run leaves behind, byte for byte.
#include "console/options/ConsoleGlobalOptions.h"
#include "console/tests/MainWindowFixture.h"
#include "controls/RecentFiles.h"

using namespace console_test;

namespace {

TEST_F(MainWindowTest, SettingsFileAfterARunIsWrittenByteForByte) {
  Open();
  // The hot key is written to the settings file in decimal: 0xC052 appears below as
  // RestoreHotKey=49234.
  Window->Options().SetRestoreHotKey(0xC052);  // Ctrl+Alt+R
  Window->Options().SetCloseToTray(true);
  Window->Actions()["actToggleAutoViews"]->setChecked(true);
  Window->RecentFiles().Add(QString::fromStdString((Temp.Path() / "run.lgl").string()));
  Window->setGeometry(20, 30, 700, 500);  // within the offscreen screen
  // The expected Left/Top/Width/Height come from normalGeometry after setGeometry, not from the
  // numbers passed to it, so they match whatever frame the window actually reports.
  const QRect frame = Window->normalGeometry();
  Close();

  // Lines end in CRLF and the sections come in this order. The options section writes booleans as
  // 1/0, while the window section writes true/false. EnabledTrayIcon and MinimizeToTray are 1
  // although this test never set them.
  const std::string expected =
      ";Automatically generated file. DO NOT MODIFY!!!\r\n"
      "\r\n"
      "[RecentFiles]\r\n"
      "OpenFiles[0]=" + (Temp.Path() / "run.lgl").string() + "\r\n"
      "\r\n"
      "[QZConsoleGlobalOptions]\r\n"
      "CloseToTray=1\r\n"
      "EnabledTrayIcon=1\r\n"
      "IgnorePacketsHotKey=0\r\n"
      "MinimizeToTray=1\r\n"
      "RestoreHotKey=49234\r\n"
      "StartMinimized=0\r\n"
      "\r\n"
      "[MainLogConsole]\r\n"
      "WindowState=0\r\n"
      "Left=" + std::to_string(frame.left()) + "\r\n"
      "Top=" + std::to_string(frame.top()) + "\r\n"
      "Width=" + std::to_string(frame.width()) + "\r\n"
      "Height=" + std::to_string(frame.height()) + "\r\n"
      "AutoViews=true\r\n"
      "IgnoreMessagesEnabled=true\r\n";
  // The whole file is compared, so any change in key order, spacing or line ending fails here.
  EXPECT_EQ(ReadFile(Folder / "settings.ini"), expected);

  // The next start reads it back.
  Open();
  EXPECT_EQ(Window->Options().RestoreHotKey(), 0xC052);
  EXPECT_TRUE(Window->Options().CloseToTray());
  EXPECT_TRUE(Window->Actions()["actToggleAutoViews"]->isChecked());
  EXPECT_FALSE(Window->Actions()["actIgnoreMessages"]->isChecked());
  EXPECT_EQ(Window->RecentFiles().Files().size(), 1);
  // Only the size is checked after reloading, not the position.
  EXPECT_EQ(Window->normalGeometry().size(), frame.size());
}

// Loading a settings file and saving it again, with nothing changed in between, must reproduce the
// same bytes.
TEST_F(MainWindowTest, ARunThatChangesNothingLeavesTheSameSettings) {
  Open();
  Window->setGeometry(10, 10, 600, 400);
  Close();
  const std::string bytes = ReadFile(Folder / "settings.ini");
  Open();
  Close();
  EXPECT_EQ(ReadFile(Folder / "settings.ini"), bytes);
}

}  // namespace

/*
 * Tests the options dialog against a MainOptions fixture that counts OnChange calls. It checks
 * that opening and cancelling leave the main options and the counter alone, that OK assigns
 * exactly once, that Return confirms from a hotkey box, and that the notes follow SetEnvironment.
 * Keyboard and mouse input is simulated with QTest on the shown dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "console/dialogs/OptionsDialog.h"
#include "controls/HotKeyEdit.h"

namespace {

void EnsureApp() {
  static int argc = 1;
  static char name[] = "console_dialogs_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

// Finds a child by object name and records a non-fatal failure naming the widget when it is
// absent; the pointer is still returned.
template <typename T>
T* Find(QDialog& d, const char* name) {
  T* w = d.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Close-to-tray is stored true while the tray icon is off, so the tests can check that the dialog
// shows it off. The ignore hotkey starts at none.
struct MainOptions {
  TZRKConsoleGlobalOptions options;
  int changes = 0;
  MainOptions() {
    options.SetRestoreHotKey(0xC052);
    options.SetIgnorePacketsHotKey(0);
    options.SetCloseToTray(true);
    options.SetEnabledTrayIcon(false);
    options.OnChange = [this](TZRKConsoleGlobalOptions&) { ++changes; };
  }
};

TEST(OptionsDialog, ShowsTheOptionsAsTheyRead) {
  EnsureApp();
  MainOptions main;
  TZRKOptionsDialog dialog(main.options);
  EXPECT_EQ(dialog.windowTitle(), "Options");
  EXPECT_EQ(Find<TKwHotKeyEdit>(dialog, "edtRestoreHotKey")->text(), "Ctrl+Alt+R");
  EXPECT_EQ(Find<TKwHotKeyEdit>(dialog, "edtIgnorePacketsHotKey")->ShortCut(), 0);
  auto* group = Find<QGroupBox>(dialog, "grpTray");
  EXPECT_EQ(group->title(), "Show tray icon ");
  EXPECT_FALSE(group->isChecked());
  // Stored true, but the tray icon is off: shown unchecked.
  EXPECT_FALSE(Find<QCheckBox>(dialog, "chkCloseToTray")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(dialog, "chkMinimizeToTray")->isChecked());
  EXPECT_TRUE(Find<QPushButton>(dialog, "btnOK")->isDefault());
  EXPECT_EQ(Find<QPushButton>(dialog, "btnOK")->text(), "O&K");
  EXPECT_EQ(Find<QPushButton>(dialog, "btnCancel")->text(), "&Cancel");
  EXPECT_EQ(main.changes, 0);  // opening copies, it does not change
}

TEST(OptionsDialog, CancelAfterEditingLeavesTheMainOptionsAlone) {
  EnsureApp();
  MainOptions main;
  TZRKOptionsDialog dialog(main.options);
  dialog.show();
  auto* restore = Find<TKwHotKeyEdit>(dialog, "edtRestoreHotKey");
  restore->setFocus();
  // The copy must take the new shortcut at once while the main options keep theirs.
  QTest::keyClick(restore, Qt::Key_F5, Qt::ControlModifier);
  EXPECT_EQ(dialog.Edited().RestoreHotKey(), 0x4074);  // the copy takes it at once
  QTest::mouseClick(Find<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(main.options.RestoreHotKey(), 0xC052);
  EXPECT_EQ(main.changes, 0);
}

TEST(OptionsDialog, OkAssignsTheCopyOnceAndTheGroupStoresAllThree) {
  EnsureApp();
  MainOptions main;
  TZRKOptionsDialog dialog(main.options);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  auto* ignore = Find<TKwHotKeyEdit>(dialog, "edtIgnorePacketsHotKey");
  ignore->setFocus();
  QTest::keyClick(ignore, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
  auto* restore = Find<TKwHotKeyEdit>(dialog, "edtRestoreHotKey");
  restore->setFocus();
  // Delete in a hotkey box clears its shortcut to 0, which the OK check below expects.
  QTest::keyClick(restore, Qt::Key_Delete);  // restore hotkey: none

  auto* group = Find<QGroupBox>(dialog, "grpTray");
  auto* minimize = Find<QCheckBox>(dialog, "chkMinimizeToTray");
  auto* close = Find<QCheckBox>(dialog, "chkCloseToTray");
  // Ticking the group's box: the items were shown off, so they are stored off.
  QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(12, 8));
  ASSERT_TRUE(group->isChecked());
  EXPECT_TRUE(dialog.Edited().EnabledTrayIcon());
  EXPECT_FALSE(dialog.Edited().StoredCloseToTray());
  // The click lands near the check box's left edge, on its indicator, so only Minimize to tray
  // changes.
  QTest::mouseClick(minimize, Qt::LeftButton, {}, QPoint(8, minimize->height() / 2));
  EXPECT_TRUE(dialog.Edited().MinimizeToTray());
  EXPECT_FALSE(close->isChecked());

  QTest::mouseClick(Find<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(main.changes, 1);  // one Assign, one OnChange: the hotkeys re-register once
  EXPECT_EQ(main.options.RestoreHotKey(), 0);
  EXPECT_EQ(main.options.IgnorePacketsHotKey(), 0x6049);
  EXPECT_TRUE(main.options.EnabledTrayIcon());
  EXPECT_TRUE(main.options.MinimizeToTray());
  EXPECT_FALSE(main.options.CloseToTray());
  EXPECT_TRUE(static_cast<bool>(main.options.OnChange));  // the handler stays
}

TEST(OptionsDialog, ReturnConfirmsEvenFromAHotkeyBox) {
  EnsureApp();
  MainOptions main;
  // Execute blocks inside exec, so the keystrokes are queued with a zero timer. They run inside
  // the modal loop and reach the dialog as the active modal widget.
  QTimer::singleShot(0, [] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    auto* edit = w->findChild<TKwHotKeyEdit*>("edtIgnorePacketsHotKey");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F9, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_Return);
  });
  EXPECT_TRUE(TZRKOptionsDialog::Execute(main.options, nullptr));
  EXPECT_EQ(main.options.IgnorePacketsHotKey(), 0x8078);
}

TEST(OptionsDialog, SaysWhyTrayOrHotkeysAreMissing) {
  EnsureApp();
  MainOptions main;
  TZRKOptionsDialog dialog(main.options);
  // A reason without a trailing full stop checks that one is added; the second call checks that
  // notes can be hidden again.
  dialog.SetEnvironment(false, "System-wide hotkeys are not available in a Wayland session");
  auto* hotKeyNote = Find<QLabel>(dialog, "lblHotKeyNote");
  auto* trayNote = Find<QLabel>(dialog, "lblTrayNote");
  EXPECT_FALSE(hotKeyNote->isHidden());
  EXPECT_TRUE(hotKeyNote->text().contains("Wayland session."));
  EXPECT_TRUE(hotKeyNote->text().contains("OstrologConsole --restore"));
  EXPECT_FALSE(trayNote->isHidden());
  EXPECT_TRUE(trayNote->text().contains("no system tray"));
  dialog.SetEnvironment(true, QString());
  EXPECT_TRUE(hotKeyNote->isHidden());
  EXPECT_TRUE(trayNote->isHidden());
  // Fixed size: the layout sets it and the user cannot change it.
  dialog.show();
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

}  // namespace

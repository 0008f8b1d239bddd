/*
 * Drives a hotkey edit box inside a dialog with simulated key presses. It checks the code the box
 * takes, the text it shows and its ShortCutChanged signals. It then checks that, off X11, a system
 * hotkey reports why it is unavailable and keeps its shortcut. The second test is skipped on xcb.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "controls/HotKeyEdit.h"
#include "controls/SystemHotKey.h"

namespace {

void EnsureApp() {
  static int argc = 1;
  static char name[] = "controls_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

TEST(HotKeyEdit, PressingACombinationTakesItAndClearingGivesNone) {
  EnsureApp();
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* edit = new TKwHotKeyEdit(&dialog);
  auto* ok = new QPushButton("O&K", &dialog);  // Alt+K would press it
  layout->addWidget(edit);
  layout->addWidget(ok);
  QSignalSpy okClicks(ok, &QPushButton::clicked);
  QSignalSpy changes(edit, &TKwHotKeyEdit::ShortCutChanged);
  dialog.show();
  edit->setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

  // Ctrl is 0x4000 and Alt 0x8000, added to R's key code 0x52, giving 0xC052. Alt+K is likewise
  // 0x8000 + 0x4B.
  QTest::keyClick(edit, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(edit->ShortCut(), 0xC052);
  EXPECT_EQ(edit->text(), "Ctrl+Alt+R");
  QTest::keyClick(edit, Qt::Key_K, Qt::AltModifier);  // taken by the box, not the button
  EXPECT_EQ(edit->ShortCut(), 0x804B);
  EXPECT_EQ(okClicks.size(), 0);
  QTest::keyClick(edit, Qt::Key_VolumeUp);  // no code: ignored
  EXPECT_EQ(edit->ShortCut(), 0x804B);
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->ShortCut(), 0);
  EXPECT_EQ(edit->text(), "");
  // Three changes: Ctrl+Alt+R, Alt+K and the clear by Backspace. The ignored VolumeUp sent none.
  ASSERT_EQ(changes.size(), 3);
  EXPECT_EQ(changes[0][0].value<uint16_t>(), 0xC052);
  EXPECT_EQ(changes[2][0].value<uint16_t>(), 0);

  // 0x4070 is Ctrl plus key code 0x70.
  edit->SetShortCut(0x4070);  // set by the program: shown, not reported
  EXPECT_EQ(edit->text(), "Ctrl+F1");
  EXPECT_EQ(changes.size(), 3);
  edit->clear();  // what the clear button does
  EXPECT_EQ(edit->ShortCut(), 0);
  // Unlike SetShortCut, clearing is reported as a fourth change.
  EXPECT_EQ(changes.size(), 4);
}

TEST(SystemHotKey, WithoutAnX11DisplayItSaysWhyAndKeepsTheShortcut) {
  EnsureApp();
  if (QGuiApplication::platformName() == "xcb") GTEST_SKIP() << "running on X11";
  EXPECT_FALSE(TKwSystemHotKey::Available());
  EXPECT_TRUE(TKwSystemHotKey::UnavailableReason().contains("X11"))
      << TKwSystemHotKey::UnavailableReason().toStdString();
  TKwSystemHotKey hotKey;
  EXPECT_TRUE(hotKey.SetShortCut(0));  // none registers nothing and succeeds
  // A nonzero shortcut fails here but is still stored, so ShortCut returns it while Registered
  // stays false.
  EXPECT_FALSE(hotKey.SetShortCut(0xC052));
  EXPECT_EQ(hotKey.ShortCut(), 0xC052);
  EXPECT_FALSE(hotKey.Registered());
  EXPECT_FALSE(hotKey.ErrorText().isEmpty());
}

}  // namespace

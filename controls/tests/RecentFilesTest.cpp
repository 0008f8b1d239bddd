/*
 * Tests the recent-files list: its order and cap of ten, and recognizing one file under other
 * spellings. It also covers saving to and loading from an INI section, and the Reopen menu the
 * list keeps up to date. Each test makes its files in the fixture's own temporary directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "controls/RecentFiles.h"
#include "foundation/IniFile.h"

namespace {

// Makes a QApplication only when none exists, and never frees it; qApp is returned either way.
QApplication& App() {
  static int argc = 1;
  static char name[] = "controls_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = qApp ? nullptr : new QApplication(argc, argv);
  (void)app;
  return *static_cast<QApplication*>(qApp);
}

class RecentFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(dir_.isValid());
  }
  // Creates an empty file and returns its full path.
  QString Make(const QString& name) {
    QString path = dir_.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    return path;
  }
  QTemporaryDir dir_;
};

// Twelve files against a cap of ten: log11 ends up first, log2 last, and log0 and log1 are
// dropped.
TEST_F(RecentFilesTest, MostRecentFirstEachFileOnceCappedAtTen) {
  TKwRecentFiles recent;
  QStringList made;
  for (int i = 0; i < 12; ++i) made << Make(QStringLiteral("log%1.lgl").arg(i));
  for (const QString& f : made) EXPECT_TRUE(recent.Add(f));
  ASSERT_EQ(recent.Files().size(), 10);
  EXPECT_EQ(recent.Files().first(), made[11]);
  EXPECT_EQ(recent.Files().last(), made[2]);  // the oldest two fell out
  EXPECT_FALSE(recent.Contains(made[0]));

  // Known again, in any spelling: not added, keeps its place.
  QString sameViaDots = dir_.path() + "/./sub/../log5.lgl";
  // sub must exist for the dotted path to resolve to log5.lgl.
  QDir(dir_.path()).mkdir("sub");
  EXPECT_FALSE(recent.Add(sameViaDots));
  EXPECT_FALSE(recent.Add(made[5]));
  // The list runs from made[11] at index 0 downward, so made[5] sits at 11 - 5 = 6.
  EXPECT_EQ(recent.Files().indexOf(made[5]), 6);
  QString link = dir_.filePath("link.lgl");
  // A symlink to log7 counts as log7 itself.
  ASSERT_EQ(::symlink(made[7].toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
  EXPECT_FALSE(recent.Add(link));

  // Letters in another case are another file here.
  QString upper = Make("LOG5.lgl");
  EXPECT_TRUE(recent.Add(upper));
  EXPECT_EQ(recent.Files().first(), upper);

  // An empty name and a name holding a line break are both refused.
  EXPECT_FALSE(recent.Add(QString()));
  EXPECT_FALSE(recent.Add("/tmp/line\nbreak.lgl"));
  // Lowering the cap trims the list to the newest three.
  recent.SetMaxCount(3);
  EXPECT_EQ(recent.Files().size(), 3);
}

TEST_F(RecentFilesTest, RelativeNamesAreKeptAbsoluteAndMissingFilesStillCompare) {
  TKwRecentFiles recent;
  // gone.lgl is never created. The missing file still matches a doubled slash and, from inside its
  // directory, a relative name.
  QString gone = dir_.filePath("gone.lgl");
  EXPECT_TRUE(recent.Add(gone));
  EXPECT_FALSE(recent.Add(dir_.path() + "//gone.lgl"));
  QString cwd = QDir::currentPath();
  QDir::setCurrent(dir_.path());
  EXPECT_FALSE(recent.Add("gone.lgl"));
  EXPECT_TRUE(recent.Add("other.lgl"));
  // The working directory is restored before the checks. other.lgl was stored as an absolute path.
  QDir::setCurrent(cwd);
  EXPECT_EQ(recent.Files().first(), dir_.filePath("other.lgl"));
}

TEST_F(RecentFilesTest, SettingsFileRoundTripAndDamagedLists) {
  TKwRecentFiles recent;
  QString a = Make("a.lgl"), b = Make("b.lgl");
  recent.Add(a);
  recent.Add(b);
  TKwIniFile ini;
  // The INI first points at another key, to check that Save writes [RecentFiles] and then returns
  // to \Elsewhere.
  ini.OpenKey(u"\\Elsewhere", true);
  recent.Save(ini);
  EXPECT_EQ(ini.CurrentPath(), u"\\Elsewhere");
  std::string text = ini.SaveToBytes();
  // Newest first: b is OpenFiles[0] and a is [1], with CRLF line ends.
  EXPECT_NE(text.find("[RecentFiles]\r\nOpenFiles[0]=" + b.toStdString() +
                      "\r\nOpenFiles[1]=" + a.toStdString() + "\r\n"),
            std::string::npos)
      << text;

  TKwIniFile reread;
  reread.LoadFromBytes(text);
  TKwRecentFiles back;
  back.Load(reread);
  EXPECT_EQ(back.Files(), recent.Files());

  // A hand-edited list: duplicates, blanks and more than ten entries.
  std::string damaged = "[RecentFiles]\r\n";
  // Fourteen entries, f0 to f11 and then f0 and f1 again, plus a blank at index 20. Load drops the
  // repeats and the blank and stops at ten, f0 to f9.
  for (int i = 0; i < 14; ++i)
    damaged += "OpenFiles[" + std::to_string(i) + "]=/x/f" + std::to_string(i % 12) + ".lgl\r\n";
  damaged += "OpenFiles[20]=   \r\n";
  TKwIniFile bad;
  bad.LoadFromBytes(damaged);
  TKwRecentFiles loaded;
  loaded.Load(bad);
  ASSERT_EQ(loaded.Files().size(), 10);
  EXPECT_EQ(loaded.Files().first(), "/x/f0.lgl");
  EXPECT_EQ(loaded.Files().last(), "/x/f9.lgl");

  TKwIniFile empty;
  // An INI without the section empties the list.
  loaded.Load(empty);
  EXPECT_TRUE(loaded.Files().isEmpty());
}

TEST_F(RecentFilesTest, MenuShowsNumberedEntriesHidesWhenEmptyAndReportsTheChoice) {
  TKwRecentFiles recent;
  QMenu parent;
  QMenu* reopen = parent.addMenu("Reopen");
  recent.AttachMenu(reopen);
  // With no files, the attached menu's action is hidden.
  EXPECT_FALSE(reopen->menuAction()->isVisible());

  QString a = Make("a&b.lgl");
  recent.Add(a);
  for (int i = 0; i < 9; ++i) recent.Add(Make(QStringLiteral("f%1.lgl").arg(i)));
  ASSERT_EQ(reopen->actions().size(), 10);
  EXPECT_TRUE(reopen->menuAction()->isVisible());
  // Entries are numbered &1 to &9, then 1&0 for the tenth. Ampersands in a path are doubled so
  // they show as written.
  EXPECT_EQ(reopen->actions()[0]->text(), "&1 " + dir_.filePath("f8.lgl"));
  EXPECT_EQ(reopen->actions()[9]->text(), "1&0 " + QString(a).replace("&", "&&"));

  QSignalSpy chosen(&recent, &TKwRecentFiles::FileChosen);
  // The handler changes the list (which rebuilds the menu) without harm.
  QObject::connect(&recent, &TKwRecentFiles::FileChosen,
                   [&](const QString& f) { recent.Remove(f); });
  reopen->actions()[9]->trigger();
  // Runs the event loop so that work deferred by the trigger happens before the checks.
  QTest::qWait(0);
  QCoreApplication::processEvents();
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen[0][0].toString(), a);
  // The handler removed a, so the menu was rebuilt with nine entries.
  EXPECT_EQ(reopen->actions().size(), 9);

  {
    QMenu gone;
    recent.AttachMenu(&gone);
  }
  recent.Clear();  // a menu that went first is forgotten, not touched
  // reopen is still attached alongside the second menu, so Clear hides it again.
  EXPECT_FALSE(reopen->menuAction()->isVisible());
}

}  // namespace

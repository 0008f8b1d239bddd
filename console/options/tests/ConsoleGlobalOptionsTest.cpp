/*
 * Checks the console options against their documented behaviour: first-start defaults, the tray
 * options combined with the tray icon, OnChange counts for setters, Assign and Load, and the exact
 * bytes Save writes. Each test builds its own options object and, where persistence is involved,
 * an in-memory settings file that is filled from bytes or compared with them. Count installs an
 * OnChange handler that increments the counter in Seen.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/options/ConsoleGlobalOptions.h"
#include "foundation/IniFile.h"

namespace {

// Reads a whole file as bytes; a missing file gives an empty string, which then fails the
// comparison.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Seen {
  int changes = 0;
};

void Count(TZRKConsoleGlobalOptions& options, Seen& seen) {
  options.OnChange = [&seen](TZRKConsoleGlobalOptions&) { ++seen.changes; };
}

TEST(ConsoleGlobalOptions, FirstStartDefaults) {
  TZRKConsoleGlobalOptions o;
  EXPECT_EQ(o.RestoreHotKey(), 0);
  EXPECT_EQ(o.IgnorePacketsHotKey(), 0);
  EXPECT_TRUE(o.EnabledTrayIcon());
  EXPECT_TRUE(o.MinimizeToTray());
  EXPECT_FALSE(o.CloseToTray());
  EXPECT_FALSE(o.StartMinimized());
}

TEST(ConsoleGlobalOptions, TrayOptionsReadTrueOnlyWithTheTrayIconButKeepTheirStoredValues) {
  struct Case {
    bool enabled, minimize, close;
  } cases[] = {{true, true, true}, {true, false, true}, {false, true, true}, {false, false, false}};
  for (const Case& c : cases) {
    TZRKConsoleGlobalOptions o;
    // The stored tray values are set before the icon switch, so the combined getters are checked
    // after the last change.
    o.SetMinimizeToTray(c.minimize);
    o.SetCloseToTray(c.close);
    o.SetEnabledTrayIcon(c.enabled);
    EXPECT_EQ(o.MinimizeToTray(), c.enabled && c.minimize);
    EXPECT_EQ(o.CloseToTray(), c.enabled && c.close);
    EXPECT_EQ(o.StoredMinimizeToTray(), c.minimize);
    EXPECT_EQ(o.StoredCloseToTray(), c.close);
    o.SetEnabledTrayIcon(true);  // switching the icon back on brings them back
    EXPECT_EQ(o.MinimizeToTray(), c.minimize);
    EXPECT_EQ(o.CloseToTray(), c.close);
  }
}

TEST(ConsoleGlobalOptions, EverySetterRaisesOnChangeEvenWithTheSameValue) {
  TZRKConsoleGlobalOptions o;
  Seen seen;
  Count(o, seen);
  o.SetRestoreHotKey(0);
  o.SetIgnorePacketsHotKey(0x4041);
  o.SetEnabledTrayIcon(true);
  o.SetMinimizeToTray(true);
  o.SetCloseToTray(true);
  o.SetStartMinimized(false);
  o.Change();
  // Six setters plus the direct Change call; none is skipped, even though three of the values
  // equal the defaults.
  EXPECT_EQ(seen.changes, 7);
}

TEST(ConsoleGlobalOptions, AssignCopiesStoredValuesAndRaisesOnce) {
  TZRKConsoleGlobalOptions source;
  source.SetRestoreHotKey(0xC052);
  source.SetIgnorePacketsHotKey(0x6049);
  source.SetMinimizeToTray(false);
  source.SetCloseToTray(true);
  source.SetStartMinimized(true);
  source.SetEnabledTrayIcon(false);  // CloseToTray reads false, is stored true

  TKwIniFile storage;
  TZRKConsoleGlobalOptions target;
  target.SetStorage(&storage);
  Seen seen;
  Count(target, seen);
  // Assign raises OnChange once in total, not once per copied value.
  target.Assign(source);
  EXPECT_EQ(seen.changes, 1);
  EXPECT_EQ(target.RestoreHotKey(), 0xC052);
  EXPECT_EQ(target.IgnorePacketsHotKey(), 0x6049);
  EXPECT_FALSE(target.EnabledTrayIcon());
  EXPECT_FALSE(target.StoredMinimizeToTray());
  EXPECT_TRUE(target.StoredCloseToTray());
  EXPECT_TRUE(target.StartMinimized());
  EXPECT_EQ(target.Storage(), &storage);  // not part of the values
  // Assign leaves the target's own handler in place.
  ASSERT_TRUE(target.OnChange);
}

// The file a run leaves behind, byte for byte, against a hand-written copy.
TEST(ConsoleGlobalOptions, SaveWritesTheOptionsKeyExactly) {
  TKwIniFile storage;
  TZRKConsoleGlobalOptions o;
  o.SetStorage(&storage);
  o.SetRestoreHotKey(0xC052);        // Ctrl+Alt+R
  o.SetIgnorePacketsHotKey(0x6049);  // Ctrl+Shift+I
  o.SetCloseToTray(true);
  o.SetEnabledTrayIcon(false);  // the stored tray values are written, not the combined ones
  // Moves the current key elsewhere so the test can see Save put it back.
  storage.OpenKey(u"\\Somewhere\\Else", true);
  o.Save();
  EXPECT_EQ(storage.CurrentPath(), u"\\Somewhere\\Else");
  // Drops the extra key made above, so the saved bytes hold only the options key.
  storage.DeleteKey(u"\\Somewhere");
  EXPECT_EQ(storage.SaveToBytes(),
            ReadFile(OSTRO_SOURCE_DIR "/console/options/tests/data/settings-options.ini"));
}

TEST(ConsoleGlobalOptions, LoadReadsEachValueAndKeepsPresentValuesForBadOnes) {
  struct Case {
    const char* file;
    uint16_t restore, ignore;
    bool enabled, minimize, close, startMinimized;
  } cases[] = {
      // Missing file or key: every option as it was (the defaults here).
      {"", 0, 0, true, true, false, false},
      {"[Other]\r\nRestoreHotKey=5\r\n", 0, 0, true, true, false, false},
      {"[QZConsoleGlobalOptions]\r\nCloseToTray=1\r\nEnabledTrayIcon=0\r\nIgnorePacketsHotKey="
       "24649\r\nMinimizeToTray=0\r\nRestoreHotKey=49234\r\nStartMinimized=1\r\n",
       0xC052, 0x6049, false, false, true, true},
      // Not numbers, out of range, negative: the present values stay.
      {"[QZConsoleGlobalOptions]\r\nRestoreHotKey=abc\r\nIgnorePacketsHotKey=65536\r\n"
       "EnabledTrayIcon=yes\r\nCloseToTray=\r\nMinimizeToTray\r\n",
       0, 0, true, true, false, false},
      {"[QZConsoleGlobalOptions]\r\nRestoreHotKey=-1\r\nIgnorePacketsHotKey=65535\r\n", 0, 0xFFFF,
       true, true, false, false},
      // Any non-zero number is true; order in the file does not matter.
      {"[QZConsoleGlobalOptions]\r\nStartMinimized=7\r\nCloseToTray=-1\r\n", 0, 0, true, true, true,
       true},
  };
  for (const Case& c : cases) {
    // Labels each failure with the file text of its case. In the third case, 24649 and 49234 are
    // the decimal forms of 0x6049 and 0xC052.
    SCOPED_TRACE(c.file);
    TKwIniFile storage;
    storage.LoadFromBytes(c.file);
    TZRKConsoleGlobalOptions o;
    o.SetStorage(&storage);
    Seen seen;
    Count(o, seen);
    // The count is six even when the key is missing, because Load calls every setter with the
    // present value.
    o.Load();
    EXPECT_EQ(seen.changes, 6);  // every value goes through its setter
    EXPECT_EQ(o.RestoreHotKey(), c.restore);
    EXPECT_EQ(o.IgnorePacketsHotKey(), c.ignore);
    EXPECT_EQ(o.EnabledTrayIcon(), c.enabled);
    EXPECT_EQ(o.StoredMinimizeToTray(), c.minimize);
    EXPECT_EQ(o.StoredCloseToTray(), c.close);
    EXPECT_EQ(o.StartMinimized(), c.startMinimized);
    EXPECT_FALSE(storage.Modified());  // reading creates nothing
  }
}

TEST(ConsoleGlobalOptions, LoadKeepsValuesAlreadyInMemoryAndRestoresTheCurrentKey) {
  TKwIniFile storage;
  storage.LoadFromBytes("[QZConsoleGlobalOptions]\r\nCloseToTray=1\r\n[Form]\r\n");
  // Leaves the storage on another key, which Load must restore.
  storage.OpenKey(u"\\Form", false);
  TZRKConsoleGlobalOptions o;
  o.SetRestoreHotKey(0x4052);
  o.SetStorage(&storage);
  o.Load();
  EXPECT_EQ(o.RestoreHotKey(), 0x4052);  // missing in the file
  EXPECT_TRUE(o.CloseToTray());
  EXPECT_EQ(storage.CurrentPath(), u"\\Form");

  // Without a storage, Load and Save return at once and the defaults remain.
  TZRKConsoleGlobalOptions noStorage;
  noStorage.Load();
  noStorage.Save();
  EXPECT_TRUE(noStorage.EnabledTrayIcon());
}

TEST(ConsoleGlobalOptions, SavedFileLoadsBackIntoEqualOptions) {
  TKwIniFile storage;
  TZRKConsoleGlobalOptions o;
  o.SetStorage(&storage);
  o.SetRestoreHotKey(0x8070);
  o.SetMinimizeToTray(false);
  o.SetStartMinimized(true);
  o.Save();
  TKwIniFile reread;
  // Loads the saved bytes into a fresh storage, so the values really go through the text form.
  reread.LoadFromBytes(storage.SaveToBytes());
  TZRKConsoleGlobalOptions back;
  back.SetStorage(&reread);
  back.Load();
  EXPECT_EQ(back.RestoreHotKey(), 0x8070);
  EXPECT_FALSE(back.StoredMinimizeToTray());
  EXPECT_TRUE(back.StartMinimized());
  // Saving unchanged options leaves the store unmodified: the file is not rewritten.
  reread.SetModified(false);
  back.Save();
  EXPECT_FALSE(reread.Modified());
}

}  // namespace

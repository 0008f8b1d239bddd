/*
 * Implements the options' setters, copying and persistence: each setter stores its field and calls
 * Change, which calls OnChange only when a handler is set. Load and Save work on the optional
 * settings storage under KeyName, and a scoped keeper puts the storage's current key back when
 * either returns, so a caller positioned on another key stays there. Load sends every read value
 * through its setter, so a listener sees each option arrive.
 */
#include "console/options/ConsoleGlobalOptions.h"

#include <string>

#include "foundation/IniFile.h"

namespace {

// Puts the storage's current key back however the work in between ends.
class CurrentKeyKeeper {
 public:
  // Records the path that is current at construction; the destructor reopens it without creating
  // it, and closes the key instead when that path no longer opens.
  explicit CurrentKeyKeeper(TKwIniFile& ini) : FIni(ini), FPath(ini.CurrentPath()) {}
  ~CurrentKeyKeeper() {
    if (!FIni.OpenKey(FPath, false)) FIni.CloseKey();
  }

 private:
  TKwIniFile& FIni;
  std::u16string FPath;
};

}  // namespace

void TZRKConsoleGlobalOptions::SetRestoreHotKey(TShortCut value) {
  FRestoreHotKey = value;
  Change();
}

void TZRKConsoleGlobalOptions::SetIgnorePacketsHotKey(TShortCut value) {
  FIgnorePacketsHotKey = value;
  Change();
}

void TZRKConsoleGlobalOptions::SetEnabledTrayIcon(bool value) {
  FEnabledTrayIcon = value;
  Change();
}

void TZRKConsoleGlobalOptions::SetMinimizeToTray(bool value) {
  FMinimizeToTray = value;
  Change();
}

void TZRKConsoleGlobalOptions::SetCloseToTray(bool value) {
  FCloseToTray = value;
  Change();
}

void TZRKConsoleGlobalOptions::SetStartMinimized(bool value) {
  FStartMinimized = value;
  Change();
}

void TZRKConsoleGlobalOptions::Change() {
  if (OnChange) OnChange(*this);
}

void TZRKConsoleGlobalOptions::Assign(const TZRKConsoleGlobalOptions& source) {
  // Self-assignment skips the copy but still raises OnChange once, like every other call.
  if (&source != this) {
    FRestoreHotKey = source.FRestoreHotKey;
    FIgnorePacketsHotKey = source.FIgnorePacketsHotKey;
    FEnabledTrayIcon = source.FEnabledTrayIcon;
    FMinimizeToTray = source.FMinimizeToTray;
    FCloseToTray = source.FCloseToTray;
    FStartMinimized = source.FStartMinimized;
  }
  Change();
}

void TZRKConsoleGlobalOptions::Load() {
  if (!FStorage) return;
  TKwIniFile& ini = *FStorage;
  CurrentKeyKeeper keep(ini);
  // A missing key reads as missing values (nothing is created by reading).
  const bool found = ini.OpenKey(KeyName, false);
  // A value outside 0..0xFFFF, including a negative one, falls back to the present shortcut: 65536
  // keeps the old value while 65535 is taken.
  auto shortcut = [&ini, found](const char16_t* name, TShortCut present) {
    int64_t v = found ? ini.ReadInteger(name, present) : present;
    return v >= 0 && v <= 0xFFFF ? static_cast<TShortCut>(v) : present;
  };
  auto boolean = [&ini, found](const char16_t* name, bool present) {
    // Any non-zero integer reads as true; the present value is passed as the default, so a missing
    // or non-numeric entry keeps it.
    return found ? ini.ReadInteger(name, present ? 1 : 0) != 0 : present;
  };
  SetCloseToTray(boolean(u"CloseToTray", FCloseToTray));
  SetEnabledTrayIcon(boolean(u"EnabledTrayIcon", FEnabledTrayIcon));
  SetIgnorePacketsHotKey(shortcut(u"IgnorePacketsHotKey", FIgnorePacketsHotKey));
  SetMinimizeToTray(boolean(u"MinimizeToTray", FMinimizeToTray));
  SetRestoreHotKey(shortcut(u"RestoreHotKey", FRestoreHotKey));
  SetStartMinimized(boolean(u"StartMinimized", FStartMinimized));
}

void TZRKConsoleGlobalOptions::Save() {
  if (!FStorage) return;
  TKwIniFile& ini = *FStorage;
  CurrentKeyKeeper keep(ini);
  // Opens with creation so that a first save makes the key; the keeper then returns to the
  // previous key.
  ini.OpenKey(KeyName, true);
  ini.WriteInteger(u"CloseToTray", FCloseToTray ? 1 : 0);
  ini.WriteInteger(u"EnabledTrayIcon", FEnabledTrayIcon ? 1 : 0);
  ini.WriteInteger(u"IgnorePacketsHotKey", FIgnorePacketsHotKey);
  ini.WriteInteger(u"MinimizeToTray", FMinimizeToTray ? 1 : 0);
  ini.WriteInteger(u"RestoreHotKey", FRestoreHotKey);
  ini.WriteInteger(u"StartMinimized", FStartMinimized ? 1 : 0);
}

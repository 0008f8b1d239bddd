// The console's options: two system-wide hotkeys and the tray behaviour.
//
// Shortcuts are 16-bit values: the key code in the low byte, 0x2000 Shift,
// 0x4000 Ctrl, 0x8000 Alt; 0 is none (controls/ShortcutCodes.h maps them to
// Qt keys). MinimizeToTray and CloseToTray read true only while
// EnabledTrayIcon is true as well; their stored values are kept as set, so
// switching the tray icon off and on again brings them back.
//
// Every setter stores the value and raises OnChange, also when the value does
// not change; Load goes through the setters, so it raises OnChange once per
// option.
#pragma once

#include <cstdint>
#include <functional>

class TKwIniFile;

class TZRKConsoleGlobalOptions {
 public:
  using TShortCut = uint16_t;

  // No hotkeys, tray icon and minimize-to-tray on, close-to-tray and
  // start-minimized off.
  TZRKConsoleGlobalOptions() = default;
  TZRKConsoleGlobalOptions(const TZRKConsoleGlobalOptions&) = delete;
  TZRKConsoleGlobalOptions& operator=(const TZRKConsoleGlobalOptions&) = delete;

  TShortCut RestoreHotKey() const { return FRestoreHotKey; }
  void SetRestoreHotKey(TShortCut value);
  TShortCut IgnorePacketsHotKey() const { return FIgnorePacketsHotKey; }
  void SetIgnorePacketsHotKey(TShortCut value);
  bool EnabledTrayIcon() const { return FEnabledTrayIcon; }
  void SetEnabledTrayIcon(bool value);
  // Combined with EnabledTrayIcon.
  bool MinimizeToTray() const { return FEnabledTrayIcon && FMinimizeToTray; }
  void SetMinimizeToTray(bool value);
  bool CloseToTray() const { return FEnabledTrayIcon && FCloseToTray; }
  void SetCloseToTray(bool value);
  // The values as set, whatever EnabledTrayIcon says.
  bool StoredMinimizeToTray() const { return FMinimizeToTray; }
  bool StoredCloseToTray() const { return FCloseToTray; }
  // Stored and edited with the others; nothing else reads it.
  bool StartMinimized() const { return FStartMinimized; }
  void SetStartMinimized(bool value);

  // Raised after every change, with the options as sender.
  std::function<void(TZRKConsoleGlobalOptions& sender)> OnChange;

  // The settings file Load and Save work on; not owned, may be null.
  TKwIniFile* Storage() const { return FStorage; }
  void SetStorage(TKwIniFile* storage) { FStorage = storage; }

  // Copies the six stored values (not the combined ones) and raises OnChange
  // once. OnChange and Storage stay as they are.
  void Assign(const TZRKConsoleGlobalOptions& source);

  // With a storage: reads every option from the key "\QZConsoleGlobalOptions"
  // as an integer, keeping the present value when the value is missing, not
  // a number, or (shortcuts) outside 0..0xFFFF; each value goes through its
  // setter. The storage's current key is restored afterwards. Without a
  // storage nothing happens.
  void Load();
  // With a storage: writes the six options under "\QZConsoleGlobalOptions"
  // as integers (Booleans 0 or 1), in alphabetical order of their names.
  void Save();

  // Raises OnChange.
  void Change();

  static constexpr const char16_t* KeyName = u"\\QZConsoleGlobalOptions";

 private:
  TShortCut FRestoreHotKey = 0;
  TShortCut FIgnorePacketsHotKey = 0;
  bool FEnabledTrayIcon = true;
  bool FMinimizeToTray = true;
  bool FCloseToTray = false;
  bool FStartMinimized = false;
  TKwIniFile* FStorage = nullptr;
};

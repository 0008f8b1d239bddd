// What the console's windows share: the settings file "settings.ini" in the
// console's folder, the two system-wide hotkeys, the image lists and the
// program's icon. The settings
// file is read once, when the module is made, and written once, at program
// end, only when something changed (WriteSettings).
#pragma once

#include <QIcon>
#include <QObject>
#include <memory>
#include <string>
#include <vector>

class TKwIniFile;
class TKwSystemHotKey;

class TMiscDataModule : public QObject {
  Q_OBJECT

 public:
  // folder: where settings.ini lives (empty: the console's per-user folder).
  // The folder is created with all missing parents; failing to create it
  // throws std::filesystem::filesystem_error.
  explicit TMiscDataModule(std::string folder = {}, QObject* parent = nullptr);
  ~TMiscDataModule() override;

  const std::string& Folder() const { return FFolder; }
  TKwIniFile& IniStorage() { return *FIniStorage; }
  // Writes settings.ini when it changed; an error is ignored (returned as
  // text for the caller that wants it).
  std::string WriteSettings();
  // Problems met reading settings.ini (the file is read anyway).
  const std::string& ReadProblem() const { return FReadProblem; }

  // The system-wide hotkeys: restore the window, toggle ignoring messages.
  // Both start with no shortcut.
  TKwSystemHotKey& HotkeyController() { return *FHotkeyController; }
  TKwSystemHotKey& IgnorePacketsController() { return *FIgnorePacketsController; }

  // The program's icon (all sizes).
  static QIcon AppIcon();
  // The subtype image list (resources/icons: 0 method enter, 1 method leave,
  // ...); a null icon outside it.
  QIcon SubtypeImage(int index) const;
  // Bookmark n's picture (0 to 9).
  QIcon BookmarkImage(int index) const;
  // Images of the Views panel (the views list) and the Processes panel
  // (process 53 and thread 34 of the subtype list).
  enum PanelImage { piCategory, piPersistentView, piView, piProcess, piThread };
  QIcon PanelIcon(PanelImage image) const;

 private:
  std::string FFolder;
  std::unique_ptr<TKwIniFile> FIniStorage;
  std::string FReadProblem;
  TKwSystemHotKey* FHotkeyController;
  TKwSystemHotKey* FIgnorePacketsController;
  mutable std::vector<QIcon> FSubtypeImages;
};

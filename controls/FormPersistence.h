// Keeps a window's state, position and size, and named extra values, in a key
// of the settings file, and puts them back.
//
//   [MainLogConsole]
//   WindowState=0          0 normal, 1 minimized, 2 maximized
//   Left=120               the normal (not maximized) frame geometry
//   Top=80
//   Width=1100
//   Height=720
//   <extra values in the order they were first written>
//
// Restoring keeps the window on the screens there are now: a frame that
// would lie off every screen moves onto the one nearest to it, and one larger
// than that screen's free area shrinks to it.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

class QWidget;
class TKwIniFile;

class TKwFormPersistence {
 public:
  // key: an absolute key path, such as u"\\MainLogConsole". The settings file
  // is not owned and must outlive this object.
  TKwFormPersistence(TKwIniFile& ini, std::u16string key);

  // Writes the window's state and normal geometry.
  void SaveWindow(const QWidget& window);
  // Sets geometry and state from the file (call before the window is first
  // shown; a maximized window gets its normal geometry for later). False,
  // window untouched, when the file holds no geometry. A minimized state is
  // not put back (the window opens normally).
  bool RestoreWindow(QWidget& window) const;
  // The stored state: 0 normal, 1 minimized, 2 maximized (0 when missing).
  int StoredState() const;

  void WriteString(std::u16string_view name, const QString& value);
  void WriteInteger(std::u16string_view name, int64_t value);
  void WriteBool(std::u16string_view name, bool value);
  void WriteStrings(std::u16string_view name, const QStringList& values);
  QString ReadString(std::u16string_view name, const QString& defaultValue = {}) const;
  int64_t ReadInteger(std::u16string_view name, int64_t defaultValue) const;
  bool ReadBool(std::u16string_view name, bool defaultValue) const;
  // Empty when missing.
  QStringList ReadStrings(std::u16string_view name) const;

  // Where a frame of `wanted` goes, given the free areas of the screens: left
  // alone when enough of it (its top strip) is on a screen, otherwise moved
  // onto the screen nearest to it; in both cases no larger than that screen's
  // area. With no screens, wanted.
  static QRect FitToScreens(const QRect& wanted, const QList<QRect>& screens);

 private:
  // Runs body with the key current, then restores the caller's current key.
  template <typename F>
  auto InKey(bool create, F body) const;

  TKwIniFile& FIni;
  std::u16string FKey;
};

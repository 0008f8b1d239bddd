// The recently used files: most recent first, at most MaxCount (10), each
// file once. Files are compared as the file system does: by their canonical
// path (symbolic links and "." / ".." resolved), letters in their case. A
// file already in the list keeps its place when added again.
//
// The list lives in the settings file as the list value "OpenFiles" of the
// key "\RecentFiles". A menu attached with AttachMenu shows the entries
// numbered ("1 /home/me/run.lgl"), hides itself while the list is empty, and
// raises FileChosen when an entry is chosen (the entry stays in the list).
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <string_view>
#include <vector>

class QMenu;
class TKwIniFile;

class TKwRecentFiles : public QObject {
  Q_OBJECT

 public:
  static constexpr int DefaultMaxCount = 10;
  static constexpr const char16_t* DefaultKey = u"\\RecentFiles";
  static constexpr const char16_t* ValueName = u"OpenFiles";

  explicit TKwRecentFiles(QObject* parent = nullptr);
  ~TKwRecentFiles() override;

  const QStringList& Files() const { return FFiles; }
  int MaxCount() const { return FMaxCount; }
  // Drops the entries beyond the new count.
  void SetMaxCount(int count);

  // Puts the file at the top (as an absolute path) unless it is in the list
  // already. Empty names and names with line breaks (the settings file could
  // not keep them) are refused. True when the list changed.
  bool Add(const QString& fileName);
  bool Remove(const QString& fileName);
  void Clear();
  // Whether the file is in the list, compared as above.
  bool Contains(const QString& fileName) const;

  // Reads the list from the key (absolute path) of ini; the current key of ini
  // is kept. Entries are checked as Add does.
  void Load(TKwIniFile& ini, std::u16string_view key = DefaultKey);
  void Save(TKwIniFile& ini, std::u16string_view key = DefaultKey) const;

  // Keeps menu filled with the entries (the menu is not owned; it may go
  // first). Several menus may be attached.
  void AttachMenu(QMenu* menu);

  // "&1 /path" ... "1&0 /path": the entry's menu caption, "&" in names doubled.
  static QString Caption(int index, const QString& fileName);

 signals:
  void FileChosen(const QString& fileName);
  void Changed();

 private:
  static QString Identity(const QString& fileName);
  static bool Acceptable(const QString& fileName);
  int IndexOf(const QString& fileName) const;
  void Refill();
  void Touch();

  QStringList FFiles;
  int FMaxCount = DefaultMaxCount;
  std::vector<QPointer<QMenu>> FMenus;
};

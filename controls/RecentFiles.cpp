/*
 * Keeps a list of file paths, newest at index 0, trimmed to FMaxCount, in which two names count as
 * one file when Identity gives the same string for both. Every change goes through Touch, which
 * rebuilds each attached menu and then emits Changed. Load and Save move the list to and from a
 * TKwIniFile key. Menus are held through QPointer, so a menu deleted elsewhere turns null and is
 * dropped on the next Refill.
 */
#include "controls/RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "foundation/IniFile.h"

namespace {

std::u16string ToU16(const QString& s) {
  return s.toStdU16String();
}
QString FromU16(const std::u16string& s) {
  return QString::fromStdU16String(s);
}

}  // namespace

TKwRecentFiles::TKwRecentFiles(QObject* parent) : QObject(parent) {}

TKwRecentFiles::~TKwRecentFiles() = default;

// A file that no longer exists has no canonical path, so it is compared by its cleaned absolute
// path instead, with links left unresolved.
QString TKwRecentFiles::Identity(const QString& fileName) {
  QFileInfo info(fileName);
  QString canonical = info.canonicalFilePath();  // empty when the file is gone
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool TKwRecentFiles::Acceptable(const QString& fileName) {
  return !fileName.trimmed().isEmpty() && !fileName.contains(QLatin1Char('\n')) &&
         !fileName.contains(QLatin1Char('\r'));
}

// A linear scan that calls Identity on every entry, so each lookup asks the file system once per
// entry.
int TKwRecentFiles::IndexOf(const QString& fileName) const {
  const QString id = Identity(fileName);
  for (int i = 0; i < FFiles.size(); ++i)
    if (Identity(FFiles[i]) == id) return i;
  return -1;
}

bool TKwRecentFiles::Contains(const QString& fileName) const {
  return IndexOf(fileName) >= 0;
}

bool TKwRecentFiles::Add(const QString& fileName) {
  if (!Acceptable(fileName) || Contains(fileName)) return false;
  // The cleaned absolute path is stored, not the canonical one, so the menu shows the path as
  // given. With 10 entries and a maximum of 10, the new file goes to index 0 and the old entry at
  // index 9 is removed.
  FFiles.prepend(QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()));
  while (FFiles.size() > FMaxCount) FFiles.removeLast();
  Touch();
  return true;
}

bool TKwRecentFiles::Remove(const QString& fileName) {
  int i = IndexOf(fileName);
  if (i < 0) return false;
  FFiles.removeAt(i);
  Touch();
  return true;
}

void TKwRecentFiles::Clear() {
  if (FFiles.isEmpty()) return;
  FFiles.clear();
  Touch();
}

void TKwRecentFiles::SetMaxCount(int count) {
  // A negative count is clamped to 0. Touch runs only when entries were actually dropped.
  FMaxCount = count < 0 ? 0 : count;
  if (FFiles.size() > FMaxCount) {
    while (FFiles.size() > FMaxCount) FFiles.removeLast();
    Touch();
  }
}

void TKwRecentFiles::Load(TKwIniFile& ini, std::u16string_view key) {
  QStringList loaded;
  if (const TKwIniKey* k = ini.FindKey(key)) {
    if (const TKwIniValue* v = k->FindValue(ValueName)) {
      std::vector<std::u16string> items =
          v->Kind == TKwIniValueKind::ivTextList ? v->Items : std::vector<std::u16string>{v->Text};
      for (const std::u16string& item : items) loaded << FromU16(item);
    }
  }
  // Entries are kept in stored order. A later duplicate is skipped, and reading stops once
  // FMaxCount entries are taken. Touch runs even when nothing changed.
  FFiles.clear();
  // Oldest first, so each keeps its place and duplicates fall out.
  for (const QString& file : loaded) {
    if (FFiles.size() >= FMaxCount) break;
    if (Acceptable(file) && IndexOf(file) < 0) FFiles << QDir::cleanPath(file);
  }
  Touch();
}

void TKwRecentFiles::Save(TKwIniFile& ini, std::u16string_view key) const {
  std::u16string current = ini.CurrentPath();
  ini.OpenKey(key, true);
  std::vector<std::u16string> items;
  for (const QString& file : FFiles) items.push_back(ToU16(file));
  ini.WriteStrings(ValueName, items);
  // Reopens the key that was current before the write; when that fails, the key is closed instead.
  if (!ini.OpenKey(current, false)) ini.CloseKey();
}

QString TKwRecentFiles::Caption(int index, const QString& fileName) {
  QString number = QString::number(index + 1);
  // Index 0 gives "&1" and index 9 gives "1&0", so only the last digit becomes the mnemonic.
  number.insert(number.size() - 1, QLatin1Char('&'));  // the last digit is the mnemonic
  QString name = fileName;
  name.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return number + QLatin1Char(' ') + name;
}

void TKwRecentFiles::AttachMenu(QMenu* menu) {
  if (!menu) return;
  FMenus.emplace_back(menu);
  Refill();
}

void TKwRecentFiles::Touch() {
  Refill();
  emit Changed();
}

void TKwRecentFiles::Refill() {
  for (auto it = FMenus.begin(); it != FMenus.end();) {
    QMenu* menu = *it;
    // A null QPointer means the menu was deleted, so it is erased and the loop moves on without
    // advancing.
    if (!menu) {
      it = FMenus.erase(it);
      continue;
    }
    menu->clear();
    for (int i = 0; i < FFiles.size(); ++i) {
      const QString file = FFiles[i];
      QAction* action = menu->addAction(Caption(i, file));
      action->setData(file);
      action->setToolTip(file);
      // Queued: a handler may change the list, which rebuilds this menu and
      // frees the action still delivering its signal.
      connect(action, &QAction::triggered, this, [this, file] {
        QMetaObject::invokeMethod(
            this, [this, file] { emit FileChosen(file); }, Qt::QueuedConnection);
      });
    }
    // Hides the menu's own entry in its parent while the list is empty.
    menu->menuAction()->setVisible(!FFiles.isEmpty());
    ++it;
  }
}

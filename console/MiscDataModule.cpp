/*
 * Holds what the console's windows share. The constructor settles the settings folder, then reads
 * settings.ini from it once and keeps any read problem as text. WriteSettings asks the ini storage
 * to update the file and returns its error text. Subtype images are made on first request and
 * cached per index. Panel icons map the PanelImage enum onto the Views image list or onto subtype
 * images.
 */
#include "console/MiscDataModule.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <filesystem>

#include "console/AppIcon.h"
#include "controls/SystemHotKey.h"
#include "foundation/IniFile.h"
#include "platform/UserFolders.h"
#include "plugins/console/IconImages.h"

namespace fs = std::filesystem;

TMiscDataModule::TMiscDataModule(std::string folder, QObject* parent)
    : QObject(parent),
      FFolder(std::move(folder)),
      FHotkeyController(new TKwSystemHotKey(this)),
      FIgnorePacketsController(new TKwSystemHotKey(this)) {
  // An empty folder means the per-user console folder. A given folder is created with all missing
  // parents.
  if (FFolder.empty()) {
    FFolder = ostro::platform::ConsoleDataFolder(true);
  } else {
    fs::create_directories(FFolder);
  }
  // A trailing slash is ensured so the file name appends as a child, for example "/a/b" becomes
  // "/a/b/settings.ini".
  if (FFolder.back() != '/') FFolder += '/';
  FIniStorage = std::make_unique<TKwIniFile>(FFolder + "settings.ini");
  FIniStorage->LoadFromFile(&FReadProblem);
}

TMiscDataModule::~TMiscDataModule() = default;

std::string TMiscDataModule::WriteSettings() {
  std::string error;
  FIniStorage->UpdateFile(&error);
  return error;
}

QIcon TMiscDataModule::AppIcon() {
  return ostro::console::ProgramIcon();
}

QIcon TMiscDataModule::SubtypeImage(int index) const {
  // Out-of-range indexes return a null icon, and nothing is cached for them.
  if (index < 0 || index >= ostro::icons::ImageCount(ostro::icons::TZRKImageList::Subtypes))
    return {};
  // The cache is sized once to the whole list. Each slot is filled on its first request and reused
  // afterwards.
  if (FSubtypeImages.empty())
    FSubtypeImages.resize(ostro::icons::ImageCount(ostro::icons::TZRKImageList::Subtypes));
  if (FSubtypeImages[index].isNull()) FSubtypeImages[index] = ZRKSubtypeIcon(index);
  return FSubtypeImages[index];
}

QIcon TMiscDataModule::BookmarkImage(int index) const {
  return ZRKImageIcon(ostro::icons::TZRKImageList::Bookmarks, index);
}

QIcon TMiscDataModule::PanelIcon(PanelImage image) const {
  using namespace ostro::icons;
  switch (image) {
    case piCategory:
      return ZRKImageIcon(TZRKImageList::Views, viCategory);
    case piPersistentView:
      return ZRKImageIcon(TZRKImageList::Views, viPersistentView);
    case piView:
      return ZRKImageIcon(TZRKImageList::Views, viView);
    case piProcess:
      return SubtypeImage(siProcess);
    case piThread:
      return SubtypeImage(siThread);
  }
  // Reached only for a value outside the enum; it yields a null icon.
  return {};
}

#include "console/MiscDataModule.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <filesystem>

#include "console/AppIcon.h"
#include "console/SubtypeImages.h"
#include "controls/SystemHotKey.h"
#include "foundation/IniFile.h"
#include "platform/UserFolders.h"

namespace fs = std::filesystem;

TMiscDataModule::TMiscDataModule(std::string folder, QObject* parent)
    : QObject(parent),
      FFolder(std::move(folder)),
      FHotkeyController(new TKwSystemHotKey(this)),
      FIgnorePacketsController(new TKwSystemHotKey(this)) {
  if (FFolder.empty()) {
    FFolder = ostro::platform::ConsoleDataFolder(true);
  } else {
    fs::create_directories(FFolder);
  }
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

QIcon TMiscDataModule::AppIcon() { return ostro::console::ProgramIcon(); }

QIcon TMiscDataModule::SubtypeImage(int index) const {
  if (index < 0 || index >= ostro::console::BuiltInImageCount()) return {};
  if (FSubtypeImages.empty()) FSubtypeImages.resize(ostro::console::BuiltInImageCount());
  if (FSubtypeImages[index].isNull()) FSubtypeImages[index] = ostro::console::BuiltInImage(index);
  return FSubtypeImages[index];
}

QIcon TMiscDataModule::PanelIcon(PanelImage image) const {
  switch (image) {
    case piCategory: return ostro::console::FolderGlyph();
    case piPersistentView: return ostro::console::ViewGlyph(true);
    case piView: return ostro::console::ViewGlyph(false);
    case piProcess: return ostro::console::ProcessGlyph();
    case piThread: return ostro::console::ThreadGlyph();
  }
  return {};
}

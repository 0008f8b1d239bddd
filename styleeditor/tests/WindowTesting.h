// What the window tests share: one application for the process, whose
// options go to a private folder (never to the user's own settings), and
// that folder.
#pragma once

#include <QApplication>
#include <QSettings>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace ostro::styleeditor::windowtests {

inline std::filesystem::path TempDir() {
  static const std::filesystem::path dir = [] {
    std::string base = (std::filesystem::temp_directory_path() / "vantrel-window-XXXXXX").string();
    if (!mkdtemp(base.data())) throw std::runtime_error("mkdtemp");
    return std::filesystem::path(base);
  }();
  return dir;
}

inline void EnsureApplication() {
  static int argc = 1;
  static char arg0[] = "styleeditor_tests";
  static char* argv[] = {arg0, nullptr};
  if (qApp) return;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString((TempDir() / "settings").string()));
  new QApplication(argc, argv);
}

}  // namespace ostro::styleeditor::windowtests

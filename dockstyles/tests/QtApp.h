// The application object the tests of this folder need, made once.
#pragma once

#include <QApplication>

inline void EnsureQtApp() {
  static int argc = 1;
  static char name[] = "dockstyles_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

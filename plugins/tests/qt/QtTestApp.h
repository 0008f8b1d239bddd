// One QApplication for the whole test program, offscreen unless a platform
// is chosen.
#pragma once

#include <QApplication>
#include <memory>
#include <string_view>

#include "logmsg/LogMessage.h"

// The application is never destroyed: tearing it down from a static
// destructor, after Qt's own globals are gone, crashes at exit.
inline QApplication* TestApp() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "plugins_tests";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return app;
}

inline std::unique_ptr<TZRKLogMessage> MakeMessage(const ostro::Guid& subtype, std::u16string title,
                                                   std::string_view data = {}) {
  auto m = std::make_unique<TZRKLogMessage>();
  m->SetMessageType(mtDataMessage);
  m->MessageSubType().SetAsGUID(subtype);
  m->SetTitle(std::move(title));
  if (!data.empty()) m->Storage().Write(data.data(), data.size());
  m->Storage().SetPosition(0);
  return m;
}

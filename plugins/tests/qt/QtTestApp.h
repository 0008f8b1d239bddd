// One QApplication for the whole test program, offscreen unless a platform
// is chosen.
#pragma once

#include <QApplication>
#include <memory>

#include "logmsg/LogMessage.h"

inline QApplication* TestApp() {
  static std::unique_ptr<QApplication> app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "plugins_tests";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
  }();
  return app.get();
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

// A main window in a folder of its own, receiving nothing from outside: the
// tests offer messages to its collector as the receiving window would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "console/ConsoleActions.h"
#include "console/ErrorReporter.h"
#include "console/LogTree.h"
#include "console/MainLogConsole.h"
#include "console/MiscDataModule.h"
#include "console/core/tests/LogTreeTestSupport.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "reception/LogCollector.h"

namespace console_test {

inline void EnsureApplication() {
  static int argc = 1;
  static char arg0[] = "console_tests";
  static char* argv[] = {arg0, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/ostrolog-console-test-XXXXXX";
    FPath = ::mkdtemp(pattern);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
  }
  const std::filesystem::path& Path() const { return FPath; }

 private:
  std::filesystem::path FPath;
};

class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }

  void SetUp() override { Folder = Temp.Path() / "Ostrolog"; }
  void TearDown() override { Close(); }

  // Makes the window (and its data module) on Folder; change adjusts the
  // settings. No viewer modules are loaded unless change names folders.
  void Open(const std::function<void(TZRKMainLogConsole::Settings&)>& change = {}) {
    DataModule = std::make_unique<TMiscDataModule>(Folder.string());
    TZRKMainLogConsole::Settings settings;
    settings.DataFolder = Folder.string();
    settings.Receive = false;
    settings.ErrorBoxes = false;
    settings.ViewerModuleFolders = std::vector<std::string>{};
    if (change) change(settings);
    Window = std::make_unique<TZRKMainLogConsole>(*DataModule, settings);
  }
  // Destroys the window, then writes the settings as the program's end does.
  void Close() {
    Window.reset();
    if (DataModule) DataModule->WriteSettings();
    DataModule.reset();
  }

  // Offers a message to the collector as if it had just arrived.
  TZRKLogMessage* Offer(TZRKLogMessageType type, const ostro::Guid& subtype, std::u16string title,
                        uint32_t pid = 0x100, uint32_t tid = 0x100, std::u16string app = u"demo") {
    auto m = std::make_unique<TZRKLogMessage>();
    m->SetMessageType(type);
    m->MessageSubType().SetAsGUID(subtype);
    m->SetTitle(std::move(title));
    m->SetProcessId(pid);
    m->SetThreadId(tid);
    m->SetAppName(std::move(app));
    m->SetComputerName(u"host");
    m->SetUserName(u"alice");
    TZRKLogMessage* raw = m.get();
    EXPECT_TRUE(Window->Log().ProcessMessage(m));
    return raw;
  }
  TZRKLogMessage* Data(std::u16string title, const ostro::Guid& subtype = SubtypeString) {
    return Offer(mtDataMessage, subtype, std::move(title));
  }
  TZRKLogMessage* Flow(std::u16string title, const ostro::Guid& subtype = SubtypeFlow) {
    return Offer(mtFlowMessage, subtype, std::move(title));
  }
  TZRKLogMessage* Control(std::u16string title) {
    return Offer(mtControlMessage, SubtypeControl, std::move(title));
  }
  TZRKLogMessage* Watch(std::u16string title) {
    return Offer(mtWatchMessage, SubtypeString, std::move(title));
  }

  TLogTree* RootFrame() const { return Window->LogTrees().Get(0); }
  std::string Dump(int frame = 0) const {
    return logtree_test::Dump(Window->LogTrees().Get(frame)->Core());
  }
  const QStringList& Errors() const { return Window->Errors().History(); }

  TempFolder Temp;
  std::filesystem::path Folder;
  std::unique_ptr<TMiscDataModule> DataModule;
  std::unique_ptr<TZRKMainLogConsole> Window;
};

}  // namespace console_test

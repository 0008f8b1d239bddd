// console-commands-look WHAT: the main window with a realistic session, and
// one of the commands' windows or menus open, for looking at them under a
// virtual screen. WHAT is one of: window, file, edit, view, navigation,
// find, export, duration, watch, methods, gototime, viewdialog, filter.
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QTreeView>
#include <cmath>
#include <cstring>
#include <memory>

#include "console/ConsoleActions.h"
#include "console/ConsoleCommands.h"
#include "console/LogTree.h"
#include "console/MainLogConsole.h"
#include "console/MiscDataModule.h"
#include "console/commands/DurationReport.h"
#include "console/forms/ExportForm.h"
#include "console/forms/FilterDialog.h"
#include "console/forms/FindDialog.h"
#include "console/forms/MethodBrowser.h"
#include "console/forms/ViewDialog.h"
#include "console/reports/DurationReportForm.h"
#include "console/reports/WatchGraphForm.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "logmsg/Subtypes.h"
#include "reception/LogCollector.h"
#include "views/FilterController.h"
#include "views/JoinMethod.h"
#include "views/LogColoredMarker.h"
#include "views/LogView.h"
#include "views/MarkerList.h"

namespace {

void Feed(TZRKMainLogConsole& window) {
  TZRKLogCollector& log = window.Log();
  double t = 46000.5;
  auto offer = [&](TZRKLogMessageType type, const ostro::Guid& subtype, const std::string& title) {
    auto m = std::make_unique<TZRKLogMessage>();
    m->SetMessageType(type);
    m->MessageSubType().SetAsGUID(subtype);
    m->SetTitle(ostro::Utf8ToUtf16(title));
    m->SetProcessId(0x1f40);
    m->SetThreadId(0x2a);
    m->SetAppName(u"OrderDesk");
    m->SetComputerName(u"BUILD-07");
    m->SetUserName(u"alice");
    m->SetDateTimeSent(t);
    t += 1.7 / 86400.0;
    log.ProcessMessage(m);
  };
  for (int order = 0; order < 6; ++order) {
    offer(mtFlowMessage, SubtypeFlow, "EnterMethod=TOrderService.Process");
    offer(mtDataMessage, SubtypeString, "Order=" + std::to_string(1000 + order));
    offer(mtWatchMessage, SubtypeNumber, "QueueLength=" + std::to_string(3 + (order * 7) % 11));
    offer(mtFlowMessage, SubtypeFlow, "EnterMethod=TStock.Reserve");
    offer(mtDataMessage, SubtypeNumber, "Reserved=" + std::to_string(order * 3 + 1));
    if (order % 3 == 1)
      offer(mtDataMessage, SubtypeWarning, "Low stock for item " + std::to_string(order));
    offer(mtFlowMessage, SubtypeFlow, "LeaveMethod=TStock.Reserve");
    offer(mtWatchMessage, SubtypeNumber, "Latency=" + std::to_string(20 + (order * 13) % 37));
    if (order != 4) offer(mtFlowMessage, SubtypeFlow, "LeaveMethod=TOrderService.Process");
  }
  offer(mtFlowMessage, SubtypeFlow, "LeaveMethod=TOrderService.Shutdown");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Ostrolog"));
  const std::string what = argc > 1 ? argv[1] : "window";
  auto dataModule = std::make_unique<TMiscDataModule>();
  TZRKMainLogConsole::Settings settings;
  settings.Receive = false;
  TZRKMainLogConsole window(*dataModule, settings);
  window.resize(1200, 720);
  window.show();
  Feed(window);
  TLogTree* frame = window.LogTrees().Get(0);
  frame->Flush();
  frame->Tree()->expandAll();
  frame->SelectItem(frame->Core().First());

  QTimer::singleShot(600, &window, [&] {
    QMenuBar* bar = window.menuBar();
    auto openMenu = [&](const char* name) {
      for (QAction* a : bar->actions())
        if (a->menu() && a->menu()->objectName() == QLatin1String(name)) {
          bar->setActiveAction(a);
          return;
        }
    };
    if (what == "file") openMenu("mnuFile");
    if (what == "edit") openMenu("mnuEdit");
    if (what == "view") openMenu("mnuView");
    if (what == "navigation") openMenu("mnuNavigation");
    if (what == "find") (new TZRKFindDialog({}, &window))->show();
    if (what == "export") (new TZRKExportForm(&window))->show();
    if (what == "duration") {
      auto* form =
          new TZRKDurationReportForm(BuildDurationReport(window.Log().MessageList()), &window);
      form->show();
      form->Tree()->expandAll();
    }
    if (what == "watch") {
      const auto& h = window.Watches().History();
      auto* form =
          new TZRKWatchGraphForm(std::vector<const TZRKLogMessage*>(h.begin(), h.end()), &window);
      form->show();
      form->Add();
      form->Watches()->setCurrentRow(1);
      form->SetColor(QColor(0xd0, 0x40, 0x30));
      form->Add();
    }
    if (what == "viewdialog") {
      TZRKLogView* view = window.LogTrees().Get(0)->View();
      auto marker = std::make_unique<TZRKLogColoredMarker>();
      marker->SetName(u"Warnings");
      marker->SetColor(0x00A5FF);
      view->Markers().Add(std::move(marker));
      (new TZRKViewDialog(*view, window.ViewsTree(), &window))->show();
    }
    if (what == "filter") {
      static TZRKFilterController chain;
      chain.Add(u"AppName", cmpEqual, std::u16string_view(u"OrderDesk"));
      chain.Add(jmtAND);
      chain.Add(u"MessageSubType", cmpNotEqual, SubtypeFlow);
      chain.Add(jmtOR);
      chain.Add(u"ProcessId", cmpGreater, int32_t{100});
      chain.Add(jmtOR);
      (new TZRKFilterDialog(chain, &window))->show();
    }
    if (what == "methods")
      QTimer::singleShot(0, &window, [&] { window.Commands().ShowMethodBrowser(); });
    if (what == "gototime") window.Actions()["actGotoTime"]->trigger();
  });
  return app.exec();
}

// console-commands-look WHAT: the main window with a realistic session, and
// one of the commands' windows or menus open, for looking at them under a
// virtual screen. WHAT is one of: window, file, edit, view, navigation,
// find, export, duration, watch, methods, gototime, viewdialog, filter.
#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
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
#include "console/forms/FilterRow.h"
#include "console/forms/FindDialog.h"
#include "console/forms/MethodBrowser.h"
#include "console/forms/ViewDialog.h"
#include "console/reports/DurationReportForm.h"
#include "console/reports/WatchGraphForm.h"
#include "controls/KwColorBox.h"
#include "controls/KwTreeComboBox.h"
#include "dockstyles/DockStyleChoice.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "logmsg/Subtypes.h"
#include "reception/LogCollector.h"
#include "views/FilterController.h"
#include "views/JoinMethod.h"
#include "views/LogColoredMarker.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/MTreeItem.h"
#include "views/MarkerList.h"
#include "views/ViewCategory.h"

namespace {

// Builds one fixed session of six orders and hands each message to the window's collector as soon
// as it is made, so the order of the offers is the order of the log.
void Feed(TZRKMainLogConsole& window) {
  TZRKLogCollector& log = window.Log();
  // Times are kept in fractions of a day: adding 1.7 / 86400 moves each message 1.7 seconds after
  // the one before.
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
    // Worked value: for order 2 the queue length is 3 + (14 % 11) = 6; for order 5 the latency is
    // 20 + (65 % 37) = 48.
    offer(mtWatchMessage, SubtypeNumber, "QueueLength=" + std::to_string(3 + (order * 7) % 11));
    offer(mtFlowMessage, SubtypeFlow, "EnterMethod=TStock.Reserve");
    offer(mtDataMessage, SubtypeNumber, "Reserved=" + std::to_string(order * 3 + 1));
    // order % 3 == 1 holds for orders 1 and 4 only, so the session has exactly two warnings.
    if (order % 3 == 1)
      offer(mtDataMessage, SubtypeWarning, "Low stock for item " + std::to_string(order));
    offer(mtFlowMessage, SubtypeFlow, "LeaveMethod=TStock.Reserve");
    offer(mtWatchMessage, SubtypeNumber, "Latency=" + std::to_string(20 + (order * 13) % 37));
    // Order 4 gets no LeaveMethod for TOrderService.Process, so one entered method is left without
    // its leave message.
    if (order != 4) offer(mtFlowMessage, SubtypeFlow, "LeaveMethod=TOrderService.Process");
  }
  // A leave message for a method that was never entered closes the session.
  offer(mtFlowMessage, SubtypeFlow, "LeaveMethod=TOrderService.Shutdown");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Ostrolog"));
  // The first argument chooses what to open once the window is up; with no argument only the main
  // window is shown, and any word matched by no branch below also leaves just the window.
  const std::string what = argc > 1 ? argv[1] : "window";
  // Further words: "dark" for the dark docking style, "narrow" for a narrow
  // dialog.
  bool dark = false, narrow = false;
  // Words after the first are only compared with "dark" and "narrow", so their order does not
  // matter and any other word is ignored.
  for (int i = 2; i < argc; ++i) {
    dark = dark || std::strcmp(argv[i], "dark") == 0;
    narrow = narrow || std::strcmp(argv[i], "narrow") == 0;
  }
  auto dataModule = std::make_unique<TMiscDataModule>();
  TZRKMainLogConsole::Settings settings;
  // Receiving is switched off in the settings; the log in this program is filled by Feed below.
  settings.Receive = false;
  TZRKMainLogConsole window(*dataModule, settings);
  if (dark) ostro::dockstyles::ApplyDockStyle(QStringLiteral("VS2012Dark"));
  window.resize(1200, 720);
  window.show();
  // Feed runs after show, and the frame's Flush comes before expandAll and SelectItem, which work
  // on the items the tree holds at that point.
  Feed(window);
  TLogTree* frame = window.LogTrees().Get(0);
  frame->Flush();
  frame->Tree()->expandAll();
  frame->SelectItem(frame->Core().First());

  // The 600 ms single shot opens the chosen part after the window has been shown; capturing by
  // reference holds because main's locals live until app.exec() returns.
  QTimer::singleShot(600, &window, [&] {
    QMenuBar* bar = window.menuBar();
    // Finds the menu-bar action whose menu has the given object name and makes it the active
    // action; with no match the bar is left as it is.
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
    // The forms are created with new and parented to the window, so Qt deletes them together with
    // it.
    if (what == "find") (new TZRKFindDialog({}, &window))->show();
    if (what == "export") (new TZRKExportForm(&window))->show();
    if (what == "duration") {
      auto* form =
          new TZRKDurationReportForm(BuildDurationReport(window.Log().MessageList()), &window);
      form->show();
      form->Tree()->expandAll();
    }
    if (what == "watch") {
      // The graph form gets a copy of the watch history as plain pointers, then Add is called
      // twice, with row 1 selected and a new colour set in between.
      const auto& h = window.Watches().History();
      auto* form =
          new TZRKWatchGraphForm(std::vector<const TZRKLogMessage*>(h.begin(), h.end()), &window);
      form->show();
      form->Add();
      form->Watches()->setCurrentRow(1);
      form->SetColor(QColor(0xd0, 0x40, 0x30));
      form->Add();
    }
    // With "narrow" the dialog keeps its height but shrinks to the width of its minimum size hint;
    // it is then shown and centred over the main window.
    auto place = [&](QDialog* dialog) {
      if (narrow) dialog->resize(dialog->minimumSizeHint().width(), dialog->height());
      dialog->show();
      dialog->move(window.geometry().center() - dialog->rect().center());
      return dialog;
    };
    // "viewcolors" and "categories" open the same view dialog as "viewdialog" and then also drop
    // down one of its boxes.
    if (what == "viewdialog" || what == "viewcolors" || what == "categories") {
      TZRKMTree& tree = window.ViewsTree();
      // The category tree is Servers with Europe and America under it, plus Clients at the top;
      // the view goes under Europe.
      TZRKMTreeItem* servers = tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"Servers"));
      TZRKMTreeItem* eu = tree.Add(servers, std::make_unique<TZRKViewCategory>(u"Europe"));
      tree.Add(servers, std::make_unique<TZRKViewCategory>(u"America"));
      tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"Clients"));
      auto owned = std::make_unique<TZRKLogView>(u"Order desk");
      // The raw pointer is taken before the owner is moved into the tree, which holds the view
      // from then on.
      TZRKLogView* view = owned.get();
      tree.Add(eu, std::move(owned));
      const std::pair<const char16_t*, uint32_t> markers[] = {{u"Warnings", 0x00A5FF},
                                                              {u"Errors", 0x0000FF},
                                                              {u"Slow calls", 0xFF00000D},
                                                              {u"Hidden noise", 0x1FFFFFFF},
                                                              {u"Mine", 0x00C08040}};
      // The five markers are added in array order, so MarkerColor(2) below opens the colour box of
      // the third one, "Slow calls".
      for (auto [name, color] : markers) {
        auto marker = std::make_unique<TZRKLogColoredMarker>();
        marker->SetName(name);
        marker->SetColor(color);
        view->Markers().Add(std::move(marker));
      }
      auto* dialog = static_cast<TZRKViewDialog*>(place(new TZRKViewDialog(*view, tree, &window)));
      if (what == "viewcolors")
        QTimer::singleShot(300, dialog, [dialog] { dialog->MarkerColor(2)->showPopup(); });
      if (what == "categories")
        QTimer::singleShot(300, dialog, [dialog] { dialog->CategoryBox()->showPopup(); });
    }
    if (what == "filter" || what == "filtercolors" || what == "filtertime" || what == "filterops") {
      // Static so that the chain lives past this lambda for as long as the dialog may use it.
      static TZRKFilterController chain;
      // Counting the conditions from 0, row 3 is the LogLevel one, row 4 the BackgroundColor one
      // and row 6 the DateTimeSent one, which are the rows whose operation, colour and date boxes
      // are opened below.
      chain.SetAsString(
          u"SELECT FROM TZRKLogMessage WHERE AppName EQUAL \"OrderDesk\" AND "
          u"MessageSubType NOTEQUAL \"" +
          SubtypeFlow.ToString() +
          u"\" OR "
          u"ProcessId GREATER \"100\" AND LogLevel GREATEROREQUAL \"1000\" OR "
          u"BackgroundColor EQUAL \"255\" OR MessageType EQUAL \"TZRKLogMessageType(1)\" AND "
          u"DateTimeSent GREATER \"46372.5\" OR ");
      auto* dialog = static_cast<TZRKFilterDialog*>(place(new TZRKFilterDialog(chain, &window)));
      if (!narrow) dialog->resize(820, 330);
      // place centred the dialog at its earlier size, so after the resize to 820 x 330 it is
      // centred again.
      dialog->move(window.geometry().center() - dialog->rect().center());
      if (what == "filtercolors")
        QTimer::singleShot(300, dialog, [dialog] { dialog->Row(4)->ColorBox()->showPopup(); });
      if (what == "filtertime")
        QTimer::singleShot(300, dialog, [dialog] {
          QDateTimeEdit* edit = dialog->Row(6)->DateTimeBox();
          edit->setFocus();
          // A synthetic F4 key press is sent to the focused date box, the key it uses to open its
          // drop-down.
          QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
          QCoreApplication::sendEvent(edit, &f4);
        });
      if (what == "filterops")
        QTimer::singleShot(300, dialog,
                           [dialog] { dialog->Row(3)->OperationButton()->showMenu(); });
    }
    if (what == "autoview") {
      // The built-in ThreadId rule is applied to the log first; the auto-view menu is then shown
      // from whichever toolbar button carries it.
      window.Commands().ApplyTriggerToLog(*window.Commands().BuiltInRule(u"ThreadId"));
      QTimer::singleShot(300, &window, [&window] {
        for (QToolButton* b : window.Commands().ToolBar()->findChildren<QToolButton*>())
          if (b->menu() == window.Commands().AutoViewMenu()) b->showMenu();
      });
    }
    if (what == "methods")
      QTimer::singleShot(0, &window, [&] { window.Commands().ShowMethodBrowser(); });
    if (what == "gototime") window.Actions()["actGotoTime"]->trigger();
  });
  return app.exec();
}

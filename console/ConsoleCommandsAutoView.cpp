// The toolbar's "Auto view" menu: one of the six built-in rules run by hand
// over the stored log, making the views it would have made had it been on
// while the messages arrived.
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QProgressDialog>
#include <QSocketNotifier>
#include <QTabWidget>
#include <algorithm>

#include "console/CollectorPump.h"
#include "console/ConsoleCommands.h"
#include "console/LogTree.h"
#include "console/MainLogConsole.h"
#include "logmsg/LogMessage.h"
#include "reception/LogCollector.h"
#include "views/LogBaseTrigger.h"
#include "views/MTree.h"
#include "views/TriggerList.h"
#include "views/ViewCategory.h"

namespace {
// The menu's captions and the kind of built-in rule each one runs.
struct TZRKAutoViewEntry {
  const char* Caption;
  const char16_t* Kind;
};
constexpr TZRKAutoViewEntry kAutoViewEntries[] = {{"Application name", u"Application name"},
                                                  {"Computer name", u"Computer name"},
                                                  {"User name", u"User name"},
                                                  {"Session name", u"Session name"},
                                                  {"Process ID", u"ProcessId"},
                                                  {"Thread ID", u"ThreadId"}};
}  // namespace

TZRKLogBaseTrigger* TZRKConsoleCommands::BuiltInRule(std::u16string_view kind) const {
  TZRKTriggerList& rules = FWindow.BuiltInRules();
  for (int i = 0; i < rules.Count(); ++i)
    if (rules.Item(i)->GetDescription() == kind) return rules.Item(i);
  return nullptr;
}

void TZRKConsoleCommands::FillAutoViewMenu(QMenu* menu) {
  for (const TZRKAutoViewEntry& entry : kAutoViewEntries) {
    QAction* action = menu->addAction(QString::fromLatin1(entry.Caption));
    const std::u16string_view kind = entry.Kind;
    action->setObjectName(QStringLiteral("itmAutoView") +
                          QString::fromLatin1(entry.Caption).remove(u' '));
    connect(action, &QAction::triggered, this, [this, kind] {
      Guard([&] {
        if (TZRKLogBaseTrigger* rule = BuiltInRule(kind)) ApplyTriggerToLog(*rule);
      });
    });
  }
}

int TZRKConsoleCommands::ApplyTriggerToLog(TZRKLogBaseTrigger& rule) {
  TZRKMainLogConsole& w = FWindow;
  TZRKMTree& tree = w.ViewsTree();
  const TZRKLogCollector::TZRKMessageList& list = w.Log().MessageList();
  // Messages that arrive meanwhile wait in the socket: the run works on the
  // log as it stood, and a new message reaches the new pages the usual way.
  QSocketNotifier* intake = w.FPump ? w.FPump->findChild<QSocketNotifier*>() : nullptr;
  const bool intakeWasOn = intake && intake->isEnabled();
  if (intake) intake->setEnabled(false);
  QTabWidget* pages = w.Pages();
  pages->setUpdatesEnabled(false);
  struct Resume {
    QSocketNotifier* intake;
    bool on;
    QWidget* pages;
    ~Resume() {
      pages->setUpdatesEnabled(true);
      if (intake && on) intake->setEnabled(true);
    }
  } resume{intake, intakeWasOn, pages};

  // The frames of the views made in this run, in the order they were made.
  // The Views panel lists them at the end, also when a rule fails midway.
  std::vector<TLogTree*> made;
  struct Relist {
    TZRKMainLogConsole& w;
    const std::vector<TLogTree*>& made;
    ~Relist() {
      if (!made.empty()) w.RebuildViewsList();
    }
  } relist{w, made};
  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<QProgressDialog> progress;
  qint64 lastPaint = 0;
  const size_t total = list.size();
  for (size_t i = 0; i < total && i < list.size(); ++i) {
    TZRKLogMessage* message = list[i].get();
    const TZRKLogMessageType type = message->MessageType();
    if (type == mtDataMessage || type == mtFlowMessage) {
      if (std::unique_ptr<TZRKLogView> view = rule.GetAutoView(*message)) {
        TZRKViewCategory* category = rule.RootCategory();
        TZRKLogView* added = view.get();
        tree.Add(category ? tree.Find(category) : nullptr, std::move(view));
        w.CreateLogTreePage(added);
        if (TLogTree* frame = w.LogTrees().FindByView(added)) made.push_back(frame);
      }
      if (!made.empty()) {
        const int image =
            type == mtFlowMessage ? -1 : w.GetIconForSubType(message->MessageSubType().AsGUID());
        for (TLogTree* frame : made) {
          if (!frame->IsValidMessageHere(*message)) continue;
          if (type == mtFlowMessage)
            w.AddFlowMessage(message, frame);
          else
            frame->AddMessage(message, image);
        }
      }
    }
    // A long run shows its progress and lets the window paint. The dialog
    // is modal to the whole program, so only its Cancel takes input and the
    // log and the pages stay as they are meanwhile.
    if ((i & 1023) != 1023) continue;
    const qint64 now = clock.elapsed();
    if (now < FProgressDelayMs || (progress && now - lastPaint < 50)) continue;
    lastPaint = now;
    if (!progress) {
      progress = std::make_unique<QProgressDialog>(QStringLiteral("Creating views"),
                                                   QStringLiteral("Cancel"), 0, 1000, &w);
      progress->setWindowTitle(QStringLiteral("Auto view"));
      progress->setWindowModality(Qt::ApplicationModal);
      progress->setMinimumDuration(0);
      progress->setAutoClose(false);
      progress->setAutoReset(false);
    }
    progress->setValue(static_cast<int>(i * 1000 / std::max<size_t>(total, 1)));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
    if (progress->wasCanceled()) {
      // The views made so far would miss the messages not yet run over:
      // they go, and the rule forgets them, so the next run makes them again.
      progress.reset();
      std::vector<TZRKLogView*> views;
      for (TLogTree* frame : made) views.push_back(frame->View());
      made.clear();
      for (auto it = views.rbegin(); it != views.rend(); ++it) w.CloseView(*it);
      return 0;
    }
  }
  return static_cast<int>(made.size());
}

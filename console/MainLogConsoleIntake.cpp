// What the main window does with each message the collector accepts: the
// Processes panel, automatic views, every log tree, method entries and their
// local values, watches, counters, the four control commands, and the two
// panels that show one message.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "console/ConsoleActions.h"
#include "console/CountersGraph.h"
#include "console/LogTree.h"
#include "console/MainLogConsole.h"
#include "console/MiscDataModule.h"
#include "console/QtText.h"
#include "console/RowsModel.h"
#include "console/core/LogTreeItem.h"
#include "controls/PropertyInspector.h"
#include "logmsg/LogMessage.h"
#include "logmsg/RegionalFormats.h"
#include "plugins/console/ConsolePluginManager.h"
#include "plugins/console/ViewerPanel.h"
#include "plugins/core/BuiltInSubtypes.h"
#include "reception/LogCollector.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/TriggerList.h"

using ostro::console::Q;

namespace {

// Formats an id as eight hex digits: with prefix, "0x" and lower-case digits, so 0x1A2B gives
// "0x00001a2b"; without prefix, upper-case digits, giving "00001A2B".
QString HexId(uint32_t id, bool prefix) {
  char text[16];
  std::snprintf(text, sizeof text, prefix ? "0x%.8x" : "%.8X", id);
  return QString::fromLatin1(text);
}

// Producer times may be anything; the calendar helpers get only real dates.
double SaneTime(double dayCount) {
  // Both bounds are exclusive, and anything outside them, including infinities and NaN, becomes
  // NaN. So 3000000.0 or -700000.0 come back as NaN, while 0.0 passes unchanged.
  return std::isfinite(dayCount) && dayCount > -693593.0 && dayCount < 2958466.0
             ? dayCount
             : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

// --- New message: the Processes panel ----------------------------------------------

void TZRKMainLogConsole::NewMessageNotified(TZRKLogMessage& message) {
  // Command states are refreshed per message only while Clear view is still disabled and no file
  // is loading. Whether UpdateProcesses added rows is ignored here.
  if (!FClearViewEnabled && !IsLoading()) UpdateCommandStates();
  UpdateProcesses(message);
}

// Returns true only when a process or thread row was created. The key packs the process id into
// the high 32 bits and the thread id into the low ones, so process 0x10 with thread 0x20 gives
// 0x0000001000000020.
bool TZRKMainLogConsole::UpdateProcesses(const TZRKLogMessage& message) {
  // Messages come from the few threads heard from last: their rows are
  // there already.
  const uint64_t key = (uint64_t{message.ProcessId()} << 32) | message.ThreadId();
  // At most four keys are scanned. A hit returns without touching the ring or the maps.
  for (size_t i = 0; i < FRecentThreadCount; ++i)
    if (FRecentThreads[i] == key) return false;
  // The ring is written at FRecentThreadNext, which wraps modulo 4, and the count saturates at 4.
  // With five distinct threads, the fifth overwrites slot 0.
  auto remember = [&] {
    FRecentThreads[FRecentThreadNext] = key;
    FRecentThreadNext = (FRecentThreadNext + 1) % FRecentThreads.size();
    FRecentThreadCount = std::min(FRecentThreadCount + 1, FRecentThreads.size());
  };
  // Or of a thread seen before: one look-up.
  if (auto known = FThreadItems.find(key); known != FThreadItems.end() && known->second) {
    remember();
    return false;
  }
  bool added = false;
  // operator[] inserts a null slot for an unseen process id, and the reference lets the new row be
  // stored in that slot.
  QTreeWidgetItem*& process = FProcessItems[message.ProcessId()];
  if (!process) {
    // A process keeps the application name of its first message.
    process = new QTreeWidgetItem(eltProcesses);
    process->setText(0, Q(message.AppName()));
    process->setText(1, HexId(message.ProcessId(), true));
    process->setIcon(0, FDataModule.PanelIcon(TMiscDataModule::piProcess));
    process->setExpanded(true);
    added = true;
  }
  // Threads are looked for below their own process only: the main thread's
  // id equals the process id and still gets its own row.
  QTreeWidgetItem*& thread = FThreadItems[key];
  if (!thread) {
    thread = new QTreeWidgetItem(process);
    thread->setText(0, QStringLiteral("Thread Id"));
    thread->setText(1, HexId(message.ThreadId(), true));
    thread->setIcon(0, FDataModule.PanelIcon(TMiscDataModule::piThread));
    added = true;
  }
  // Runs after the rows are created, so the next message from this thread stops at the ring scan.
  remember();
  return added;
}

// --- Control messages ---------------------------------------------------------------------

void TZRKMainLogConsole::ControlMessageReceived(TZRKLogMessage& message) {
  const std::u16string_view value = message.MessageValue();
  // Values are compared exactly, and any other control value is ignored.
  if (value == u"ClearLog")
    ClearLogTrees();
  else if (value == u"ClearWatch")
    ClearWatches();
  else if (value == u"ClearCallStack")
    ClearCallStack();
  else if (value == u"~~@~~")
    InsertSeparator(message);
}

void TZRKMainLogConsole::ClearLogTrees() {
  for (TLogTree* frame : FLogTreeList.Items()) frame->ClearThis();
  eltProcesses->clear();
  FProcessItems.clear();
  FThreadItems.clear();
  // The rows the ring vouched for are gone. Without emptying it, the last four threads' next
  // messages would return early and never get their rows back. FRecentThreadNext may stay where it
  // is, because the count alone limits the scan.
  FRecentThreadCount = 0;
  UpdateMessageDetails(nullptr);
}

void TZRKMainLogConsole::ClearWatches() {
  FWatches.Clear();
  FWatchesModel->Reset();
}

// The separator goes after the line selected in the current frame, in every frame that accepts
// that line's message and holds an item for it. Nothing happens without a selection, or when the
// selected line has no message.
void TZRKMainLogConsole::InsertSeparator(TZRKLogMessage& message) {
  TLogTree* current = CurrentFrame();
  TZRKLogTreeItem* selected = current ? current->SelectedItem() : nullptr;
  if (!selected || !selected->MessagePtr()) return;
  TZRKLogMessage* after = selected->MessagePtr();
  for (TLogTree* frame : FLogTreeList.Items()) {
    if (!frame->IsValidMessageHere(*after)) continue;
    if (TZRKLogTreeItem* item = frame->FindItemByData(after))
      frame->InsertSeparator(item, &message);
  }
}

// --- Data messages ------------------------------------------------------------------------

void TZRKMainLogConsole::DataMessageReceived(TZRKLogMessage& message) {
  // Automatic views are tried only when rules exist and their toggle is checked. Page painting is
  // suspended meanwhile, and Resume's destructor turns it back on even when a step throws.
  if (FAutoViews->Count() > 0 && FActions->Get("actToggleAutoViews")->isChecked()) {
    pgViews->setUpdatesEnabled(false);
    struct Resume {
      QWidget* w;
      ~Resume() { w->setUpdatesEnabled(true); }
    } resume{pgViews};
    std::vector<TZRKLogView*> views = FAutoViews->AddAutoViews(message);
    for (TZRKLogView* view : views) CreateLogTreePage(view);
    if (!views.empty()) RebuildViewsList();
  }
  // The icon is looked up once and shared by every frame that accepts the message.
  const int image = GetIconForSubType(message.MessageSubType().AsGUID());
  for (TLogTree* frame : FLogTreeList.Items())
    if (frame->IsValidMessageHere(message)) frame->AddMessage(&message, image);
  // A value message joins the method entry of the root view's current method line. With no root
  // view, no such line or no matching entry, only the trees receive it.
  if (TZRKMethodEntryList::IsValueSubtype(message.MessageSubType().AsGUID())) {
    TZRKLogView* root = FViewsTree->RootView();
    auto* line = root ? static_cast<TZRKLogTreeItem*>(root->CurrentMethod()) : nullptr;
    if (TZRKLogMethodEntry* entry = FMethodEntries.Find(line ? line->MessagePtr() : nullptr)) {
      entry->AddVariable(&message);
      // The list shows the entry chosen in the drop-down: it grows with it.
      const int chosen = cbelCallStack->currentIndex();
      if (chosen >= 0 && static_cast<size_t>(chosen) < FMethodEntries.Count() &&
          FMethodEntries.At(chosen) == entry) {
        FLocalRows.push_back(&message);
        FLocalWatchesModel->RowsAppended(1);
      }
    }
  }
}

// --- Flow messages ------------------------------------------------------------------------

TZRKLogTreeItem* TZRKMainLogConsole::AddFlowMessage(TZRKLogMessage* message, TLogTree* frame) {
  return frame->AddFlowMessage(message);
}

void TZRKMainLogConsole::FlowMessageReceived(TZRKLogMessage& message) {
  const std::u16string_view name = message.MessageName();
  // While the panels are held, new entries are only counted, so HoldPanels can announce them to
  // the drop-down in one step.
  if (name == u"EnterMethod") {
    FMethodEntries.Add(&message);
    if (FPanelsHeld)
      ++FPendingCallStack;
    else
      FCallStackModel->RowsAppended(1);
  }
  // Flow messages go to every frame without the IsValidMessageHere test that data messages pass
  // through here.
  for (TLogTree* frame : FLogTreeList.Items()) frame->AddFlowMessage(&message);
  // A combo row is added only when Create reports a new counter. The early return keeps
  // CreateCounter out of the inc/dec handling.
  if (name == u"CreateCounter") {
    if (FCounters.Create(message.MessageValue())) elcbCounters->addItem(Q(message.MessageValue()));
    return;
  }
  const ostro::Guid& subtype = message.MessageSubType().AsGUID();
  const bool inc = subtype == SubtypeCounterInc, dec = subtype == SubtypeCounterDec;
  if (!inc && !dec) return;
  bool created = false;
  // The dec flag picks decrement. A counter first met through an inc or dec is created by Change
  // and gets its combo row through `created`.
  const int32_t total = FCounters.Change(name, message.MessageValue(), dec, &created);
  if (created) elcbCounters->addItem(Q(name));
  // The graph is touched only while Animate is checked. It repaints for any counter but appends a
  // total only for the one chosen.
  if (FAnimate->isChecked()) {
    if (name == FCurrentCounter) elCountersGraph->Append(total);
    elCountersGraph->Repaint();
  }
}

void TZRKMainLogConsole::CounterChosen() {
  // A series must exist before SetTotals. FCurrentCounter changes only when the chosen name is a
  // known counter.
  if (!elCountersGraph->HasSeries()) elCountersGraph->AddSeries();
  if (elcbCounters->currentIndex() < 0) return;
  const std::u16string name = ostro::console::U(elcbCounters->currentText());
  const TZRKCounterList::Counter* counter = FCounters.Find(name);
  if (!counter) return;
  elCountersGraph->SetTotals(counter->Totals);
  elCountersGraph->Repaint();
  FCurrentCounter = name;
}

// --- Watch messages -----------------------------------------------------------------------

void TZRKMainLogConsole::WatchMessageReceived(TZRKLogMessage& message) {
  // A new watch appends one row, and an existing one reports which row changed.
  const TZRKWatchList::Change change = FWatches.Update(&message);
  if (change.Added)
    FWatchesModel->RowsAppended(1);
  else
    FWatchesModel->RowChanged(static_cast<int>(change.Row));
}

// --- Method entries and the Local watches panel ------------------------------------------

void TZRKMainLogConsole::ResetMethodEntries() {
  FMethodEntries.Reset();
  // Pending entries belong to the list just emptied. Zeroing the count keeps a later
  // HoldPanels(false) from announcing rows that no longer exist.
  FPendingCallStack = 0;
  FCallStackModel->Reset();
}

void TZRKMainLogConsole::HoldPanels(bool held) {
  FPanelsHeld = held;
  FWatchesModel->SetHeld(held);
  FLocalWatchesModel->SetHeld(held);
  // On release, the counted entries are announced at once: 500 EnterMethod messages during a load
  // give one RowsAppended(500). With nothing pending, nothing is sent.
  if (!held && FPendingCallStack > 0) {
    const int pending = FPendingCallStack;
    FPendingCallStack = 0;
    FCallStackModel->RowsAppended(pending);
  }
}

void TZRKMainLogConsole::FillCallStack() {
  FLocalRows.clear();
  const int chosen = cbelCallStack->currentIndex();
  // A choice outside the entries, including -1 for none, leaves the Local watches list empty
  // before the reset.
  if (chosen >= 0 && static_cast<size_t>(chosen) < FMethodEntries.Count()) {
    const auto values = FMethodEntries.At(chosen)->Variables();
    FLocalRows.assign(values.begin(), values.end());
  }
  FLocalWatchesModel->Reset();
}

void TZRKMainLogConsole::UpdateCallStack(TZRKLogTreeItem* item) {
  // The node is remembered even when it is null.
  FCurrentNode = item;
  if (!item) return;
  TZRKLogTreeItem* method = item;
  // The walk starts at the item itself, so an EnterMethod line is its own method. Without any such
  // ancestor, the drop-down and the local list stay as they were.
  while (method && !(method->MessagePtr() && method->MessagePtr()->MessageName() == u"EnterMethod"))
    method = method->Parent();
  if (!method) return;
  TZRKLogMethodEntry* entry = FMethodEntries.Find(method->MessagePtr());
  const long index = FMethodEntries.IndexOf(entry);
  // The index is checked against the combo's own row count, which lags FMethodEntries while the
  // panels are held. Out of range, the current choice is kept, and FillCallStack still runs for
  // it.
  if (index >= 0 && index < cbelCallStack->count()) cbelCallStack->setCurrentIndex(int(index));
  FillCallStack();
}

void TZRKMainLogConsole::CallStackChosen() {
  FillCallStack();
  // Method entries keep no line of their own: the active tree's first line
  // is selected and scrolled to the top.
  if (TLogTree* frame = CurrentFrame())
    if (TZRKLogTreeItem* first = frame->Core().First()) frame->SelectItem(first, true);
}

// --- One message: details and viewer -------------------------------------------------------

void TZRKMainLogConsole::UpdateMessageDetails(const TZRKLogMessage* message) {
  // The pointer is stored before the null check, so a null message also forgets the previous one.
  FDetailsMessage = message;
  if (!message) {
    inspDetails->Clear();
    return;
  }
  using ostro::regional::FormatDateTime;
  using ostro::regional::FormatTime;
  const double sent = SaneTime(message->DateTimeSent());
  const double received = SaneTime(message->DateTimeReceived());
  // A path of zero or less becomes 0, and NaN from an insane time stays NaN. Only the fraction
  // below one day is then kept, so 1.25 becomes 0.25.
  double path = received - sent;
  if (!(path > 0)) path = std::isnan(path) ? path : 0;
  path -= std::floor(path);
  std::vector<TKwPropertyCategory> content;
  content.push_back(
      {QStringLiteral("Title"), {{Q(message->MessageName()), Q(message->MessageValue())}}});
  content.push_back({QStringLiteral("Information"),
                     {{QStringLiteral("Computer"), Q(message->ComputerName())},
                      {QStringLiteral("User"), Q(message->UserName())},
                      {QStringLiteral("Application"), Q(message->AppName())},
                      {QStringLiteral("ProcessId"), HexId(message->ProcessId(), false)},
                      {QStringLiteral("ThreadId"), HexId(message->ThreadId(), false)}}});
  content.push_back({QStringLiteral("Time"),
                     {{QStringLiteral("Sent"), Q(FormatDateTime(sent))},
                      {QStringLiteral("Received"), Q(FormatDateTime(received))},
                      {QStringLiteral("Path time"), Q(FormatTime(path))}}});
  inspDetails->SetContent(std::move(content));
}

void TZRKMainLogConsole::UpdateViewer(TZRKLogMessage* message) {
  // Viewer 0 of the message's subtype, or the note that there is none. A
  // viewer that fails says so inside the panel.
  contViewers->UpdateViewer(message);
  // The viewer panel stays visible when it shows a form or its own error text. Otherwise the note
  // is shown, worded by whether any message was given.
  const bool shows = contViewers->CurrentViewer() || !contViewers->ErrorText().isEmpty();
  FNoViewer->setText(message ? QStringLiteral("No viewer for this kind of message")
                             : QStringLiteral("Select a message to see its data here"));
  FViewerStack->setCurrentWidget(shows ? static_cast<QWidget*>(contViewers) : FNoViewer);
}

QWidget* TZRKMainLogConsole::ShownViewer() const {
  // Returns null while the note is in front, even if the panel still holds a form.
  return FViewerStack->currentWidget() == contViewers ? contViewers->CurrentViewer() : nullptr;
}

int TZRKMainLogConsole::GetIconForSubType(const ostro::Guid& subtype) const {
  // Before the registry exists (the window not shown yet), the built-in
  // viewers' pictures, which are what the registry answers without modules.
  if (FPluginManager) return FPluginManager->GetIconForSubType(subtype);
  return BuiltInSubtypeImageIndex(subtype);
}

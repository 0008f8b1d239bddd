// The edits of the log (comments, separators, background colours, titles,
// deleting messages) and the commands on several views at once.
#include <QTreeWidget>

#include "console/ConsoleCommands.h"
#include "console/LogTree.h"
#include "console/MainLogConsole.h"
#include "console/QtText.h"
#include "console/core/ConsoleSubtypes.h"
#include "console/core/LogTreeItem.h"
#include "console/reports/DurationReportForm.h"
#include "console/reports/WatchGraphForm.h"
#include "logmsg/LogMessage.h"
#include "logmsg/Subtypes.h"
#include "reception/LogCollector.h"
#include "views/LogView.h"

using ostro::console::U;

// Refused when nothing is selected, when the selected line has no message, or when the log is
// empty. The new message is a data message of the new-comment subtype, titled "Comment=" followed
// by the text. It takes the sent and received times of the selected message and goes into the log
// right after it.
bool TZRKConsoleCommands::AddComment(const QString& text) {
  TLogTree* frame = Frame();
  TZRKLogTreeItem* selected = frame ? frame->SelectedItem() : nullptr;
  if (!selected || !selected->MessagePtr() || FWindow.Log().MessageList().empty()) return false;
  auto message = std::make_unique<TZRKLogMessage>();
  message->SetMessageType(mtDataMessage);
  message->MessageSubType().SetAsGUID(SubtypeNewComment);
  message->SetTitle(u"Comment=" + U(text));
  message->SetDateTimeSent(selected->MessagePtr()->DateTimeSent());
  message->SetDateTimeReceived(selected->MessagePtr()->DateTimeReceived());
  // The pointer is taken before the move, because message is empty once the log owns it.
  // DataMessageReceived and nothing else needs it afterwards.
  TZRKLogMessage* raw = message.get();
  FWindow.Log().InsertAfterLogMessage(selected->MessagePtr(), std::move(message));
  SetModified();
  FWindow.DataMessageReceived(*raw);
  UpdateStates();
  return true;
}

// A separator is a control message titled "~~@~~" that copies only the sent time of the selected
// message. It is refused while the processes tree has no top-level line, as well as without a
// selected message.
bool TZRKConsoleCommands::AddSeparator() {
  TLogTree* frame = Frame();
  TZRKLogTreeItem* selected = frame ? frame->SelectedItem() : nullptr;
  if (!selected || !selected->MessagePtr() || FWindow.ProcessesTree()->topLevelItemCount() == 0)
    return false;
  auto message = std::make_unique<TZRKLogMessage>();
  message->SetMessageType(mtControlMessage);
  message->MessageSubType().SetAsGUID(SubtypeControl);
  message->SetTitle(u"~~@~~");
  message->SetDateTimeSent(selected->MessagePtr()->DateTimeSent());
  TZRKLogMessage* raw = message.get();
  FWindow.Log().InsertAfterLogMessage(selected->MessagePtr(), std::move(message));
  SetModified();
  FWindow.InsertSeparator(*raw);
  return true;
}

// Every open frame refreshes its lines for the message. The details panel is redrawn only when it
// shows this very message.
void TZRKConsoleCommands::RefreshEverywhere(const TZRKLogMessage* message) {
  for (TLogTree* frame : FWindow.LogTrees().Items()) frame->RefreshMessage(message);
  if (FWindow.DetailsMessage() == message) FWindow.UpdateMessageDetails(message);
}

// Without a selected message line this does nothing and leaves the log unmodified. Otherwise the
// colour is stored on the message itself, so every view showing it is refreshed.
void TZRKConsoleCommands::SetBackgroundColor(uint32_t color) {
  TLogTree* frame = Frame();
  TZRKLogTreeItem* selected = frame ? frame->SelectedItem() : nullptr;
  if (!selected || !selected->MessagePtr()) return;
  selected->MessagePtr()->SetBackgroundColor(color);
  SetModified();
  RefreshEverywhere(selected->MessagePtr());
}

// Acts on the focused line, not the selected one as the other edits do, and returns false when
// that line carries no message.
bool TZRKConsoleCommands::EditTitle(const QString& title) {
  TLogTree* frame = Frame();
  TZRKLogTreeItem* focused = frame ? frame->FocusedItem() : nullptr;
  if (!focused || !focused->MessagePtr()) return false;
  focused->MessagePtr()->SetTitle(U(title));
  SetModified();
  RefreshEverywhere(focused->MessagePtr());
  return true;
}

void TZRKConsoleCommands::DeleteSelection() {
  TLogTree* frame = Frame();
  if (!frame || FWindow.IsLoading()) return;
  // The messages are taken first: deleting a line frees the lines below it,
  // which may be selected too.
  std::vector<TZRKLogMessage*> messages;
  for (TZRKLogTreeItem* item : frame->SelectedItems())
    if (item->MessagePtr()) messages.push_back(item->MessagePtr());
  for (TZRKLogMessage* message : messages) {
    // A message can appear on several lines of one frame, so FindItemByData is repeated until that
    // frame has no line left for it.
    for (TLogTree* other : FWindow.LogTrees().Items())
      while (TZRKLogTreeItem* line = other->FindItemByData(message)) other->DeleteItem(line);
    // Watches, method entries and the details panel may still point at it:
    // it stays alive until the log is cleared.
    if (auto owned = FWindow.Log().RemoveLogMessage(message)) FDeleted.push_back(std::move(owned));
    SetModified();
  }
  // Runs only when something was deleted and the panel was showing a message. The panel moves to
  // the focused line's message, or is cleared with null when nothing is focused.
  if (FWindow.DetailsMessage() && !messages.empty()) {
    TZRKLogTreeItem* focused = frame->FocusedItem();
    FWindow.UpdateMessageDetails(focused ? focused->MessagePtr() : nullptr);
  }
  FWindow.UpdateCommandStates();
}

// The views are gathered before any is closed, because CloseView changes the list being walked.
// Root views and the active frame's view stay open.
void TZRKConsoleCommands::CloseOtherViews() {
  TLogTree* active = Frame();
  if (!active) return;
  std::vector<TZRKLogView*> others;
  for (TLogTree* frame : FWindow.LogTrees().Items())
    if (frame != active && frame->View() && !frame->View()->Root()) others.push_back(frame->View());
  for (TZRKLogView* view : others) FWindow.CloseView(view);
}

// Same as CloseOtherViews but keeps no active view; only root views survive.
void TZRKConsoleCommands::CloseAllViews() {
  std::vector<TZRKLogView*> views;
  for (TLogTree* frame : FWindow.LogTrees().Items())
    if (frame->View() && !frame->View()->Root()) views.push_back(frame->View());
  for (TZRKLogView* view : views) FWindow.CloseView(view);
}

// --- Reports ------------------------------------------------------------------------

void TZRKConsoleCommands::ShowDurationReport() {
  // The report is built from the whole log, not from the active view, and the form runs modally.
  TZRKDurationReportForm form(BuildDurationReport(FWindow.Log().MessageList()), &FWindow);
  form.exec();
}

// The form gets its own vector of the history's message pointers.
void TZRKConsoleCommands::ShowWatchGraph() {
  const auto& history = FWindow.Watches().History();
  TZRKWatchGraphForm form(std::vector<const TZRKLogMessage*>(history.begin(), history.end()),
                          &FWindow);
  form.exec();
}

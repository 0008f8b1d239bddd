// Navigation: first/previous/next/last by subtype or text, find and find
// again, the beginning and end of a method, Goto Time, the method browser,
// and the ten bookmarks.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTabWidget>
#include <QToolButton>

#include "console/ConsoleActions.h"
#include "console/ConsoleCommands.h"
#include "console/LogTree.h"
#include "console/MainLogConsole.h"
#include "console/MiscDataModule.h"
#include "console/QtText.h"
#include "console/core/ConsoleSubtypes.h"
#include "console/core/LogTreeCore.h"
#include "console/core/LogTreeItem.h"
#include "console/forms/MethodBrowser.h"
#include "logmsg/LogMessage.h"
#include "logmsg/Subtypes.h"
#include "views/LogView.h"
#include "views/regexp/Program.h"

using ostro::console::Q;
using ostro::console::U;

namespace {

// A line of frame's tree, or null when ref points elsewhere.
TZRKLogTreeItem* LineOf(const TZRKLogTreeItemRef& ref, TLogTree* frame) {
  // Gives null when the reference is empty or belongs to another frame's tree. A current node or
  // bookmark set in one view therefore never steers a walk in another.
  return ref && ref.Tree() == &frame->Core() ? ref.Get() : nullptr;
}

// Only text is folded here; folded must already be folded by the caller, which Navigate does once
// per search. An empty pattern matches any text. Each start position is compared character by
// character.
bool ContainsFolded(std::u16string_view text, std::u16string_view folded) {
  using ostro::regexp::Fold;
  if (folded.empty()) return true;
  if (text.size() < folded.size()) return false;
  // Written as at + size <= text.size() so nothing underflows. For text of 5 and a pattern of 3,
  // starts 0, 1 and 2 are tried.
  for (size_t at = 0; at + folded.size() <= text.size(); ++at) {
    size_t k = 0;
    while (k < folded.size() && Fold(text[at + k]) == folded[k]) ++k;
    if (k == folded.size()) return true;
  }
  return false;
}

}  // namespace

const ostro::Guid& TZRKConsoleCommands::NavigatorTarget() const {
  return FNavigator;
}

// Hides the text box and shows the caption and icon on the actSelectEntries action. The stored
// subtype is what Navigate compares each message's subtype with.
void TZRKConsoleCommands::SelectSubTypeEntry(const ostro::Guid& subtype, const QString& caption,
                                             const QIcon& icon) {
  FNavigationTextAction->setVisible(false);
  QAction* action = FWindow.Actions()["actSelectEntries"];
  action->setText(caption);
  action->setIcon(icon);
  FNavigator = subtype;
}

// Shows the text box and focuses it. The caption changes but the icon is left as it was.
void TZRKConsoleCommands::SelectTextNavigation() {
  FNavigationTextAction->setVisible(true);
  FNavigator = SubtypeTextNavigation;
  QAction* action = FWindow.Actions()["actSelectEntries"];
  action->setText(QStringLiteral("Text navigation"));
  FNavigationText->setFocus();
}

// Besides selecting, it records the line as the current node, which the next Navigate step starts
// from.
void TZRKConsoleCommands::Select(TLogTree* frame, TZRKLogTreeItem* item, bool toTop) {
  if (!frame || !item) return;
  frame->SelectItem(item, toTop);
  FWindow.CurrentNode() = TZRKLogTreeItemRef(item);
  UpdateStates();
}

// Returns the first line from start inclusive, going forward or backward, that is visible, not a
// separator, has a message and passes test. It returns null at the end of the tree, on Cancel, or
// when the active frame changed meanwhile.
TZRKLogTreeItem* TZRKConsoleCommands::Walk(TZRKLogTreeItem* start, bool backward,
                                           const std::function<bool(const TZRKLogMessage&)>& test,
                                           const QString& what) {
  TLogTree* frame = Frame();
  if (!frame || !start) return nullptr;
  TZRKLogTreeCore& core = frame->Core();
  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<QProgressDialog> progress;
  qint64 lastPaint = 0;
  size_t visited = 0;
  TZRKLogTreeItem* item = start;
  while (item) {
    // Hidden lines are no rows: they cannot be selected.
    if (!item->Hidden() && !item->IsSeparator() && item->MessagePtr() && test(*item->MessagePtr()))
      return item;
    item = backward ? core.Previous(item) : core.Next(item);
    // The clock is read only every 4096 lines (4096, 8192, …). The dialog appears after 200 ms and
    // repaints at most every 50 ms.
    if ((++visited & 4095) != 0 || !item) continue;
    const qint64 now = clock.elapsed();
    if (now < 200 || now - lastPaint < 50) continue;
    lastPaint = now;
    if (!progress) {
      progress =
          std::make_unique<QProgressDialog>(what, QStringLiteral("Cancel"), 0, 1000, &FWindow);
      progress->setWindowTitle(what);
      progress->setWindowModality(Qt::WindowModal);
      progress->setMinimumDuration(0);
      progress->setAutoClose(false);
      progress->setAutoReset(false);
    }
    // The bar shows lines visited over all lines, capped at 1000, not the position in the tree.
    // For example, 8192 visited of 16384 lines shows 500.
    const size_t total = std::max<size_t>(core.ItemCount(), 1);
    progress->setValue(static_cast<int>(std::min<size_t>(1000, visited * 1000 / total)));
    // The tree may change while events run: the walk goes on from a
    // reference, and stops when its line went.
    TZRKLogTreeItemRef cursor(item);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
    // Frame() != frame catches a switch to another view while events ran; the walk's lines belong
    // to the old frame.
    if (progress->wasCanceled() || !cursor || Frame() != frame) return nullptr;
    item = cursor.Get();
  }
  return nullptr;
}

// Next and Previous start one line beyond the current node, so it is not found again. Without a
// current node in this frame they start from the first or last line. First and Last start at the
// ends and include them.
void TZRKConsoleCommands::Navigate(TZRKStep step) {
  TLogTree* frame = Frame();
  if (!frame) return;
  TZRKLogTreeCore& core = frame->Core();
  TZRKLogTreeItem* first = core.First();
  if (!first) return;
  TZRKLogTreeItem* current = LineOf(FWindow.CurrentNode(), frame);
  TZRKLogTreeItem* start = nullptr;
  bool backward = false;
  switch (step) {
    case stFirst:
      start = first;
      break;
    case stLast:
      start = core.Last();
      backward = true;
      break;
    case stPrevious:
      start = current ? core.Previous(current) : core.Last();
      backward = true;
      break;
    case stNext:
      start = current ? core.Next(current) : first;
      break;
  }
  if (!start) return;
  std::function<bool(const TZRKLogMessage&)> test;
  // With no subtype chosen, any line that Walk can stop on matches.
  if (FNavigator == SubtypeNone) {
    test = [](const TZRKLogMessage&) { return true; };
  } else if (FNavigator == SubtypeTextNavigation) {
    // The pattern is folded once here, so the walk folds only the message titles.
    std::u16string folded = U(FNavigationText->text());
    for (char16_t& c : folded) c = ostro::regexp::Fold(c);
    test = [folded](const TZRKLogMessage& m) { return ContainsFolded(m.Title(), folded); };
  } else {
    const ostro::Guid target = FNavigator;
    test = [target](const TZRKLogMessage& m) { return m.MessageSubType().AsGUID() == target; };
  }
  // When nothing is found, the current node falls back to the selected line, so the next step
  // starts from what is shown.
  if (TZRKLogTreeItem* found = Walk(start, backward, test, QStringLiteral("Navigating")))
    Select(frame, found, true);
  else if (TZRKLogTreeItem* selected = frame->SelectedItem())
    FWindow.CurrentNode() = TZRKLogTreeItemRef(selected);
}

// FLastFind keeps these options for FindAgain and as the next dialog's defaults.
bool TZRKConsoleCommands::Find(const TZRKSeacrhFormResult& options) {
  TLogTree* frame = Frame();
  if (!frame || !frame->Core().First()) return false;
  FLastFind = options;
  TZRKSearchLocal search(options);  // an invalid pattern fails here
  TZRKLogTreeCore& core = frame->Core();
  // Direction 1 means backward.
  const bool backward = options.Direction == 1;
  // Without Origin 1, the search starts at the selected line itself, which can match. With no
  // selection it starts at the last or first line, depending on direction.
  TZRKLogTreeItem* start = nullptr;
  if (options.Origin == 1)
    start = core.First();
  else if (TZRKLogTreeItem* selected = frame->SelectedItem())
    start = selected;
  else
    start = backward ? core.Last() : core.First();
  TZRKLogTreeItem* found = Walk(
      start, backward, [&](const TZRKLogMessage& m) { return search.Matches(m.Title()); },
      QStringLiteral("Finding"));
  if (!found) return false;
  Select(frame, found, false);
  return true;
}

void TZRKConsoleCommands::FindWithDialog() {
  if (auto options = FPrompts.Find(FLastFind.value_or(TZRKSeacrhFormResult{}))) Find(*options);
}

// Without an earlier find this only opens the dialog, and returns false even if the dialog finds
// something. The direction given here overrides the stored one in this copy only.
bool TZRKConsoleCommands::FindAgain(bool backward) {
  if (!FLastFind) {
    FindWithDialog();
    return false;
  }
  TLogTree* frame = Frame();
  if (!frame || !frame->Core().First()) return false;
  TZRKSeacrhFormResult options = *FLastFind;
  options.Direction = backward ? 1 : 0;
  TZRKSearchLocal search(options);
  TZRKLogTreeCore& core = frame->Core();
  TZRKLogTreeItem* selected = frame->SelectedItem();
  // Starts one line past the selection so the same hit is not found again. A selection at the end
  // gives a null start, which Walk answers with null.
  TZRKLogTreeItem* start = selected ? (backward ? core.Previous(selected) : core.Next(selected))
                                    : (backward ? core.Last() : core.First());
  TZRKLogTreeItem* found = Walk(
      start, backward, [&](const TZRKLogMessage& m) { return search.Matches(m.Title()); },
      QStringLiteral("Finding"));
  if (!found) return false;
  Select(frame, found, false);
  return true;
}

// For a LeaveMethod line, the target is the sibling just before it. For any other line it is the
// parent, so a top-level line that is not LeaveMethod goes nowhere.
void TZRKConsoleCommands::GotoBeginOfMethod() {
  TLogTree* frame = Frame();
  TZRKLogTreeItem* item = frame ? frame->FocusedItem() : nullptr;
  if (!item || !item->MessagePtr()) return;
  TZRKLogTreeItem* target = nullptr;
  if (item->MessagePtr()->MessageName() != u"LeaveMethod") {
    target = item->Parent();
  } else if (item->Index() > 0) {
    target = frame->Core().Child(item->Parent() ? item->Parent() : frame->Core().Root(),
                                 item->Index() - 1);
  }
  if (target) Select(frame, target, false);
}

// For an EnterMethod line, the target is its next sibling. For any other line it is its parent's
// next sibling. The last child of a level has no next sibling, so nothing is selected.
void TZRKConsoleCommands::GotoEndOfMethod() {
  TLogTree* frame = Frame();
  TZRKLogTreeItem* item = frame ? frame->FocusedItem() : nullptr;
  if (!item || !item->MessagePtr()) return;
  auto nextSibling = [&](TZRKLogTreeItem* line) -> TZRKLogTreeItem* {
    const TZRKLogTreeItem* parent = line->Parent() ? line->Parent() : frame->Core().Root();
    if (line->Index() + 1 >= frame->Core().ChildCount(parent)) return nullptr;
    return frame->Core().Child(parent, line->Index() + 1);
  };
  TZRKLogTreeItem* target = nullptr;
  if (item->MessagePtr()->MessageName() != u"EnterMethod") {
    if (TZRKLogTreeItem* parent = item->Parent()) target = nextSibling(parent);
  } else {
    target = nextSibling(item);
  }
  if (target) Select(frame, target, false);
}

// Scans from the top for the first visible line whose sent time is at or past dayCount. A later
// time than any message finds nothing.
bool TZRKConsoleCommands::GotoTime(double dayCount) {
  TLogTree* frame = Frame();
  if (!frame) return false;
  TZRKLogTreeItem* found = Walk(
      frame->Core().First(), false,
      [dayCount](const TZRKLogMessage& m) { return m.DateTimeSent() >= dayCount; },
      QStringLiteral("Going to a time"));
  if (!found) return false;
  Select(frame, found, true);
  return true;
}

// Entries are listed only for enter messages this frame accepts. A message with no line in the
// frame gives an empty reference. A choice is applied only while the same frame is still active.
void TZRKConsoleCommands::ShowMethodBrowser() {
  TLogTree* frame = Frame();
  if (!frame) return;
  std::vector<TZRKMethodBrowser::Entry> entries;
  const TZRKMethodEntryList& list = FWindow.MethodEntries();
  for (size_t i = 1; i < list.Count(); ++i) {
    const TZRKLogMessage* enter = list.At(i)->LogMessage();
    if (!enter || !frame->IsValidMessageHere(*enter)) continue;
    entries.push_back({Q(enter->Title()), TZRKLogTreeItemRef(frame->FindItemByData(enter))});
  }
  TZRKMethodBrowser browser(std::move(entries), &FWindow.FDataModule.IniStorage(), &FWindow);
  connect(&browser, &TZRKMethodBrowser::Chosen, this, [this, frame](TZRKLogTreeItem* item) {
    if (Frame() == frame) Select(frame, item, false);
  });
  browser.exec();
}

// --- Bookmarks ----------------------------------------------------------------------

void TZRKConsoleCommands::ToggleBookmark(int n) {
  // With bookmark 3 on line A, toggling on A clears it, and toggling on B moves it to B. The old
  // mark's image is cleared in whichever frame owns that line.
  TLogTree* frame = Frame();
  if (!frame || n < 0 || n > 9) return;
  TZRKLogTreeItemRef& bookmark = FWindow.Bookmark(n);
  TZRKLogTreeItem* was = bookmark.Get();
  if (was) {
    for (TLogTree* other : FWindow.LogTrees().Items())
      if (bookmark.Tree() == &other->Core()) other->SetSecondImage(was, -1);
    bookmark = TZRKLogTreeItemRef();
  }
  TZRKLogTreeItem* focused = frame->FocusedItem();
  if (focused && focused != was) {
    bookmark = TZRKLogTreeItemRef(focused);
    frame->SetSecondImage(focused, n);
  }
  UpdateStates();
}

// The reference is copied, then the frame owning its line is brought forward: as a page when it
// has one (index >= 0), otherwise by focus. It is checked again after the page switch before
// selecting.
void TZRKConsoleCommands::GotoBookmark(int n) {
  if (n < 0 || n > 9) return;
  TZRKLogTreeItemRef bookmark = FWindow.Bookmark(n);
  if (!bookmark) return;
  for (TLogTree* frame : FWindow.LogTrees().Items()) {
    if (bookmark.Tree() != &frame->Core()) continue;
    const int page = FWindow.PageOfFrame(frame);
    if (page >= 0)
      FWindow.Pages()->setCurrentIndex(page);
    else
      frame->setFocus();
    if (bookmark) Select(frame, bookmark.Get(), false);
    return;
  }
}

// All ten slots are emptied. Each image is removed in the frame whose tree holds the line.
void TZRKConsoleCommands::ClearBookmarks() {
  for (int n = 0; n < 10; ++n) {
    TZRKLogTreeItemRef& bookmark = FWindow.Bookmark(n);
    if (!bookmark) continue;
    for (TLogTree* frame : FWindow.LogTrees().Items())
      if (bookmark.Tree() == &frame->Core()) frame->SetSecondImage(bookmark.Get(), -1);
    bookmark = TZRKLogTreeItemRef();
  }
  UpdateStates();
}

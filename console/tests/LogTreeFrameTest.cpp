// The log tree frame as the main window and the user meet it: the header
// menu, selection and focus signals, comments at the selection, deleting and
// clearing, scrolling, searching, expanding and the palette.
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>

#include "console/core/ConsoleSubtypes.h"
#include "console/core/LogTreeColumns.h"
#include "console/tests/LogTreeFixture.h"
#include "controls/KwTreeView.h"

namespace {

// Returns the header menu entry whose caption matches exactly, or nullptr when none does, so
// callers assert on the result before using it.
QAction* HeaderEntry(TLogTree& frame, const QString& caption) {
  for (QAction* entry : frame.HeaderPopupMenu()->actions())
    if (entry->text() == caption) return entry;
  return nullptr;
}

TEST_F(LogTreeFrameTest, HeaderMenuHidesAndShowsColumns) {
  QStringList captions;
  for (QAction* entry : Frame->HeaderPopupMenu()->actions()) {
    captions << entry->text();
    EXPECT_TRUE(entry->isChecked());
  }
  // The captions follow the column order, and every entry starts checked because every column
  // starts shown.
  EXPECT_EQ(captions, QStringList({"Title", "Time", "Computer", "User", "Application", "Process ID",
                                   "Thread ID", "Time difference"}));

  QAction* computer = HeaderEntry(*Frame, "Computer");
  ASSERT_NE(computer, nullptr);
  // One click flips both the entry's check mark and whether the tree hides the column; showing it
  // again restores its width of 65.
  Frame->HeaderPopMenuClick(computer);
  EXPECT_FALSE(computer->isChecked());
  EXPECT_TRUE(Tree()->isColumnHidden(ltcComputer));
  Frame->HeaderPopMenuClick(computer);
  EXPECT_TRUE(computer->isChecked());
  EXPECT_FALSE(Tree()->isColumnHidden(ltcComputer));
  EXPECT_EQ(Tree()->columnWidth(ltcComputer), 65);

  // Choosing the entry in the menu does the same.
  computer->trigger();
  EXPECT_TRUE(Tree()->isColumnHidden(ltcComputer));
  computer->trigger();
  EXPECT_FALSE(Tree()->isColumnHidden(ltcComputer));

  // Refilling keeps the state; the last shown column cannot go.
  for (QAction* entry : Frame->HeaderPopupMenu()->actions())
    if (entry->text() != "User") Frame->HeaderPopMenuClick(entry);
  // At this point every column but User is hidden. Refilling rebuilds the menu from the tree's
  // current state, so User stays checked and is disabled, and clicking it leaves the column shown.
  // The menu still holds one entry per column.
  Frame->FillHeaderPopupMenu();
  QAction* user = HeaderEntry(*Frame, "User");
  EXPECT_FALSE(user->isEnabled());
  Frame->HeaderPopMenuClick(user);
  EXPECT_FALSE(Tree()->isColumnHidden(ltcUser));
  EXPECT_EQ(Frame->HeaderPopupMenu()->actions().size(), ltcColumnCount);
}

TEST_F(LogTreeFrameTest, ColumnsStartAtTheirWidthsAndKeepTheirLimits) {
  QHeaderView* header = Tree()->header();
  for (int column = 0; column < ltcColumnCount; ++column) {
    const TZRKLogTreeColumnInfo& info = LogTreeColumnInfo(column);
    // The Time column is only checked as a lower bound, since it may be wider than its listed
    // width; every other column must start at exactly its listed width.
    if (column == ltcTime)
      EXPECT_GE(header->sectionSize(column), info.Width);  // wide enough for a time
    else
      EXPECT_EQ(header->sectionSize(column), info.Width) << column;
  }
  // Each column clamps its own size: asking for 500 gives Time 200, and asking for 5 gives Title
  // 40, while Time difference may shrink all the way to 0.
  header->resizeSection(ltcTime, 500);
  EXPECT_EQ(header->sectionSize(ltcTime), 200);
  header->resizeSection(ltcTitle, 5);
  EXPECT_EQ(header->sectionSize(ltcTitle), 40);
  header->resizeSection(ltcTimeDifference, 0);
  EXPECT_EQ(header->sectionSize(ltcTimeDifference), 0);
}

TEST_F(LogTreeFrameTest, FocusSelectionAndClickSignals) {
  TZRKLogTreeItem* a = Data(u"a");
  TZRKLogTreeItem* b = Data(u"b");
  // Flushing before the spies exist keeps the signals from adding the lines out of the counts
  // below.
  Frame->Flush();
  QSignalSpy focused(Frame.get(), &TLogTree::FocusedMessageChanged);
  QSignalSpy selection(Frame.get(), &TLogTree::SelectionChanged);
  QSignalSpy clicked(Frame.get(), &TLogTree::Clicked);

  // Selecting a line reports exactly one focus change, carrying the message of a, and the last
  // selection signal carries true.
  ASSERT_TRUE(Frame->SelectItem(a));
  ASSERT_EQ(focused.count(), 1);
  EXPECT_EQ(focused.last().at(0).value<TZRKLogMessage*>(), a->MessagePtr());
  ASSERT_GE(selection.count(), 1);
  EXPECT_TRUE(selection.last().at(0).toBool());
  EXPECT_EQ(Frame->SelectedItem(), a);

  Tree()->setFocus();
  // Down moves the focus from a to b, and the focus signal follows the keyboard, not only
  // SelectItem.
  QTest::keyClick(Tree(), Qt::Key_Down);
  EXPECT_EQ(focused.last().at(0).value<TZRKLogMessage*>(), b->MessagePtr());
  EXPECT_EQ(Frame->FocusedItem(), b);

  const QRect rect = Tree()->visualRect(Model()->IndexOf(a));
  // A click on the centre of a's row emits Clicked once, carrying the tree item rather than its
  // message.
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, rect.center());
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.last().at(0).value<TZRKLogTreeItem*>(), a);

  // Clearing the selection in the view itself still reaches the frame: the last selection signal
  // now carries false.
  Tree()->clearSelection();
  EXPECT_FALSE(selection.last().at(0).toBool());
  EXPECT_FALSE(Frame->HasSelection());
  EXPECT_EQ(Frame->SelectedItem(), nullptr);
}

TEST_F(LogTreeFrameTest, NewCommentTakesThePlaceOfTheSelectedLine) {
  Data(u"a");
  Enter(u"M");
  Data(u"b");
  TZRKLogTreeItem* c = Data(u"c");
  Frame->Flush();
  // Expanding makes b and c, which sit below M, visible rows, so c can be selected.
  Tree()->expandAll();
  ASSERT_TRUE(Frame->SelectItem(c));
  // A message of subtype SubtypeNewComment is placed directly above the selected line, under the
  // same parent. Its subtype is then changed to SubtypeComment.
  TZRKLogMessage* comment = Store.Data(u"Comment=here", SubtypeNewComment);
  TZRKLogTreeItem* line = Frame->AddMessage(comment, 8);
  Frame->Flush();
  EXPECT_EQ(Rows(), "a, EnterMethod=M(b, Comment=here, c)");
  EXPECT_TRUE(comment->MessageSubType().Equal(SubtypeComment));
  EXPECT_EQ(line->Parent(), c->Parent());
  EXPECT_EQ(Frame->SelectedItem(), c) << "the selection moved down with its line";

  // Without a selection: the first top-level line.
  Tree()->clearSelection();
  // With nothing selected, the new comment becomes row 0 at the top level.
  Frame->AddMessage(Store.Data(u"Comment=top", SubtypeNewComment), 8);
  Frame->Flush();
  EXPECT_EQ(Model()->index(0, 0).data().toString(), "Comment=top");
}

TEST_F(LogTreeFrameTest, DeletingAParentWithItsSelectedChild) {
  Data(u"a");
  TZRKLogTreeItem* method = Enter(u"M");
  TZRKLogTreeItem* child = Data(u"b");
  Leave(u"M");
  Frame->Flush();
  Tree()->expandAll();
  // The reference must turn false once the child's line is deleted, which the check after deleting
  // relies on.
  TZRKLogTreeItemRef current(child);
  auto* selection = Tree()->selectionModel();
  selection->select(Model()->IndexOf(method),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  selection->select(Model()->IndexOf(child),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // NoUpdate makes the child the current line without changing which rows are selected.
  selection->setCurrentIndex(Model()->IndexOf(child), QItemSelectionModel::NoUpdate);
  ASSERT_EQ(Frame->SelectedItems().size(), 2u);

  // As the Delete command does: messages first, then each one's line.
  std::vector<TZRKLogMessage*> messages;
  // The messages are collected before any deletion because deleting changes SelectedItems.
  // FindItemByData then skips the child, whose line has already gone with its parent.
  for (TZRKLogTreeItem* item : Frame->SelectedItems()) messages.push_back(item->MessagePtr());
  QSignalSpy focused(Frame.get(), &TLogTree::FocusedMessageChanged);
  for (TZRKLogMessage* message : messages)
    if (TZRKLogTreeItem* item = Frame->FindItemByData(message)) Frame->DeleteItem(item);
  // Only a and the leave line remain, since the leave line is a sibling of M and not one of its
  // children.
  EXPECT_EQ(Rows(), "a, LeaveMethod=M");
  EXPECT_FALSE(current);
  EXPECT_EQ(View.CurrentMethod(), nullptr);
  // The focused line went with its parent: the main window hears of it.
  ASSERT_GE(focused.count(), 1);
  TZRKLogMessage* told = focused.last().at(0).value<TZRKLogMessage*>();
  // The last focus report must not name the deleted child's message; it names whatever line is
  // focused now, or null when none is.
  EXPECT_NE(told, messages[1]);
  EXPECT_EQ(told, Frame->FocusedItem() ? Frame->FocusedItem()->MessagePtr() : nullptr);
}

TEST_F(LogTreeFrameTest, ClearThisForgetsLinesSelectionAndCurrentMethod) {
  Enter(u"A");
  TZRKLogTreeItem* x = Data(u"x");
  Frame->Flush();
  Frame->SelectItem(x);
  TZRKLogTreeItemRef bookmark(x);
  QSignalSpy focused(Frame.get(), &TLogTree::FocusedMessageChanged);
  QSignalSpy selection(Frame.get(), &TLogTree::SelectionChanged);
  // ClearThis must emit exactly one focus change with null and one selection change with false.
  Frame->ClearThis();
  EXPECT_EQ(Model()->rowCount(), 0);
  EXPECT_FALSE(bookmark);
  EXPECT_EQ(View.CurrentMethod(), nullptr);
  ASSERT_EQ(focused.count(), 1);
  EXPECT_EQ(focused.last().at(0).value<TZRKLogMessage*>(), nullptr);
  ASSERT_EQ(selection.count(), 1);
  EXPECT_FALSE(selection.last().at(0).toBool());
  // A line added after the clear becomes the only row, so no old line comes back.
  Data(u"y");
  Frame->Flush();
  EXPECT_EQ(Rows(), "y");
}

TEST_F(LogTreeFrameTest, AutoScrollFollowsTheNewestLineOnlyWhenOn) {
  QScrollBar* bar = Tree()->verticalScrollBar();
  for (int i = 0; i < 300; ++i) Data(u"line");
  // QTRY_COMPARE runs the event loop until all 300 lines are rows. Auto scroll is on by default,
  // so the bar must end at its maximum.
  QTRY_COMPARE(Model()->rowCount(), 300);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_GT(bar->maximum(), 0);

  // A line below a collapsed method does not move the view.
  Enter(u"M");
  Frame->Flush();
  EXPECT_EQ(bar->value(), bar->maximum());
  Tree()->scrollToTop();
  // This line goes below M, which is collapsed, so after the wait for pending passes the view
  // stays at the top.
  Data(u"inside");
  QTest::qWait(80);
  EXPECT_EQ(bar->value(), 0);

  View.SetAutoScroll(false);
  Leave(u"M");
  for (int i = 0; i < 20; ++i) Data(u"more");
  // 322 is the 300 lines, plus M (its inner line is nested), plus M's leave line as M's sibling,
  // plus the 20 new lines. With auto scroll off, the bar stays at 0.
  QTRY_COMPARE(Model()->rowCount(), 322);
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(LogTreeFrameTest, AHiddenPageCatchesUpWhenShown) {
  Frame->hide();
  for (int i = 0; i < 300; ++i) Data(u"line");
  QTRY_COMPARE(Model()->rowCount(), 300);
  Frame->show();
  QScrollBar* bar = Tree()->verticalScrollBar();
  // While hidden, lines still become rows. Once the frame is shown and laid out, the view catches
  // up to the newest line, which QTRY_VERIFY waits for.
  QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
}

TEST_F(LogTreeFrameTest, AMarkerErrorReachesTheCallerWithTheLineAdded) {
  auto bad = std::make_unique<TZRKLogColoredMarker>();
  // The title condition holds a regular expression that cannot be compiled, so applying this
  // marker to a new line fails.
  bad->FilterController().Add(u"Title", cmpRegExp, std::u16string_view(u"[unclosed"));
  bad->FilterController().Add(jmtOR);
  View.Markers().Add(std::move(bad));
  TZRKLogMessage* m = Store.Data(u"x");
  // The failure reaches the caller of AddMessage as an exception, yet the line is still stored and
  // becomes a row after flushing.
  EXPECT_ANY_THROW(Frame->AddMessage(m, 1));
  Frame->Flush();
  EXPECT_EQ(Rows(), "x");
  EXPECT_NE(Frame->FindItemByData(m), nullptr);
}

TEST_F(LogTreeFrameTest, MethodsExpandOnFocusAndWithAutoExpand) {
  TZRKLogTreeItem* closed = Enter(u"closed");
  Data(u"inside");
  Leave(u"closed");
  // Auto expand is turned on only after the first method was added, so only "open" is expanded by
  // it.
  View.SetAutoExpand(true);
  TZRKLogTreeItem* open = Enter(u"open");
  Data(u"visible");
  Frame->Flush();
  EXPECT_FALSE(Tree()->isExpanded(Model()->IndexOf(closed)));
  EXPECT_TRUE(Tree()->isExpanded(Model()->IndexOf(open)));
  EXPECT_TRUE(open->Expanded());
  // Making a collapsed method the current line expands it, and the item's own Expanded flag
  // follows the view both ways.
  Tree()->setCurrentIndex(Model()->IndexOf(closed));
  EXPECT_TRUE(Tree()->isExpanded(Model()->IndexOf(closed)));
  EXPECT_TRUE(closed->Expanded());
  Tree()->collapse(Model()->IndexOf(open));
  EXPECT_FALSE(open->Expanded());
}

TEST_F(LogTreeFrameTest, TypingSearchesTheTitles) {
  Data(u"alpha");
  Data(u"payment declined");
  TZRKLogTreeItem* target = Data(u"payload size");
  Frame->Flush();
  // The search starts from the first line. "payment declined" shares "pay" but not "payl", so the
  // fourth key decides the match.
  Frame->SelectItem(Frame->Core().First());
  Tree()->setFocus();
  QTest::keyClicks(Tree(), "payl");
  EXPECT_EQ(Frame->FocusedItem(), target);
}

TEST_F(LogTreeFrameTest, RowUnderTheMouseIsHotTracked) {
  TZRKLogTreeItem* a = Data(u"a");
  Frame->Flush();
  // The cast relies on the frame's tree being a TKwTreeView, which provides HotIndex.
  auto* view = static_cast<TKwTreeView*>(Tree());
  const QRect rect = Tree()->visualRect(Model()->IndexOf(a, 2));
  QMouseEvent move(QEvent::MouseMove, QPointF(rect.center()),
                   Tree()->viewport()->mapToGlobal(QPointF(rect.center())), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Tree()->viewport(), &move);
  // Hovering over column 2 makes the row's column-0 index hot, so the whole row is tracked. A
  // Leave event on the tree clears it.
  EXPECT_EQ(view->HotIndex(), Model()->IndexOf(a));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Tree(), &leave);
  EXPECT_FALSE(view->HotIndex().isValid());
}

TEST_F(LogTreeFrameTest, StripesFollowThePalette) {
  auto stripes = [&] {
    const QPalette p = Tree()->palette();
    return std::make_pair(p.color(QPalette::Active, QPalette::Base),
                          p.color(QPalette::Active, QPalette::AlternateBase));
  };
  QPalette light = Frame->palette();
  // The stripes take their colours from the frame's own palette: Base from Button and
  // AlternateBase from Light.
  EXPECT_EQ(stripes().first, light.color(QPalette::Button));
  EXPECT_EQ(stripes().second, light.color(QPalette::Light));
  EXPECT_TRUE(Tree()->alternatingRowColors());

  QPalette dark = light;
  dark.setColor(QPalette::Button, QColor(40, 40, 44));
  dark.setColor(QPalette::Light, QColor(52, 52, 56));
  // Setting a new palette on the frame restyles the tree at once, so a dark palette gives dark
  // stripes.
  Frame->setPalette(dark);
  EXPECT_EQ(stripes().first, QColor(40, 40, 44));
  EXPECT_EQ(stripes().second, QColor(52, 52, 56));
  // The selection stays as strong while the tree has no focus.
  EXPECT_EQ(Tree()->palette().color(QPalette::Inactive, QPalette::Highlight),
            dark.color(QPalette::Active, QPalette::Highlight));
}

}  // namespace

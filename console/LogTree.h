// The frame that shows one view as a log tree: one line per message the view
// accepts, the lines between a method's enter and leave messages nested below
// the enter line, coloured or hidden by the view's markers, in eight columns
// whose header menu shows and hides them.
//
// The main window creates one frame per open view, hands every message to
// every frame (IsValidMessageHere, then AddMessage or AddFlowMessage) and
// listens to the frame's signals. Adding a line never lays out or repaints
// by itself: new lines become rows, and the tree scrolls to the newest one
// (the view's AutoScroll), once per pass of the event loop at most.
//
//   auto* frame = new TLogTree(page);
//   frame->SetView(view);
//   frame->FillHeaderPopupMenu();
//   frame->SetImageProvider([&](int i) { return subtypeIcons.at(i); });
//   connect(frame, &TLogTree::FocusedMessageChanged, ...);
//   if (frame->IsValidMessageHere(*m)) frame->AddMessage(m, image);
//
// Lines are TZRKLogTreeItem pointers, valid until the line is deleted or the
// tree cleared; state that outlives a call (bookmarks, the current node)
// holds TZRKLogTreeItemRef, which turns null when its line goes.
#pragma once

#include <QElapsedTimer>
#include <QMetaType>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "console/LogTreeModel.h"
#include "console/core/LogTreeCore.h"
#include "console/core/LogTreeItemRef.h"

class IZRKAnnouncer;
class QAction;
class QMenu;
class TZRKLogMessage;
class TZRKLogTreeView;
class TZRKLogView;
class QTreeView;

Q_DECLARE_OPAQUE_POINTER(TZRKLogMessage*)
Q_DECLARE_METATYPE(TZRKLogMessage*)
Q_DECLARE_METATYPE(TZRKLogTreeItem*)

class TLogTree : public QWidget {
  Q_OBJECT

 public:
  explicit TLogTree(QWidget* parent = nullptr);
  // Does not touch the view (it may be gone already): a caller that keeps
  // the view calls SetView(nullptr) first.
  ~TLogTree() override;

  // The view shown (not owned: the views tree owns views).
  TZRKLogView* View() const { return FView; }
  void SetView(TZRKLogView* view);

  // Whether the view's filter chain accepts message (false without a view).
  // Raises EZRKRegExprError for a chain whose pattern does not compile.
  bool IsValidMessageHere(const TZRKLogMessage& message) const;
  // Adds a data message with image (an index of the subtype image list) and
  // returns its line. A SubtypeNewComment message becomes SubtypeComment and
  // goes to the place of the selected line, which moves down by one (to the
  // top without a selection); any other message is appended below the
  // current method. The view's markers then mark the line; a marker's error
  // is raised after the line is in.
  TZRKLogTreeItem* AddMessage(TZRKLogMessage* message, int image);
  // Adds an "EnterMethod" or "LeaveMethod" flow message when the view
  // accepts it and returns its line (null for other messages or when the
  // view rejects it).
  TZRKLogTreeItem* AddFlowMessage(TZRKLogMessage* message);
  // The first line, in tree order, whose message is message; null for none.
  TZRKLogTreeItem* FindItemByData(const TZRKLogMessage* message) const;
  // Removes every line; the view stays and its CurrentMethod becomes none.
  void ClearThis();
  // Inserts a separator line for message right after the line after, at its
  // level, drawn as a dotted line across the tree. Null when after is no
  // line of this tree.
  TZRKLogTreeItem* InsertSeparator(TZRKLogTreeItem* after, TZRKLogMessage* message);
  // Removes a line with the lines below it (their messages are not touched).
  void DeleteItem(TZRKLogTreeItem* item);
  // Makes room for count top-level lines (a hint, not a limit).
  void ReserveTopLevel(int count);

  // The header menu: one checked entry per column, captioned with its header
  // text; choosing one toggles its check mark and shows or hides its column.
  // The last shown column cannot be hidden.
  void FillHeaderPopupMenu();
  void HeaderPopMenuClick(QAction* sender);
  QMenu* HeaderPopupMenu() const { return mnuPopHeaders; }

  // The focused line (null when none).
  TZRKLogTreeItem* FocusedItem() const;
  // The selected line that commands act on: the focused line when it is
  // selected, otherwise the first selected line; null without a selection.
  TZRKLogTreeItem* SelectedItem() const;
  // Every selected line, in the order of the selection.
  std::vector<TZRKLogTreeItem*> SelectedItems() const;
  bool HasSelection() const;
  // Makes line the only selected line and the focused one and scrolls it
  // into view (its parents are expanded). Hidden lines cannot be selected:
  // false for them.
  bool SelectItem(TZRKLogTreeItem* item, bool toTop = false);
  // Scrolls to the last shown line.
  void ScrollToEnd();

  // The bookmark image of a line (-1 for none).
  void SetSecondImage(TZRKLogTreeItem* item, int image);
  // Repaints the lines of a message after its title or colour changed.
  void RefreshMessage(const TZRKLogMessage* message);

  void SetImageProvider(TZRKImageProvider provider);
  void SetBookmarkImageProvider(TZRKImageProvider provider);
  // The announcement pop-up that announcing markers add to (not owned).
  void SetAnnouncer(IZRKAnnouncer* announcer);
  // The pop-up menu of the lines (not owned; null for none).
  void SetLogPopupMenu(QMenu* menu);

  // Makes pending lines rows and scrolls now, instead of at the next pass
  // of the event loop.
  void Flush();
  // While held, new lines wait instead of becoming rows at the next pass of
  // the event loop (a log file loading behind its progress, where nothing
  // can be seen): they become rows in one go when the hold ends. Flush()
  // still publishes at once.
  void SetPublicationHeld(bool held);
  bool PublicationHeld() const { return FHeld; }

  TZRKLogTreeCore& Core() { return FModel->Core(); }
  TZRKLogTreeModel* Model() const { return FModel; }
  QTreeView* Tree() const;

 signals:
  // The focused line changed: its message, or null when no line has the
  // focus (after the tree was cleared).
  void FocusedMessageChanged(TZRKLogMessage* message);
  // The selection changed; hasSelection tells whether any line is selected.
  void SelectionChanged(bool hasSelection);
  // A line was clicked (the main window updates its call stack).
  void Clicked(TZRKLogTreeItem* item);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // A column's width when the frame is made (or the column shown again).
  int InitialWidth(int column) const;
  void FocusChanged(TZRKLogTreeItem* item);
  void SelectionMayHaveChanged();
  void QueueFlush();
  void FlushNow();
  void ApplyColumnVisibility(QAction* entry);
  void UpdateHeaderEntries();

  TZRKLogView* FView = nullptr;
  TZRKLogTreeModel* FModel;
  TZRKLogTreeView* eltLog;
  QMenu* mnuPopHeaders;
  // The newest line to scroll to, or the end of the tree.
  TZRKLogTreeItemRef FScrollTarget;
  bool FScrollToEnd = false;
  // New lines came while the frame was hidden and wanted scrolling.
  bool FScrollWhenShown = false;
  // What the signals told last.
  TZRKLogTreeItemRef FFocused;
  bool FFocusedSet = false;
  bool FHadSelection = false;
  bool FFlushQueued = false;
  bool FHeld = false;
  // A publication was asked for while held.
  bool FFlushWanted = false;
  QElapsedTimer FSinceFlush;
  qint64 FLastFlushCost = 0;
};

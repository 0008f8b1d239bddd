/*
 * Tests the log tree core through its public calls, each test on a tree with one view and a
 * listener attached. ShadowListener rebuilds the shown lines from the append, insert, remove and
 * clear notifications alone. TearDown compares that copy with the tree and runs the tree's own
 * sanity check, so every test also proves that its notifications add up. The tests cover method
 * nesting by enter and leave messages, markers, comments, separators, deletion, finding lines by
 * message, tree order, hiding, refs, and a seeded random mix of all of these.
 */
#include "console/core/LogTreeCore.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "console/core/ConsoleSubtypes.h"
#include "console/core/LogTreeListener.h"
#include "console/core/tests/LogTreeTestSupport.h"
#include "views/RegExp.h"

namespace {

using logtree_test::Dump;
using logtree_test::FakeAnnouncer;
using logtree_test::Feed;
using logtree_test::LineName;
using logtree_test::MessageStore;
using logtree_test::TitleMarker;

// Keeps its own copy of the shown lines from the notifications alone, the way
// a model does, so a test can tell whether what the tree reported adds up to
// what it holds.
class ShadowListener : public IZRKLogTreeListener {
 public:
  explicit ShadowListener(const TZRKLogTreeCore& tree) : FTree(tree) {}

  // FPending carries the parent from a Before call to the matching Appended or Inserted, so each
  // pair must arrive in that order.
  void BeforeAppend(TZRKLogTreeItem* parent) override { FPending = parent; }
  void Appended(TZRKLogTreeItem* item) override {
    // A top-level line has no parent; the copy files it under the key Root() gives.
    EXPECT_EQ(item->Parent() ? item->Parent() : FTree.Root(), FPending);
    Children(FPending).push_back(item);
    Copy(item);
  }
  void BeforeInsert(TZRKLogTreeItem* parent, int row) override {
    FPending = parent;
    FRow = row;
  }
  void Inserted(TZRKLogTreeItem* item) override {
    auto& list = Children(FPending);
    // The row may equal the list size, an insert at the end, but never exceed it.
    ASSERT_LE(FRow, static_cast<int>(list.size()));
    list.insert(list.begin() + FRow, item);
    Copy(item);
  }
  void BeforeRemove(TZRKLogTreeItem* item) override {
    TZRKLogTreeItem* parent = item->Parent() ? item->Parent() : FTree.Root();
    auto& list = Children(parent);
    auto it = std::find(list.begin(), list.end(), item);
    ASSERT_NE(it, list.end()) << "removing a line that was never shown";
    list.erase(it);
    // Drops the copies of the line's whole subtree, which goes with it.
    Forget(item);
  }
  void Removed() override {}
  void BeforeClear() override {}
  void Cleared() override { FShown.clear(); }
  void Changed(TZRKLogTreeItem* item) override { ++ChangedCount; }
  void ExpandRequested(TZRKLogTreeItem*) override { ++ExpandCount; }

  // Compares the copy with the tree's shown lines.
  void Check() const { Compare(FTree.Root()); }

  int ChangedCount = 0;
  int ExpandCount = 0;

 private:
  std::vector<TZRKLogTreeItem*>& Children(TZRKLogTreeItem* parent) { return FShown[parent]; }
  // A line that appears brings its shown lines below it along.
  void Copy(TZRKLogTreeItem* item) {
    auto& list = FShown[item];
    // Clearing first means a line that reappears, for example when unhidden, replaces its old copy
    // instead of adding to it.
    list.clear();
    for (int row = 0; row < FTree.ShownChildCount(item); ++row) {
      list.push_back(FTree.ShownChild(item, row));
      Copy(FTree.ShownChild(item, row));
    }
  }
  void Forget(TZRKLogTreeItem* item) {
    auto it = FShown.find(item);
    if (it == FShown.end()) return;
    // The children are copied before the erase, because erasing the map entry frees the vector the
    // loop would read.
    std::vector<TZRKLogTreeItem*> children = it->second;
    FShown.erase(it);
    for (TZRKLogTreeItem* child : children) Forget(child);
  }
  void Compare(const TZRKLogTreeItem* parent) const {
    auto it = FShown.find(const_cast<TZRKLogTreeItem*>(parent));
    std::vector<TZRKLogTreeItem*> expected;
    for (int row = 0; row < FTree.ShownChildCount(parent); ++row)
      expected.push_back(FTree.ShownChild(parent, row));
    // A parent with no entry, either never reported or without shown children, compares as an
    // empty list.
    const std::vector<TZRKLogTreeItem*> none;
    const auto& seen = it == FShown.end() ? none : it->second;
    ASSERT_EQ(seen, expected) << "under " << (parent->IsRoot() ? "root" : LineName(parent));
    for (const TZRKLogTreeItem* child : expected) Compare(child);
  }

  const TZRKLogTreeCore& FTree;
  std::map<TZRKLogTreeItem*, std::vector<TZRKLogTreeItem*>> FShown;
  TZRKLogTreeItem* FPending = nullptr;
  int FRow = 0;
};

class LogTreeCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tree.SetView(&View);
    Tree.SetListener(&Shadow);
  }
  void TearDown() override {
    Tree.CheckSanity();
    Shadow.Check();
  }

  MessageStore Store;
  TZRKLogView View{u"All entries", true};
  TZRKLogTreeCore Tree;
  // Declared after Tree because it holds a reference to it and members are built in declaration
  // order.
  ShadowListener Shadow{Tree};
};

struct NestingCase {
  const char* Name;
  std::vector<std::u16string> Steps;
  // The view's chain (empty: every message) and FlatView.
  const char16_t* Filter;
  bool Flat;
  // Lines by name with their children in parentheses, hidden lines in brackets, as the cases show.
  std::string Expected;
  // The current method's line after the steps ("" for none).
  std::string Current;
};

TEST_F(LogTreeCoreTest, MethodsNestByEnterAndLeave) {
  // A leave line sits beside its enter line, as in ">A(>B(x), <B), <A". In the third case "<A"
  // closes B, so A stays open and current. In the fifth, leaves are filtered out, nothing closes,
  // and >B nests inside >A.
  const NestingCase cases[] = {
      {"enter A, enter B, data, leave B, leave A",
       {u">A", u">B", u"x", u"<B", u"<A"},
       u"",
       false,
       ">A(>B(x), <B), <A",
       ""},
      {"leave with no open method goes to the top level",
       {u"x", u"<A", u"y"},
       u"",
       false,
       "x, <A, y",
       ""},
      {"leave closes the innermost level whatever its name",
       {u">A", u">B", u"<A", u"x"},
       u"",
       false,
       ">A(>B, <A, x)",
       ">A"},
      {"a view rejecting enter and leave shows everything flat",
       {u">A", u"x", u">B", u"y", u"<B", u"<A", u"z"},
       u"SELECT FROM TZRKLogMessage WHERE Title NOTCONTAINS \"Method=\" ",
       false,
       "x, y, z",
       ""},
      {"accepting the enter but rejecting the leave nests deeper",
       {u">A", u"x", u"<A", u">B", u"y", u"<B"},
       u"SELECT FROM TZRKLogMessage WHERE Title NOTCONTAINS \"LeaveMethod\" ",
       false,
       ">A(x, >B(y))",
       ">B"},
      {"a flat view keeps every line at the top and still follows the nesting",
       {u">A", u">B", u"x", u"<B", u"y"},
       u"",
       true,
       ">A, >B, x, <B, y",
       ">A"},
      {"other flow messages are not shown", {u">A", u"x"}, u"", false, ">A(x)", ">A"},
  };
  for (const NestingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from an empty tree with no open method, because its dump is compared from
    // scratch.
    Tree.ClearThis();
    View.FilterController().SetAsString(c.Filter);
    View.SetFlatView(c.Flat);
    Feed(Tree, Store, c.Steps);
    // A flow message other than enter or leave comes after every case's steps and must change
    // neither the dump nor the current method.
    Tree.AddFlowMessage(*Store.Flow(u"CreateCounter=n"));
    EXPECT_EQ(Dump(Tree), c.Expected);
    EXPECT_EQ(Tree.CurrentMethod() ? LineName(Tree.CurrentMethod()) : "", c.Current);
    // The view mirrors the tree's current method.
    EXPECT_EQ(View.CurrentMethod(), Tree.CurrentMethod());
    Tree.CheckSanity();
    Shadow.Check();
  }
}

TEST_F(LogTreeCoreTest, MethodLinesHaveTheirImagesAndAutoExpandExpands) {
  View.SetAutoExpand(true);
  Feed(Tree, Store, {u">A", u"x", u"<A"});
  TZRKLogTreeItem* enter = Tree.TopLevel(0);
  // The enter line, its data child and the leave line each have their own image number, checked as
  // 0, 5 and 1.
  EXPECT_EQ(enter->Image(), 0);
  EXPECT_TRUE(enter->Expanded());
  // One request, for the only enter line.
  EXPECT_EQ(Shadow.ExpandCount, 1);
  EXPECT_EQ(Tree.Child(enter, 0)->Image(), 5);
  EXPECT_EQ(Tree.TopLevel(1)->Image(), 1);
  EXPECT_TRUE(Tree.Child(enter, 0)->Reachable());

  View.SetAutoExpand(false);
  Feed(Tree, Store, {u">B", u"y"});
  EXPECT_FALSE(Tree.TopLevel(2)->Expanded());
  EXPECT_FALSE(Tree.Child(Tree.TopLevel(2), 0)->Reachable()) << "below a collapsed line";
}

TEST_F(LogTreeCoreTest, MarkersColourHideAndAnnounce) {
  FakeAnnouncer announcer;
  Tree.SetAnnouncer(&announcer);
  // No colour, with the third argument true: the dump shows this line hidden, in brackets, and the
  // announcer records it.
  View.Markers().Add(TitleMarker(u"secret", clNone, true));
  View.Markers().Add(TitleMarker(u"disk", 0x0000FF));
  View.Markers().Add(TitleMarker(u"disk", 0x00FF00));
  Feed(Tree, Store, {u"start", u">A", u"secret token", u"disk full", u"<A"});

  EXPECT_EQ(Dump(Tree), "start, >A([secret token], disk full), <A");
  TZRKLogTreeItem* method = Tree.TopLevel(1);
  EXPECT_EQ(Tree.ShownChildCount(method), 1);
  TZRKLogTreeItem* disk = Tree.ShownChild(method, 0);
  EXPECT_EQ(LineName(disk), "disk full");
  EXPECT_EQ(disk->Row(), 0);
  // Row counts only shown siblings, Index counts all of them: the hidden secret line comes first,
  // so "disk full" is row 0 but index 1.
  EXPECT_EQ(disk->Index(), 1);
  ASSERT_TRUE(disk->HasOwnBackground());
  EXPECT_EQ(Tree.OwnBackground(disk), 0x0000FFu) << "the first marker that takes a line acts alone";
  EXPECT_FALSE(Tree.TopLevel(0)->HasOwnBackground());
  // Only the hidden line is announced.
  EXPECT_EQ(announcer.Entries, std::vector<std::string>{"secret token#4"});

  // A hidden line is still found by its message (navigation steps over it).
  TZRKLogTreeItem* secret = Tree.Child(method, 0);
  EXPECT_EQ(Tree.FindItemByData(&secret->Message()), secret);
  EXPECT_FALSE(secret->Reachable());
}

TEST_F(LogTreeCoreTest, MarkerThatFailsLeavesTheLineAddedAndRaises) {
  View.Markers().Add(TitleMarker(u"never", 0x0000FF));
  auto bad = std::make_unique<TZRKLogColoredMarker>();
  // An unclosed group makes the regular expression fail when the marker is tried.
  bad->FilterController().Add(u"Title", cmpRegExp, std::u16string_view(u"(unclosed"));
  bad->FilterController().Add(jmtOR);
  View.Markers().Add(std::move(bad));
  TZRKLogMessage* message = Store.Data(u"line");
  EXPECT_THROW(Tree.AddMessage(*message, 2), EZRKRegExprError);
  // The line is already in the tree when the marker throws; it stays and can still be found.
  ASSERT_EQ(Tree.TopLevelCount(), 1);
  EXPECT_EQ(Tree.FindItemByData(message), Tree.TopLevel(0));
  EXPECT_FALSE(Tree.TopLevel(0)->HasOwnBackground());
}

TEST_F(LogTreeCoreTest, NewCommentGoesToTheSelectionOfTheFirstTreeOnly) {
  Feed(Tree, Store, {u"a", u">A", u"b", u"c"});
  TZRKLogTreeItem* method = Tree.TopLevel(1);
  TZRKLogTreeItem* selected = Tree.Child(method, 1);  // "c"

  TZRKLogMessage* comment = Store.Data(u"Comment=look here", SubtypeNewComment);
  TZRKLogTreeCore other;
  TZRKLogView otherView(u"Other");
  other.SetView(&otherView);
  Feed(other, Store, {u"a", u"b"});

  // The first tree places the comment after the selection and rewrites its subtype to an ordinary
  // comment, and that is what the second tree then sees.
  TZRKLogTreeItem* line = Tree.AddMessage(*comment, 9, selected);
  EXPECT_TRUE(comment->MessageSubType().Equal(SubtypeComment));
  EXPECT_EQ(Dump(Tree), "a, >A(b, Comment=look here, c)");
  EXPECT_EQ(line->Parent(), method);
  // "c" was index 1 under the method; the comment takes index 1, and "c" moves to 2.
  EXPECT_EQ(selected->Index(), 2) << "the selected line moves down by one";
  EXPECT_EQ(Tree.CurrentMethod(), method) << "a comment opens or closes nothing";

  // A later tree sees an ordinary comment and appends it, whatever is selected.
  other.AddMessage(*comment, 9, other.TopLevel(0));
  EXPECT_EQ(Dump(other), "a, b, Comment=look here");

  // Without a selection a new comment becomes the first top-level line.
  Tree.AddMessage(*Store.Data(u"Comment=first", SubtypeNewComment), 9, nullptr);
  EXPECT_EQ(LineName(Tree.TopLevel(0)), "Comment=first");
  other.CheckSanity();
}

TEST_F(LogTreeCoreTest, SeparatorFollowsTheLineAndItsSubtree) {
  Feed(Tree, Store, {u"a", u">A", u"b", u"<A", u"c"});
  TZRKLogTreeItem* method = Tree.TopLevel(1);
  TZRKLogMessage* separator = Store.Data(u"~~@~~", SubtypeControl);
  // The separator goes after the line's whole subtree, so it lands between ">A(b)" and the leave
  // line "<A".
  TZRKLogTreeItem* line = Tree.InsertSeparator(method, *separator);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->IsSeparator());
  EXPECT_EQ(line->Image(), -1);
  EXPECT_EQ(Dump(Tree), "a, >A(b), ~, <A, c");
  EXPECT_EQ(Tree.FindItemByData(separator), line);

  // Separator lines of a view that hides them are there, hidden.
  View.SetVisibleSeparator(false);
  // The same message again, so two lines now show it.
  TZRKLogTreeItem* hidden = Tree.InsertSeparator(Tree.Child(method, 0), *separator);
  EXPECT_EQ(Dump(Tree), "a, >A(b, [~]), ~, <A, c");
  EXPECT_TRUE(hidden->Hidden());
  EXPECT_EQ(Tree.FindItemByData(separator), hidden) << "the first line in tree order";
  Tree.DeleteItem(hidden);
  EXPECT_EQ(Tree.FindItemByData(separator), line);
  // With no line to follow, nothing is inserted.
  EXPECT_EQ(Tree.InsertSeparator(nullptr, *separator), nullptr);
}

TEST_F(LogTreeCoreTest, DeletingAParentAndItsChildNeverTouchesFreedLines) {
  Feed(Tree, Store, {u"a", u">A", u"b", u">B", u"c"});
  TZRKLogTreeItem* outer = Tree.TopLevel(1);
  TZRKLogTreeItem* child = Tree.Child(outer, 0);
  TZRKLogTreeItemRef bookmark(child);
  TZRKLogTreeItemRef current(Tree.Child(Tree.Child(outer, 1), 0));
  TZRKLogTreeItemRef kept(Tree.TopLevel(0));
  ASSERT_EQ(LineName(Tree.CurrentMethod()), ">B");

  // The main window takes the messages of the selected lines first, then
  // finds and deletes each one's line: the child is gone with its parent.
  const std::vector<const TZRKLogMessage*> selected = {&outer->Message(), &child->Message()};
  // Once the parent is deleted, the child's look-up returns null, so the loop deletes only the
  // parent and never a line that was already freed.
  for (const TZRKLogMessage* message : selected)
    if (TZRKLogTreeItem* line = Tree.FindItemByData(message)) Tree.DeleteItem(line);

  EXPECT_EQ(Dump(Tree), "a");
  // ItemCount counts every line: of the five fed, only "a" is left.
  EXPECT_EQ(Tree.ItemCount(), 1u);
  // Refs to lines inside the deleted subtree turn false.
  EXPECT_FALSE(bookmark);
  EXPECT_FALSE(current);
  EXPECT_EQ(kept.Get(), Tree.TopLevel(0));
  EXPECT_EQ(Tree.CurrentMethod(), nullptr) << "its line went with the parent";
  EXPECT_EQ(View.CurrentMethod(), nullptr);
  for (const TZRKLogMessage* message : selected) EXPECT_EQ(Tree.FindItemByData(message), nullptr);

  Feed(Tree, Store, {u"d"});
  EXPECT_EQ(Dump(Tree), "a, d") << "new lines go to the top level again";
}

TEST_F(LogTreeCoreTest, ClearThisKeepsCurrentMethodValid) {
  TZRKLogTreeItemRef bookmark;
  Feed(Tree, Store, {u">A", u">B", u"x"});
  bookmark = Tree.Child(Tree.TopLevel(0), 0);
  Tree.ClearThis();
  EXPECT_EQ(Tree.CurrentMethod(), nullptr);
  EXPECT_EQ(View.CurrentMethod(), nullptr);
  EXPECT_FALSE(bookmark);
  EXPECT_EQ(Tree.ItemCount(), 0u);
  EXPECT_EQ(Tree.First(), nullptr);

  // With no method open after the clear, "<B" lands at the top level and "y" beside it.
  Feed(Tree, Store, {u"<B", u"y", u">C", u"z"});
  EXPECT_EQ(Dump(Tree), "<B, y, >C(z)");
}

TEST_F(LogTreeCoreTest, ChangingOrDroppingTheViewLeavesNoForeignCurrentMethod) {
  Feed(Tree, Store, {u">A"});
  ASSERT_NE(View.CurrentMethod(), nullptr);
  TZRKLogView next(u"Next");
  // Moving to another view hands the current method over and clears it in the old one.
  Tree.SetView(&next);
  EXPECT_EQ(View.CurrentMethod(), nullptr);
  EXPECT_EQ(next.CurrentMethod(), Tree.CurrentMethod());
  Tree.SetView(nullptr);
  EXPECT_EQ(next.CurrentMethod(), nullptr);
  EXPECT_FALSE(Tree.IsValidMessageHere(*Store.Data(u"x"))) << "no view accepts nothing";
  // The fixture's view goes back before TearDown's checks.
  Tree.SetView(&View);
}

TEST_F(LogTreeCoreTest, FindReturnsTheFirstLineInTreeOrder) {
  Feed(Tree, Store, {u"a", u">A", u"b"});
  TZRKLogMessage* shared = Store.Data(u"twice");
  TZRKLogTreeItem* late = Tree.AddMessage(*shared, 1);  // below >A
  Tree.SetItemHidden(Tree.TopLevel(0), true);
  // The same message again, now as a comment-like insertion at the top.
  shared->MessageSubType().SetAsGUID(SubtypeNewComment);
  // A null selection puts the new comment first at the top level, ahead of the earlier line for
  // the same message.
  TZRKLogTreeItem* early = Tree.AddMessage(*shared, 1, nullptr);
  EXPECT_EQ(Dump(Tree), "twice, [a], >A(b, twice)");
  EXPECT_EQ(Tree.FindItemByData(shared), early);
  Tree.DeleteItem(early);
  EXPECT_EQ(Tree.FindItemByData(shared), late) << "the next line showing it takes over";
  // After the delete, TopLevel(1) is >A; deleting it takes the late line with it, so no line shows
  // the message any more.
  Tree.DeleteItem(Tree.TopLevel(1));
  EXPECT_EQ(Tree.FindItemByData(shared), nullptr);
}

// Lines of numbered messages are filed by arrival number, the others by hash;
// whatever the numbers look like, every line is found until it goes, and
// found again once its message is shown anew (a reload after Clear view).
TEST_F(LogTreeCoreTest, FindFollowsEveryLineThroughDeletesClearsAndReloads) {
  struct Case {
    const char* Name;
    bool Numbered;
    uint32_t Skip;   // numbers left out after each message
    bool Twice;      // every other message from a second source with the same numbers
    bool Backwards;  // shown newest first
  };
  // Skip 3 leaves small gaps between numbers and 40 large ones. Twice gives two sources the same
  // numbers, so a number alone cannot tell messages apart. Backwards files the highest numbers
  // first.
  for (const Case c :
       {Case{"in order", true, 0, false, false}, Case{"small gaps", true, 3, false, false},
        Case{"sparse", true, 40, false, false}, Case{"without numbers", false, 0, false, false},
        Case{"numbers taken twice", true, 0, true, false},
        Case{"newest first", true, 0, false, true}}) {
    SCOPED_TRACE(c.Name);
    Tree.ClearThis();
    MessageStore store;
    MessageStore second;
    store.SetNumbered(c.Numbered);
    std::vector<TZRKLogMessage*> messages;
    for (int i = 0; i < 300; ++i) {
      const std::u16string title = ostro::U16(std::to_string(i));
      // Each store numbers its own messages, so with Twice the same numbers come up twice.
      messages.push_back(c.Twice && i % 2 ? second.Data(title) : store.Data(title));
      // Gaps are made only in the first store's numbering.
      store.SkipArrivals(c.Skip);
    }
    auto show = [&](const std::vector<TZRKLogMessage*>& list) {
      if (c.Backwards) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) Tree.AddMessage(**it, 2);
      } else {
        for (TZRKLogMessage* m : list) Tree.AddMessage(*m, 2);
      }
    };
    auto expectFound = [&](const std::vector<TZRKLogMessage*>& list, bool found) {
      for (TZRKLogMessage* m : list) {
        TZRKLogTreeItem* line = Tree.FindItemByData(m);
        ASSERT_EQ(line != nullptr, found) << ostro::U8(m->Title());
        if (line) {
          // The line found must show that very message, not another one with the same number.
          ASSERT_EQ(line->MessagePtr(), m);
        }
      }
    };
    show(messages);
    Tree.CheckSanity();
    expectFound(messages, true);

    // Delete every third line, the newest last.
    std::vector<TZRKLogMessage*> kept, deleted;
    for (size_t i = 0; i < messages.size(); ++i) (i % 3 ? kept : deleted).push_back(messages[i]);
    for (TZRKLogMessage* m : deleted) Tree.DeleteItem(Tree.FindItemByData(m));
    Tree.CheckSanity();
    expectFound(kept, true);
    expectFound(deleted, false);
    // Lines that come later still find their place.
    std::vector<TZRKLogMessage*> later;
    // Fifty messages with one title: lines are found by message, not by text.
    for (int i = 0; i < 50; ++i) later.push_back(store.Data(u"later"));
    show(later);
    Tree.CheckSanity();
    expectFound(later, true);
    expectFound(kept, true);

    Tree.ClearThis();
    Tree.CheckSanity();
    expectFound(messages, false);
    expectFound(later, false);

    // The same messages shown again keep their numbers.
    show(messages);
    show(later);
    Tree.CheckSanity();
    expectFound(messages, true);
    expectFound(later, true);
    // 300 plus 50 lines, none lost or doubled on the second showing.
    EXPECT_EQ(Tree.ItemCount(), messages.size() + later.size());
    Tree.ClearThis();  // before the messages go
  }
}

TEST_F(LogTreeCoreTest, TreeOrderWalksEveryLineBothWays) {
  Feed(Tree, Store, {u"a", u">A", u">B", u"b", u"<B", u"c", u"<A", u"d"});
  // The second child of >A is "<B"; once hidden, both walks still visit it, shown in brackets.
  Tree.SetItemHidden(Tree.Child(Tree.TopLevel(1), 1), true);
  std::vector<std::string> forward, backward;
  for (TZRKLogTreeItem* line = Tree.First(); line; line = Tree.Next(line))
    forward.push_back(LineName(line));
  for (TZRKLogTreeItem* line = Tree.Last(); line; line = Tree.Previous(line))
    backward.insert(backward.begin(), LineName(line));
  const std::vector<std::string> expected = {"a", ">A", ">B", "b", "[<B]", "c", "<A", "d"};
  EXPECT_EQ(forward, expected);
  EXPECT_EQ(backward, expected);
  // All 28 pairs of the eight lines, each checked in both directions.
  for (TZRKLogTreeItem* a = Tree.First(); a; a = Tree.Next(a))
    for (TZRKLogTreeItem* b = Tree.Next(a); b; b = Tree.Next(b)) {
      EXPECT_TRUE(Tree.Precedes(a, b));
      EXPECT_FALSE(Tree.Precedes(b, a));
    }
}

TEST_F(LogTreeCoreTest, HidingAndShowingKeepRowsInStep) {
  Feed(Tree, Store, {u"a", u"b", u"c", u"d", u"e"});
  Tree.SetItemHidden(Tree.TopLevel(1), true);
  Tree.SetItemHidden(Tree.TopLevel(3), true);
  EXPECT_EQ(Tree.ShownChildCount(Tree.Root()), 3);
  EXPECT_EQ(LineName(Tree.ShownChild(Tree.Root(), 2)), "e");
  // With b and d hidden, e is row 2; showing b again makes it 3, and showing d again makes it 4.
  EXPECT_EQ(Tree.TopLevel(4)->Row(), 2);
  Tree.CheckSanity();
  Shadow.Check();
  Tree.SetItemHidden(Tree.TopLevel(1), false);
  EXPECT_EQ(Tree.TopLevel(1)->Row(), 1);
  EXPECT_EQ(Tree.TopLevel(4)->Row(), 3);
  Tree.SetItemHidden(Tree.TopLevel(3), false);
  EXPECT_EQ(Tree.TopLevel(4)->Row(), 4);
  int changes = Shadow.ChangedCount;
  Tree.SetOwnBackground(Tree.TopLevel(2), 0x00FF00);
  Tree.SetSecondImage(Tree.TopLevel(2), 3);
  // Each change sends exactly one Changed notification.
  EXPECT_EQ(Shadow.ChangedCount, changes + 2);
  EXPECT_EQ(Tree.TopLevel(2)->SecondImage(), 3);
}

TEST_F(LogTreeCoreTest, RefsFollowTheirLineAndDieWithTheTree) {
  TZRKLogTreeItemRef outlives;
  {
    TZRKLogTreeCore temporary;
    temporary.SetView(&View);
    Feed(temporary, Store, {u"a"});
    outlives = temporary.First();
    TZRKLogTreeItemRef copy = outlives;
    EXPECT_EQ(copy.Get(), outlives.Get());
    EXPECT_EQ(copy.Tree(), &temporary);
    // The view is detached before the tree is destroyed at the end of the block.
    temporary.SetView(nullptr);
  }
  EXPECT_FALSE(outlives);
  EXPECT_EQ(outlives.Tree(), nullptr);
}

// Seeded runs of every operation, checking the structure and the reported
// changes after each step.
TEST_F(LogTreeCoreTest, RandomOperationsKeepTheTreeSane) {
  View.Markers().Add(TitleMarker(u"7", clNone));
  View.Markers().Add(TitleMarker(u"3", 0x00FFFF));
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    Tree.ClearThis();
    // Every fourth seed runs with a flat view.
    View.SetFlatView(seed % 4 == 0);
    // Some runs without arrival numbers (every line looked up by hash), the
    // others numbered with gaps now and then.
    Store.SetNumbered(seed % 3 != 0);
    std::vector<TZRKLogTreeItemRef> refs;
    // Lines coloured by hand, with their colour (0xFFFFFFFF: none); more
    // colours than the tree's palette holds.
    std::vector<std::pair<TZRKLogTreeItemRef, uint32_t>> colored;
    auto anyLine = [&]() -> TZRKLogTreeItem* {
      if (!Tree.ItemCount()) return nullptr;
      // Walks a random number of steps in tree order from the first line, so hidden and collapsed
      // lines can be picked too.
      size_t steps = random() % Tree.ItemCount();
      TZRKLogTreeItem* line = Tree.First();
      while (steps--) line = Tree.Next(line);
      return line;
    };
    for (int step = 0; step < 300; ++step) {
      // The operation is chosen by range: out of 100, 40 data, 15 enter, 13 leave, 5 comments, 5
      // separators, 6 deletes, 8 hide toggles, 3 refs, 2 colourings, 1 clear, and the last 2 a
      // message shown twice.
      const unsigned what = random() % 100;
      // Draws ending in 9 skip some numbers: 29 skips 10, while 19 skips none.
      if (what % 10 == 9) Store.SkipArrivals(what % 19);
      const std::u16string title = ostro::U16(std::to_string(random() % 1000));
      if (what < 40) {
        Tree.AddMessage(*Store.Data(title), 2);
      } else if (what < 55) {
        Tree.AddFlowMessage(*Store.Flow(u"EnterMethod=" + title));
      } else if (what < 68) {
        Tree.AddFlowMessage(*Store.Flow(u"LeaveMethod=" + title));
      } else if (what < 73) {
        Tree.AddMessage(*Store.Data(u"Comment=" + title, SubtypeNewComment), 2, anyLine());
      } else if (what < 78) {
        if (TZRKLogTreeItem* line = anyLine())
          Tree.InsertSeparator(line, *Store.Data(u"~~@~~", SubtypeControl));
      } else if (what < 84) {
        if (TZRKLogTreeItem* line = anyLine()) Tree.DeleteItem(line);
      } else if (what < 92) {
        if (TZRKLogTreeItem* line = anyLine()) Tree.SetItemHidden(line, !line->Hidden());
      } else if (what < 95) {
        refs.emplace_back(anyLine());
      } else if (what < 97) {
        for (int n = 0; n < 4; ++n) {
          TZRKLogTreeItem* line = anyLine();
          if (!line) break;
          const uint32_t color = random() % 30;
          // Colour 0 means clearing, recorded as 0xFFFFFFFF; 1 to 29 are set as they are.
          if (color == 0)
            Tree.ClearOwnBackground(line);
          else
            Tree.SetOwnBackground(line, color);
          colored.emplace_back(TZRKLogTreeItemRef(line), color ? color : 0xFFFFFFFFu);
        }
      } else if (what < 98) {
        Tree.ClearThis();
      } else if (TZRKLogTreeItem* line = anyLine()) {
        // The same message shown twice in one tree.
        Tree.AddMessage(*line->MessagePtr(), 2);
      }
      // CheckSanity reports by throwing logic_error; the catch turns that into a failure that
      // names the step, its draw and the dump.
      try {
        Tree.CheckSanity();
      } catch (const std::logic_error& e) {
        FAIL() << e.what() << " after step " << step << " (" << what << "): " << Dump(Tree);
      }
      Shadow.Check();
      // A fatal assertion inside Shadow.Check ends only that helper, so the test has to stop here
      // itself.
      if (HasFatalFailure()) return;
    }
    // Every surviving ref still names this tree, through deletes and clears.
    for (const TZRKLogTreeItemRef& ref : refs) {
      if (ref) {
        EXPECT_EQ(ref.Tree(), &Tree);
      }
    }
    // Only lines whose refs survived count, and only their last colour: a later entry for the same
    // line overwrites the earlier one in the map.
    std::map<const TZRKLogTreeItem*, uint32_t> lastColor;
    for (const auto& [ref, color] : colored)
      if (ref) lastColor[ref.Get()] = color;
    for (const auto& [line, color] : lastColor) {
      EXPECT_EQ(line->HasOwnBackground(), color != 0xFFFFFFFFu);
      if (color != 0xFFFFFFFFu) EXPECT_EQ(Tree.OwnBackground(line), color);
    }
  }
}

}  // namespace

// How a log tree keeps what its small lines do not hold themselves: which
// tree a line belongs to, and the backgrounds markers give lines.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console/core/LogTreeCore.h"
#include "console/core/tests/LogTreeTestSupport.h"

namespace {

using logtree_test::Feed;
using logtree_test::MessageStore;
using logtree_test::TitleMarker;

// Lines of several trees, made in turns so that their storage blocks
// alternate, each name their own tree and are found by their message; a tree
// refuses lines of another.
TEST(LogTreeStorageTest, LinesFindTheirTreeAmongManyTrees) {
  MessageStore store;
  TZRKLogView view{u"All entries", true};
  std::vector<std::unique_ptr<TZRKLogTreeCore>> trees;
  for (int i = 0; i < 3; ++i) {
    trees.push_back(std::make_unique<TZRKLogTreeCore>());
    trees.back()->SetView(&view);
  }
  // Past one storage block per tree.
  constexpr int kLines = 5000;
  for (int n = 0; n < kLines; ++n)
    for (auto& tree : trees) tree->AddMessage(*store.Data(u"line"), 1);

  for (auto& tree : trees) {
    EXPECT_EQ(tree->Root()->Tree(), tree.get());
    size_t seen = 0;
    for (TZRKLogTreeItem* line = tree->First(); line; line = tree->Next(line)) {
      ASSERT_EQ(line->Tree(), tree.get()) << "line " << seen;
      ASSERT_EQ(tree->FindItemByData(line->MessagePtr()), line) << "line " << seen;
      ++seen;
    }
    EXPECT_EQ(seen, size_t(kLines));
    tree->CheckSanity();
  }

  // Another tree's line is no place to insert at or to delete.
  TZRKLogTreeCore& first = *trees[0];
  TZRKLogTreeCore& second = *trees[1];
  TZRKLogTreeItem* foreign = second.Last();
  EXPECT_EQ(first.InsertSeparator(foreign, *store.Data(u"~~@~~")), nullptr);
  first.DeleteItem(foreign);
  EXPECT_EQ(second.Last(), foreign);
  EXPECT_EQ(second.ItemCount(), size_t(kLines));

  // A reference follows a line into whichever tree holds it.
  TZRKLogTreeItemRef ref(foreign);
  EXPECT_EQ(ref.Tree(), &second);
  ref = first.First();
  EXPECT_EQ(ref.Tree(), &first);

  // Storage given back by one tree and taken by the next still names the
  // tree that holds it now.
  first.ClearThis();
  EXPECT_FALSE(ref);
  trees.erase(trees.begin() + 2);
  TZRKLogTreeCore fresh;
  fresh.SetView(&view);
  for (int n = 0; n < kLines; ++n) {
    first.AddMessage(*store.Data(u"again"), 1);
    fresh.AddMessage(*store.Data(u"new"), 1);
  }
  for (TZRKLogTreeCore* tree : {&first, &fresh}) {
    for (TZRKLogTreeItem* line = tree->First(); line; line = tree->Next(line)) {
      ASSERT_EQ(line->Tree(), tree);
      ASSERT_EQ(tree->FindItemByData(line->MessagePtr()), line);
    }
  }
  first.CheckSanity();
  fresh.CheckSanity();
  for (auto& tree : trees) tree->SetView(nullptr);
  fresh.SetView(nullptr);
}

// Lines coloured in more colours than the tree's palette holds keep each
// its own colour, through recolouring, clearing, deleting and clearing the
// tree; the check of the structure sees no colour left behind by a line
// that is gone.
TEST(LogTreeStorageTest, OwnBackgroundsOfManyColoursFollowTheirLines) {
  MessageStore store;
  TZRKLogView view{u"All entries", true};
  TZRKLogTreeCore tree;
  tree.SetView(&view);
  constexpr int kLines = 60;
  Feed(tree, store, std::vector<std::u16string>(kLines, u"x"));
  std::map<int, uint32_t> expected;
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    tree.CheckSanity();
    for (int i = 0; i < tree.TopLevelCount(); ++i) {
      const TZRKLogTreeItem* line = tree.TopLevel(i);
      auto it = expected.find(i);
      ASSERT_EQ(line->HasOwnBackground(), it != expected.end()) << "line " << i;
      if (it != expected.end()) ASSERT_EQ(tree.OwnBackground(line), it->second) << "line " << i;
    }
  };
  // Colour 0 (black) is a colour like any other; 40 colours in all.
  for (int i = 0; i < kLines; ++i) {
    const uint32_t color = uint32_t(i % 40) * 0x010203u;
    tree.SetOwnBackground(tree.TopLevel(i), color);
    expected[i] = color;
  }
  check("coloured");

  struct Change {
    int Line;
    int Color;  // -1: no colour of its own
  };
  const Change changes[] = {
      {0, 39},  // a palette colour for one past the palette's room
      {39, 0},  // and back
      {45, 45}, {50, -1}, {2, -1}, {2, 2}, {59, 59}, {59, 1},
  };
  for (const Change& c : changes) {
    TZRKLogTreeItem* line = tree.TopLevel(c.Line);
    if (c.Color < 0) {
      tree.ClearOwnBackground(line);
      expected.erase(c.Line);
    } else {
      tree.SetOwnBackground(line, uint32_t(c.Color) * 0x010203u);
      expected[c.Line] = uint32_t(c.Color) * 0x010203u;
    }
  }
  check("recoloured");

  // Deleting lines forgets their colours; the others keep theirs.
  for (int i = kLines - 1; i >= 0; i -= 3) {
    tree.DeleteItem(tree.TopLevel(i));
    std::map<int, uint32_t> shifted;
    for (const auto& [index, color] : expected)
      if (index != i) shifted[index > i ? index - 1 : index] = color;
    expected.swap(shifted);
  }
  check("after deletes");

  // New lines reuse the storage of deleted ones and start without a colour.
  Feed(tree, store, std::vector<std::u16string>(20, u"y"));
  check("after reuse");

  tree.ClearThis();
  expected.clear();
  Feed(tree, store, std::vector<std::u16string>(20, u"z"));
  for (int i = 0; i < 20; ++i) {
    tree.SetOwnBackground(tree.TopLevel(i), 0x00FF0000u + uint32_t(i));
    expected[i] = 0x00FF0000u + uint32_t(i);
  }
  check("after clearing the tree");

  // A marker's colour reaches the line the same way.
  view.Markers().Add(TitleMarker(u"marked", 0x00123456));
  tree.AddMessage(*store.Data(u"marked line"), 1);
  EXPECT_EQ(tree.OwnBackground(tree.Last()), 0x00123456u);
  tree.CheckSanity();
  tree.SetView(nullptr);
}

}  // namespace

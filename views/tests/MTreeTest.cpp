/*
 * Tests for TZRKMTree, a tree whose items each hold either a category or a view. Items are added
 * under a parent or at the top level, walked depth first with ForEach, found by their data, moved,
 * deleted with their subtree, and cleared. The fixture's helpers call CheckSanity after every Add,
 * and an empty string from it means the tree is consistent. The tree also tracks a root view and a
 * remembered root category. Deletes and clears must drop these when their items go, so the next
 * RootCategory call searches again.
 */
#include "views/MTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Utf.h"
#include "views/LogView.h"
#include "views/ViewCategory.h"

namespace {

class MTreeTest : public ::testing::Test {
 protected:
  // Adds a category item under `parent`, or at the top level when `parent` is null, then checks
  // that the tree is still consistent.
  TZRKMTreeItem* AddCategory(TZRKMTreeItem* parent, const char* caption) {
    TZRKMTreeItem* item = tree.Add(parent, std::make_unique<TZRKViewCategory>(ostro::U16(caption)));
    EXPECT_EQ(tree.CheckSanity(), "");
    return item;
  }
  // Adds a view item. `root` is passed to the TZRKLogView constructor and is used by the tests
  // that set a root view.
  TZRKMTreeItem* AddView(TZRKMTreeItem* parent, const char* name, bool root = false) {
    TZRKMTreeItem* item = tree.Add(parent, std::make_unique<TZRKLogView>(ostro::U16(name), root));
    EXPECT_EQ(tree.CheckSanity(), "");
    return item;
  }
  // Captions and names in depth-first order, each prefixed by its level.
  std::string Outline() const {
    std::string out;
    // The callback returns true so the walk continues to the end. Each item holds either a
    // category or a view, and that choice decides whether the caption or the name is printed.
    tree.ForEach([&out](TZRKMTreeItem& item) {
      out += std::to_string(item.Level());
      out +=
          item.Category() ? ostro::U8(item.Category()->Caption()) : ostro::U8(item.View()->Name());
      out += ' ';
      return true;
    });
    return out;
  }

  TZRKMTree tree;
};

TEST_F(MTreeTest, AddKeepsOrderParentsAndLevels) {
  TZRKMTreeItem* a = AddCategory(nullptr, "A");
  TZRKMTreeItem* b = AddCategory(a, "B");
  AddView(b, "v1");
  AddView(a, "v2");
  AddCategory(nullptr, "C");
  // The outline is depth first with the level before each caption. B and its view v1 come before
  // A's second child v2, and the top-level C comes last.
  EXPECT_EQ(Outline(), "0A 1B 2v1 1v2 0C ");
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), a);
  EXPECT_EQ(a->Count(), 2u);
  EXPECT_EQ(a->Child(1)->View()->Name(), u"v2");
  // Index is the item's position among its siblings, so v2, the second child of A, reports 1.
  EXPECT_EQ(a->Child(1)->Index(), 1u);
  // ItemCount counts items at every level: A, B, v1, v2 and C make 5.
  EXPECT_EQ(tree.ItemCount(), 5u);
}

TEST_F(MTreeTest, FindByData) {
  TZRKMTreeItem* a = AddCategory(nullptr, "A");
  TZRKMTreeItem* v = AddView(a, "v");
  EXPECT_EQ(tree.Find(a->Data()), a);
  EXPECT_EQ(tree.Find(v->View()), v);
  TZRKLogView stranger(u"x");
  EXPECT_EQ(tree.Find(&stranger), nullptr);
}

TEST_F(MTreeTest, RefusesWhatATreeCannotHold) {
  TZRKMTreeItem* v = AddView(nullptr, "leaf");
  // A view cannot take children, so adding a category under one throws.
  EXPECT_THROW(tree.Add(v, std::make_unique<TZRKViewCategory>(u"under a view")),
               std::invalid_argument);
  EXPECT_THROW(tree.Add(nullptr, nullptr), std::invalid_argument);
  TZRKMTree other;
  TZRKMTreeItem* foreign = other.Add(nullptr, std::make_unique<TZRKViewCategory>(u"F"));
  // An item that belongs to another tree is refused as a parent and as a delete target. The item
  // count stays at 1 and the tree stays consistent.
  EXPECT_THROW(tree.Add(foreign, std::make_unique<TZRKLogView>(u"v")), std::invalid_argument);
  EXPECT_THROW(tree.Delete(foreign), std::invalid_argument);
  EXPECT_EQ(tree.ItemCount(), 1u);
  EXPECT_EQ(tree.CheckSanity(), "");
}

TEST_F(MTreeTest, DeleteTakesTheSubtreeAndForgetsRootsInIt) {
  TZRKMTreeItem* a = AddCategory(nullptr, "A");
  TZRKMTreeItem* b = AddCategory(a, "B");
  TZRKMTreeItem* root = AddView(b, "All", true);
  AddCategory(nullptr, "C");
  // Both roots point inside A's subtree, so deleting A must forget them.
  tree.SetRootCategory(b->Category());
  tree.SetRootView(root->View());

  std::vector<std::string> deleted;
  tree.OnDeleteItem = [&deleted](TZRKMTree&, TZRKMTreeItem* item) {
    deleted.push_back(item->Category() ? ostro::U8(item->Category()->Caption())
                                       : ostro::U8(item->View()->Name()));
  };
  // Deleting A removes three items: A, B and the view All.
  tree.Delete(a);
  EXPECT_EQ(tree.CheckSanity(), "");
  // Deepest first, while still alive.
  EXPECT_EQ(deleted, (std::vector<std::string>{"All", "B", "A"}));
  EXPECT_EQ(Outline(), "0C ");
  EXPECT_EQ(tree.RootView(), nullptr);
  EXPECT_EQ(tree.RememberedRootCategory(), nullptr);
  // Searched again: the first remaining category.
  EXPECT_EQ(tree.RootCategory()->Caption(), u"C");
}

TEST_F(MTreeTest, RootCategoryIsSearchedDepthFirstAndRemembered) {
  AddView(nullptr, "top view");
  // A view is never taken as the root category, so a tree that holds only a view gives null.
  EXPECT_EQ(tree.RootCategory(), nullptr);
  TZRKMTreeItem* a = AddCategory(nullptr, "A");
  AddCategory(a, "A1");
  TZRKMTreeItem* b = AddCategory(nullptr, "B");
  // A is found depth first ahead of its child A1 and ahead of the later top-level B, and the
  // result is then remembered.
  EXPECT_EQ(tree.RootCategory(), a->Category());
  EXPECT_EQ(tree.RememberedRootCategory(), a->Category());
  tree.SetRootCategory(b->Category());
  EXPECT_EQ(tree.RootCategory(), b->Category());
  EXPECT_EQ(tree.CheckSanity(), "");
}

TEST_F(MTreeTest, MoveReparentsAndRefusesCycles) {
  TZRKMTreeItem* a = AddCategory(nullptr, "A");
  TZRKMTreeItem* b = AddCategory(a, "B");
  TZRKMTreeItem* v = AddView(a, "v");
  TZRKMTreeItem* c = AddCategory(nullptr, "C");
  // A moved item is appended as the last child of its new parent, so v follows nothing under C.
  tree.Move(v, c);
  EXPECT_EQ(tree.CheckSanity(), "");
  EXPECT_EQ(Outline(), "0A 1B 0C 1v ");
  // Three moves are refused: A under its own child B, A under itself, and C under a view.
  EXPECT_THROW(tree.Move(a, b), std::invalid_argument);
  EXPECT_THROW(tree.Move(a, a), std::invalid_argument);
  EXPECT_THROW(tree.Move(c, v), std::invalid_argument);
  // Moving to null makes B a top-level item placed after C, as the outline "0A 0C 1v 0B " shows.
  tree.Move(b, nullptr);
  EXPECT_EQ(tree.CheckSanity(), "");
  EXPECT_EQ(Outline(), "0A 0C 1v 0B ");
}

TEST_F(MTreeTest, ClearForgetsEverything) {
  TZRKMTreeItem* a = AddCategory(nullptr, "A");
  TZRKMTreeItem* v = AddView(a, "v", true);
  tree.SetRootView(v->View());
  // Calling RootCategory here leaves a remembered category, so the test also checks that Clear
  // forgets it.
  tree.RootCategory();
  tree.Clear();
  EXPECT_EQ(tree.CheckSanity(), "");
  EXPECT_EQ(tree.ItemCount(), 0u);
  EXPECT_EQ(tree.Count(), 0u);
  EXPECT_EQ(tree.RootView(), nullptr);
  EXPECT_EQ(tree.RootCategory(), nullptr);
}

TEST_F(MTreeTest, ForEachStopsEarly) {
  AddCategory(nullptr, "A");
  AddCategory(nullptr, "B");
  int visited = 0;
  // The callback returns false after the first visit, which stops the walk before B.
  tree.ForEach([&visited](TZRKMTreeItem&) { return ++visited < 1; });
  EXPECT_EQ(visited, 1);
}

TEST_F(MTreeTest, SerialsAreNeverReused) {
  TZRKMTreeItem* a = AddCategory(nullptr, "A");
  const uint64_t first = a->Serial();
  tree.Delete(a);
  TZRKMTreeItem* b = AddCategory(nullptr, "B");
  // A new item gets a serial different from the deleted one's, even though the tree was empty in
  // between.
  EXPECT_NE(b->Serial(), first);
}

// Deep nesting is walked without recursion: deleting, clearing and visiting
// a long chain of categories must not exhaust the stack.
TEST_F(MTreeTest, DeepTreesAreFreedWithoutRecursion) {
  TZRKMTreeItem* parent = nullptr;
  // Each category is added under the previous one, which builds a single chain whose last item is
  // at level 199999.
  for (int i = 0; i < 200000; ++i)
    parent = tree.Add(parent, std::make_unique<TZRKViewCategory>(u"c"));
  EXPECT_EQ(parent->Level(), 199999u);
  size_t count = 0;
  // The callback always returns true, so the walk visits all 200000 items.
  tree.ForEach([&count](TZRKMTreeItem&) { return ++count > 0; });
  EXPECT_EQ(count, 200000u);
  // Item(0) is the top of the chain, so deleting it removes the whole tree.
  tree.Delete(tree.Item(0));
  EXPECT_EQ(tree.ItemCount(), 0u);
}

}  // namespace

/*
 * Implements the views tree. An invisible root item owns the top-level items through unique_ptr
 * child lists, and FItems maps every other item's data pointer to its item, so Find and Contains
 * take one hash look-up. Add, Move and Delete keep the child lists, the parent links and the index
 * in step, and CheckSanity checks that they agree. Every walk uses an explicit stack instead of
 * recursion. GetAsXml and SetAsXml walk the tree and the XML in the same depth-first order, pass
 * other elements to the On* handlers, and collect load failures in FLoadProblems instead of
 * stopping.
 */
#include "views/MTree.h"

#include <exception>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/Utf.h"
#include "views/LogView.h"
#include "views/ViewCategory.h"

namespace {

// Every item of the subtree under top (top included), parents before children.
std::vector<TZRKMTreeItem*> PreOrder(TZRKMTreeItem* top) {
  std::vector<TZRKMTreeItem*> order;
  std::vector<TZRKMTreeItem*> stack{top};
  while (!stack.empty()) {
    TZRKMTreeItem* item = stack.back();
    stack.pop_back();
    order.push_back(item);
    // Children are pushed last-first so that Child(0) is popped next: for children A, B, C the
    // stack gets C, B, A and A comes out first.
    for (size_t i = item->Count(); i-- > 0;) stack.push_back(item->Child(i));
  }
  return order;
}

}  // namespace

// The invisible root holds no data and serial 0; real items are numbered from FNextSerial, which
// starts at 1, and CheckSanity relies on this.
TZRKMTree::TZRKMTree() : FRoot(new TZRKMTreeItem(nullptr, nullptr, 0)) {
  FRoot->FIsRoot = true;
}

TZRKMTree::~TZRKMTree() {
  // No events while the tree itself goes away.
  OnDeleteItem = nullptr;
  Clear();
}

TZRKMTreeItem* TZRKMTree::CheckParent(TZRKMTreeItem* parent, const char* what) const {
  // Null means the invisible root. The root itself also passes Contains and holds no view, so it
  // is accepted too.
  if (!parent) return FRoot.get();
  if (!Contains(parent))
    throw std::invalid_argument(std::string(what) + ": the parent item is not in this tree");
  if (parent->View()) throw std::invalid_argument(std::string(what) + ": a view cannot hold items");
  return parent;
}

bool TZRKMTree::Contains(const TZRKMTreeItem* item) const {
  // Any other item counts as contained only if the index maps its data back to this exact item; an
  // item with no data fails.
  if (item == FRoot.get()) return true;
  if (!item || !item->Data()) return false;
  auto it = FItems.find(item->Data());
  return it != FItems.end() && it->second == item;
}

TZRKMTreeItem* TZRKMTree::Add(TZRKMTreeItem* parent, std::unique_ptr<IZRKXMLSerializable> data) {
  if (!data) throw std::invalid_argument("Add: no data object");
  if (!dynamic_cast<TZRKViewCategory*>(data.get()) && !dynamic_cast<TZRKLogView*>(data.get()))
    throw std::invalid_argument("Add: the data object is neither a category nor a view");
  TZRKMTreeItem* owner = CheckParent(parent, "Add");
  // The key is taken before data is moved into the item, after which data is empty.
  const IZRKXMLSerializable* key = data.get();
  auto item =
      std::unique_ptr<TZRKMTreeItem>(new TZRKMTreeItem(owner, std::move(data), FNextSerial++));
  TZRKMTreeItem* result = item.get();
  owner->FChildren.push_back(std::move(item));
  FItems.emplace(key, result);
  return result;
}

void TZRKMTree::Move(TZRKMTreeItem* item, TZRKMTreeItem* newParent) {
  if (!item || item == FRoot.get() || !Contains(item))
    throw std::invalid_argument("Move: the item is not in this tree");
  TZRKMTreeItem* owner = CheckParent(newParent, "Move");
  // Walks up from the new parent to the invisible root. Moving A into its grandchild C visits C,
  // B, A and refuses; moving A into itself refuses at once.
  for (TZRKMTreeItem* p = owner; p; p = p->FParent)
    if (p == item) throw std::invalid_argument("Move: an item cannot move into its own subtree");
  auto& from = item->FParent->FChildren;
  size_t index = item->Index();
  // The unique_ptr is moved out first, so erasing the slot does not free the item.
  std::unique_ptr<TZRKMTreeItem> held = std::move(from[index]);
  from.erase(from.begin() + static_cast<std::ptrdiff_t>(index));
  // Serial, data and index entry stay as they were; only the parent link and the position change.
  held->FParent = owner;
  owner->FChildren.push_back(std::move(held));
}

TZRKMTreeItem* TZRKMTree::Find(const IZRKXMLSerializable* data) const {
  auto it = FItems.find(data);
  return it == FItems.end() ? nullptr : it->second;
}

void TZRKMTree::Delete(TZRKMTreeItem* item) {
  if (!item || item == FRoot.get() || !Contains(item))
    throw std::invalid_argument("Delete: the item is not in this tree");
  // Reversing the pre-order puts every child before its parent, so handlers see the deepest items
  // first while all data is still alive.
  std::vector<TZRKMTreeItem*> order = PreOrder(item);
  if (OnDeleteItem)
    for (auto it = order.rbegin(); it != order.rend(); ++it) OnDeleteItem(*this, *it);
  // Remembered roots and index entries are dropped while the data pointers are still valid to
  // compare.
  for (TZRKMTreeItem* doomed : order) {
    if (doomed->Data() == FRootCategory) FRootCategory = nullptr;
    if (doomed->Data() == FRootView) FRootView = nullptr;
    FItems.erase(doomed->Data());
  }
  // Free the deepest items first, so that freeing never recurses through a
  // deep subtree.
  for (auto it = order.rbegin(); it != order.rend(); ++it) (*it)->FChildren.clear();
  // Erasing from the parent's list frees the item and its data; its children were already freed by
  // the loop above.
  auto& siblings = item->FParent->FChildren;
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(item->Index()));
}

void TZRKMTree::Clear() {
  while (FRoot->Count() > 0) Delete(FRoot->Child(FRoot->Count() - 1));
  // Also forgets roots passed to SetRootCategory or SetRootView that were never in the tree.
  FRootCategory = nullptr;
  FRootView = nullptr;
}

void TZRKMTree::ForEach(const std::function<bool(TZRKMTreeItem& item)>& visit) const {
  std::vector<TZRKMTreeItem*> stack;
  // The invisible root itself is never visited; its children are pushed last-first so the first is
  // visited first.
  for (size_t i = FRoot->Count(); i-- > 0;) stack.push_back(FRoot->Child(i));
  while (!stack.empty()) {
    TZRKMTreeItem* item = stack.back();
    stack.pop_back();
    // A false return ends the whole walk, and the children of that item are not visited.
    if (!visit(*item)) return;
    for (size_t i = item->Count(); i-- > 0;) stack.push_back(item->Child(i));
  }
}

TZRKViewCategory* TZRKMTree::RootCategory() {
  if (!FRootCategory) {
    // Each visited item's Category() is stored, and the walk goes on while it is null, so it stops
    // at the first category; with no category FRootCategory ends up null.
    ForEach([this](TZRKMTreeItem& item) {
      FRootCategory = item.Category();
      return FRootCategory == nullptr;
    });
  }
  return FRootCategory;
}

// The pointer is not checked against the tree; CheckSanity reports one that is not in it.
void TZRKMTree::SetRootCategory(TZRKViewCategory* category) {
  FRootCategory = category;
}

void TZRKMTree::SetRootView(TZRKLogView* view) {
  FRootView = view;
}

std::string TZRKMTree::CheckSanity() const {
  // The root must have no parent, no data and the root flag.
  if (FRoot->FParent || FRoot->Data() || !FRoot->FIsRoot) return "the invisible root is damaged";
  size_t seen = 0;
  std::unordered_set<const TZRKMTreeItem*> visited{FRoot.get()};
  std::vector<TZRKMTreeItem*> stack{FRoot.get()};
  while (!stack.empty()) {
    TZRKMTreeItem* item = stack.back();
    stack.pop_back();
    for (size_t i = 0; i < item->Count(); ++i) {
      TZRKMTreeItem* child = item->Child(i);
      if (!child) return "a null child item";
      if (!visited.insert(child).second) return "an item is reachable twice";
      if (child->FParent != item) return "a child does not name its parent";
      if (child->FIsRoot) return "a second invisible root";
      if (!child->Data()) return "an item without data";
      if (!child->Category() && !child->View())
        return "an item holding neither a category nor a view";
      if (child->View() && child->Count() > 0) return "a view holds items";
      auto it = FItems.find(child->Data());
      if (it == FItems.end() || it->second != child) return "the data index misses an item";
      // Valid serials run from 1 to FNextSerial - 1.
      if (child->Serial() == 0 || child->Serial() >= FNextSerial)
        return "an item serial is out of range";
      ++seen;
      stack.push_back(child);
    }
  }
  // seen counts the items reached from the root; a smaller index would mean it still holds entries
  // for items no longer in the tree.
  if (seen != FItems.size()) return "the data index holds items that are not in the tree";
  if (FRootCategory && !Find(FRootCategory)) return "the root category is not in the tree";
  if (FRootView && !Find(FRootView)) return "the root view is not in the tree";
  return {};
}

IZRKXmlElementPtr TZRKMTree::GetAsXml() {
  IZRKXmlElementPtr views = CreateXmlElement(u"views");
  // Each entry: an item and the element its own element goes into.
  std::vector<std::pair<TZRKMTreeItem*, IZRKXmlElementPtr>> stack;
  // Top-level items go into the "views" element itself, pushed last-first to keep the tree's
  // order.
  for (size_t i = FRoot->Count(); i-- > 0;) stack.emplace_back(FRoot->Child(i), views);
  while (!stack.empty()) {
    auto [item, parentElement] = std::move(stack.back());
    stack.pop_back();
    IZRKXmlElementPtr element = item->Data()->GetAsXml();
    // A null element drops the item, and since its children are never pushed, its whole subtree
    // too.
    if (!element) continue;
    // Before the children, so that what the handler appends (a category's
    // rules) comes first inside the element.
    if (OnSaveElement) OnSaveElement(*this, element, item);
    parentElement->AppendChild(element);
    for (size_t i = item->Count(); i-- > 0;) stack.emplace_back(item->Child(i), element);
  }
  return views;
}

// Rethrows only to learn the type: a std::exception's what() is converted to UTF-16, anything else
// reads "unknown error". For example: View "Errors": followed by the message.
void TZRKMTree::NoteLoadProblem(const std::exception_ptr& failure, const std::u16string& where) {
  std::u16string text = where + u": ";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    text += ostro::U16(e.what());
  } catch (...) {
    text += u"unknown error";
  }
  FLoadProblems.push_back(std::move(text));
}

void TZRKMTree::SetAsXml(const IZRKXmlNodePtr& node) {
  // Clear fires OnDeleteItem for the old items before anything is read; the problem list is reset
  // even when node is null.
  Clear();
  FLoadProblems.clear();
  if (!node) return;
  // Children is the child list being read, Next the index of its next child, and Parent the item
  // that new items go under (null: the invisible root).
  struct Frame {
    IZRKXmlNodeListPtr Children;
    int Next;
    TZRKMTreeItem* Parent;
  };
  std::vector<Frame> stack{{node->ChildNodes(), 0, nullptr}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.Next >= frame.Children->Count()) {
      stack.pop_back();
      continue;
    }
    IZRKXmlNodePtr child = frame.Children->Item(frame.Next++);
    // Text and other non-element nodes are skipped.
    if (child->NodeType() != xntElement) continue;
    // Read out of frame before any push_back, which may move the stack's storage.
    TZRKMTreeItem* parent = frame.Parent;
    const std::u16string name = child->NodeName();
    if (name == u"category") {
      auto category = std::make_unique<TZRKViewCategory>();
      category->SetAsXml(child);
      TZRKViewCategory* read = category.get();
      TZRKMTreeItem* item = Add(parent, std::move(category));
      // The first category in document order becomes the remembered root category.
      if (!FRootCategory) FRootCategory = read;
      // The category's children are read before its later siblings, which matches the depth-first
      // order GetAsXml wrote.
      stack.push_back({child->ChildNodes(), 0, item});  // invalidates frame
    } else if (name == u"view") {
      auto view = std::make_unique<TZRKLogView>(u"", false);
      std::exception_ptr failure;
      // A view that fails part-way is still added with what it read, so it is not lost.
      try {
        view->SetAsXml(child);
      } catch (...) {
        failure = std::current_exception();
      }
      TZRKLogView* read = view.get();
      Add(parent, std::move(view));
      // When several views carry root, the last one read wins.
      if (read->Root()) FRootView = read;
      // The handler runs even for a view that failed part-way, before its problem is noted.
      if (OnViewLoaded) OnViewLoaded(*this, read);
      if (failure) NoteLoadProblem(failure, u"View \"" + read->Name() + u"\"");
    } else if (OnLoadElement) {
      try {
        OnLoadElement(*this, child, parent);
      } catch (...) {
        NoteLoadProblem(std::current_exception(), u"Element \"" + name + u"\"");
      }
    }
  }
}

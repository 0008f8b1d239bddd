// The views tree: categories (folders) holding categories and views, under
// one invisible root. The console keeps one tree for the program's life; the
// tree owns every category and view in it and frees an item's data when the
// item is deleted.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "views/MTreeItem.h"
#include "views/XmlSerializable.h"

class TZRKMTree : public IZRKXMLSerializable {
 public:
  using TViewLoadedEvent = std::function<void(TZRKMTree& sender, TZRKLogView* view)>;
  // parentItem is null for the invisible root.
  using TLoadElementEvent =
      std::function<void(TZRKMTree& sender, const IZRKXmlNodePtr& node, TZRKMTreeItem* parentItem)>;
  using TSaveElementEvent =
      std::function<void(TZRKMTree& sender, const IZRKXmlElementPtr& node, TZRKMTreeItem* item)>;
  // Fired for every item of a subtree that is being deleted (or cleared),
  // deepest items first, while the item and its data are still alive.
  using TDeleteItemEvent = std::function<void(TZRKMTree& sender, TZRKMTreeItem* item)>;

  TZRKMTree();
  ~TZRKMTree() override;
  TZRKMTree(const TZRKMTree&) = delete;
  TZRKMTree& operator=(const TZRKMTree&) = delete;

  // Adds an item holding data as the last child of parent (null: the invisible
  // root) and returns it. Throws std::invalid_argument when data is null or
  // neither a category nor a view, when parent holds a view (views are leaves),
  // or when parent is not an item of this tree.
  TZRKMTreeItem* Add(TZRKMTreeItem* parent, std::unique_ptr<IZRKXMLSerializable> data);
  // Moves item (with its subtree) to the end of newParent's children (null:
  // the invisible root). Refuses, like Add, a view as the new parent and a
  // move into the item's own subtree.
  void Move(TZRKMTreeItem* item, TZRKMTreeItem* newParent);
  // The item holding data, or null. One hash look-up.
  TZRKMTreeItem* Find(const IZRKXMLSerializable* data) const;
  // Deletes item with its subtree and frees their data. A remembered
  // RootCategory or RootView inside the subtree is forgotten.
  void Delete(TZRKMTreeItem* item);
  // Deletes every item; forgets RootCategory and RootView.
  void Clear();

  // Top-level items: the children of the invisible root.
  size_t Count() const { return FRoot->Count(); }
  TZRKMTreeItem* Item(size_t index) const { return FRoot->Child(index); }
  // Number of items, the invisible root not counted.
  size_t ItemCount() const { return FItems.size(); }
  // Visits every item depth-first, parents before children, children in
  // order; stops early when visit returns false. The tree must not change
  // during the visit.
  void ForEach(const std::function<bool(TZRKMTreeItem& item)>& visit) const;

  // The remembered root category; when none is remembered, the first category
  // in depth-first order becomes the remembered one. Null when the tree holds
  // no category.
  TZRKViewCategory* RootCategory();
  // The remembered category without the search.
  TZRKViewCategory* RememberedRootCategory() const { return FRootCategory; }
  void SetRootCategory(TZRKViewCategory* category);
  TZRKLogView* RootView() const { return FRootView; }
  void SetRootView(TZRKLogView* view);

  TViewLoadedEvent OnViewLoaded;
  TLoadElementEvent OnLoadElement;
  TSaveElementEvent OnSaveElement;
  TDeleteItemEvent OnDeleteItem;

  // A "views" element holding the categories and views in tree order; views
  // that are not persistent are left out.
  IZRKXmlElementPtr GetAsXml() override;
  // Clears the tree and reads a "views" element (see GetAsXml). An element
  // that cannot be read whole (a chain with a malformed subtype GUID, a rule
  // handler that raised) does not stop the reading: the object keeps what
  // was read, stays in the tree, and the failure is listed in LoadProblems.
  void SetAsXml(const IZRKXmlNodePtr& node) override;
  // What the last SetAsXml could not read, one text per element.
  const std::vector<std::u16string>& LoadProblems() const { return FLoadProblems; }

  // Debug check of the tree's invariants: parent and child links agree, the
  // data index matches the items, views are leaves, the remembered root
  // category and view are in the tree. Empty when everything holds, otherwise
  // a description of the first fault.
  std::string CheckSanity() const;

 private:
  TZRKMTreeItem* CheckParent(TZRKMTreeItem* parent, const char* what) const;
  bool Contains(const TZRKMTreeItem* item) const;
  void NoteLoadProblem(const std::exception_ptr& failure, const std::u16string& where);

  std::unique_ptr<TZRKMTreeItem> FRoot;
  std::unordered_map<const IZRKXMLSerializable*, TZRKMTreeItem*> FItems;
  uint64_t FNextSerial = 1;
  TZRKViewCategory* FRootCategory = nullptr;
  TZRKLogView* FRootView = nullptr;
  std::vector<std::u16string> FLoadProblems;
};

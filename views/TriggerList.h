// An ordered list of auto-view rules bound to the views tree: the console's
// list of the user's rules (and, separately, its six built-in ones). It owns
// its rules, asks them for views in order, and stores them in the views file
// inside the category they belong to, through the tree's element events.
#pragma once

#include <memory>
#include <vector>

#include "views/LogBaseTrigger.h"
#include "views/XmlSerializable.h"

class TZRKMTree;
class TZRKMTreeItem;
class TZRKViewCategory;

class TZRKTriggerList {
 public:
  // tree is not owned and must outlive the list.
  explicit TZRKTriggerList(TZRKMTree& tree);
  ~TZRKTriggerList();
  TZRKTriggerList(const TZRKTriggerList&) = delete;
  TZRKTriggerList& operator=(const TZRKTriggerList&) = delete;

  // The six built-in rules, in the order closing a view asks them:
  // application, host, session, process, thread, user, with the templates
  // "Application %application%", "Host %hostname%" and so on.
  static std::unique_ptr<TZRKTriggerList> CreateBuiltIn(TZRKMTree& tree);

  TZRKMTree& Tree() const { return FTree; }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Throws std::out_of_range outside 0..Count()-1.
  TZRKLogBaseTrigger* Item(int index) const;
  // Appends rule (bound to this list's tree) and returns it.
  TZRKLogBaseTrigger* Add(std::unique_ptr<TZRKLogBaseTrigger> rule);
  // Replaces the rule at index by rule (the old one is freed: its key set and
  // created views go with it).
  TZRKLogBaseTrigger* Replace(int index, std::unique_ptr<TZRKLogBaseTrigger> rule);
  void Delete(int index);
  int IndexOf(const TZRKLogBaseTrigger* rule) const;
  void Clear() { FItems.clear(); }

  // Asks every rule in order for a view for message and adds each view
  // returned to the tree under the item of that rule's RootCategory (at the
  // top level when the tree has no category). Returns the views added, in
  // order.
  std::vector<TZRKLogView*> AddAutoViews(const TZRKLogMessage& message);
  // Offers a closed view to the rules in order, stopping at the first that
  // made it; true when one did.
  bool DeleteCreatedView(const TZRKLogView* view);
  // Every rule whose category is category moves to the tree's RootCategory.
  // Rules notice a deleted category on their own as well (see
  // TZRKLogBaseTrigger::RootCategory); this makes the move explicit.
  void CategoryRemoved(const TZRKViewCategory* category);

  // The views file handlers. LoadElement reads an "autoview" element: a rule
  // of the first kind whose description equals its "trigger" reads it, gets
  // the parent item's category and is appended; other elements and unknown
  // kinds are skipped. SaveElement appends, to a category's element, the
  // "autoview" element of each rule of that category, in list order.
  void LoadElement(TZRKMTree& sender, const IZRKXmlNodePtr& node, TZRKMTreeItem* parentItem);
  void SaveElement(TZRKMTree& sender, const IZRKXmlElementPtr& node, TZRKMTreeItem* item);
  // Installs the two handlers on the tree (replacing any others); the
  // handlers are removed again when the list is destroyed.
  void BindElementEvents();
  // Appends to the "views" element the rules that have no category because
  // the tree holds none, so that they are not lost; they read back at the top
  // level and take the first category there will be.
  void SaveUncategorised(const IZRKXmlElementPtr& views);

 private:
  TZRKMTree& FTree;
  std::vector<std::unique_ptr<TZRKLogBaseTrigger>> FItems;
  bool FBound = false;
};

/*
 * Owns the auto-view rules and ties them to a views tree. On a message, each rule may produce a
 * view, which the tree receives under the rule's category. Once BindElementEvents has run, the
 * tree's load and save handlers call back into this list, so rules are read and written under
 * their category's element. SaveUncategorised writes the rules that have no category.
 */
#include "views/TriggerList.h"

#include <exception>
#include <stdexcept>

#include "views/LogApplicationTrigger.h"
#include "views/LogHostTrigger.h"
#include "views/LogProcessIdTrigger.h"
#include "views/LogSessionTrigger.h"
#include "views/LogThreadIdTrigger.h"
#include "views/LogUserTrigger.h"
#include "views/MTree.h"
#include "views/TriggerKinds.h"
#include "views/ViewCategory.h"

TZRKTriggerList::TZRKTriggerList(TZRKMTree& tree) : FTree(tree) {}

TZRKTriggerList::~TZRKTriggerList() {
  // The handlers refer to this list: they must not outlive it.
  if (FBound) {
    FTree.OnLoadElement = nullptr;
    FTree.OnSaveElement = nullptr;
  }
}

std::unique_ptr<TZRKTriggerList> TZRKTriggerList::CreateBuiltIn(TZRKMTree& tree) {
  auto list = std::make_unique<TZRKTriggerList>(tree);
  // Sets each built-in rule's template before adding it; the six are added in this order, which
  // differs from the registry's.
  auto add = [&list](std::unique_ptr<TZRKLogBaseTrigger> rule, std::u16string templ) {
    rule->SetTemplate(std::move(templ));
    list->Add(std::move(rule));
  };
  add(std::make_unique<TZRKLogApplicationTrigger>(), u"Application %application%");
  add(std::make_unique<TZRKLogHostTrigger>(), u"Host %hostname%");
  add(std::make_unique<TZRKLogSessionTrigger>(), u"Session %session%");
  add(std::make_unique<TZRKLogProcessIdTrigger>(), u"Process %processid%");
  add(std::make_unique<TZRKLogThreadIdTrigger>(), u"Thread %threadid%");
  add(std::make_unique<TZRKLogUserTrigger>(), u"User %user%");
  return list;
}

TZRKLogBaseTrigger* TZRKTriggerList::Item(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("Rule index out of range");
  return FItems[static_cast<size_t>(index)].get();
}

TZRKLogBaseTrigger* TZRKTriggerList::Add(std::unique_ptr<TZRKLogBaseTrigger> rule) {
  if (!rule) throw std::invalid_argument("No rule");
  // The rule's category is read before SetViewsTree and set again afterwards, so the rule keeps
  // the category it came with.
  TZRKViewCategory* category = rule->RootCategory();
  rule->SetViewsTree(&FTree);
  rule->SetRootCategory(category);
  FItems.push_back(std::move(rule));
  return FItems.back().get();
}

TZRKLogBaseTrigger* TZRKTriggerList::Replace(int index, std::unique_ptr<TZRKLogBaseTrigger> rule) {
  if (index < 0 || index >= Count()) throw std::out_of_range("Rule index out of range");
  if (!rule) throw std::invalid_argument("No rule");
  TZRKViewCategory* category = rule->RootCategory();
  rule->SetViewsTree(&FTree);
  rule->SetRootCategory(category);
  FItems[static_cast<size_t>(index)] = std::move(rule);
  return FItems[static_cast<size_t>(index)].get();
}

void TZRKTriggerList::Delete(int index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("Rule index out of range");
  FItems.erase(FItems.begin() + index);
}

int TZRKTriggerList::IndexOf(const TZRKLogBaseTrigger* rule) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == rule) return static_cast<int>(i);
  return -1;
}

std::vector<TZRKLogView*> TZRKTriggerList::AddAutoViews(const TZRKLogMessage& message) {
  std::vector<TZRKLogView*> added;
  for (const auto& rule : FItems) {
    std::unique_ptr<TZRKLogView> view = rule->GetAutoView(message);
    if (!view) continue;
    TZRKViewCategory* category = rule->RootCategory();
    // A rule without a category, or whose category the tree cannot find, adds its view with a null
    // parent.
    TZRKMTreeItem* parent = category ? FTree.Find(category) : nullptr;
    // The pointer is taken before the move; the tree owns the view, and the returned pointers do
    // not own it.
    TZRKLogView* made = view.get();
    FTree.Add(parent, std::move(view));
    added.push_back(made);
  }
  return added;
}

bool TZRKTriggerList::DeleteCreatedView(const TZRKLogView* view) {
  for (const auto& rule : FItems)
    if (rule->DeleteCreatedView(view)) return true;
  return false;
}

void TZRKTriggerList::CategoryRemoved(const TZRKViewCategory* category) {
  if (!category) return;
  // Unset, the rule takes the tree's root category when next asked, which by
  // then is no longer the removed one.
  for (const auto& rule : FItems)
    if (rule->RootCategory() == category) rule->SetRootCategory(nullptr);
}

void TZRKTriggerList::LoadElement(TZRKMTree& sender, const IZRKXmlNodePtr& node,
                                  TZRKMTreeItem* parentItem) {
  // Only autoview elements are rules; a trigger description that no registry kind has is skipped
  // without error.
  if (!node || node->NodeName() != u"autoview") return;
  std::unique_ptr<TZRKLogBaseTrigger> rule = TZRKTriggerKinds::Create(node->GetAttr(u"trigger"));
  if (!rule) return;
  // A read failure is held until the rule is stored, then rethrown to the tree's loader.
  std::exception_ptr failure;
  try {
    rule->SetAsXml(node);
  } catch (...) {
    failure = std::current_exception();
  }
  // Kept even when its template view had a chain that could not be read, so
  // that the rule is not lost when the file is written again.
  rule->SetViewsTree(&FTree);
  // The rule joins the category of the element it was found under, or none at the top level.
  rule->SetRootCategory(parentItem ? parentItem->Category() : nullptr);
  FItems.push_back(std::move(rule));
  if (failure) std::rethrow_exception(failure);
}

void TZRKTriggerList::SaveElement(TZRKMTree& sender, const IZRKXmlElementPtr& node,
                                  TZRKMTreeItem* item) {
  TZRKViewCategory* category = item ? item->Category() : nullptr;
  if (!category || !node) return;
  for (const auto& rule : FItems)
    if (rule->RootCategory() == category) node->AppendChild(rule->GetAsXml());
}

void TZRKTriggerList::BindElementEvents() {
  FBound = true;
  // The handlers capture this, so they must be unbound, as the destructor does, before the list
  // goes away.
  FTree.OnLoadElement = [this](TZRKMTree& sender, const IZRKXmlNodePtr& node,
                               TZRKMTreeItem* parent) { LoadElement(sender, node, parent); };
  FTree.OnSaveElement = [this](TZRKMTree& sender, const IZRKXmlElementPtr& node,
                               TZRKMTreeItem* item) { SaveElement(sender, node, item); };
}

void TZRKTriggerList::SaveUncategorised(const IZRKXmlElementPtr& views) {
  if (!views) return;
  // Rules with no category are written here, under the views element; SaveElement skips them.
  for (const auto& rule : FItems)
    if (!rule->RootCategory()) views->AppendChild(rule->GetAsXml());
}

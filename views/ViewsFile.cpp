/*
 * Turns the views tree, and optionally the user's auto-view rules, into the "settings" document
 * and back, and builds the first-start tree. Build and Read put the rule list's element handlers
 * on the tree through a scoped guard, so the tree's own handlers return when the write or read
 * ends, even if it throws. Save and Load wrap Build and Read with the document's file calls.
 */
#include "views/ViewsFile.h"

#include <filesystem>
#include <system_error>

#include "foundation/Stream.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/TriggerList.h"
#include "views/ViewCategory.h"

namespace {

// Puts the rules' element handlers on the tree for one read or write and the
// tree's own back afterwards.
class RuleHandlers {
 public:
  // The tree's current handlers are copied first. With no rules they stay in place and are simply
  // put back on destruction.
  RuleHandlers(TZRKMTree& tree, TZRKTriggerList* rules)
      : FTree(tree), FLoad(tree.OnLoadElement), FSave(tree.OnSaveElement) {
    if (!rules) return;
    tree.OnLoadElement = [rules](TZRKMTree& sender, const IZRKXmlNodePtr& node,
                                 TZRKMTreeItem* parent) {
      rules->LoadElement(sender, node, parent);
    };
    tree.OnSaveElement = [rules](TZRKMTree& sender, const IZRKXmlElementPtr& node,
                                 TZRKMTreeItem* item) { rules->SaveElement(sender, node, item); };
  }
  ~RuleHandlers() {
    FTree.OnLoadElement = std::move(FLoad);
    FTree.OnSaveElement = std::move(FSave);
  }
  RuleHandlers(const RuleHandlers&) = delete;
  RuleHandlers& operator=(const RuleHandlers&) = delete;

 private:
  TZRKMTree& FTree;
  TZRKMTree::TLoadElementEvent FLoad;
  TZRKMTree::TSaveElementEvent FSave;
};

}  // namespace

IZRKXmlDocumentPtr TZRKViewsFile::Build(TZRKMTree& tree, TZRKTriggerList* rules) {
  IZRKXmlDocumentPtr doc = CreateXmlDocument(u"settings", u"1.0");
  IZRKXmlElementPtr views;
  {
    RuleHandlers handlers(tree, rules);
    views = tree.GetAsXml();
  }
  // This runs after the guard's block has put the tree's own handlers back. The rules without a
  // category go straight under "views".
  if (rules) rules->SaveUncategorised(views);
  doc->DocumentElement()->AppendChild(views);
  return doc;
}

void TZRKViewsFile::Read(const IZRKXmlDocumentPtr& doc, TZRKMTree& tree, TZRKTriggerList* rules) {
  // The list is emptied before the read, so LoadElement's appends start from nothing instead of
  // adding to the old rules.
  if (rules) rules->Clear();
  IZRKXmlElementPtr root = doc ? doc->DocumentElement() : nullptr;
  IZRKXmlElementPtr views = root ? root->SelectSingleNode(u"views") : nullptr;
  RuleHandlers handlers(tree, rules);
  tree.SetAsXml(views);
}

void TZRKViewsFile::Save(const std::string& path, TZRKMTree& tree, TZRKTriggerList* rules) {
  Build(tree, rules)->SaveToFile(path);
}

bool TZRKViewsFile::Load(const std::string& path, TZRKMTree& tree, TZRKTriggerList* rules) {
  std::error_code error;
  // When the existence check itself fails (error set), this also counts as no file and returns
  // false.
  if (!std::filesystem::exists(path, error)) return false;
  IZRKXmlDocumentPtr doc = CreateXmlDocument();
  doc->LoadFromFile(path);
  Read(doc, tree, rules);
  return true;
}

void TZRKViewsFile::BuildDefault(TZRKMTree& tree) {
  tree.Clear();
  auto category = std::make_unique<TZRKViewCategory>(u"Views");
  TZRKViewCategory* views = category.get();
  // The raw pointers are taken before the unique_ptrs move into the tree, which then owns both
  // objects.
  TZRKMTreeItem* item = tree.Add(nullptr, std::move(category));
  auto view = std::make_unique<TZRKLogView>(u"All entries", true);
  TZRKLogView* all = view.get();
  tree.Add(item, std::move(view));
  tree.SetRootCategory(views);
  tree.SetRootView(all);
}

// The commands on views and view categories: new, edit and clone a view
// through the view dialog; add, rename and remove categories.
#include <QInputDialog>
#include <QMessageBox>
#include <QTabWidget>
#include <QTreeWidget>

#include "console/ConsoleActions.h"
#include "console/ConsoleCommands.h"
#include "console/LogTree.h"
#include "console/MainLogConsole.h"
#include "console/forms/ViewDialog.h"
#include "docksite/DockPanel.h"
#include "views/LogBaseTrigger.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/MTreeItem.h"
#include "views/TriggerList.h"
#include "views/ViewCategory.h"

namespace {
// The role under which each Views panel item stores, as a quintptr, a pointer to the object it
// shows; SelectedViewsItem casts it back.
constexpr int kDataRole = Qt::UserRole + 1;  // the Views panel's link to the views tree
}

// Maps the panel's current item to its views-tree node by turning the stored integer back into a
// pointer and searching the tree. The result is null when nothing is current, when the item stores
// 0, or when the tree no longer holds that object.
TZRKMTreeItem* TZRKConsoleCommands::SelectedViewsItem() const {
  QTreeWidgetItem* item = FWindow.ViewsPanelTree()->currentItem();
  if (!item) return nullptr;
  auto* data = reinterpret_cast<IZRKXMLSerializable*>(item->data(0, kDataRole).value<quintptr>());
  return data ? FWindow.ViewsTree().Find(data) : nullptr;
}

// Keeps only category nodes, so a selected view gives null.
TZRKMTreeItem* TZRKConsoleCommands::SelectedCategoryItem() const {
  TZRKMTreeItem* item = SelectedViewsItem();
  return item && item->Category() ? item : nullptr;
}

// When FPrompts.View is set it replaces the dialog entirely, including the move below, and its
// result alone decides acceptance.
bool TZRKConsoleCommands::RunViewDialog(TZRKLogView& view) {
  if (FPrompts.View) return FPrompts.View(view);
  TZRKViewDialog dialog(view, FWindow.ViewsTree(), &FWindow);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The view goes where the dialog placed it.
  TZRKMTree& tree = FWindow.ViewsTree();
  if (TZRKMTreeItem* item = tree.Find(&view)) {
    TZRKMTreeItem* category = dialog.SelectedCategory();
    if (item->Parent() != category) tree.Move(item, category);
  }
  return true;
}

// The tree takes ownership before the dialog runs, and `view` stays a raw pointer into the owned
// node. A cancelled dialog deletes the node again, so a rejected new view leaves nothing behind.
void TZRKConsoleCommands::AddViewAndShow(std::unique_ptr<TZRKLogView> owned,
                                         TZRKMTreeItem* category) {
  TZRKMTree& tree = FWindow.ViewsTree();
  TZRKLogView* view = owned.get();
  TZRKMTreeItem* item = tree.Add(category, std::move(owned));
  if (!RunViewDialog(*view)) {
    tree.Delete(item);
    return;
  }
  const int index = FWindow.CreateLogTreePage(view);
  FWindow.RebuildViewsList();
  // CreateLogTreePage returns an index into LogTrees, which PageOfFrame maps to a tab. A negative
  // page leaves the current tab as it is, yet PageChanged still runs.
  if (TLogTree* frame = FWindow.LogTrees().Get(index)) {
    const int page = FWindow.PageOfFrame(frame);
    if (page >= 0) FWindow.Pages()->setCurrentIndex(page);
  }
  FWindow.PageChanged();
}

// The category is found in order: the selected category, then the parent of a selected view, then
// the root category's node. If all fail, null is passed on to Add.
void TZRKConsoleCommands::NewView() {
  TZRKMTree& tree = FWindow.ViewsTree();
  TZRKMTreeItem* category = SelectedCategoryItem();
  if (!category)
    if (TZRKMTreeItem* selected = SelectedViewsItem()) category = selected->Parent();
  if (!category)
    if (TZRKViewCategory* root = tree.RootCategory()) category = tree.Find(root);
  AddViewAndShow(std::make_unique<TZRKLogView>(u"New View"), category);
}

void TZRKConsoleCommands::CloneView() {
  TZRKLogView* source = FWindow.CurrentView();
  if (!source) return;
  auto view = std::make_unique<TZRKLogView>(u"New View");
  view->Assign(*source);
  // The name is set again after Assign, so the clone is called "New View" whatever Assign copied.
  // It lands in the source's category, or a null parent when the source is not in the tree.
  view->SetName(u"New View");
  TZRKMTreeItem* item = FWindow.ViewsTree().Find(source);
  AddViewAndShow(std::move(view), item ? item->Parent() : nullptr);
}

void TZRKConsoleCommands::EditView() {
  TZRKLogView* view = FWindow.CurrentView();
  // The panel's selection wins only while that panel has focus and the selected node is a view;
  // otherwise the current view is edited.
  if (TZRKMTreeItem* selected = SelectedViewsItem();
      selected && selected->View() && FWindow.ViewsPanelTree()->hasFocus())
    view = selected->View();
  if (!view || !RunViewDialog(*view)) return;
  // After acceptance, the frame's dock caption and its tab text follow the view's new name.
  if (TLogTree* frame = FWindow.LogTrees().FindByView(view)) {
    if (auto* panel = qobject_cast<TZRKDockPanel*>(frame->parentWidget()))
      panel->SetCaption(QString::fromStdU16String(view->Name()));
    const int page = FWindow.PageOfFrame(frame);
    if (page >= 0) FWindow.Pages()->setTabText(page, QString::fromStdU16String(view->Name()));
  }
  FWindow.SyncViewSwitches();
  FWindow.RebuildViewsList();
}

void TZRKConsoleCommands::AddCategory(const QString& caption) {
  TZRKMTree& tree = FWindow.ViewsTree();
  tree.Add(SelectedCategoryItem(), std::make_unique<TZRKViewCategory>(caption.toStdU16String()));
  FWindow.RebuildViewsList();
}

void TZRKConsoleCommands::RenameCategory(const QString& caption) {
  if (TZRKMTreeItem* item = SelectedCategoryItem()) {
    item->Category()->SetCaption(caption.toStdU16String());
    FWindow.RebuildViewsList();
  }
}

void TZRKConsoleCommands::RemoveCategory() {
  TZRKMTreeItem* item = SelectedCategoryItem();
  if (!item) return;
  TZRKMTree& tree = FWindow.ViewsTree();
  // Rules of this category fall back to the root category.
  TZRKViewCategory* root = tree.RootCategory();
  // Auto-view rules pointing at this category move to the root category, or to null when the
  // category being removed is the root itself.
  TZRKTriggerList& rules = FWindow.AutoViews();
  for (int i = 0; i < rules.Count(); ++i)
    if (rules.Item(i)->RootCategory() == item->Category())
      rules.Item(i)->SetRootCategory(root == item->Category() ? nullptr : root);
  // Every view below it closes first; then the category with its subtree goes.
  std::vector<TZRKLogView*> views;
  // Iterative depth-first walk that collects every view in the category's subtree before any is
  // closed.
  std::vector<TZRKMTreeItem*> pending{item};
  while (!pending.empty()) {
    TZRKMTreeItem* node = pending.back();
    pending.pop_back();
    if (node->View()) views.push_back(node->View());
    for (size_t i = 0; i < node->Count(); ++i) pending.push_back(node->Child(i));
  }
  for (TZRKLogView* view : views)
    if (!view->Root()) FWindow.CloseView(view);
  // The node is looked up again through its data after the closes and deleted only if it is still
  // present.
  if (TZRKMTreeItem* still = tree.Find(item->Data())) tree.Delete(still);
  FWindow.RebuildViewsList();
}

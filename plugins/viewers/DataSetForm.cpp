/*
 * Shows a data set's structure as a two-column name/value tree. The message is parsed as INI text,
 * DataSetTree turns it into nodes, and those nodes are copied into tree items, with top-level
 * captions in bold.
 */
#include "plugins/viewers/DataSetForm.h"

#include <QHeaderView>

#include "plugins/decode/IniText.h"

using ostro::viewers::TZRKTreeNode;

TDataSetForm::TDataSetForm(QWidget* parent) : TZRKViewerForm(parent) {
  FTree = new QTreeWidget(this);
  FTree->setColumnCount(2);
  FTree->setHeaderLabels({tr("Name"), tr("Value")});
  FTree->setFrameShape(QFrame::NoFrame);
  FTree->setAlternatingRowColors(true);
  FTree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  Content()->addWidget(FTree);
}

void TDataSetForm::ShowMessage(const TZRKLogMessage& message) {
  // Cleared first, so a new message replaces the tree instead of adding to it.
  FTree->clear();
  ostro::viewers::TZRKIniText ini;
  ini.Load(message.Storage().Data(), message.Storage().Length());
  // The tree is at most four levels deep.
  std::vector<std::pair<const TZRKTreeNode*, QTreeWidgetItem*>> todo;
  const auto top = ostro::viewers::DataSetTree(ini);
  for (const TZRKTreeNode& n : top) {
    auto* item = new QTreeWidgetItem(FTree, {Q(n.Caption), Q(n.Value)});
    QFont f = item->font(0);
    f.setBold(true);
    item->setFont(0, f);
    todo.emplace_back(&n, item);
  }
  // Depth-first with an explicit stack of node/item pairs: each popped pair already has its item,
  // and its children get theirs as they are pushed. Items are created in child order, so the
  // display order holds even though the stack is visited in reverse.
  while (!todo.empty()) {
    auto [node, item] = todo.back();
    todo.pop_back();
    for (const TZRKTreeNode& c : node->Children)
      todo.emplace_back(&c, new QTreeWidgetItem(item, {Q(c.Caption), Q(c.Value)}));
  }
  FTree->expandAll();
}

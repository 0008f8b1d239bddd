/*
 * Loads the message storage as ini text and fills a two-column tree. Each section becomes a bold
 * category row that spans both columns and cannot be selected, and each of its keys becomes a
 * selectable key and value row beneath it. The tree is cleared at every message, so rows never
 * pile up from earlier messages.
 */
#include "plugins/viewers/ObjectForm.h"

#include <QHeaderView>

#include "plugins/decode/IniText.h"

TObjectForm::TObjectForm(QWidget* parent) : TZRKViewerForm(parent) {
  FInspector = new QTreeWidget(this);
  FInspector->setColumnCount(2);
  FInspector->setHeaderLabels({tr("Property"), tr("Value")});
  FInspector->setFrameShape(QFrame::NoFrame);
  FInspector->setAlternatingRowColors(true);
  FInspector->setRootIsDecorated(true);
  FInspector->setUniformRowHeights(true);
  FInspector->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  FInspector->header()->resizeSection(0, 200);
  Content()->addWidget(FInspector);
}

void TObjectForm::ShowMessage(const TZRKLogMessage& message) {
  FInspector->clear();
  ostro::viewers::TZRKIniText ini;
  ini.Load(message.Storage().Data(), message.Storage().Length());
  // The brush is read from the palette once per message, so category rows follow the current
  // theme.
  const QBrush categoryBrush = palette().brush(QPalette::Button);
  for (const auto& section : ini.Sections()) {
    auto* category = new QTreeWidgetItem(FInspector, {Q(section.Name)});
    QFont f = category->font(0);
    f.setBold(true);
    category->setFont(0, f);
    category->setBackground(0, categoryBrush);
    category->setFirstColumnSpanned(true);
    // Category rows are enabled but not selectable, so only key rows can be selected.
    category->setFlags(Qt::ItemIsEnabled);
    for (const auto& [key, value] : section.Keys) {
      auto* row = new QTreeWidgetItem(category, {Q(key), Q(value)});
      row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      // The tooltip shows the whole value when the column is too narrow for it.
      row->setToolTip(1, Q(value));
    }
  }
  // New items start collapsed, so every category is opened.
  FInspector->expandAll();
}

/*
 * Lists the registered built-in styles by name in a dialog and returns the row the user picked.
 * The rows are added in registry order, so a row number is also the registry index that Execute
 * hands back. A custom delegate draws each row with the style icon and the elided name, and the Ok
 * button is enabled only while a row is selected.
 */
#include "styleeditor/NewStyleDialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "dockstyles/core/DockStyles.h"
#include "styleeditor/Art.h"

namespace ostro::styleeditor {

namespace {

// Rows 50 pixels high: the style icon 6 pixels in, the name from 42 on.
class RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Every row asks for the same 200 by 50 size, whatever its text.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, 50}; }
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    const bool sel = o.state & QStyle::State_Selected;
    p->fillRect(o.rect, sel ? QColor(0xCC, 0xCE, 0xDB) : o.palette.color(QPalette::Base));
    // The 32-pixel icon is centred vertically: its top is 16 pixels above the row's centre.
    ArtIcon("style").paint(p, QRect(o.rect.left() + 6, o.rect.center().y() - 16, 32, 32));
    const QRect text = o.rect.adjusted(42, 0, -4, 0);
    p->setPen(sel ? QColor(Qt::black) : o.palette.color(QPalette::Text));
    // The name is elided on the right to fit the width left after the 42-pixel icon area and a
    // 4-pixel right margin.
    p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                o.fontMetrics.elidedText(i.data().toString(), Qt::ElideRight, text.width()));
  }
};

}  // namespace

TNewDialog::TNewDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Create New Style");
  FList = new QListWidget;
  FList->setItemDelegate(new RowDelegate(FList));
  TZRKDockStyles& styles = DockStyles();
  for (int i = 0; i < styles.RegSourceCount(); ++i) {
    FList->addItem(QString::fromStdU16String(styles.RegSources(i).Name));
    // Marking the default row current also selects it, so Ok starts out enabled when a default
    // exists.
    if (styles.RegSources(i).IsDefault) FList->setCurrentRow(i);
  }
  FOk = new QPushButton("Ok");
  FOk->setDefault(true);
  auto* cancel = new QPushButton("Cancel");
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(FOk);
  row->addWidget(cancel);
  auto* top = new QVBoxLayout(this);
  top->addWidget(FList);
  top->addLayout(row);
  // Ok follows the selection; it is run once below so that the initial state is right even without
  // a selection signal.
  auto update = [this] { FOk->setEnabled(!FList->selectedItems().isEmpty()); };
  connect(FList, &QListWidget::itemSelectionChanged, this, update);
  // A double click accepts at once, with the clicked row already selected.
  connect(FList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  update();
  resize(320, 380);
}

bool TNewDialog::Execute(int& source) {
  // An accepted dialog with no selection still reports false and leaves source untouched.
  if (exec() != QDialog::Accepted || FList->selectedItems().isEmpty()) return false;
  source = FList->currentRow();
  return true;
}

}  // namespace ostro::styleeditor

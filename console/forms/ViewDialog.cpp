/*
 * Edits one log view's name, category, display options, filter chain and markers. The filter chain
 * and markers are edited in copies, so the view changes only in accept. The constructor copies the
 * view's filter chain and marker list into FChain and FMarkers, builds the form, then fills the
 * category combo from the views tree and the grid from FMarkers. The grid holds the live edits of
 * the marker rows. Before the marker list changes, ReadGrid copies the grid into FMarkers, and
 * FillGrid then rebuilds every row. Adding a category changes the views tree at once, even if the
 * dialog is later cancelled.
 */
#include "console/forms/ViewDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

#include "console/forms/FilterDialog.h"
#include "controls/KwColorBox.h"
#include "controls/KwColors.h"
#include "controls/KwTreeComboBox.h"
#include "views/FilterController.h"
#include "views/LogColoredMarker.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/MTreeItem.h"
#include "views/MarkerList.h"
#include "views/ViewCategory.h"

namespace {

// A marker cell's colour drop-down.
TKwColorBox* ColorBox(uint32_t value, QWidget* parent) {
  auto* box = new TKwColorBox(parent);
  box->SetColor(value);
  return box;
}

// Grid column indexes, from left to right.
enum Column { colAnnounce, colName, colColor, colConfigure };

}  // namespace

TZRKViewDialog::TZRKViewDialog(TZRKLogView& view, TZRKMTree& tree, QWidget* parent)
    : QDialog(parent), FView(view), FTree(tree) {
  setObjectName(QStringLiteral("ZRKViewDialog"));
  setWindowTitle(QStringLiteral("View ") + QString::fromStdU16String(view.Name()));
  // Copies, so Cancel leaves the view's chain and markers untouched.
  FChain = std::make_unique<TZRKFilterController>();
  FChain->Assign(view.FilterController());
  FMarkers = std::make_unique<TZRKMarkerList>();
  FMarkers->Assign(view.Markers());
  // Both ConfigureFilters and ConfigureMarker go through EditChain; it returns true only when the
  // filter dialog is accepted.
  EditChain = [this](TZRKFilterController& chain) {
    TZRKFilterDialog dialog(chain, this);
    return dialog.exec() == QDialog::Accepted;
  };

  auto* layout = new QVBoxLayout(this);
  auto* properties = new QGroupBox(QStringLiteral(" Properties "), this);
  auto* form = new QFormLayout(properties);
  FName = new QLineEdit(QString::fromStdU16String(view.Name()), properties);
  form->addRow(QStringLiteral("View name:"), FName);
  auto* categoryRow = new QHBoxLayout;
  FCategory = new TKwTreeComboBox(properties);
  FCategory->setObjectName(QStringLiteral("cbCategory"));
  FCategory->setMaxVisibleItems(16);
  auto* addCategory = new QToolButton(properties);
  addCategory->setObjectName(QStringLiteral("btnAddCategory"));
  addCategory->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  addCategory->setToolTip(QStringLiteral("Add a category"));
  connect(addCategory, &QToolButton::clicked, this, [this] {
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Name for View Category"),
                                               QStringLiteral("Type here name for category"),
                                               QLineEdit::Normal, {}, &ok);
    // On Cancel in the input box no category is added.
    if (ok) AddCategory(name);
  });
  categoryRow->addWidget(FCategory, 1);
  categoryRow->addWidget(addCategory);
  form->addRow(QStringLiteral("View category:"), categoryRow);
  FAutoScroll = new QCheckBox(QStringLiteral("Auto scroll"), properties);
  FCollapse = new QCheckBox(QStringLiteral("Auto collapse methods"), properties);
  FHideSeparators = new QCheckBox(QStringLiteral("Hide separators"), properties);
  FHideReset = new QCheckBox(QStringLiteral("Hide reset callstack"), properties);
  FFlat = new QCheckBox(QStringLiteral("Flat view"), properties);
  FAutoScroll->setChecked(view.AutoScroll());
  // These boxes show the opposite of their properties: Auto collapse is checked when AutoExpand is
  // off, and the two Hide boxes are checked when the item is not visible; accept turns them back.
  FCollapse->setChecked(!view.AutoExpand());
  FHideSeparators->setChecked(!view.VisibleSeparator());
  FHideReset->setChecked(!view.VisibleCallStackReset());
  FFlat->setChecked(view.FlatView());
  for (QCheckBox* box : {FAutoScroll, FCollapse, FHideSeparators, FHideReset, FFlat})
    form->addRow(box);
  auto* filters = new QPushButton(QStringLiteral("Configure Filters..."), properties);
  connect(filters, &QPushButton::clicked, this, &TZRKViewDialog::ConfigureFilters);
  form->addRow(filters);
  layout->addWidget(properties);

  auto* markers = new QGroupBox(QStringLiteral(" Markers "), this);
  auto* m = new QHBoxLayout(markers);
  FGrid = new QTableWidget(0, 4, markers);
  FGrid->setHorizontalHeaderLabels(
      {QStringLiteral("Announce"), QStringLiteral("Name"), QStringLiteral("Color"), QString()});
  FGrid->verticalHeader()->hide();
  QHeaderView* header = FGrid->horizontalHeader();
  header->setSectionResizeMode(colName, QHeaderView::Stretch);
  // The colour column holds a swatch and the longest name a value can get
  // without a popup ("$00BBGGRR"); the popup is as wide as its names.
  header->setSectionResizeMode(colColor, QHeaderView::Fixed);
  // With a fixed width, widening the dialog widens only the stretching name column.
  FGrid->setColumnWidth(colColor, fontMetrics().horizontalAdvance(QStringLiteral("$00BBGGRRW")) +
                                      fontMetrics().height() + 36);
  header->setSectionResizeMode(colAnnounce, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(colConfigure, QHeaderView::ResizeToContents);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m->addWidget(FGrid, 1);
  auto* side = new QVBoxLayout;
  auto* add = new QToolButton(markers);
  add->setObjectName(QStringLiteral("btnAddMarker"));
  add->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  add->setToolTip(QStringLiteral("Add a marker"));
  auto* remove = new QToolButton(markers);
  remove->setObjectName(QStringLiteral("btnDeleteMarker"));
  remove->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
  remove->setToolTip(QStringLiteral("Delete the marker"));
  // Disabled until a row is current; the connection below enables it for any row of 0 or more and
  // disables it at -1.
  remove->setEnabled(false);
  connect(add, &QToolButton::clicked, this, &TZRKViewDialog::AddMarker);
  // currentRow is -1 when no row is current, which DeleteMarker ignores.
  connect(remove, &QToolButton::clicked, this, [this] { DeleteMarker(FGrid->currentRow()); });
  connect(FGrid, &QTableWidget::currentCellChanged, remove,
          [remove](int row) { remove->setEnabled(row >= 0); });
  side->addWidget(add);
  side->addWidget(remove);
  side->addStretch();
  m->addLayout(side);
  layout->addWidget(markers, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
  QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
  help->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // Preselects the category that holds the view; if the tree does not hold the view, the top level
  // is chosen.
  FillCategories(FTree.Find(&view) ? FTree.Find(&view)->Parent() : nullptr);
  FillGrid();
  // However narrow the dialog is made, every column of the grid stays in
  // view, the name column keeping room for a short name.
  {
    // A throwaway button, only to measure how wide a Configure button wants to be.
    QPushButton probe(QStringLiteral("Configure"));
    const int columns = FGrid->horizontalHeader()->sectionSizeHint(colAnnounce) +
                        FGrid->columnWidth(colColor) + probe.sizeHint().width() +
                        fontMetrics().horizontalAdvance(QStringLiteral("Marker name"));
    // The minimum is the sum of the announce, colour and configure columns and room for "Marker
    // name", plus both frame edges and a small margin.
    FGrid->setMinimumWidth(columns + 2 * FGrid->frameWidth() + 4);
  }
  resize(560, 560);
}

TZRKViewDialog::~TZRKViewDialog() = default;

void TZRKViewDialog::FillCategories(TZRKMTreeItem* select) {
  QStandardItemModel* model = FCategory->Items();
  // Clearing lets AddCategory rebuild the list after the tree changes.
  model->clear();
  const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
  auto* top = new QStandardItem(QStringLiteral("(top level)"));
  // The top level stores 0, which SelectedCategory turns back into null, the tree's root.
  top->setData(QVariant::fromValue<quintptr>(0), Qt::UserRole);
  top->setEditable(false);
  model->appendRow(top);
  // Every category, nested as in the views tree.
  std::function<void(TZRKMTreeItem*, QStandardItem*)> walk = [&](TZRKMTreeItem* item,
                                                                 QStandardItem* parent) {
    // Only category items are listed; any other item is skipped with everything under it.
    if (!item->Category()) return;
    auto* node = new QStandardItem(folder, QString::fromStdU16String(item->Category()->Caption()));
    // The tree item's address is stored so SelectCategory and SelectedCategory can map rows back
    // to items; these items must outlive the dialog's use of the combo.
    node->setData(QVariant::fromValue(reinterpret_cast<quintptr>(item)), Qt::UserRole);
    node->setEditable(false);
    // Children are added under the node before the node itself is appended, keeping the tree's
    // order.
    for (size_t i = 0; i < item->Count(); ++i) walk(item->Child(i), node);
    if (parent)
      parent->appendRow(node);
    else
      model->appendRow(node);
  };
  for (size_t i = 0; i < FTree.Count(); ++i) walk(FTree.Item(i), nullptr);
  FCategory->Tree()->expandAll();
  SelectCategory(select);
}

void TZRKViewDialog::SelectCategory(TZRKMTreeItem* item) {
  QModelIndex at = FCategory->FindItem(QVariant::fromValue(reinterpret_cast<quintptr>(item)));
  // An item that is not listed, including null, falls back to the first row, the top level.
  if (!at.isValid()) at = FCategory->Items()->index(0, 0);
  FCategory->SetCurrentItem(at);
}

TZRKMTreeItem* TZRKViewDialog::SelectedCategory() const {
  const QModelIndex at = FCategory->CurrentItem();
  // Null both when no row is current and when the top level is chosen.
  return at.isValid() ? reinterpret_cast<TZRKMTreeItem*>(at.data(Qt::UserRole).value<quintptr>())
                      : nullptr;
}

void TZRKViewDialog::AddCategory(const QString& caption) {
  TZRKMTreeItem* parent = SelectedCategory();
  // The new category goes under the chosen category, or at the top level when none is chosen.
  TZRKMTreeItem* added =
      FTree.Add(parent, std::make_unique<TZRKViewCategory>(caption.toStdU16String()));
  // Rebuilds the combo so it shows the new category, and selects it.
  FillCategories(added);
}

void TZRKViewDialog::FillGrid() {
  // Every row is recreated from FMarkers, so edits in the grid are lost unless ReadGrid ran first.
  FGrid->setRowCount(0);
  for (int i = 0; i < FMarkers->Count(); ++i) {
    TZRKLogBaseMarker* marker = FMarkers->GetMarker(i);
    FGrid->insertRow(i);
    auto* announce = new QTableWidgetItem;
    announce->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    announce->setCheckState(marker->IsAnnounced() ? Qt::Checked : Qt::Unchecked);
    FGrid->setItem(i, colAnnounce, announce);
    FGrid->setItem(i, colName, new QTableWidgetItem(QString::fromStdU16String(marker->Name())));
    auto* colored = dynamic_cast<TZRKLogColoredMarker*>(marker);
    // A marker without colour gets a box showing kKwNoColor; ReadGrid writes colours back only to
    // coloured markers.
    FGrid->setCellWidget(i, colColor, ColorBox(colored ? colored->Color() : kKwNoColor, FGrid));
    auto* configure = new QPushButton(QStringLiteral("Configure"), FGrid);
    // The row is looked up at click time by finding this button in the grid.
    connect(configure, &QPushButton::clicked, this, [this, configure] {
      for (int row = 0; row < FGrid->rowCount(); ++row)
        if (FGrid->cellWidget(row, colConfigure) == configure) ConfigureMarker(row);
    });
    FGrid->setCellWidget(i, colConfigure, configure);
  }
}

void TZRKViewDialog::ReadGrid() {
  // Walks only as far as both the grid and the list reach.
  for (int i = 0; i < FGrid->rowCount() && i < FMarkers->Count(); ++i) {
    TZRKLogBaseMarker* marker = FMarkers->GetMarker(i);
    marker->SetIsAnnounced(FGrid->item(i, colAnnounce)->checkState() == Qt::Checked);
    marker->SetName(FGrid->item(i, colName)->text().toStdU16String());
    if (auto* colored = dynamic_cast<TZRKLogColoredMarker*>(marker))
      colored->SetColor(static_cast<TKwColorBox*>(FGrid->cellWidget(i, colColor))->Color());
  }
}

void TZRKViewDialog::AddMarker() {
  // Saves the edits in the grid before FillGrid rebuilds it.
  ReadGrid();
  auto marker = std::make_unique<TZRKLogColoredMarker>();
  marker->SetName(u"New Marker");
  marker->SetColor(0);
  FMarkers->Add(std::move(marker));
  FillGrid();
  // Moves to the name cell of the new last row, ready for renaming.
  FGrid->setCurrentCell(FGrid->rowCount() - 1, colName);
}

void TZRKViewDialog::DeleteMarker(int row) {
  if (row < 0 || row >= FMarkers->Count()) return;
  // Reads the grid first so the other rows keep their edits; grid rows and list indexes match
  // because FillGrid builds one row per marker, in order.
  ReadGrid();
  FMarkers->Delete(row);
  FillGrid();
}

void TZRKViewDialog::ConfigureMarker(int row) {
  if (row < 0 || row >= FMarkers->Count()) return;
  TZRKLogBaseMarker* marker = FMarkers->GetMarker(row);
  TZRKFilterController copy;
  // The filter dialog edits a copy; the marker takes the copy only on OK.
  copy.Assign(marker->FilterController());
  if (EditChain(copy)) marker->SetFilterController(copy);
}

void TZRKViewDialog::ConfigureFilters() {
  TZRKFilterController copy;
  copy.Assign(*FChain);
  // Only FChain changes here; the view receives it in accept.
  if (EditChain(copy)) FChain->Assign(copy);
}

void TZRKViewDialog::accept() {
  // The grid must be read before the markers are handed to the view, or edits typed in the grid
  // would be lost.
  ReadGrid();
  FView.SetAutoExpand(!FCollapse->isChecked());
  FView.SetAutoScroll(FAutoScroll->isChecked());
  FView.SetFlatView(FFlat->isChecked());
  FView.SetVisibleCallStackReset(!FHideReset->isChecked());
  FView.SetVisibleSeparator(!FHideSeparators->isChecked());
  FView.SetFilterController(*FChain);
  FView.SetName(FName->text().toStdU16String());
  FView.SetMarkers(*FMarkers);
  QDialog::accept();
}

TKwColorBox* TZRKViewDialog::MarkerColor(int row) const {
  // The colour box that FillGrid put in the row's colour cell.
  return static_cast<TKwColorBox*>(FGrid->cellWidget(row, colColor));
}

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
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "console/forms/FilterDialog.h"
#include "views/FilterController.h"
#include "views/LogColoredMarker.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/MTreeItem.h"
#include "views/MarkerList.h"
#include "views/ViewCategory.h"

namespace {

constexpr uint32_t kNoColor = 0x1FFFFFFF;

struct NamedColor {
  const char* Name;
  uint32_t Value;
};
// "no colour", the sixteen basic colours (0x00BBGGRR).
constexpr NamedColor kColors[] = {
    {"clNone", kNoColor},   {"clBlack", 0x000000},  {"clMaroon", 0x000080},  {"clGreen", 0x008000},
    {"clOlive", 0x008080},  {"clNavy", 0x800000},   {"clPurple", 0x800080},  {"clTeal", 0x808000},
    {"clGray", 0x808080},   {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},     {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF}, {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF}};

QIcon Swatch(uint32_t value) {
  QPixmap pixmap(14, 14);
  if (value == kNoColor) {
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 13, 13);
    p.drawLine(0, 0, 13, 13);
    p.drawLine(0, 13, 13, 0);
  } else {
    pixmap.fill(QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF));
  }
  return QIcon(pixmap);
}

QComboBox* ColorBox(uint32_t value, QWidget* parent) {
  auto* box = new QComboBox(parent);
  int found = -1;
  for (const NamedColor& c : kColors) {
    box->addItem(Swatch(c.Value), QString::fromLatin1(c.Name + 2), c.Value);
    if (c.Value == value) found = box->count() - 1;
  }
  if (found < 0) {
    // A colour of its own keeps its value, shown as $00BBGGRR.
    box->addItem(Swatch(value), QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper(),
                 value);
    found = box->count() - 1;
  }
  box->setCurrentIndex(found);
  return box;
}

enum Column { colAnnounce, colName, colColor, colConfigure };

}  // namespace

TZRKViewDialog::TZRKViewDialog(TZRKLogView& view, TZRKMTree& tree, QWidget* parent)
    : QDialog(parent), FView(view), FTree(tree) {
  setObjectName(QStringLiteral("ZRKViewDialog"));
  setWindowTitle(QStringLiteral("View ") + QString::fromStdU16String(view.Name()));
  FChain = std::make_unique<TZRKFilterController>();
  FChain->Assign(view.FilterController());
  FMarkers = std::make_unique<TZRKMarkerList>();
  FMarkers->Assign(view.Markers());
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
  FCategory = new QComboBox(properties);
  auto* addCategory = new QToolButton(properties);
  addCategory->setText(QStringLiteral("+"));
  addCategory->setToolTip(QStringLiteral("Add a category"));
  connect(addCategory, &QToolButton::clicked, this, [this] {
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Name for View Category"),
                                               QStringLiteral("Type here name for category"),
                                               QLineEdit::Normal, {}, &ok);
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
  FGrid->horizontalHeader()->setSectionResizeMode(colName, QHeaderView::Stretch);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m->addWidget(FGrid, 1);
  auto* side = new QVBoxLayout;
  auto* add = new QToolButton(markers);
  add->setText(QStringLiteral("+"));
  add->setToolTip(QStringLiteral("Add a marker"));
  auto* remove = new QToolButton(markers);
  remove->setText(QStringLiteral("-"));
  remove->setToolTip(QStringLiteral("Delete the marker"));
  remove->setEnabled(false);
  connect(add, &QToolButton::clicked, this, &TZRKViewDialog::AddMarker);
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

  FillCategories(FTree.Find(&view) ? FTree.Find(&view)->Parent() : nullptr);
  FillGrid();
  resize(520, 560);
}

TZRKViewDialog::~TZRKViewDialog() = default;

void TZRKViewDialog::FillCategories(TZRKMTreeItem* select) {
  FCategory->clear();
  FCategory->addItem(QStringLiteral("(top level)"), QVariant::fromValue<quintptr>(0));
  std::function<void(TZRKMTreeItem*, int)> walk = [&](TZRKMTreeItem* item, int depth) {
    if (!item->Category()) return;
    FCategory->addItem(
        QString(depth * 3, u' ') + QString::fromStdU16String(item->Category()->Caption()),
        QVariant::fromValue(reinterpret_cast<quintptr>(item)));
    for (size_t i = 0; i < item->Count(); ++i) walk(item->Child(i), depth + 1);
  };
  for (size_t i = 0; i < FTree.Count(); ++i) walk(FTree.Item(i), 0);
  SelectCategory(select);
}

void TZRKViewDialog::SelectCategory(TZRKMTreeItem* item) {
  const int at = FCategory->findData(QVariant::fromValue(reinterpret_cast<quintptr>(item)));
  FCategory->setCurrentIndex(at >= 0 ? at : 0);
}

TZRKMTreeItem* TZRKViewDialog::SelectedCategory() const {
  return reinterpret_cast<TZRKMTreeItem*>(FCategory->currentData().value<quintptr>());
}

void TZRKViewDialog::AddCategory(const QString& caption) {
  TZRKMTreeItem* parent = SelectedCategory();
  TZRKMTreeItem* added =
      FTree.Add(parent, std::make_unique<TZRKViewCategory>(caption.toStdU16String()));
  FillCategories(added);
}

void TZRKViewDialog::FillGrid() {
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
    FGrid->setCellWidget(i, colColor, ColorBox(colored ? colored->Color() : kNoColor, FGrid));
    auto* configure = new QPushButton(QStringLiteral("Configure"), FGrid);
    connect(configure, &QPushButton::clicked, this, [this, configure] {
      for (int row = 0; row < FGrid->rowCount(); ++row)
        if (FGrid->cellWidget(row, colConfigure) == configure) ConfigureMarker(row);
    });
    FGrid->setCellWidget(i, colConfigure, configure);
  }
}

void TZRKViewDialog::ReadGrid() {
  for (int i = 0; i < FGrid->rowCount() && i < FMarkers->Count(); ++i) {
    TZRKLogBaseMarker* marker = FMarkers->GetMarker(i);
    marker->SetIsAnnounced(FGrid->item(i, colAnnounce)->checkState() == Qt::Checked);
    marker->SetName(FGrid->item(i, colName)->text().toStdU16String());
    if (auto* colored = dynamic_cast<TZRKLogColoredMarker*>(marker))
      colored->SetColor(
          static_cast<QComboBox*>(FGrid->cellWidget(i, colColor))->currentData().toUInt());
  }
}

void TZRKViewDialog::AddMarker() {
  ReadGrid();
  auto marker = std::make_unique<TZRKLogColoredMarker>();
  marker->SetName(u"New Marker");
  marker->SetColor(0);
  FMarkers->Add(std::move(marker));
  FillGrid();
  FGrid->setCurrentCell(FGrid->rowCount() - 1, colName);
}

void TZRKViewDialog::DeleteMarker(int row) {
  if (row < 0 || row >= FMarkers->Count()) return;
  ReadGrid();
  FMarkers->Delete(row);
  FillGrid();
}

void TZRKViewDialog::ConfigureMarker(int row) {
  if (row < 0 || row >= FMarkers->Count()) return;
  TZRKLogBaseMarker* marker = FMarkers->GetMarker(row);
  TZRKFilterController copy;
  copy.Assign(marker->FilterController());
  if (EditChain(copy)) marker->SetFilterController(copy);
}

void TZRKViewDialog::ConfigureFilters() {
  TZRKFilterController copy;
  copy.Assign(*FChain);
  if (EditChain(copy)) FChain->Assign(copy);
}

void TZRKViewDialog::accept() {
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

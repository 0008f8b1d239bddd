/*
 * Edits a filter chain as a column of rows, one per condition, and writes it back only on OK.
 * FieldLabel and FilterSubtypes supply the readable names and the subtype list the rows show. The
 * constructor reads the chain's condition and join items into rows. AddRow appends a row and
 * DeleteRow removes the last; after each change, Relayout renames the rows and hides the last
 * row's join button. A focus hook tints the row that holds the focus, and accept rebuilds the
 * whole chain from the rows before replacing the caller's chain.
 */
#include "console/forms/FilterDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "console/forms/FilterRow.h"
#include "logmsg/Subtypes.h"
#include "plugins/core/BuiltInSubtypes.h"
#include "views/Filter.h"
#include "views/FilterController.h"
#include "views/FiltersFactory.h"
#include "views/JoinMethod.h"

QString FieldLabel(std::u16string_view name) {
  QString out;
  for (size_t i = 0; i < name.size(); ++i) {
    const QChar c(name[i]);
    if (i > 0 && c == c.toUpper()) {
      out += u' ';
      out += c.toLower();
    } else {
      out += c;
    }
  }
  return out;
}

const std::vector<TZRKSubtypeEntry>& FilterSubtypes() {
  // Built on the first call and kept for the rest of the program's run.
  static const std::vector<TZRKSubtypeEntry> entries = [] {
    std::vector<TZRKSubtypeEntry> out;
    // A subtype already listed keeps its first name, so a GUID shared by several viewers, or by a
    // viewer and the list below, appears once under the viewer's name.
    auto add = [&](const ostro::Guid& guid, const QString& name) {
      for (const auto& e : out)
        if (e.SubType == guid) return;
      out.push_back({guid, name});
    };
    for (int v = 0; v <= static_cast<int>(TZRKBuiltInViewer::List); ++v)
      for (const TZRKBuiltInSubtype& s : BuiltInViewerSubtypes(static_cast<TZRKBuiltInViewer>(v)))
        add(s.SubType, QString::fromUtf16(s.Name));
    const std::pair<const ostro::Guid*, const char*> others[] = {
        {&SubtypeWarning, "Warning"},
        {&SubtypeError, "Error"},
        {&SubtypeFatal, "Fatal"},
        {&SubtypeInformation, "Information"},
        {&SubtypeException, "Exception"},
        {&SubtypeControl, "Control"},
        {&SubtypeFlow, "Flow"},
        {&SubtypeComment, "Comment"},
        {&SubtypeTimeMark, "Time mark"},
        {&SubtypeCounter, "Counter"},
        {&SubtypeCounterInc, "Counter increment"},
        {&SubtypeCounterDec, "Counter decrement"},
        {&SubtypeWindowMessage, "Window message"},
        {&SubtypeReserved, "Reserved"}};
    for (auto [guid, name] : others) add(*guid, QString::fromLatin1(name));
    return out;
  }();
  return entries;
}

TZRKFilterDialog::TZRKFilterDialog(TZRKFilterController& chain, QWidget* parent)
    : QDialog(parent), FChain(chain) {
  setObjectName(QStringLiteral("ZRKFilterDialog"));
  setWindowTitle(QStringLiteral("Filter"));
  auto* layout = new QVBoxLayout(this);
  auto* middle = new QHBoxLayout;
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  auto* rows = new QWidget(scroll);
  FRowsLayout = new QVBoxLayout(rows);
  FRowsLayout->setContentsMargins(1, 1, 1, 1);
  FRowsLayout->setSpacing(2);
  // Rows are inserted above this trailing stretch, which keeps them packed at the top of the
  // scroll area.
  FRowsLayout->addStretch();
  scroll->setWidget(rows);
  middle->addWidget(scroll, 1);
  auto* side = new QVBoxLayout;
  auto* add = new QToolButton(this);
  add->setObjectName(QStringLiteral("btnAdd"));
  add->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  add->setText(QStringLiteral("Add"));
  add->setToolTip(QStringLiteral("Add a condition"));
  add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auto* remove = new QToolButton(this);
  remove->setObjectName(QStringLiteral("btnDelete"));
  remove->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
  remove->setText(QStringLiteral("Delete"));
  remove->setToolTip(QStringLiteral("Delete the last condition"));
  remove->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  for (QToolButton* b : {add, remove}) b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(add, &QToolButton::clicked, this, &TZRKFilterDialog::AddRow);
  connect(remove, &QToolButton::clicked, this, &TZRKFilterDialog::DeleteRow);
  side->addWidget(add);
  side->addWidget(remove);
  side->addStretch();
  middle->addLayout(side);
  layout->addLayout(middle, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
  QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
  help->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // One row per condition: the items come in pairs, condition then join.
  for (int i = 0; i < chain.Count(); ++i) {
    auto* filter = dynamic_cast<TZRKFilter*>(chain.GetItem(i));
    // Join items, and anything else that is not a condition, are skipped here. A condition's join
    // is read from the item right after it, and a condition at the end gets none, which Load turns
    // into OR.
    if (!filter) continue;
    const TZRKJoinMethod* join =
        i + 1 < chain.Count() ? dynamic_cast<TZRKJoinMethod*>(chain.GetItem(i + 1)) : nullptr;
    NewRow().Load(*filter, join);
  }
  Relayout();
  // However narrow the dialog is made, a whole row stays in view.
  {
    // A throwaway row, sized before the dialog is shown, gives the width that one full row needs.
    TZRKFilterRow probe;
    scroll->setMinimumWidth(probe.sizeHint().width() +
                            scroll->verticalScrollBar()->sizeHint().width() + 4);
  }
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { FocusMoved(now); });
  resize(760, 320);
}

TZRKFilterDialog::~TZRKFilterDialog() = default;

TZRKFilterRow& TZRKFilterDialog::NewRow() {
  auto* row = new TZRKFilterRow(this);
  // count() - 1 is the stretch's index, so the new row lands just above it and below every
  // existing row.
  FRowsLayout->insertWidget(FRowsLayout->count() - 1, row);
  FRows.push_back(row);
  return *row;
}

void TZRKFilterDialog::Relayout() {
  for (size_t i = 0; i < FRows.size(); ++i) {
    // Names run Fr0, Fr1 and so on. They are reassigned after every change, so they always follow
    // the row order.
    FRows[i]->setObjectName(QStringLiteral("Fr%1").arg(i));
    // Every row but the last shows its join word.
    FRows[i]->JoinButton()->setVisible(i + 1 < FRows.size());
  }
}

void TZRKFilterDialog::FocusMoved(QWidget* now) {
  // A row counts as current when it contains the newly focused widget. Focus leaving the
  // application (a null widget) clears every row.
  for (TZRKFilterRow* row : FRows) row->SetCurrent(now && row->isAncestorOf(now));
}

void TZRKFilterDialog::AddRow() {
  NewRow();
  Relayout();
}

void TZRKFilterDialog::DeleteRow() {
  if (FRows.empty()) return;
  // Deleting the widget also takes it out of the layout. The vector entry is removed next, so
  // FRows never holds a dangling pointer.
  delete FRows.back();
  FRows.pop_back();
  Relayout();
}

QComboBox* TZRKFilterDialog::FieldBox(int row) const {
  return FRows.at(row)->FieldBox();
}
QToolButton* TZRKFilterDialog::OperationButton(int row) const {
  return FRows.at(row)->OperationButton();
}
QLineEdit* TZRKFilterDialog::ValueText(int row) const {
  return FRows.at(row)->TextBox();
}
QComboBox* TZRKFilterDialog::ValueList(int row) const {
  return FRows.at(row)->SubtypeList();
}
QToolButton* TZRKFilterDialog::JoinButton(int row) const {
  return FRows.at(row)->JoinButton();
}

void TZRKFilterDialog::accept() {
  // Built aside, so that a value the chain refuses leaves it as it was and
  // the dialog open.
  TZRKFilterController built;
  try {
    // Each row appends its condition and then its join, so the order of FRows becomes the order of
    // the chain.
    for (const TZRKFilterRow* row : FRows) row->AppendTo(built);
  } catch (const std::exception& e) {
    QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    return;
  }
  // Reached only when every row was accepted, so the caller's chain changes all at once or not at
  // all.
  FChain.Assign(built);
  QDialog::accept();
}

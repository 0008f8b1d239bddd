/*
 * Defines two dialogs for auto-view rules. TZRKAutoViewDialog edits one rule through a rule name,
 * a view-name template, a trigger kind chosen from TZRKTriggerKinds::All() and a template log
 * view; MakeRule builds a new rule of the chosen kind from these. TZRKAutoViewList shows the rules
 * of a TZRKTriggerList, one row per rule in list order. It adds, replaces or deletes rules through
 * the rule dialog and rebuilds every row after each change. Both dialogs route their modal steps
 * through callable members set in the constructors: EditView, RunRuleDialog and ConfirmRemoval.
 */
#include "console/forms/AutoViewDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "console/forms/ViewDialog.h"
#include "views/LogBaseTrigger.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/TriggerKinds.h"
#include "views/TriggerList.h"

namespace {
// Uses the view's explicit size, so the text needs no terminating null.
QString Q(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
// The suggested name is the kind's description, a space, and its macros. kind indexes All()
// directly.
QString Suggested(int kind) {
  const auto& k = TZRKTriggerKinds::All()[static_cast<size_t>(kind)];
  return Q(k.Description) + u' ' + Q(k.Macros);
}
}  // namespace

TZRKAutoViewDialog::TZRKAutoViewDialog(TZRKMTree& tree, TZRKViewCategory* category, QWidget* parent)
    : QDialog(parent),
      FTree(tree),
      FCategory(category),
      FTemplate(std::make_unique<TZRKLogView>()) {
  setObjectName(QStringLiteral("ZRKAutoViewDialog"));
  setWindowTitle(QStringLiteral("New AutoView"));
  // EditView runs the view dialog modally and returns true on accept. The Edit button passes it a
  // copy, so cancelling leaves FTemplate unchanged.
  EditView = [this](TZRKLogView& view) {
    TZRKViewDialog dialog(view, FTree, this);
    return dialog.exec() == QDialog::Accepted;
  };
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  FRuleName = new QLineEdit(QStringLiteral("New AutoView"), this);
  form->addRow(QStringLiteral("AutoView name:"), FRuleName);
  auto* nameRow = new QHBoxLayout;
  FViewName = new QLineEdit(this);
  auto* macros = new QToolButton(this);
  macros->setText(QStringLiteral("macros"));
  macros->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(macros);
  FKind = new QComboBox(this);
  int index = 0;
  // Combo rows and menu actions are added in the same loop, so index k means the same kind in
  // both. Each action inserts its kind's macros at the cursor.
  for (const TZRKTriggerKind& kind : TZRKTriggerKinds::All()) {
    FKind->addItem(QStringLiteral("New ") + Q(kind.Description));
    QAction* item = menu->addAction(Q(kind.Macros));
    item->setObjectName(QStringLiteral("itmTriggerMacro%1").arg(index));
    connect(item, &QAction::triggered, this, [this, index] { InsertMacro(index); });
    ++index;
  }
  macros->setMenu(menu);
  nameRow->addWidget(FViewName, 1);
  nameRow->addWidget(macros);
  form->addRow(QStringLiteral("View name:"), nameRow);
  form->addRow(QStringLiteral("Triggered by:"), FKind);
  layout->addLayout(form);
  auto* edit = new QPushButton(QStringLiteral("Edit View..."), this);
  connect(edit, &QPushButton::clicked, this, [this] {
    TZRKLogView copy;
    copy.Assign(*FTemplate);
    if (EditView(copy)) FTemplate->Assign(copy);
  });
  layout->addWidget(edit, 0, Qt::AlignLeft);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Typing in the view name renames the template view at once.
  connect(FViewName, &QLineEdit::textChanged, this,
          [this](const QString& text) { FTemplate->SetName(text.toStdU16String()); });
  // The combo reports only the new index, so the handler passes FLastKind, the kind before the
  // change, and KindChanged then records the new one.
  connect(FKind, &QComboBox::currentIndexChanged, this, [this] { KindChanged(FLastKind); });
  // Index 0 is already current after the first addItem, so this emits nothing. The next line sets
  // kind 0's suggestion by hand, which also names the template through textChanged.
  FKind->setCurrentIndex(0);
  FViewName->setText(Suggested(0));
  resize(420, sizeHint().height());
}

TZRKAutoViewDialog::~TZRKAutoViewDialog() = default;

void TZRKAutoViewDialog::KindChanged(int previous) {
  // Records the new kind first, so the next change compares against it.
  const int kind = FKind->currentIndex();
  FLastKind = kind;
  if (kind < 0) return;
  // A name typed by hand stays; the suggestion of another kind follows.
  const QString text = FViewName->text();
  // The name counts as a suggestion when it is empty, or equals the previous kind's description, a
  // space and any kind's macros. Example: "<description 0> <macros 2>" is replaced by kind 1's
  // suggestion when switching from kind 0 to kind 1. previous is used directly as an index into
  // All().
  bool suggested = text.isEmpty();
  for (size_t k = 0; k < TZRKTriggerKinds::All().size() && !suggested; ++k)
    suggested = text == Q(TZRKTriggerKinds::All()[previous].Description) + u' ' +
                            Q(TZRKTriggerKinds::All()[k].Macros);
  if (suggested) FViewName->setText(Suggested(kind));
}

void TZRKAutoViewDialog::InsertMacro(int kind) {
  // QLineEdit::insert replaces any selected text, otherwise it inserts at the cursor.
  FViewName->insert(Q(TZRKTriggerKinds::All()[static_cast<size_t>(kind)].Macros));
}

void TZRKAutoViewDialog::Load(TZRKLogBaseTrigger& rule) {
  FRuleName->setText(Q(rule.Name()));
  // The kind is matched by description. If several kinds match, the last one wins; if none
  // matches, the combo keeps its current kind.
  for (size_t k = 0; k < TZRKTriggerKinds::All().size(); ++k)
    if (TZRKTriggerKinds::All()[k].Description == rule.GetDescription()) {
      FKind->setCurrentIndex(static_cast<int>(k));
      // Set again after setCurrentIndex, whose handler already ran KindChanged with the old
      // FLastKind.
      FLastKind = static_cast<int>(k);
    }
  // The template is assigned before the view name is set, because setText fires textChanged, which
  // renames FTemplate. The rule's template text is therefore both the shown name and the view's
  // final name, and it overrides any suggestion from KindChanged.
  FTemplate->Assign(rule.View());
  FViewName->setText(Q(rule.Template()));
  // Here the category comes from the rule, so EditRule can construct the dialog with nullptr.
  FCategory = rule.RootCategory();
}

std::unique_ptr<TZRKLogBaseTrigger> TZRKAutoViewDialog::MakeRule() const {
  // A combo with no current index (-1) is clamped to kind 0.
  const auto& kind =
      TZRKTriggerKinds::All()[static_cast<size_t>(std::max(0, FKind->currentIndex()))];
  // Each call creates a new rule of the chosen kind, filled from the current controls and a copy
  // of the template view.
  std::unique_ptr<TZRKLogBaseTrigger> rule = kind.Create();
  rule->SetName(FRuleName->text().toStdU16String());
  rule->SetTemplate(FViewName->text().toStdU16String());
  rule->View().Assign(*FTemplate);
  rule->SetViewsTree(&FTree);
  rule->SetRootCategory(FCategory);
  return rule;
}

// --- The list --------------------------------------------------------------------------

TZRKAutoViewList::TZRKAutoViewList(TZRKTriggerList& rules, TZRKMTree& tree, QWidget* parent)
    : QDialog(parent), FRules(rules), FTree(tree) {
  setObjectName(QStringLiteral("ZRKAutoViewList"));
  setWindowTitle(QStringLiteral("Auto Views"));
  // By default the rule dialog runs modally, and only an accepted dialog counts.
  RunRuleDialog = [](TZRKAutoViewDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
  ConfirmRemoval = [this] {
    return QMessageBox::question(this, QStringLiteral("Removing AutoRule"),
                                 QStringLiteral("Are you sure to remove AutoRule?"),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  auto* layout = new QVBoxLayout(this);
  auto* middle = new QHBoxLayout;
  FGrid = new QListWidget(this);
  // Extended selection lets Delete act on several rows at once.
  FGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  middle->addWidget(FGrid, 1);
  auto* side = new QVBoxLayout;
  auto* add = new QPushButton(QStringLiteral("Add"), this);
  auto* remove = new QPushButton(QStringLiteral("Delete"), this);
  auto* edit = new QPushButton(QStringLiteral("Edit"), this);
  connect(add, &QPushButton::clicked, this, &TZRKAutoViewList::AddRule);
  connect(remove, &QPushButton::clicked, this, &TZRKAutoViewList::DeleteRules);
  connect(edit, &QPushButton::clicked, this, &TZRKAutoViewList::EditRule);
  connect(FGrid, &QListWidget::itemDoubleClicked, this, &TZRKAutoViewList::EditRule);
  side->addWidget(add);
  side->addWidget(remove);
  side->addWidget(edit);
  side->addStretch();
  middle->addLayout(side);
  layout->addLayout(middle, 1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("O&K"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole)->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  UpdateAutoViewList();
  resize(420, 300);
}

void TZRKAutoViewList::UpdateAutoViewList() {
  FGrid->clear();
  // Row i shows FRules.Item(i) as "Name  (New description)", and the edit and delete handlers rely
  // on this row-to-index match.
  for (int i = 0; i < FRules.Count(); ++i) {
    TZRKLogBaseTrigger* rule = FRules.Item(i);
    FGrid->addItem(Q(rule->Name()) + QStringLiteral("  (New ") + Q(rule->GetDescription()) + u')');
  }
  if (FGrid->count() > 0) FGrid->setCurrentRow(0);
}

void TZRKAutoViewList::AddRule() {
  // A new rule starts in the tree's root category. A cancelled dialog adds nothing.
  TZRKAutoViewDialog dialog(FTree, FTree.RootCategory(), this);
  if (!RunRuleDialog(dialog)) return;
  FRules.Add(dialog.MakeRule());
  UpdateAutoViewList();
}

void TZRKAutoViewList::EditRule() {
  const int row = FGrid->currentRow();
  // Nothing happens without a current row, or when the row is past the rule count.
  if (row < 0 || row >= FRules.Count()) return;
  TZRKAutoViewDialog dialog(FTree, nullptr, this);
  dialog.Load(*FRules.Item(row));
  if (!RunRuleDialog(dialog)) return;
  // The rule at this row is swapped for a freshly built one; a cancelled dialog keeps the old
  // rule.
  FRules.Replace(row, dialog.MakeRule());
  UpdateAutoViewList();
}

void TZRKAutoViewList::DeleteRules() {
  std::vector<int> rows;
  for (QListWidgetItem* item : FGrid->selectedItems()) rows.push_back(FGrid->row(item));
  // Rows go from highest to lowest so that deleting one does not shift the rows still to be
  // deleted. Selecting rows 1 and 3 deletes 3, then 1.
  std::sort(rows.rbegin(), rows.rend());
  for (int row : rows)
    if (row < FRules.Count() && ConfirmRemoval()) FRules.Delete(row);
  UpdateAutoViewList();
}

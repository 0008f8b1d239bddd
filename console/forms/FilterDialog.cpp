#include "console/forms/FilterDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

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
  static const std::vector<TZRKSubtypeEntry> entries = [] {
    std::vector<TZRKSubtypeEntry> out;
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

struct TZRKFilterDialog::Row {
  QFrame* Frame = nullptr;
  QComboBox* Field = nullptr;
  QComboBox* Operation = nullptr;
  QLineEdit* Text = nullptr;
  QComboBox* Subtypes = nullptr;
  QComboBox* Join = nullptr;
  TZRKFilterKind Kind = TZRKFilterKind::String;
};

namespace {
const std::vector<std::u16string>& Fields() {
  static const std::vector<std::u16string> fields = [] {
    std::vector<std::u16string> out;
    TZRKFilterController chain;
    chain.GetAvailableFields(out);
    return out;
  }();
  return fields;
}
}  // namespace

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
  FRowsLayout->addStretch();
  scroll->setWidget(rows);
  middle->addWidget(scroll, 1);
  auto* side = new QVBoxLayout;
  auto* add = new QPushButton(QStringLiteral("Add"), this);
  auto* remove = new QPushButton(QStringLiteral("Delete"), this);
  connect(add, &QPushButton::clicked, this, &TZRKFilterDialog::AddRow);
  connect(remove, &QPushButton::clicked, this, &TZRKFilterDialog::DeleteRow);
  side->addWidget(add);
  side->addWidget(remove);
  side->addStretch();
  middle->addLayout(side);
  layout->addLayout(middle, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
  QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
  help->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // One row per condition: the items come in pairs, condition then join.
  for (int i = 0; i < chain.Count(); ++i) {
    auto* filter = dynamic_cast<TZRKFilter*>(chain.GetItem(i));
    if (!filter) continue;
    Row& row = NewRow();
    const auto& fields = Fields();
    auto at = std::find(fields.begin(), fields.end(), filter->Field());
    if (at == fields.end()) {
      // A property this program does not know stays as it is.
      row.Field->addItem(QString::fromStdU16String(filter->Field()),
                         QString::fromStdU16String(filter->Field()));
      row.Field->setCurrentIndex(row.Field->count() - 1);
    } else {
      row.Field->setCurrentIndex(static_cast<int>(at - fields.begin()));
    }
    FieldChosen(row);
    const int op = row.Operation->findData(static_cast<int>(filter->Operation()));
    if (op >= 0) {
      row.Operation->setCurrentIndex(op);
    } else {
      row.Operation->addItem(FieldLabel(FilterOperationName(filter->Operation()).substr(3)),
                             static_cast<int>(filter->Operation()));
      row.Operation->setCurrentIndex(row.Operation->count() - 1);
    }
    const QString value = QString::fromStdU16String(filter->GetValueAsString());
    if (row.Kind == TZRKFilterKind::SubType) {
      int found = row.Subtypes->findData(value, Qt::UserRole, Qt::MatchFixedString);
      if (found < 0) {
        row.Subtypes->addItem(value, value);  // an unknown subtype stays
        found = row.Subtypes->count() - 1;
      }
      row.Subtypes->setCurrentIndex(found);
    } else {
      row.Text->setText(value);
    }
    if (i + 1 < chain.Count())
      if (auto* join = dynamic_cast<TZRKJoinMethod*>(chain.GetItem(i + 1)))
        row.Join->setCurrentIndex(join->GetJoinMethod() == jmtAND ? 1 : 0);
  }
  Relayout();
  resize(640, 320);
}

TZRKFilterDialog::~TZRKFilterDialog() = default;

TZRKFilterDialog::Row& TZRKFilterDialog::NewRow() {
  auto row = std::make_unique<Row>();
  Row& r = *row;
  r.Frame = new QFrame(this);
  r.Frame->setObjectName(QStringLiteral("Fr%1").arg(FRows.size()));
  r.Frame->setFrameShape(QFrame::StyledPanel);
  auto* h = new QHBoxLayout(r.Frame);
  h->setContentsMargins(3, 2, 3, 2);
  r.Field = new QComboBox(r.Frame);
  r.Field->setToolTip(QStringLiteral("Select field name"));
  for (const std::u16string& name : Fields())
    r.Field->addItem(FieldLabel(name), QString::fromStdU16String(name));
  r.Operation = new QComboBox(r.Frame);
  r.Text = new QLineEdit(r.Frame);
  r.Text->setMinimumWidth(200);
  r.Subtypes = new QComboBox(r.Frame);
  r.Subtypes->setMinimumWidth(200);
  for (const TZRKSubtypeEntry& e : FilterSubtypes())
    r.Subtypes->addItem(e.Name, QString::fromStdU16String(e.SubType.ToString()));
  r.Join = new QComboBox(r.Frame);
  r.Join->addItem(QStringLiteral("OR"), 0);
  r.Join->addItem(QStringLiteral("AND"), 1);
  h->addWidget(r.Field);
  h->addWidget(r.Operation);
  h->addWidget(r.Text, 1);
  h->addWidget(r.Subtypes, 1);
  h->addWidget(r.Join);
  connect(r.Field, &QComboBox::currentIndexChanged, this, [this, &r] { FieldChosen(r); });
  FRowsLayout->insertWidget(FRowsLayout->count() - 1, r.Frame);
  FRows.push_back(std::move(row));
  FieldChosen(r);
  return r;
}

void TZRKFilterDialog::FieldChosen(Row& row) {
  const std::u16string field = row.Field->currentData().toString().toStdU16String();
  TZRKFilterClass cls = FChain.GetFilterType(field);
  row.Kind = cls ? cls->Kind : TZRKFilterKind::String;
  row.Text->setVisible(row.Kind != TZRKFilterKind::SubType);
  row.Subtypes->setVisible(row.Kind == TZRKFilterKind::SubType);
  row.Operation->clear();
  if (!cls) return;
  std::unique_ptr<TZRKFilter> probe = cls->Create();
  const TZRKLogFilterOperations set = probe->GetAvailableOpertaions();
  for (int op = cmpContains; op <= cmpLessOrEqual; ++op) {
    const auto operation = static_cast<TZRKFilterOperation>(op);
    if (InOperations(set, operation))
      row.Operation->addItem(FieldLabel(FilterOperationName(operation).substr(3)), op);
  }
}

void TZRKFilterDialog::Relayout() {
  for (size_t i = 0; i < FRows.size(); ++i) {
    FRows[i]->Frame->setObjectName(QStringLiteral("Fr%1").arg(i));
    // Every row but the last shows its join word.
    FRows[i]->Join->setVisible(i + 1 < FRows.size());
  }
}

void TZRKFilterDialog::AddRow() {
  NewRow();
  Relayout();
}

void TZRKFilterDialog::DeleteRow() {
  if (FRows.empty()) return;
  delete FRows.back()->Frame;
  FRows.pop_back();
  Relayout();
}

QComboBox* TZRKFilterDialog::FieldBox(int row) const {
  return FRows.at(row)->Field;
}
QComboBox* TZRKFilterDialog::OperationBox(int row) const {
  return FRows.at(row)->Operation;
}
QLineEdit* TZRKFilterDialog::ValueText(int row) const {
  return FRows.at(row)->Text;
}
QComboBox* TZRKFilterDialog::ValueList(int row) const {
  return FRows.at(row)->Subtypes;
}
QComboBox* TZRKFilterDialog::JoinBox(int row) const {
  return FRows.at(row)->Join;
}

void TZRKFilterDialog::accept() {
  // Built aside, so that a value the chain refuses leaves it as it was and
  // the dialog open.
  TZRKFilterController built;
  try {
    for (const auto& row : FRows) {
      const std::u16string field = row->Field->currentData().toString().toStdU16String();
      const auto op = static_cast<TZRKFilterOperation>(row->Operation->currentData().toInt());
      const std::u16string value = row->Kind == TZRKFilterKind::SubType
                                       ? row->Subtypes->currentData().toString().toStdU16String()
                                       : row->Text->text().toStdU16String();
      TZRKFilter* filter = nullptr;
      switch (row->Kind) {
        case TZRKFilterKind::String:
        case TZRKFilterKind::RegExpString:
          filter = built.Add(field, op, std::u16string_view(value));
          break;
        case TZRKFilterKind::Integer:
        case TZRKFilterKind::Enum:
          filter = built.Add(field, op, int32_t{0});
          break;
        case TZRKFilterKind::Real:
          filter = built.Add(field, op, 0.0);
          break;
        case TZRKFilterKind::SubType:
          filter = built.Add(field, op, ostro::Guid{});
          break;
      }
      if (!filter) continue;
      filter->SetValueAsString(value);
      built.Add(row->Join->currentData().toInt() == 1 ? jmtAND : jmtOR);
    }
  } catch (const std::exception& e) {
    QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    return;
  }
  FChain.Assign(built);
  QDialog::accept();
}

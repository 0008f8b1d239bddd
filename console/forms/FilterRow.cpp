/*
 * One condition row of the filter dialog: a field box, an operation button, seven value editors of
 * which the one fitting the field is shown, and a join button. FieldChosen runs whenever the field
 * changes. It picks the editor from the field's filter kind and type name and refills the
 * operation menu with that kind's operations. Load fills the row from a chain condition and
 * remembers the loaded field, text and editor value. AppendTo turns the row back into a condition
 * plus its join, reusing the loaded text and operation when they were left alone, so values no
 * editor can show survive a round trip.
 */
#include "console/forms/FilterRow.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "console/forms/FilterDialog.h"
#include "controls/KwColorBox.h"
#include "logmsg/LogLevel.h"
#include "views/EnumFilter.h"
#include "views/Filter.h"
#include "views/FilterController.h"
#include "views/PropertyInfo.h"
#include "views/RealFilter.h"

namespace {

constexpr int kEditorWidth = 200;
const QDate kEpoch(1899, 12, 30);

const std::vector<std::u16string>& Fields() {
  // Computed once from a throwaway controller; every row's field box lists these names in the
  // controller's order.
  static const std::vector<std::u16string> fields = [] {
    std::vector<std::u16string> out;
    TZRKFilterController chain;
    chain.GetAvailableFields(out);
    return out;
  }();
  return fields;
}

const TZRKTypeInfo* TypeOf(std::u16string_view field) {
  return TZRKFilterController::GetFieldTypeInfo(LogMessageClass(), field);
}

QString OperationLabel(int ordinal) {
  // The operation's name loses its first three characters before FieldLabel splits it into words.
  return FieldLabel(FilterOperationName(static_cast<TZRKFilterOperation>(ordinal)).substr(3));
}

// The date-time picker's format: the locale's short date with a four-digit
// year, and the time to the second.
QString DateTimeFormat() {
  QString date = QLocale().dateFormat(QLocale::ShortFormat);
  // A two-digit year pattern is widened, so "M/d/yy" becomes "M/d/yyyy". A format that already
  // shows four digits is left alone.
  if (!date.contains(QStringLiteral("yyyy")))
    date.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return date + QStringLiteral(" HH:mm:ss");
}

}  // namespace

QDateTime TZRKFilterRow::DateTimeOfDays(double days) {
  // NaN or infinity becomes day zero, which is the epoch at midnight.
  if (!std::isfinite(days)) days = 0;
  // The day counts the picker can show: years 100 to 9999.
  days = std::clamp(days, -657434.0, 2958465.99999);
  // The whole part counts days, the fraction is the time of that day (for
  // days before the epoch too, where the fraction's sign is the day's).
  const double whole = std::trunc(days);
  const double fraction = std::fabs(days - whole);
  // Rounding can reach a full day (a fraction of 0.9999999999 rounds to 86400000 ms), so the time
  // is capped at the day's last millisecond instead of spilling into the next day.
  const qint64 ms = std::min<qint64>(std::llround(fraction * 86400000.0), 86399999);
  return QDateTime(kEpoch.addDays(static_cast<qint64>(whole)),
                   QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

double TZRKFilterRow::DaysOfDateTime(const QDateTime& value) {
  const double whole = static_cast<double>(kEpoch.daysTo(value.date()));
  const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
  // The inverse of DateTimeOfDays: for days before the epoch the time is subtracted, so the day
  // before at 06:00 gives -1 - 0.25 = -1.25.
  return whole < 0 ? whole - fraction : whole + fraction;
}

TZRKFilterRow::TZRKFilterRow(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(3, 2, 3, 2);
  h->setSpacing(4);

  FField = new QComboBox(this);
  FField->setObjectName(QStringLiteral("cbField"));
  FField->setToolTip(QStringLiteral("Select field name"));
  for (const std::u16string& name : Fields())
    FField->addItem(FieldLabel(name), QString::fromStdU16String(name));

  FOperationMenu = new QMenu(this);
  FOperationButton = new QToolButton(this);
  FOperationButton->setObjectName(QStringLiteral("btnOperation"));
  FOperationButton->setPopupMode(QToolButton::InstantPopup);
  FOperationButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FOperationButton->setMenu(FOperationMenu);
  FOperationButton->setMinimumWidth(
      FOperationButton->fontMetrics().horizontalAdvance(QStringLiteral("Greater or equal")) + 28);

  FText = new QLineEdit(this);
  FText->setToolTip(QStringLiteral("Value"));

  FIntegerPanel = new QWidget(this);
  auto* ih = new QHBoxLayout(FIntegerPanel);
  ih->setContentsMargins(0, 0, 0, 0);
  ih->setSpacing(2);
  FInteger = new QSpinBox(FIntegerPanel);
  FInteger->setRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  FInteger->setAccelerated(true);
  FLevels = new QToolButton(FIntegerPanel);
  FLevels->setObjectName(QStringLiteral("btnLevels"));
  FLevels->setText(QStringLiteral("Levels"));
  FLevels->setToolTip(QStringLiteral("Take the value of a level"));
  FLevels->setPopupMode(QToolButton::InstantPopup);
  auto* levels = new QMenu(FLevels);
  for (const TZRKLogLevel* level :
       {&LogLevelAll(), &LogLevelTrace(), &LogLevelDebug(), &LogLevelInformation(),
        &LogLevelWarning(), &LogLevelError(), &LogLevelFatal(), &LogLevelOff()}) {
    // Conditions compare signed 32-bit values: "Off" is -1 there.
    const auto value = static_cast<int32_t>(level->Value());
    QAction* item = levels->addAction(QStringLiteral("%1 (%2)")
                                          .arg(QString::fromStdU16String(level->Name()))
                                          .arg(level->Value()));
    connect(item, &QAction::triggered, FInteger, [this, value] { FInteger->setValue(value); });
  }
  FLevels->setMenu(levels);
  ih->addWidget(FInteger, 1);
  ih->addWidget(FLevels);

  FColor = new TKwColorBox(this);
  FSubtypes = new QComboBox(this);
  FSubtypes->setMaxVisibleItems(20);
  for (const TZRKSubtypeEntry& e : FilterSubtypes())
    FSubtypes->addItem(e.Name, QString::fromStdU16String(e.SubType.ToString()));

  FFloat = new QDoubleSpinBox(this);
  FFloat->setDecimals(6);
  FFloat->setRange(-1e15, 1e15);

  FEnum = new QComboBox(this);

  FDateTime = new QDateTimeEdit(this);
  FDateTime->setDisplayFormat(DateTimeFormat());
  FDateTime->setDateTimeRange(QDateTime(QDate(100, 1, 1), QTime(0, 0)),
                              QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
  FDateTime->setCalendarPopup(true);
  FDateTime->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
  FDateTime->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));

  FJoinButton = new QToolButton(this);
  FJoinButton->setObjectName(QStringLiteral("btnJoin"));
  FJoinButton->setPopupMode(QToolButton::InstantPopup);
  FJoinButton->setMinimumWidth(FJoinButton->fontMetrics().horizontalAdvance(QStringLiteral("AND")) +
                               28);
  auto* joins = new QMenu(FJoinButton);
  QAction* orItem = joins->addAction(QStringLiteral("OR"));
  QAction* andItem = joins->addAction(QStringLiteral("AND"));
  connect(orItem, &QAction::triggered, this, [this] { SetJoin(jmtOR); });
  connect(andItem, &QAction::triggered, this, [this] { SetJoin(jmtAND); });
  FJoinButton->setMenu(joins);
  SetJoin(jmtOR);

  h->addWidget(FField);
  h->addWidget(FOperationButton);
  // All seven editors sit in the same slot of the layout, and FieldChosen keeps exactly one of
  // them visible.
  for (QWidget* editor : std::initializer_list<QWidget*>{FText, FIntegerPanel, FColor, FSubtypes,
                                                         FFloat, FEnum, FDateTime}) {
    editor->setMinimumWidth(kEditorWidth);
    editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    h->addWidget(editor, 1);
  }
  h->addWidget(FJoinButton);
  connect(FField, &QComboBox::currentIndexChanged, this, [this] { FieldChosen(); });
  // The first addItem above selected item 0 before the signal was connected, so the editor for
  // that field is chosen here by hand.
  FieldChosen();
}

TZRKFilterRow::~TZRKFilterRow() = default;

std::u16string TZRKFilterRow::FieldName() const {
  return FField->currentData().toString().toStdU16String();
}

void TZRKFilterRow::SetField(std::u16string_view name) {
  const QString wanted = QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
  int at = FField->findData(wanted);
  if (at < 0) {
    // A property this program does not know stays as it is.
    FField->addItem(wanted, wanted);
    at = FField->count() - 1;
  }
  // setCurrentIndex emits nothing when the index does not change, so for the field already shown
  // FieldChosen is called directly. Either way the editor and operations are reset.
  if (at == FField->currentIndex())
    FieldChosen();
  else
    FField->setCurrentIndex(at);
}

QWidget* TZRKFilterRow::ShownEditor() const {
  switch (FEditor) {
    case veText:
      return FText;
    case veInteger:
      return FIntegerPanel;
    case veColor:
      return FColor;
    case veSubtype:
      return FSubtypes;
    case veFloat:
      return FFloat;
    case veEnum:
      return FEnum;
    case veDateTime:
      return FDateTime;
  }
  return FText;
}

void TZRKFilterRow::FieldChosen() {
  const std::u16string field = FieldName();
  // A throwaway controller answers which filter class handles the field. A null class, as for a
  // field added by SetField that no class handles, falls back to the text editor with no
  // operations.
  TZRKFilterController probe;
  TZRKFilterClass cls = probe.GetFilterType(field);
  const TZRKTypeInfo* type = TypeOf(field);
  const TZRKFilterKind kind = cls ? cls->Kind : TZRKFilterKind::String;
  switch (kind) {
    case TZRKFilterKind::String:
    case TZRKFilterKind::RegExpString:
      FEditor = veText;
      break;
    case TZRKFilterKind::Integer:
      // An integer field typed TColor gets the colour box, and a real field typed TDateTime gets
      // the date-time picker. Other integers and reals keep the number editors.
      FEditor = type && type->Name == u"TColor" ? veColor : veInteger;
      break;
    case TZRKFilterKind::Real:
      FEditor = type && type->Name == u"TDateTime" ? veDateTime : veFloat;
      break;
    case TZRKFilterKind::Enum:
      FEditor = veEnum;
      break;
    case TZRKFilterKind::SubType:
      FEditor = veSubtype;
      break;
  }
  FText->setVisible(FEditor == veText);
  FIntegerPanel->setVisible(FEditor == veInteger);
  // The Levels button sits inside the integer panel, so it shows only when LogLevel also uses the
  // integer editor.
  FLevels->setVisible(field == u"LogLevel");
  FColor->setVisible(FEditor == veColor);
  FSubtypes->setVisible(FEditor == veSubtype);
  FFloat->setVisible(FEditor == veFloat);
  FEnum->setVisible(FEditor == veEnum);
  FDateTime->setVisible(FEditor == veDateTime);
  if (FEditor == veEnum) {
    FEnum->clear();
    if (type)
      for (int v = type->MinValue; v <= type->MaxValue; ++v)
        FEnum->addItem(QString::fromStdU16String(std::u16string(type->EnumName(v))), v);
    FEnum->setCurrentIndex(0);
  }
  if (FEditor == veSubtype) FSubtypes->setCurrentIndex(0);

  // The operations of the kind, in ordinal order; the first is chosen.
  FOperationMenu->clear();
  if (cls) {
    const TZRKLogFilterOperations set = cls->Create()->GetAvailableOpertaions();
    for (int op = cmpContains; op <= cmpLessOrEqual; ++op)
      if (InOperations(set, static_cast<TZRKFilterOperation>(op))) AddOperationItem(op);
  }
  const QList<QAction*> items = FOperationMenu->actions();
  if (!items.isEmpty())
    SetOperation(items.front()->data().toInt());
  else
    FOperationButton->setText(QString());
}

void TZRKFilterRow::AddOperationItem(int ordinal) {
  QAction* item = FOperationMenu->addAction(OperationLabel(ordinal));
  item->setData(ordinal);
  connect(item, &QAction::triggered, this, [this, ordinal] { SetOperation(ordinal); });
}

bool TZRKFilterRow::SetOperation(int ordinal) {
  // Returns false, leaving FOperation and the button text unchanged, when the menu has no item for
  // the ordinal.
  for (QAction* item : FOperationMenu->actions())
    if (item->data().toInt() == ordinal) {
      FOperation = ordinal;
      FOperationButton->setText(item->text());
      return true;
    }
  return false;
}

void TZRKFilterRow::SetJoin(TZRKLogJoinMethodType join) {
  FJoin = join;
  FJoinButton->setText(join == jmtAND ? QStringLiteral("AND") : QStringLiteral("OR"));
}

void TZRKFilterRow::SetCurrent(bool current) {
  QPalette p = palette();
  const QPalette base = parentWidget() ? parentWidget()->palette() : QApplication::palette();
  // The base colour comes from the parent, not from this row, so a tinted row goes back to the
  // plain colour when it loses the focus.
  QColor back = base.color(QPalette::Window);
  if (current) {
    // The highlight colour, softened so the editors stay readable.
    const QColor h = base.color(QPalette::Highlight);
    // Two parts highlight to one part window: highlight (0, 120, 215) over window (240, 240, 240)
    // gives (80, 160, 223).
    back = QColor((h.red() * 2 + back.red()) / 3, (h.green() * 2 + back.green()) / 3,
                  (h.blue() * 2 + back.blue()) / 3);
  }
  p.setColor(QPalette::Window, back);
  setPalette(p);
}

void TZRKFilterRow::Load(const TZRKFilter& filter, const TZRKJoinMethod* join) {
  // The field comes first because SetField runs FieldChosen, which picks FEditor and the operation
  // menu that the steps below depend on.
  SetField(filter.Field());
  const int op = static_cast<int>(filter.Operation());
  if (!SetOperation(op)) {
    // An operation outside the kind's set (a file written by hand) stays.
    AddOperationItem(op);
    SetOperation(op);
  }
  const std::u16string text = filter.GetValueAsString();
  const QString value = QString::fromStdU16String(text);
  switch (FEditor) {
    case veText:
      FText->setText(value);
      break;
    case veInteger:
    case veColor: {
      bool ok = false;
      // Text that is not an integer reads as 0. For the colour box, the signed value is
      // reinterpreted as an unsigned 32-bit colour.
      const int32_t number = value.toInt(&ok);
      if (FEditor == veColor)
        FColor->SetColor(static_cast<uint32_t>(number));
      else
        FInteger->setValue(number);
      break;
    }
    case veSubtype: {
      int found = FSubtypes->findData(value, Qt::UserRole, Qt::MatchFixedString);
      if (found < 0) {
        FSubtypes->addItem(value, value);  // an unknown subtype stays
        found = FSubtypes->count() - 1;
      }
      FSubtypes->setCurrentIndex(found);
      break;
    }
    case veFloat:
    case veDateTime: {
      TZRKFilterController scratch;
      // The text is parsed by a filter of the same field, so the number matches what the chain
      // itself would read from it.
      TZRKFilter* probe = scratch.Add(filter.Field(), cmpEqual, 0.0);
      probe->SetValueAsString(text);
      const double days = static_cast<double>(static_cast<const TZRKRealFilter*>(probe)->Value());
      if (FEditor == veFloat)
        FFloat->setValue(days);
      else
        FDateTime->setDateTime(DateTimeOfDays(days));
      break;
    }
    case veEnum: {
      const auto* e = dynamic_cast<const TZRKEnumFilter*>(&filter);
      const TZRKTypeInfo* type = TypeOf(filter.Field());
      int found = -1;
      // Only an enum filter of the field's own type is matched by ordinal. An unmatched entry gets
      // -1 as data, which AppendTo recognises.
      if (e && type && e->TypeName() == type->Name)
        found = FEnum->findData(static_cast<int>(e->Value()));
      if (found < 0) {
        // Another type or an ordinal the type does not have stays as written.
        FEnum->addItem(value, -1);
        found = FEnum->count() - 1;
      }
      FEnum->setCurrentIndex(found);
      break;
    }
  }
  SetJoin(join && join->GetJoinMethod() == jmtAND ? jmtAND : jmtOR);
  FLoadedField = filter.Field();
  FLoadedText = text;
  // Taken after the editor is filled, so AppendTo can tell whether the value was touched: an
  // unchanged editor gives the same key again.
  FLoadedKey = ValueKey();
}

// One string per editor state, used for comparing against the loaded state. Floats use 17
// significant digits, so two different doubles never give the same key.
QString TZRKFilterRow::ValueKey() const {
  switch (FEditor) {
    case veText:
      return FText->text();
    case veInteger:
      return QString::number(FInteger->value());
    case veColor:
      return QString::number(FColor->Color());
    case veSubtype:
      return FSubtypes->currentData().toString();
    case veFloat:
      return QString::number(FFloat->value(), 'g', 17);
    case veEnum:
      return FEnum->currentText();
    case veDateTime:
      return FDateTime->dateTime().toString(Qt::ISODateWithMs);
  }
  return {};
}

void TZRKFilterRow::AppendTo(TZRKFilterController& chain) const {
  const std::u16string field = FieldName();
  // The loaded text is reused only when the field and the editor's value are both as loaded. A row
  // made by AddRow has no loaded text and never qualifies.
  const bool asLoaded = FLoadedText && field == FLoadedField && ValueKey() == FLoadedKey;
  auto op = static_cast<TZRKFilterOperation>(FOperation);
  // An operation outside the kind's set can only come from the chain as
  // loaded; it goes back as it was.
  bool outside = false;
  if (TZRKFilterClass cls = chain.GetFilterType(field)) {
    const TZRKLogFilterOperations set = cls->Create()->GetAvailableOpertaions();
    // A loaded operation that the field's kind lacks is swapped for the kind's first allowed one
    // so Add accepts it, and SetOperation restores the original afterwards. The swap happens only
    // while the field is still the loaded one.
    if (!InOperations(set, op) && field == FLoadedField)
      for (int o = cmpContains; o <= cmpLessOrEqual; ++o)
        if (InOperations(set, static_cast<TZRKFilterOperation>(o))) {
          op = static_cast<TZRKFilterOperation>(o);
          outside = true;
          break;
        }
  }
  TZRKFilter* added = nullptr;
  switch (FEditor) {
    case veText:
      added = chain.Add(field, op, std::u16string_view(FText->text().toStdU16String()));
      break;
    case veInteger:
      added = chain.Add(field, op, static_cast<int32_t>(FInteger->value()));
      break;
    case veColor:
      added = chain.Add(field, op, static_cast<int32_t>(FColor->Color()));
      break;
    case veSubtype:
      if (asLoaded) {
        // When the row is unchanged, the value passed here is overwritten below by the loaded
        // text, so a subtype the list shows only as raw text keeps its exact spelling.
        added = chain.Add(field, op, ostro::Guid{});
      } else {
        added = chain.Add(
            field, op,
            ostro::Guid::FromString(FSubtypes->currentData().toString().toStdU16String()));
      }
      break;
    case veFloat:
      added = chain.Add(field, op, FFloat->value());
      break;
    case veDateTime:
      added = chain.Add(field, op, DaysOfDateTime(FDateTime->dateTime()));
      break;
    case veEnum: {
      const TZRKTypeInfo* type = TypeOf(field);
      const int ordinal = FEnum->currentData().toInt();
      // An entry with ordinal -1 adds ordinal 0, which the loaded text replaces when the row is
      // unchanged. With no type info, nothing is added.
      if (type && ordinal >= 0)
        added = chain.Add(field, op, static_cast<uint8_t>(ordinal), *type);
      else if (type)
        added = chain.Add(field, op, uint8_t{0}, *type);
      break;
    }
  }
  // A row that produced no condition adds no join either, so the chain keeps its
  // condition-then-join pairing.
  if (!added) return;
  if (outside) added->SetOperation(static_cast<TZRKFilterOperation>(FOperation));
  if (asLoaded) added->SetValueAsString(*FLoadedText);
  // Every row appends its join, the last one too, even though the last row's join button is
  // hidden.
  chain.Add(FJoin);
}

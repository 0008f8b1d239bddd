/*
 * Shows one signed 32-bit value in base 2, 8, 10 and 16, and in a custom base picked with a spin
 * box. ShowMessage stores the result of ParseInt32OrZero in FValue and calls ShowNumber, which
 * rewrites all five boxes. A change of base rewrites only the custom box, from the stored FValue,
 * so nothing is parsed again. The constructor calls ShowNumber once, so every box already shows 0
 * before the first message.
 */
#include "plugins/viewers/NumberForm.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "plugins/decode/NumberText.h"

namespace {
// A spin box whose value only its buttons (and arrow keys) change.
class ButtonsOnlySpinBox : public QSpinBox {
 public:
  // With the text part read-only, nothing can be typed in, so the base can only step within the
  // range the form sets.
  explicit ButtonsOnlySpinBox(QWidget* parent) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }
};
}  // namespace

TNumberForm::TNumberForm(QWidget* parent) : TZRKViewerForm(parent) {
  auto* group = new QGroupBox(tr(" Scale of notation "), this);
  auto* form = new QFormLayout(group);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Each row is read-only and monospaced, so digits line up from one base to the next.
  auto box = [&](const QString& label) {
    auto* e = new QLineEdit(group);
    e->setReadOnly(true);
    e->setFont(mono);
    form->addRow(label, e);
    return e;
  };
  FBinary = box(tr("Binary"));
  FOctal = box(tr("Octal"));
  FDecimal = box(tr("Decimal"));
  FHex = box(tr("Hexadecimal"));
  auto* customRow = new QWidget(group);
  auto* h = new QHBoxLayout(customRow);
  h->setContentsMargins(0, 0, 0, 0);
  FCustom = new QLineEdit(customRow);
  FCustom->setReadOnly(true);
  FCustom->setFont(mono);
  FBase = new ButtonsOnlySpinBox(customRow);
  // The bounds come from the decoding code, so ToBase is only ever asked for a base the spin box
  // allows.
  FBase->setRange(ostro::viewers::kMinBase, ostro::viewers::kMaxBase);
  FBase->setValue(2);
  FBase->setPrefix(tr("base "));
  h->addWidget(FCustom, 1);
  h->addWidget(FBase);
  form->addRow(tr("Custom"), customRow);
  auto* pad = new QVBoxLayout();
  pad->setContentsMargins(8, 8, 8, 8);
  pad->addWidget(group);
  pad->addStretch(1);
  Content()->addLayout(pad);
  // The lambda reads FValue when it runs, so it always shows the last message's value in the new
  // base.
  connect(FBase, &QSpinBox::valueChanged, this,
          [this] { FCustom->setText(Q(ostro::viewers::ToBase(FValue, FBase->value()))); });
  ShowNumber();
}

void TNumberForm::ShowMessage(const TZRKLogMessage& message) {
  FValue = ostro::viewers::ParseInt32OrZero(message.MessageValue());
  ShowNumber();
}

void TNumberForm::ShowNumber() {
  using ostro::viewers::ToBase;
  FBinary->setText(Q(ToBase(FValue, 2)));
  FOctal->setText(Q(ToBase(FValue, 8)));
  FDecimal->setText(Q(ToBase(FValue, 10)));
  const std::u16string hex = ToBase(FValue, 16);
  // For a negative value the first character of ToBase's result is taken as its minus sign and
  // moved in front of the prefix. For example, "-1F" is shown as "-0x1F".
  FHex->setText(FValue < 0 ? "-0x" + Q(hex).mid(1) : "0x" + Q(hex));
  FCustom->setText(Q(ToBase(FValue, FBase->value())));
}

// The number viewer: the message value as a 32-bit integer in base 2, 8, 10,
// 16 and in a custom base chosen with the spin box's buttons.
#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

#include "plugins/viewers/ViewerForm.h"

class TNumberForm : public TZRKViewerForm {
  Q_OBJECT

 public:
  explicit TNumberForm(QWidget* parent = nullptr);

  QString Binary() const { return FBinary->text(); }
  QString Octal() const { return FOctal->text(); }
  QString Decimal() const { return FDecimal->text(); }
  QString Hexadecimal() const { return FHex->text(); }
  QString Custom() const { return FCustom->text(); }
  QSpinBox* BaseSpin() const { return FBase; }

 protected:
  void ShowMessage(const TZRKLogMessage& message) override;

 private:
  void ShowNumber();

  int32_t FValue = 0;
  QLineEdit* FBinary;
  QLineEdit* FOctal;
  QLineEdit* FDecimal;
  QLineEdit* FHex;
  QLineEdit* FCustom;
  QSpinBox* FBase;
};

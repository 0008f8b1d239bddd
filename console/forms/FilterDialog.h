// The filter dialog ("Filter"): one row per condition of a chain (field,
// operation, value, join word), rows added at the end and the last one
// deleted. The caller passes a copy of the chain and takes it back on OK.
//
// Each row shows its value in the editor that fits the field (see
// FilterRow.h); opening a chain and pressing OK gives the same conditions and
// join words, values no editor knows included.
#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "foundation/Guid.h"

class QComboBox;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class TZRKFilterRow;
class TZRKFilterController;

// The readable label of a property or operation name: "AppName" gives
// "App name", "GreaterOrEqual" gives "Greater or equal".
QString FieldLabel(std::u16string_view name);

struct TZRKSubtypeEntry {
  ostro::Guid SubType;
  QString Name;
};
// Every subtype a condition can name, in registry order, then the ones no
// viewer shows (Error, Fatal, Control, Comment and the rest).
const std::vector<TZRKSubtypeEntry>& FilterSubtypes();

class TZRKFilterDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TZRKFilterDialog(TZRKFilterController& chain, QWidget* parent = nullptr);
  ~TZRKFilterDialog() override;

  int RowCount() const { return static_cast<int>(FRows.size()); }
  void AddRow();
  void DeleteRow();
  TZRKFilterRow* Row(int row) const { return FRows.at(row); }
  // Row parts, for the callers that fill rows by hand (and the tests).
  QComboBox* FieldBox(int row) const;
  QToolButton* OperationButton(int row) const;
  QLineEdit* ValueText(int row) const;
  QComboBox* ValueList(int row) const;
  QToolButton* JoinButton(int row) const;

  void accept() override;

 private:
  TZRKFilterRow& NewRow();
  void Relayout();
  void FocusMoved(QWidget* now);

  TZRKFilterController& FChain;
  // The rows, top to bottom; the dialog's widgets own them.
  std::vector<TZRKFilterRow*> FRows;
  QVBoxLayout* FRowsLayout;
};

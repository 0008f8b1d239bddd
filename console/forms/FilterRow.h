// One row of the filter dialog: a field list, an operation button with a
// drop-down menu, the value editor that fits the field, and a join button
// with a drop-down menu ("OR", "AND").
//
// The value editor follows the field's condition kind: a text box for text,
// an integer spin box (a colour drop-down for a colour field), the subtype
// list, a float spin box (a date-time picker for a date-time field), or the
// list of an enumeration's value names.
//
// A row loaded from a condition remembers the condition's own value text:
// as long as the field and the editor's value stay as loaded, the row writes
// that text back unchanged, so opening a chain and pressing OK rewrites
// nothing, not even a value an editor cannot show exactly (a time with
// fractions of a millisecond, a subtype or ordinal no list knows).
#pragma once

#include <QFrame>
#include <QString>
#include <optional>
#include <string>

#include "views/JoinMethod.h"

class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLineEdit;
class QMenu;
class QSpinBox;
class QToolButton;
class TKwColorBox;
class TZRKFilter;
class TZRKFilterController;

class TZRKFilterRow : public QFrame {
  Q_OBJECT

 public:
  enum TZRKValueEditor { veText, veInteger, veColor, veSubtype, veFloat, veEnum, veDateTime };

  explicit TZRKFilterRow(QWidget* parent = nullptr);
  ~TZRKFilterRow() override;

  // Shows a condition and the join word after it (null: OR).
  void Load(const TZRKFilter& filter, const TZRKJoinMethod* join);
  // Appends the row's condition and its join word to chain. Throws what the
  // chain's Add throws (an operation outside the kind's set, a bad value).
  void AppendTo(TZRKFilterController& chain) const;

  // The property name of the chosen field.
  std::u16string FieldName() const;
  // Chooses a field by its property name, as choosing it in the list does.
  void SetField(std::u16string_view name);

  TZRKValueEditor Editor() const { return FEditor; }
  // The editor shown for the field (for integers, the spin box with its
  // levels button).
  QWidget* ShownEditor() const;

  int Operation() const { return FOperation; }
  // Chooses an operation of the menu by ordinal; false when the menu has none.
  bool SetOperation(int ordinal);
  TZRKLogJoinMethodType Join() const { return FJoin; }
  void SetJoin(TZRKLogJoinMethodType join);
  // Highlights the row that holds the focus.
  void SetCurrent(bool current);

  QComboBox* FieldBox() const { return FField; }
  QToolButton* OperationButton() const { return FOperationButton; }
  QToolButton* JoinButton() const { return FJoinButton; }
  QLineEdit* TextBox() const { return FText; }
  QSpinBox* IntegerBox() const { return FInteger; }
  QToolButton* LevelsButton() const { return FLevels; }
  TKwColorBox* ColorBox() const { return FColor; }
  QComboBox* SubtypeList() const { return FSubtypes; }
  QDoubleSpinBox* FloatBox() const { return FFloat; }
  QComboBox* EnumList() const { return FEnum; }
  QDateTimeEdit* DateTimeBox() const { return FDateTime; }

  // Day counts (days since 30 December 1899, local wall-clock time) and the
  // picker's date and time.
  static QDateTime DateTimeOfDays(double days);
  static double DaysOfDateTime(const QDateTime& value);

 private:
  void FieldChosen();
  void AddOperationItem(int ordinal);
  // The shown editor's value, comparable with the value as loaded.
  QString ValueKey() const;

  QComboBox* FField;
  QToolButton* FOperationButton;
  QMenu* FOperationMenu;
  QToolButton* FJoinButton;
  QWidget* FIntegerPanel;
  QSpinBox* FInteger;
  QToolButton* FLevels;
  QLineEdit* FText;
  TKwColorBox* FColor;
  QComboBox* FSubtypes;
  QDoubleSpinBox* FFloat;
  QComboBox* FEnum;
  QDateTimeEdit* FDateTime;
  TZRKValueEditor FEditor = veText;
  int FOperation = 0;
  TZRKLogJoinMethodType FJoin = jmtOR;
  // As loaded: the field, the condition's value text and the editor's value.
  std::u16string FLoadedField;
  std::optional<std::u16string> FLoadedText;
  QString FLoadedKey;
};

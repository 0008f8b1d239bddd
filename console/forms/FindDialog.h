// The find dialog ("Find text"): the text with its history, the check boxes
// "Case sensitive", "Whole word only" and "Regular expression", the choices
// "Direction" and "Origin". The text's history and the two choices are kept
// between uses (in this process); the check boxes start as the last find left
// them.
#pragma once

#include <QDialog>
#include <optional>

#include "console/commands/TextFind.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

class TZRKFindDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TZRKFindDialog(const TZRKSeacrhFormResult& last, QWidget* parent = nullptr);
  TZRKSeacrhFormResult Result() const;
  static std::optional<TZRKSeacrhFormResult> Execute(const TZRKSeacrhFormResult& last,
                                                     QWidget* parent);

 private:
  QComboBox* FText;
  QCheckBox* FCase;
  QCheckBox* FWhole;
  QCheckBox* FRegExp;
  QRadioButton* FBackward;
  QRadioButton* FFromStart;
};

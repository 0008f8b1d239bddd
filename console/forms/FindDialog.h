// The find dialog ("Find text"): the text with its history, the check boxes
// "Case sensitive", "Whole word only" and "Regular expression", the choices
// "Direction" and "Origin". The text, its history and the two choices are
// kept in the settings file between uses; the check boxes start as the last
// find of this run left them.
#pragma once

#include <QDialog>
#include <optional>

#include "console/commands/TextFind.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class TKwIniFile;

class TZRKFindDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TZRKFindDialog(const TZRKSeacrhFormResult& last, QWidget* parent = nullptr);
  TZRKSeacrhFormResult Result() const;
  // settings: where the history and the choices are kept (null: nowhere).
  static std::optional<TZRKSeacrhFormResult> Execute(const TZRKSeacrhFormResult& last,
                                                     QWidget* parent,
                                                     TKwIniFile* settings = nullptr);

 private:
  QComboBox* FText;
  QCheckBox* FCase;
  QCheckBox* FWhole;
  QCheckBox* FRegExp;
  QRadioButton* FBackward;
  QRadioButton* FFromStart;
};

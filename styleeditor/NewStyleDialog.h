// "Create New Style": the registered built-in styles by name, in registration
// order, the default one selected; "Ok" only while a row is selected.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace ostro::styleeditor {

class TNewDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TNewDialog(QWidget* parent);
  // The index of the chosen registered style.
  bool Execute(int& source);
  QListWidget* List() const { return FList; }

 private:
  QListWidget* FList;
  QPushButton* FOk;
};

}  // namespace ostro::styleeditor

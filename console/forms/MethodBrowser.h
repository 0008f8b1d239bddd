// The method browser: the traced calls of the active view, filtered as the
// user types (any part of the name, or its start, without regard to case);
// double-clicking a call selects it in the tree and closes the browser.
#pragma once

#include <QDialog>
#include <vector>

#include "console/core/LogTreeItemRef.h"

class QLineEdit;
class QListWidget;
class QAction;
class TKwIniFile;

class TZRKMethodBrowser : public QDialog {
  Q_OBJECT

 public:
  struct Entry {
    QString Text;             // the enter message's title
    TZRKLogTreeItemRef Item;  // its line in the active tree, or none
  };
  TZRKMethodBrowser(std::vector<Entry> entries, TKwIniFile* settings, QWidget* parent = nullptr);
  ~TZRKMethodBrowser() override;

  QLineEdit* SearchBox() const { return FSearch; }
  QListWidget* List() const { return FList; }
  void SetMatchFromStart(bool on);
  // The texts shown now, in order.
  QStringList Shown() const;

 signals:
  void Chosen(TZRKLogTreeItem* item);

 private:
  void Refilter();
  void Choose(int row);

  std::vector<Entry> FEntries;
  TKwIniFile* FSettings;
  QLineEdit* FSearch = nullptr;
  QListWidget* FList = nullptr;
  QAction* FFromStart;
  QAction* FAnyPart;
};

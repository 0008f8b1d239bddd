// The auto-view rule dialog ("New AutoView": a rule's name, the name its
// views get, with the kinds' macros, its kind and its view template) and the
// auto-view list ("Auto Views": the console's rules, edited in place).
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QListWidget;
class TZRKLogBaseTrigger;
class TZRKLogView;
class TZRKMTree;
class TZRKTriggerList;
class TZRKViewCategory;

class TZRKAutoViewDialog : public QDialog {
  Q_OBJECT

 public:
  TZRKAutoViewDialog(TZRKMTree& tree, TZRKViewCategory* category, QWidget* parent = nullptr);
  ~TZRKAutoViewDialog() override;
  // Fills the dialog from a rule (name, template, kind, a copy of its view).
  void Load(TZRKLogBaseTrigger& rule);
  // A new rule of the chosen kind made from the dialog.
  std::unique_ptr<TZRKLogBaseTrigger> MakeRule() const;

  QLineEdit* RuleName() const { return FRuleName; }
  QLineEdit* ViewName() const { return FViewName; }
  QComboBox* Kind() const { return FKind; }
  TZRKLogView& TemplateView() { return *FTemplate; }
  void InsertMacro(int kind);
  // How "Edit View..." edits the template (tests replace it).
  std::function<bool(TZRKLogView& view)> EditView;

 private:
  void KindChanged(int previous);

  TZRKMTree& FTree;
  TZRKViewCategory* FCategory;
  std::unique_ptr<TZRKLogView> FTemplate;
  QLineEdit* FRuleName;
  QLineEdit* FViewName;
  QComboBox* FKind;
  int FLastKind = 0;
};

class TZRKAutoViewList : public QDialog {
  Q_OBJECT

 public:
  TZRKAutoViewList(TZRKTriggerList& rules, TZRKMTree& tree, QWidget* parent = nullptr);
  void UpdateAutoViewList();
  QListWidget* Grid() const { return FGrid; }
  // How the commands ask (tests replace them): the rule dialog (true on OK)
  // and the removal question (true on Yes).
  std::function<bool(TZRKAutoViewDialog& dialog)> RunRuleDialog;
  std::function<bool()> ConfirmRemoval;
  void AddRule();
  void EditRule();
  void DeleteRules();

 private:
  TZRKTriggerList& FRules;
  TZRKMTree& FTree;
  QListWidget* FGrid;
};

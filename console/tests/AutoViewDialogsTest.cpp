// The auto-view rule dialog and the rule list.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "console/forms/AutoViewDialogs.h"
#include "console/tests/MainWindowFixture.h"
#include "views/LogBaseTrigger.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/TriggerKinds.h"
#include "views/TriggerList.h"

using namespace console_test;

// The suggested view name is the kind's description, a space, then its macros, and it follows the
// kind box only until the user types; after that, changing the kind still puts the new kind's
// macros after the typed text.
TEST(AutoViewDialog, TheSuggestedNameFollowsTheKindUntilTheUserTypesOne) {
  EnsureApplication();
  TZRKMTree tree;
  TZRKAutoViewDialog dialog(tree, nullptr);
  const auto kinds = TZRKTriggerKinds::All();
  // At least two kinds are needed so the kind box can move from index 0 to index 1 and back.
  ASSERT_GE(kinds.size(), 2u);
  auto suggestion = [&](size_t k) {
    return QString::fromStdU16String(std::u16string(kinds[k].Description) + u" " +
                                     std::u16string(kinds[k].Macros));
  };
  EXPECT_EQ(dialog.RuleName()->text(), QStringLiteral("New AutoView"));
  EXPECT_EQ(dialog.ViewName()->text(), suggestion(0));
  dialog.Kind()->setCurrentIndex(1);
  EXPECT_EQ(dialog.ViewName()->text(), suggestion(1));
  dialog.ViewName()->setText(QStringLiteral("Mine "));
  dialog.InsertMacro(0);
  dialog.Kind()->setCurrentIndex(0);
  EXPECT_EQ(dialog.ViewName()->text(),
            QStringLiteral("Mine ") + QString::fromStdU16String(std::u16string(kinds[0].Macros)));
  // The template view takes every change of the box.
  EXPECT_EQ(QString::fromStdU16String(dialog.TemplateView().Name()), dialog.ViewName()->text());
  // The rule built from the dialog takes the chosen kind's description and the view-name box's
  // text as its template.
  auto rule = dialog.MakeRule();
  EXPECT_EQ(rule->GetDescription(), kinds[0].Description);
  EXPECT_EQ(QString::fromStdU16String(rule->Template()), dialog.ViewName()->text());
}

// Both hooks replace modal UI: ConfirmRemoval counts each question and returns the answer set by
// the test, and RunRuleDialog fills the dialog and reports OK.
TEST(AutoViewList, AddEditAndRemoveAskOnceForEachRuleAndNoKeepsIt) {
  EnsureApplication();
  TZRKMTree tree;
  TZRKTriggerList rules(tree);
  TZRKAutoViewList list(rules, tree);
  int asked = 0;
  bool answer = false;
  list.ConfirmRemoval = [&] {
    ++asked;
    return answer;
  };
  list.RunRuleDialog = [](TZRKAutoViewDialog& dialog) {
    dialog.RuleName()->setText(QStringLiteral("By app"));
    return true;
  };
  list.AddRule();
  list.AddRule();
  ASSERT_EQ(rules.Count(), 2);
  EXPECT_EQ(list.Grid()->count(), 2);
  list.RunRuleDialog = [](TZRKAutoViewDialog& dialog) {
    // Editing row 1 opens the dialog with the name the add step gave it, which this check proves
    // before renaming.
    EXPECT_EQ(dialog.RuleName()->text(), QStringLiteral("By app"));
    dialog.RuleName()->setText(QStringLiteral("Renamed"));
    return true;
  };
  list.Grid()->setCurrentRow(1);
  list.EditRule();
  EXPECT_EQ(rules.Item(1)->Name(), u"Renamed");

  list.Grid()->selectAll();
  // With both rows selected, the question is asked once for each rule, so two asks; a false answer
  // keeps both rules.
  list.DeleteRules();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(rules.Count(), 2);  // No keeps them
  answer = true;
  list.Grid()->selectAll();
  list.DeleteRules();
  EXPECT_EQ(rules.Count(), 0);
}

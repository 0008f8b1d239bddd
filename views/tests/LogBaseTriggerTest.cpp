/*
 * Tests the rules that make one view per distinct value of a message field. It covers the kind
 * registry that maps descriptions to rule types, the key a rule takes from a message, the view
 * name built by macro replacement in a template, and the filter chain each new view receives. A
 * rule records the keys it has made views for, so a message makes a view only once until
 * DeleteCreatedView forgets that view. The fixture cases check which category of a TZRKMTree holds
 * a rule's views, and how TZRKTriggerList runs its rules in order.
 */
#include "views/LogBaseTrigger.h"

#include <gtest/gtest.h>

#include "views/LogApplicationTrigger.h"
#include "views/LogColoredMarker.h"
#include "views/LogHostTrigger.h"
#include "views/LogProcessIdTrigger.h"
#include "views/LogSessionTrigger.h"
#include "views/LogThreadIdTrigger.h"
#include "views/LogUserTrigger.h"
#include "views/MTree.h"
#include "views/TriggerKinds.h"
#include "views/TriggerList.h"
#include "views/ViewCategory.h"
#include "views/tests/ViewsTestSupport.h"

namespace {

using views_test::MakeMessage;
using views_test::MessageSpec;

TEST(TriggerKinds, RegisteredInOrderWithTheirNamesAndMacros) {
  struct Row {
    const char16_t* Description;
    const char16_t* Macros;
  };
  const Row expected[] = {
      {u"Application name", u"%application%"}, {u"Session name", u"%session%"},
      {u"Computer name", u"%hostname%"},       {u"User name", u"%user%"},
      {u"ProcessId", u"%processid%"},          {u"ThreadId", u"%threadid%"},
  };
  // The registry must list the six kinds in exactly this order. The loop also checks that Create
  // by description returns a rule that reports the same description and macro.
  auto kinds = TZRKTriggerKinds::All();
  ASSERT_EQ(kinds.size(), std::size(expected));
  for (size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(kinds[i].Description, expected[i].Description);
    EXPECT_EQ(kinds[i].Macros, expected[i].Macros);
    auto rule = TZRKTriggerKinds::Create(expected[i].Description);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetDescription(), expected[i].Description);
    EXPECT_EQ(rule->GetMacros(), expected[i].Macros);
  }
  // Lookup by description is case-sensitive, and an empty description matches no kind. In both
  // cases Create returns null rather than some default rule.
  EXPECT_EQ(TZRKTriggerKinds::Create(u"application name"), nullptr);
  EXPECT_EQ(TZRKTriggerKinds::Create(u""), nullptr);
}

// Each kind: its key of one message, and a second message that differs only in
// the kind's field and must therefore make a second view.
TEST(LogBaseTrigger, EachKindKeysOnItsOwnField) {
  struct Row {
    const char16_t* Description;
    std::u16string Key;
    void (*Vary)(MessageSpec&);
  };
  // Id keys are the id as eight uppercase hex digits. For example, process 1234 is 0x4D2, giving
  // 000004D2, and thread 0xABCD gives 0000ABCD.
  const Row rows[] = {
      {u"Application name", u"Demo", [](MessageSpec& s) { s.App = u"Other"; }},
      {u"Session name", u"Main", [](MessageSpec& s) { s.Session = u"Other"; }},
      {u"Computer name", u"HOST1", [](MessageSpec& s) { s.Host = u"Other"; }},
      {u"User name", u"alice", [](MessageSpec& s) { s.User = u"bob"; }},
      {u"ProcessId", u"000004D2", [](MessageSpec& s) { s.Process = 0xFFFFFFFF; }},
      {u"ThreadId", u"0000ABCD", [](MessageSpec& s) { s.Thread = 7; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(ostro::U8(row.Description));
    auto rule = TZRKTriggerKinds::Create(row.Description);
    MessageSpec spec;
    spec.Process = 1234;
    spec.Thread = 0xABCD;
    auto first = MakeMessage(spec);
    // The scratch buffer passed to MessageKey is sized to the eight hex digits of the id keys.
    std::array<char16_t, 8> scratch;
    EXPECT_EQ(rule->MessageKey(*first, scratch), row.Key);

    auto view = rule->GetAutoView(*first);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(rule->HasKey(row.Key));
    EXPECT_TRUE(view->FilterController().IsObjectAvailable(*first));
    // A repeated message returns null because its key is already recorded, so no duplicate view is
    // made.
    EXPECT_EQ(rule->GetAutoView(*first), nullptr);

    MessageSpec other = spec;
    row.Vary(other);
    auto second = MakeMessage(other);
    // The first view's filter rejects the varied message. The rule then holds a second key and a
    // second created view.
    EXPECT_FALSE(view->FilterController().IsObjectAvailable(*second));
    auto secondView = rule->GetAutoView(*second);
    ASSERT_NE(secondView, nullptr);
    EXPECT_EQ(rule->KeyCount(), 2u);
    EXPECT_EQ(rule->CreatedViews().size(), 2u);
  }
}

TEST(LogBaseTrigger, ProcessRuleNamesAndFiltersItsView) {
  TZRKLogProcessIdTrigger rule;
  rule.SetTemplate(u"Process %processid%");
  MessageSpec spec;
  spec.Process = 1234;
  auto message = MakeMessage(spec);
  auto view = rule.GetAutoView(*message);
  ASSERT_NE(view, nullptr);
  // The name uses the hex key from the template, while the filter compares the decimal value 1234.
  // A view made by a rule is neither persisted nor a root view.
  EXPECT_EQ(view->Name(), u"Process 000004D2");
  EXPECT_FALSE(view->PersistView());
  EXPECT_FALSE(view->Root());
  EXPECT_EQ(view->FilterController().AsString(),
            u"SELECT FROM TZRKLogMessage WHERE ProcessId EQUAL \"1234\" ");
  spec.Process = 1235;
  EXPECT_FALSE(view->FilterController().IsObjectAvailable(*MakeMessage(spec)));

  // Closing the view lets the next message from 1234 make it again.
  EXPECT_TRUE(rule.DeleteCreatedView(view.get()));
  EXPECT_FALSE(rule.HasKey(u"000004D2"));
  // A second delete reports false because the view is no longer among the rule's created views.
  EXPECT_FALSE(rule.DeleteCreatedView(view.get()));
  EXPECT_NE(rule.GetAutoView(*message), nullptr);
}

TEST(LogBaseTrigger, FormatReplacesAllSixMacrosWithoutRegardToCase) {
  struct Row {
    const char16_t* Template;
    const char16_t* Expected;
  };
  // With Thread 10, %threadid% gives 0000000A. An unclosed macro stays as text, %%user%% keeps the
  // outer percent signs around the value, and an unknown macro is left unchanged.
  const Row rows[] = {
      {u"%APPLICATION% on %HostName%", u"Demo on HOST1"},
      {u"%session%/%user%", u"Main/alice"},
      {u"%processid%:%threadid%", u"000004D2:0000000A"},
      {u"%application%%application%", u"DemoDemo"},
      {u"no macros", u"no macros"},
      {u"", u""},
      {u"%application", u"%application"},
      {u"%%user%%", u"%alice%"},
      {u"%unknown%", u"%unknown%"},
  };
  MessageSpec spec;
  spec.Process = 1234;
  spec.Thread = 10;
  auto message = MakeMessage(spec);
  for (const Row& row : rows) {
    SCOPED_TRACE(ostro::U8(row.Template));
    // Every kind replaces every macro.
    for (const auto& kind : TZRKTriggerKinds::All()) {
      // Every kind is tried because the expected names show that macro replacement does not depend
      // on the kind's own field.
      auto rule = kind.Create();
      rule->SetTemplate(row.Template);
      EXPECT_EQ(rule->FormatAutoViewName(*message), row.Expected);
    }
  }
}

// Replacements run in the fixed order on the result of the one before, so a
// value holding a later macro is replaced again, an earlier one is not.
TEST(LogBaseTrigger, FormatReplacesInOrderOnThePreviousResult) {
  MessageSpec spec;
  spec.Host = u"%user%";
  spec.App = u"%hostname%";
  auto message = MakeMessage(spec);
  TZRKLogApplicationTrigger rule;
  rule.SetTemplate(u"%hostname% | %application%");
  // Trace: %hostname% becomes %user%, and that then becomes alice. %application% is replaced last,
  // giving %hostname%, which is not replaced again.
  EXPECT_EQ(rule.FormatAutoViewName(*message), u"alice | %hostname%");
}

TEST(LogBaseTrigger, EmptyFieldIsAKeyLikeAnyOther) {
  TZRKLogApplicationTrigger rule;
  rule.SetTemplate(u"App [%application%]");
  MessageSpec spec;
  // An empty application name is recorded as the empty key and makes a view like any other value.
  spec.App = u"";
  auto view = rule.GetAutoView(*MakeMessage(spec));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Name(), u"App []");
  EXPECT_TRUE(rule.HasKey(u""));
  EXPECT_EQ(rule.GetAutoView(*MakeMessage(spec)), nullptr);
  spec.App = u"x";
  EXPECT_FALSE(view->FilterController().IsObjectAvailable(*MakeMessage(spec)));
}

TEST(LogBaseTrigger, TemplateWithoutMacrosNamesEveryViewAlike) {
  TZRKLogUserTrigger rule;
  rule.SetTemplate(u"Someone");
  MessageSpec a, b;
  b.User = u"bob";
  // The users differ, so each message makes its own view, but a template without macros gives both
  // views the same name.
  EXPECT_EQ(rule.GetAutoView(*MakeMessage(a))->Name(), u"Someone");
  EXPECT_EQ(rule.GetAutoView(*MakeMessage(b))->Name(), u"Someone");
}

TEST(LogBaseTrigger, NewViewCopiesTheTemplateAndItsChainJoinsTheCondition) {
  TZRKLogHostTrigger rule;
  rule.SetTemplate(u"Host %hostname%");
  // View() is the template that each new view is copied from. Its name is overwritten by the
  // formatted template name.
  TZRKLogView& templ = rule.View();
  templ.SetAutoScroll(false);
  templ.SetFlatView(true);
  templ.SetName(u"ignored");
  templ.FilterController().Add(u"LogLevel", cmpGreater, int32_t{200});
  // Because the template chain ends with AND, the rule's own condition is joined after it, as the
  // expected filter text shows.
  templ.FilterController().Add(jmtAND);
  auto marker = std::make_unique<TZRKLogColoredMarker>();
  marker->SetColor(255);
  templ.Markers().Add(std::move(marker));

  MessageSpec spec;
  spec.Level = 500;
  auto message = MakeMessage(spec);
  auto view = rule.GetAutoView(*message);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Name(), u"Host HOST1");
  EXPECT_FALSE(view->AutoScroll());
  EXPECT_TRUE(view->FlatView());
  EXPECT_FALSE(view->PersistView());
  ASSERT_EQ(view->Markers().Count(), 1);
  // The marker is copied as a new object rather than shared with the template.
  EXPECT_NE(view->Markers().GetMarker(0), templ.Markers().GetMarker(0));
  EXPECT_EQ(view->FilterController().AsString(),
            u"SELECT FROM TZRKLogMessage WHERE LogLevel GREATER \"200\" AND ComputerName EQUAL "
            u"\"HOST1\" ");
  // The template ended with AND: both conditions must hold.
  EXPECT_TRUE(view->FilterController().IsObjectAvailable(*message));
  spec.Level = 100;
  EXPECT_FALSE(view->FilterController().IsObjectAvailable(*MakeMessage(spec)));
  // The template itself is unchanged.
  EXPECT_EQ(templ.FilterController().Count(), 2);
  // Only the created view is marked as not persisted; the template keeps PersistView true.
  EXPECT_TRUE(templ.PersistView());
}

// A field value holding a double quote cannot be written as a text
// condition; the view still selects exactly that value.
TEST(LogBaseTrigger, QuotedValueIsMatchedWhole) {
  TZRKLogApplicationTrigger rule;
  MessageSpec spec;
  // The value mixes a quote, parentheses, brackets and a star. Each of the other values differs by
  // a missing last character, letter case, a prefix or a suffix, or is empty, and none may match.
  spec.App = u"My \"App\" (1.0) [x]*";
  auto message = MakeMessage(spec);
  auto view = rule.GetAutoView(*message);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->FilterController().IsObjectAvailable(*message));
  const char16_t* others[] = {u"My \"App\" (1.0) [x]", u"my \"app\" (1.0) [x]*",
                              u"XMy \"App\" (1.0) [x]*", u"My \"App\" (1.0) [x]*Y", u""};
  for (const char16_t* other : others) {
    MessageSpec o = spec;
    o.App = other;
    EXPECT_FALSE(view->FilterController().IsObjectAvailable(*MakeMessage(o))) << ostro::U8(other);
  }
  // And its text form reads back to the same chain.
  TZRKFilterController reread;
  // The chain survives a round trip through its text form and still matches the original message.
  reread.SetAsString(view->FilterController().AsString());
  EXPECT_TRUE(reread.IsObjectAvailable(*message));
}

// Each test gets a tree with two top-level categories. The tests expect the first one added,
// rootItem, to be the tree's root category.
class TriggerCategoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rootItem = tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"Views"));
    otherItem = tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"Other"));
  }
  TZRKMTree tree;
  TZRKMTreeItem* rootItem;
  TZRKMTreeItem* otherItem;
};

TEST_F(TriggerCategoryTest, UnsetCategoryFallsBackToTheTreesAndIsRemembered) {
  TZRKLogApplicationTrigger rule;
  EXPECT_EQ(rule.RootCategory(), nullptr);
  rule.SetViewsTree(&tree);
  EXPECT_EQ(rule.RootCategory(), rootItem->Category());
  tree.SetRootCategory(otherItem->Category());
  // The rule keeps the category it first got from the tree, so changing the tree's root category
  // afterwards does not move it.
  EXPECT_EQ(rule.RootCategory(), rootItem->Category());
}

TEST_F(TriggerCategoryTest, DeletedCategoryIsNeverUsed) {
  TZRKTriggerList rules(tree);
  auto rule = std::make_unique<TZRKLogApplicationTrigger>();
  rule->SetViewsTree(&tree);
  rule->SetRootCategory(otherItem->Category());
  TZRKLogBaseTrigger* r = rules.Add(std::move(rule));
  EXPECT_EQ(r->RootCategory(), otherItem->Category());
  // With the rule held in a list bound to this tree, deleting the category's item makes the rule
  // fall back to the tree's root category. The check against fresh shows the match is not made by
  // address alone.
  tree.Delete(otherItem);
  // A new category may well be allocated where the old one lived.
  TZRKMTreeItem* fresh = tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"Fresh"));
  EXPECT_NE(r->RootCategory(), fresh->Category());
  EXPECT_EQ(r->RootCategory(), rootItem->Category());
  // The single view goes under the root item, and the test expects CheckSanity to report nothing.
  auto views = rules.AddAutoViews(*MakeMessage({}));
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(tree.Find(views[0])->Parent(), rootItem);
  EXPECT_EQ(tree.CheckSanity(), "");
}

TEST_F(TriggerCategoryTest, ListAddsViewsUnderEachRulesCategoryInOrder) {
  TZRKTriggerList rules(tree);
  auto a = std::make_unique<TZRKLogApplicationTrigger>();
  a->SetTemplate(u"A %application%");
  auto p = std::make_unique<TZRKLogProcessIdTrigger>();
  p->SetTemplate(u"P %processid%");
  p->SetViewsTree(&tree);
  p->SetRootCategory(otherItem->Category());
  rules.Add(std::move(a));
  rules.Add(std::move(p));

  // Rule a has no tree or category set, so its view goes under the root item, while p's view goes
  // under otherItem. Views come back in the order the rules were added. A default message has
  // application Demo and process 1.
  auto views = rules.AddAutoViews(*MakeMessage({}));
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0]->Name(), u"A Demo");
  EXPECT_EQ(tree.Find(views[0])->Parent(), rootItem);
  EXPECT_EQ(views[1]->Name(), u"P 00000001");
  EXPECT_EQ(tree.Find(views[1])->Parent(), otherItem);
  // The same message again makes no views, because both keys are already known.
  EXPECT_TRUE(rules.AddAutoViews(*MakeMessage({})).empty());
  EXPECT_EQ(tree.CheckSanity(), "");

  // Closing: the first rule that made the view forgets it.
  EXPECT_TRUE(rules.DeleteCreatedView(views[1]));
  EXPECT_FALSE(rules.DeleteCreatedView(views[1]));
  tree.Delete(tree.Find(views[1]));
  // Once the process rule has forgotten its view, the same message makes exactly one view again,
  // from that rule.
  EXPECT_EQ(rules.AddAutoViews(*MakeMessage({})).size(), 1u);
}

TEST_F(TriggerCategoryTest, RemovedCategoryMovesItsRulesToTheRootCategory) {
  TZRKTriggerList rules(tree);
  auto rule = std::make_unique<TZRKLogUserTrigger>();
  rule->SetViewsTree(&tree);
  rule->SetRootCategory(otherItem->Category());
  TZRKLogBaseTrigger* r = rules.Add(std::move(rule));
  // CategoryRemoved runs before the item is deleted, and it moves the rule to the root category.
  rules.CategoryRemoved(otherItem->Category());
  tree.Delete(otherItem);
  EXPECT_EQ(r->RootCategory(), rootItem->Category());
}

TEST(TriggerList, BuiltInRulesInClosingOrder) {
  TZRKMTree tree;
  auto builtIn = TZRKTriggerList::CreateBuiltIn(tree);
  const char16_t* templates[] = {u"Application %application%", u"Host %hostname%",
                                 u"Session %session%",         u"Process %processid%",
                                 u"Thread %threadid%",         u"User %user%"};
  ASSERT_EQ(builtIn->Count(), 6);
  // The built-in list is ordered by these templates, not by registry order. Host comes second, so
  // Item(1) is the Computer name kind.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(builtIn->Item(i)->Template(), templates[i]);
  EXPECT_EQ(builtIn->Item(1)->GetDescription(), u"Computer name");
}

}  // namespace

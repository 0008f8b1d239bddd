/*
 * Tests that saving a tree of view categories, views, markers and rules reproduces a fixed
 * expected XML file byte for byte, and that loading it gives back the same tree. They also check
 * that reading copes with a missing file, malformed XML, absent or unknown attributes and
 * elements, rules of unknown kinds and filter chains that cannot be read. The fixture gives each
 * test its own temporary directory. BuildSample builds the tree that matches the expected file,
 * and Describe flattens a tree and its rule list into text so that two trees compare with one
 * string equality. Tests without the fixture feed hand-written XML to Read through Parse, and the
 * last ones check that the tree's own load and save handlers are back once a rule list is done
 * with them.
 */
#include "views/ViewsFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "views/LogApplicationTrigger.h"
#include "views/LogColoredMarker.h"
#include "views/LogProcessIdTrigger.h"
#include "views/LogUserTrigger.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/TriggerList.h"
#include "views/ViewCategory.h"
#include "views/tests/ViewsTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so the comparison covers every byte, including any byte-order mark and line
// endings. A file that cannot be opened gives an empty string, which the first test rejects before
// comparing.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Builds the path from the source-directory macro, so the expected file is found wherever the
// tests run from.
std::string ExpectedPath() {
  return std::string(OSTRO_SOURCE_DIR) + "/views/tests/data/zrkviews_expected.xml";
}

// Makes a coloured marker whose filter is set from chain text; the caller takes ownership.
std::unique_ptr<TZRKLogColoredMarker> Colored(const char16_t* name, bool announced, uint32_t color,
                                              const char16_t* chain) {
  auto m = std::make_unique<TZRKLogColoredMarker>();
  m->SetName(name);
  m->SetIsAnnounced(announced);
  m->SetColor(color);
  m->FilterController().SetAsString(chain);
  return m;
}

class ViewsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name keeps each test's files in a separate directory, and the seed keeps runs with
    // different seeds apart; TearDown removes the whole directory afterwards.
    dir = fs::temp_directory_path() /
          ("views-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string PathOf(const char* name) const { return (dir / name).string(); }

  // The tree of the expected file: two categories (one nested in the other),
  // views with coloured and plain markers, a view that is not stored, and a
  // rule in each top category.
  void BuildSample(TZRKMTree& tree, TZRKTriggerList& rules) {
    // A null parent adds a top-level item, and the returned item is then the parent for the views
    // added below it.
    TZRKMTreeItem* views = tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"Views"));
    auto all = std::make_unique<TZRKLogView>(u"All entries", true);
    all->Markers().Add(Colored(u"Errors", true, 255,
                               u"SELECT FROM TZRKLogMessage WHERE LogLevel GREATER \"1000\" "));
    auto trace = std::make_unique<TZRKLogBaseMarker>();
    trace->SetName(u"Trace");
    trace->FilterController().SetAsString(
        u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"trace\"");
    all->Markers().Add(std::move(trace));
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards; the
    // object itself then belongs to the tree and stays at the same address.
    tree.SetRootView(all.get());
    tree.Add(views, std::move(all));

    // The quotes, ampersand and angle brackets in the name force escaping in the written
    // attribute.
    auto warnings = std::make_unique<TZRKLogView>(u"Errors & \"Warnings\" <b>");
    warnings->SetAutoScroll(false);
    warnings->SetAutoExpand(true);
    warnings->SetVisibleSeparator(false);
    warnings->FilterController().SetAsString(
        u"SELECT FROM TZRKLogMessage WHERE AppName EQUAL \"Demo\" OR LogLevel GREATER \"200\"");
    tree.Add(views, std::move(warnings));
    // A view with persistence turned off is not written, so the round-trip test deletes it from
    // this tree before comparing it with the reread one.
    auto transient = std::make_unique<TZRKLogView>(u"Auto");
    transient->SetPersistView(false);
    tree.Add(views, std::move(transient));

    TZRKMTreeItem* servers = tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"Servers"));
    // The non-ASCII caption checks text outside ASCII through the file's encoding.
    TZRKMTreeItem* nested = tree.Add(servers, std::make_unique<TZRKViewCategory>(u"Вложенные"));
    auto deep = std::make_unique<TZRKLogView>(u"Deep");
    deep->SetFlatView(true);
    deep->SetVisibleCallStackReset(false);
    deep->FilterController().SetAsString(
        u"SELECT FROM TZRKLogMessage WHERE MessageType EQUAL \"TZRKLogMessageType(2)\"");
    tree.Add(nested, std::move(deep));

    auto perApp = std::make_unique<TZRKLogApplicationTrigger>();
    perApp->SetName(u"Per application");
    perApp->SetTemplate(u"App %application%");
    // A rule carries its own template view, whose flags, filter and markers are stored with the
    // rule.
    perApp->View().SetFlatView(true);
    perApp->View().FilterController().SetAsString(
        u"SELECT FROM TZRKLogMessage WHERE LogLevel GREATER \"200\"");
    perApp->View().Markers().Add(
        Colored(u"Hot", true, 255, u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"hot\""));
    rules.Add(std::move(perApp));

    auto perProcess = std::make_unique<TZRKLogProcessIdTrigger>();
    perProcess->SetName(u"Processes");
    perProcess->SetTemplate(u"Process %processid%");
    // Ties the rule to the tree and to the "Servers" category; after loading, the rule's category
    // must be the second top-level item.
    perProcess->SetViewsTree(&tree);
    perProcess->SetRootCategory(servers->Category());
    perProcess->View().Markers().Add(Colored(
        u"Hidden", false, clNone, u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"noise\""));
    // A marker with an empty chain and a colour with high bits set checks that the full 32-bit
    // value and an empty filter survive.
    perProcess->View().Markers().Add(Colored(u"Sys", false, 0xFF000005, u""));
    rules.Add(std::move(perProcess));
    ASSERT_EQ(tree.CheckSanity(), "");
  }

  // Categories, views and rules as one line each, for comparing trees.
  static std::string Describe(TZRKMTree& tree, TZRKTriggerList& rules) {
    std::string out;
    // The callback returns true for every item, so the whole tree is visited in order.
    tree.ForEach([&out](TZRKMTreeItem& item) {
      // Two spaces per level make nesting part of the text, so a view under the wrong category
      // changes the string.
      out += std::string(item.Level() * 2, ' ');
      if (TZRKViewCategory* c = item.Category()) {
        out += "category " + ostro::U8(c->Caption());
      } else {
        TZRKLogView* v = item.View();
        // The six switches are written as 0/1 digits in a fixed order: root, autoscroll,
        // autoexpand, flat view, separator, call-stack reset.
        out += "view " + ostro::U8(v->Name()) + " " + std::to_string(v->Root()) +
               std::to_string(v->AutoScroll()) + std::to_string(v->AutoExpand()) +
               std::to_string(v->FlatView()) + std::to_string(v->VisibleSeparator()) +
               std::to_string(v->VisibleCallStackReset()) + " [" +
               ostro::U8(v->FilterController().AsString()) + "]";
        for (int i = 0; i < v->Markers().Count(); ++i) {
          TZRKLogBaseMarker* m = v->Markers().GetMarker(i);
          // A marker that is not coloured prints "-" for its colour, so plain and coloured markers
          // cannot be mixed up.
          auto* colored = dynamic_cast<TZRKLogColoredMarker*>(m);
          out += " marker(" + ostro::U8(m->Name()) + "," + std::to_string(m->IsAnnounced()) + "," +
                 (colored ? std::to_string(colored->Color()) : "-") + "," +
                 ostro::U8(m->FilterController().AsString()) + ")";
        }
      }
      out += "\n";
      return true;
    });
    for (int i = 0; i < rules.Count(); ++i) {
      TZRKLogBaseTrigger* r = rules.Item(i);
      TZRKViewCategory* c = r->RootCategory();
      // A rule without a category prints "-", so a rule that lost its category is told apart from
      // one that kept it.
      out += "rule " + ostro::U8(r->GetDescription()) + " " + ostro::U8(r->Name()) + " " +
             ostro::U8(r->Template()) + " in " + (c ? ostro::U8(c->Caption()) : "-") + " [" +
             ostro::U8(r->View().FilterController().AsString()) + "] markers " +
             std::to_string(r->View().Markers().Count()) + "\n";
    }
    return out;
  }

  fs::path dir;
};

TEST_F(ViewsFileTest, WritesTheExpectedBytesAndReadsThemBackUnchanged) {
  TZRKMTree tree;
  TZRKTriggerList rules(tree);
  BuildSample(tree, rules);
  const std::string first = PathOf("first.xml");
  // The first save must match the stored file exactly, and it must leave no ".tmp" file behind.
  TZRKViewsFile::Save(first, tree, &rules);
  const std::string expected = ReadBytes(ExpectedPath());
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ReadBytes(first), expected);
  EXPECT_FALSE(fs::exists(first + ".tmp"));

  TZRKMTree reread;
  TZRKTriggerList rereadRules(reread);
  ASSERT_TRUE(TZRKViewsFile::Load(first, reread, &rereadRules));
  EXPECT_EQ(reread.CheckSanity(), "");

  // The same tree, less the view that is not stored.
  TZRKMTreeItem* transient = tree.Item(0)->Child(2);
  ASSERT_EQ(transient->View()->Name(), u"Auto");
  tree.Delete(transient);
  EXPECT_EQ(Describe(reread, rereadRules), Describe(tree, rules));
  ASSERT_NE(reread.RootView(), nullptr);
  EXPECT_EQ(reread.RootView()->Name(), u"All entries");
  // After loading, the remembered root category is the first top-level category.
  EXPECT_EQ(reread.RememberedRootCategory(), reread.Item(0)->Category());
  EXPECT_EQ(rereadRules.Item(1)->RootCategory(), reread.Item(1)->Category());

  const std::string second = PathOf("second.xml");
  // Saving the reread tree must give the same bytes again, so a save–load–save cycle is stable.
  TZRKViewsFile::Save(second, reread, &rereadRules);
  EXPECT_EQ(ReadBytes(second), expected);
}

TEST_F(ViewsFileTest, MissingFileLeavesTheTreeForTheDefault) {
  TZRKMTree tree;
  tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"kept"));
  // A missing file makes Load return false without touching the tree; one item is still there.
  EXPECT_FALSE(TZRKViewsFile::Load(PathOf("absent.xml"), tree));
  EXPECT_EQ(tree.ItemCount(), 1u);

  // BuildDefault replaces the content: only one top-level item is left afterwards, so the "kept"
  // category is gone.
  TZRKViewsFile::BuildDefault(tree);
  EXPECT_EQ(tree.CheckSanity(), "");
  ASSERT_EQ(tree.Count(), 1u);
  EXPECT_EQ(tree.Item(0)->Category()->Caption(), u"Views");
  ASSERT_EQ(tree.Item(0)->Count(), 1u);
  TZRKLogView* all = tree.Item(0)->Child(0)->View();
  EXPECT_EQ(all->Name(), u"All entries");
  EXPECT_TRUE(all->Root());
  EXPECT_EQ(tree.RootView(), all);
  EXPECT_EQ(tree.RootCategory(), tree.Item(0)->Category());
  // The default "All entries" view has no filter at all.
  EXPECT_EQ(all->FilterController().Count(), 0);
}

TEST_F(ViewsFileTest, MalformedFileRaisesAndLeavesTheTree) {
  const std::string path = PathOf("bad.xml");
  // Elements left unclosed make the document malformed; Load throws EZRKXmlError, and the tree
  // still holds its one item.
  std::ofstream(path) << "<settings><views><category caption=\"x\">";
  TZRKMTree tree;
  tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"kept"));
  EXPECT_THROW(TZRKViewsFile::Load(path, tree), EZRKXmlError);
  EXPECT_EQ(tree.ItemCount(), 1u);
}

// The result of LoadXML is not checked here, so callers must pass well-formed XML.
IZRKXmlDocumentPtr Parse(const char16_t* xml) {
  IZRKXmlDocumentPtr doc = CreateXmlDocument();
  doc->LoadXML(xml);
  return doc;
}

TEST(ViewsFileRead, AbsentAttributesReadAsFalseEmptyOrZero) {
  TZRKMTree tree;
  // A view with no attributes at all, three markers (no colour attribute, an empty colour, and an
  // element that is not named "marker"), and a category with no caption.
  TZRKViewsFile::Read(Parse(u"<settings><views>"
                            u"<view><filters/><markers>"
                            u"<marker><filters/></marker>"
                            u"<marker color=\"\"><filters/></marker>"
                            u"<whatever name=\"odd\" color=\"77\"/>"
                            u"</markers></view>"
                            u"<category/>"
                            u"</views></settings>"),
                      tree);
  EXPECT_EQ(tree.CheckSanity(), "");
  ASSERT_EQ(tree.Count(), 2u);
  TZRKLogView* v = tree.Item(0)->View();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Name(), u"");
  for (bool flag : {v->Root(), v->AutoScroll(), v->AutoExpand(), v->FlatView(),
                    v->VisibleSeparator(), v->VisibleCallStackReset()})
    EXPECT_FALSE(flag);
  // Persistence is the one switch that reads true when its attribute is absent.
  EXPECT_TRUE(v->PersistView());
  ASSERT_EQ(v->Markers().Count(), 3);
  // A marker with no colour attribute is read as a plain marker, while an empty colour still gives
  // a coloured marker with colour 0.
  EXPECT_EQ(dynamic_cast<TZRKLogColoredMarker*>(v->Markers().GetMarker(0)), nullptr);
  auto* empty = dynamic_cast<TZRKLogColoredMarker*>(v->Markers().GetMarker(1));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Color(), 0u);
  // Any child element of "markers" is a marker.
  auto* odd = dynamic_cast<TZRKLogColoredMarker*>(v->Markers().GetMarker(2));
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->Color(), 77u);
  EXPECT_EQ(odd->Name(), u"odd");
  EXPECT_FALSE(odd->IsAnnounced());
  EXPECT_EQ(tree.Item(1)->Category()->Caption(), u"");
  // Without a root attribute on any view, the tree has no root view.
  EXPECT_EQ(tree.RootView(), nullptr);
}

TEST(ViewsFileRead, SwitchesReadFromTheirOwnAttribute) {
  struct Row {
    const char16_t* Attribute;
    // A pointer to a member getter, so one loop checks each switch against its own attribute.
    bool (TZRKLogView::*Get)() const;
  };
  const Row rows[] = {
      {u"root", &TZRKLogView::Root},
      {u"autoscroll", &TZRKLogView::AutoScroll},
      {u"autoexpand", &TZRKLogView::AutoExpand},
      {u"flatview", &TZRKLogView::FlatView},
      {u"visibleseparator", &TZRKLogView::VisibleSeparator},
      {u"visiblecallstackreset", &TZRKLogView::VisibleCallStackReset},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(ostro::U8(row.Attribute));
    for (const char16_t* value : {u"1", u"0", u"true", u"FALSE", u"7"}) {
      std::u16string xml = u"<view ";
      xml += row.Attribute;
      xml += u"=\"";
      xml += value;
      xml += u"\"><filters/><markers/></view>";
      IZRKXmlDocumentPtr doc = Parse(xml.c_str());
      // The view starts with root false; after reading, every switch except the one under test
      // must be false, so each attribute sets only its own flag.
      TZRKLogView view(u"x", false);
      view.SetAsXml(doc->DocumentElement());
      // For example "1", "true" and "7" read as true, while "0" and "FALSE" read as false.
      const bool expected = std::u16string_view(value) == u"1" ||
                            std::u16string_view(value) == u"true" ||
                            std::u16string_view(value) == u"7";
      EXPECT_EQ((view.*row.Get)(), expected) << ostro::U8(value);
      for (const Row& other : rows) {
        if (other.Get != row.Get) {
          EXPECT_FALSE((view.*other.Get)());
        }
      }
    }
  }
}

TEST(ViewsFileRead, ViewBeforeAnyCategoryStaysAtTheTopLevel) {
  TZRKMTree tree;
  TZRKViewsFile::Read(Parse(u"<settings><views>"
                            u"<view name=\"first\" root=\"1\"><filters/><markers/></view>"
                            u"<category caption=\"A\"><category caption=\"A1\"/></category>"
                            u"<category caption=\"B\"/>"
                            u"</views></settings>"),
                      tree);
  EXPECT_EQ(tree.CheckSanity(), "");
  // The view comes before any category, so it is a top-level item with no parent and becomes the
  // root view.
  EXPECT_EQ(tree.Item(0)->Parent(), nullptr);
  EXPECT_EQ(tree.RootView(), tree.Item(0)->View());
  // The remembered root category is "A", the first category, even though a view comes before it.
  EXPECT_EQ(tree.RememberedRootCategory()->Caption(), u"A");
  EXPECT_EQ(tree.Item(1)->Child(0)->Category()->Caption(), u"A1");
}

TEST(ViewsFileRead, EventsSeeViewsAndUnknownElementsWithTheirParent) {
  TZRKMTree tree;
  std::vector<std::string> seen;
  // OnViewLoaded runs once per view read. OnLoadElement receives each element the reader does not
  // handle, with its enclosing category or null at the top level.
  tree.OnViewLoaded = [&seen](TZRKMTree&, TZRKLogView* view) {
    seen.push_back("view " + ostro::U8(view->Name()));
  };
  tree.OnLoadElement = [&seen](TZRKMTree&, const IZRKXmlNodePtr& node, TZRKMTreeItem* parent) {
    seen.push_back(ostro::U8(node->NodeName()) + " in " +
                   (parent ? ostro::U8(parent->Category()->Caption()) : "-"));
  };
  TZRKViewsFile::Read(Parse(u"<settings><views>"
                            u"<extra/>"
                            u"<category caption=\"A\"><autoview trigger=\"nothing\"/>"
                            u"<view name=\"v\"><filters/><markers/></view></category>"
                            u"</views></settings>"),
                      tree);
  // Without a rule list, "autoview" is passed on as an unknown element; entries arrive in document
  // order.
  EXPECT_EQ(seen, (std::vector<std::string>{"extra in -", "autoview in A", "view v"}));
}

TEST(ViewsFileRead, RulesOfUnknownKindsAreSkipped) {
  TZRKMTree tree;
  TZRKTriggerList rules(tree);
  TZRKViewsFile::Read(Parse(u"<settings><views><category caption=\"A\">"
                            u"<autoview name=\"x\" template=\"t\" trigger=\"No such kind\"/>"
                            u"<autoview name=\"y\" trigger=\"User name\"/>"
                            u"</category></views></settings>"),
                      tree, &rules);
  // Of the two rules, the one of unknown kind is dropped and the "User name" rule is kept.
  ASSERT_EQ(rules.Count(), 1);
  EXPECT_EQ(rules.Item(0)->Name(), u"y");
  // An absent template attribute reads as an empty template, and the rule's category is the one
  // that encloses it.
  EXPECT_EQ(rules.Item(0)->Template(), u"");
  EXPECT_EQ(rules.Item(0)->GetDescription(), u"User name");
  EXPECT_EQ(rules.Item(0)->RootCategory(), tree.Item(0)->Category());
}

TEST(ViewsFileRead, NoViewsElementGivesAnEmptyTree) {
  // Reading "<settings/>" leaves the tree with no items, while the document whose root is not
  // "settings" leaves one item; xml[1] tells the two apart.
  for (const char16_t* xml : {u"<settings/>", u"<other><views><category/></views></other>"}) {
    TZRKMTree tree;
    tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"old"));
    TZRKViewsFile::Read(Parse(xml), tree);
    EXPECT_EQ(tree.ItemCount(), xml[1] == u's' ? 0u : 1u);
  }
}

// Chains whose text a CDATA section of this file cannot carry (a "]]>", or a
// character outside the file's code page) are stored as escaped text and
// read back whole.
TEST_F(ViewsFileTest, ChainsACDataSectionCannotHoldSurvive) {
  // The first chain contains "]]>", which would end a CDATA section; the second mixes characters
  // outside a single-byte page with XML special characters.
  const char16_t* chains[] = {
      u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"a]]>b\" ",
      u"SELECT FROM TZRKLogMessage WHERE Title EQUAL \"日本 < & >\" OR AppName CONTAINS \"Ж\" ",
  };
  for (const char16_t* chain : chains) {
    SCOPED_TRACE(ostro::U8(chain));
    TZRKMTree tree;
    TZRKMTreeItem* c = tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"C"));
    auto view = std::make_unique<TZRKLogView>(u"v");
    view->FilterController().SetAsString(chain);
    // Checks first that the filter itself keeps the text unchanged, so a later mismatch can only
    // come from the file.
    ASSERT_EQ(view->FilterController().AsString(), chain);
    view->Markers().Add(Colored(u"m", false, 1, chain));
    tree.Add(c, std::move(view));
    const std::string path = PathOf("odd.xml");
    // Saved without a rule list, so only the tree is written.
    TZRKViewsFile::Save(path, tree);
    TZRKMTree reread;
    ASSERT_TRUE(TZRKViewsFile::Load(path, reread));
    TZRKLogView* v = reread.Item(0)->Child(0)->View();
    EXPECT_EQ(v->FilterController().AsString(), chain);
    EXPECT_EQ(v->Markers().GetMarker(0)->FilterController().AsString(), chain);
  }
}

TEST_F(ViewsFileTest, RulesWithoutACategoryAreKept) {
  TZRKMTree tree;
  TZRKTriggerList rules(tree);
  auto rule = std::make_unique<TZRKLogApplicationTrigger>();
  rule->SetName(u"orphan");
  rules.Add(std::move(rule));
  const std::string path = PathOf("orphans.xml");
  TZRKViewsFile::Save(path, tree, &rules);

  TZRKMTree reread;
  TZRKTriggerList rereadRules(reread);
  ASSERT_TRUE(TZRKViewsFile::Load(path, reread, &rereadRules));
  // A rule that has no category is still written and read back, with a null category.
  ASSERT_EQ(rereadRules.Count(), 1);
  EXPECT_EQ(rereadRules.Item(0)->Name(), u"orphan");
  EXPECT_EQ(rereadRules.Item(0)->RootCategory(), nullptr);
  TZRKMTreeItem* c = reread.Add(nullptr, std::make_unique<TZRKViewCategory>(u"First"));
  // Adding the first top-level category afterwards gives that orphaned rule this category.
  EXPECT_EQ(rereadRules.Item(0)->RootCategory(), c->Category());
}

TEST_F(ViewsFileTest, ARuleWhoseCategoryWasRemovedIsWrittenInTheRootCategory) {
  TZRKMTree tree;
  TZRKTriggerList rules(tree);
  TZRKMTreeItem* root = tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"Root"));
  TZRKMTreeItem* gone = tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"Gone"));
  auto rule = std::make_unique<TZRKLogUserTrigger>();
  rule->SetViewsTree(&tree);
  rule->SetRootCategory(gone->Category());
  rules.Add(std::move(rule));
  // The list is told about the removal while the category still exists, before Delete destroys it.
  rules.CategoryRemoved(gone->Category());
  tree.Delete(gone);

  const std::string path = PathOf("moved.xml");
  TZRKViewsFile::Save(path, tree, &rules);
  TZRKMTree reread;
  TZRKTriggerList rereadRules(reread);
  ASSERT_TRUE(TZRKViewsFile::Load(path, reread, &rereadRules));
  ASSERT_EQ(rereadRules.Count(), 1);
  // When saved, the rule whose category is gone is written under the first top-level category,
  // "Root".
  EXPECT_EQ(rereadRules.Item(0)->RootCategory()->Caption(), u"Root");
  (void)root;
}

TEST_F(ViewsFileTest, LoadingTwiceDoesNotDuplicateRules) {
  TZRKMTree tree;
  TZRKTriggerList rules(tree);
  BuildSample(tree, rules);
  const std::string path = PathOf("twice.xml");
  TZRKViewsFile::Save(path, tree, &rules);
  TZRKMTree reread;
  TZRKTriggerList rereadRules(reread);
  // Loading into the same tree and list a second time replaces the rules, so the count stays at 2
  // rather than 4.
  TZRKViewsFile::Load(path, reread, &rereadRules);
  TZRKViewsFile::Load(path, reread, &rereadRules);
  EXPECT_EQ(rereadRules.Count(), 2);
  EXPECT_EQ(reread.CheckSanity(), "");
}

}  // namespace

namespace {

// One unreadable chain (a malformed subtype GUID) costs neither the markers
// after it, nor the views and rules after it: everything is read, kept, and
// the problem listed.
TEST(ViewsFileRead, UnreadableChainDoesNotStopTheReading) {
  // A chain with a malformed subtype GUID, placed in a rule's view, in a view and in a marker.
  const char16_t* bad =
      u"<filters><![CDATA[SELECT FROM TZRKLogMessage WHERE MessageSubType EQUAL \"{bad}\" "
      u"]]></filters>";
  std::u16string xml = u"<settings><views><category caption=\"A\">";
  xml += u"<autoview name=\"r\" trigger=\"User name\"><view>";
  xml += bad;
  xml += u"<markers/></view></autoview>";
  xml += u"<view name=\"broken\">";
  xml += bad;
  xml += u"<markers><marker name=\"m1\">";
  xml += bad;
  xml += u"</marker><marker name=\"m2\" color=\"5\"><filters/></marker></markers></view>";
  xml += u"<view name=\"after\"><filters/><markers/></view>";
  xml += u"</category></views></settings>";
  TZRKMTree tree;
  TZRKTriggerList rules(tree);
  TZRKViewsFile::Read(Parse(xml.c_str()), tree, &rules);
  EXPECT_EQ(tree.CheckSanity(), "");
  // The rule is not a tree item, so the category holds just the two views, including the broken
  // one.
  ASSERT_EQ(tree.Item(0)->Count(), 2u);
  TZRKLogView* broken = tree.Item(0)->Child(0)->View();
  EXPECT_EQ(broken->Name(), u"broken");
  // The marker with the bad chain is kept, and the marker after it is still read.
  ASSERT_EQ(broken->Markers().Count(), 2);
  EXPECT_EQ(broken->Markers().GetMarker(1)->Name(), u"m2");
  EXPECT_EQ(tree.Item(0)->Child(1)->View()->Name(), u"after");
  EXPECT_EQ(rules.Count(), 1);
  // The three bad chains give two listed problems: one for the autoview element and one for the
  // view "broken".
  ASSERT_EQ(tree.LoadProblems().size(), 2u);
  // rfind with position 0 only matches at the start, so this is a prefix check.
  EXPECT_EQ(tree.LoadProblems()[0].rfind(u"Element \"autoview\": ", 0), 0u);
  EXPECT_EQ(tree.LoadProblems()[1].rfind(u"View \"broken\": ", 0), 0u);

  // A clean reading forgets the old problems.
  TZRKViewsFile::Read(Parse(u"<settings><views/></settings>"), tree, &rules);
  EXPECT_TRUE(tree.LoadProblems().empty());
}

}  // namespace

namespace {

TEST(ViewsFileRead, TheTreesOwnHandlersAreBackAfterReadingAndWritingWithRules) {
  TZRKMTree tree;
  int own = 0;
  // Each handler counts its calls, so any call during reading or building with a rule list shows
  // up.
  tree.OnLoadElement = [&own](TZRKMTree&, const IZRKXmlNodePtr&, TZRKMTreeItem*) { ++own; };
  tree.OnSaveElement = [&own](TZRKMTree&, const IZRKXmlElementPtr&, TZRKMTreeItem*) { ++own; };
  {
    TZRKTriggerList rules(tree);
    TZRKViewsFile::Read(
        Parse(u"<settings><views><category caption=\"A\">"
              u"<autoview name=\"r\" trigger=\"ThreadId\"/></category></views></settings>"),
        tree, &rules);
    EXPECT_EQ(rules.Count(), 1);
    // While the rule list reads the autoview, the tree's own handler is not called.
    EXPECT_EQ(own, 0);
    IZRKXmlDocumentPtr doc = TZRKViewsFile::Build(tree, &rules);
    // The rule is written back with its kind.
    EXPECT_NE(doc->Xml().find(u"trigger=\"ThreadId\""), std::u16string::npos);
    EXPECT_EQ(own, 0);
  }
  // After the list is destroyed, building calls the tree's own save handler once, which shows it
  // was put back.
  TZRKViewsFile::Build(tree);
  EXPECT_EQ(own, 1);
}

TEST(TriggerList, BoundHandlersGoWithTheList) {
  TZRKMTree tree;
  {
    TZRKTriggerList rules(tree);
    // Binding installs the list's handlers on the tree; destroying the list must remove them.
    rules.BindElementEvents();
    EXPECT_TRUE(tree.OnLoadElement);
    EXPECT_TRUE(tree.OnSaveElement);
  }
  EXPECT_FALSE(tree.OnLoadElement);
  EXPECT_FALSE(tree.OnSaveElement);
  tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"A"));
  // Building after that must not reach into the destroyed list.
  TZRKViewsFile::Build(tree);
}

}  // namespace

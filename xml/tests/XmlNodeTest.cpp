// Node operations: the tree, texts, selection, attributes and their failures.
#include <gtest/gtest.h>

#include "xml/tests/XmlTestSupport.h"

using ostro::U8;

// Tests of the node tree's behaviour, driven only through the public interface: documents and
// elements come from ParseXml or the Create functions, and the results are read back with Text,
// Xml, ChildNodes and the attribute getters. Refusals are checked either with EXPECT_THROW on
// EZRKXmlError or by comparing ErrorOf's message with constants such as XmlNotImplementedText and
// XmlIndexOutOfRangeText. Nodes are held through shared pointers, so the lifetime tests work with
// scopes and a weak_ptr. Every expected Xml() string shows the writer's layout: CR LF between
// lines, one tab per nesting level, and empty elements written as "<x/>".
TEST(XmlNode, TextJoinsTheTextsBelowAnElement) {
  struct Case {
    std::u16string xml;
    std::u16string expected;
  } cases[] = {
      {u"<a>own</a>", u"own"},
      {u"<a/>", u""},
      {u"<a><b>x</b><!--c--><c/><![CDATA[y]]>z<d><e>w</e><?p q?></d></a>", u"x y z w"},
      {u"<a><b/><b/><b>only</b></a>", u"only"},
      {u"<a><![CDATA[ keep blanks ]]></a>", u" keep blanks "},
  };
  // Text joins the texts of CDATA sections and of descendants at any depth, in document order,
  // with one space between parts, and skips comments and processing instructions. Empty elements
  // add no extra space, so "<b/><b/><b>only</b>" gives "only", and the blanks inside a CDATA
  // section are kept as they are.
  for (const auto& c : cases)
    EXPECT_EQ(ParseXml(c.xml)->DocumentElement()->Text(), c.expected) << U8(c.xml);
}

TEST(XmlNode, SetTextReplacesTheChildren) {
  auto root = ParseXml(u"<a><b/>x<c/></a>")->DocumentElement();
  // Taken before SetText so the old child can be checked after it has been replaced.
  auto b = root->ChildNodes()->Item(0);
  root->SetText(u"new");
  EXPECT_EQ(root->ChildNodes()->Count(), 0);
  EXPECT_EQ(root->Text(), u"new");
  EXPECT_EQ(root->Xml(), u"<a>new</a>");
  // A replaced child is detached but stays usable as long as a pointer to it is held.
  EXPECT_EQ(b->ParentNode(), nullptr);  // the old child lives on, detached
  EXPECT_EQ(b->NodeName(), u"b");
}

TEST(XmlNode, NodeNamesByKind) {
  auto e = CreateXmlElement(u"e");
  EXPECT_EQ(e->NodeName(), u"e");
  EXPECT_EQ(e->AppendText(u"t")->NodeName(), u"#text");
  EXPECT_EQ(e->AppendCDATA(u"t")->NodeName(), u"#cdata-section");
  EXPECT_EQ(e->AppendComment(u"t")->NodeName(), u"#comment");
  // A processing instruction is named by its target; the other non-element kinds have fixed "#"
  // names.
  EXPECT_EQ(e->AppendProcessingInstruction(u"target", u"d")->NodeName(), u"target");
  EXPECT_EQ(CreateXmlDocument()->NodeName(), u"#document");
}

TEST(XmlNode, AppendChildMovesANodeAndRefusesCycles) {
  auto doc = CreateXmlDocument(u"root", u"1.0");
  auto root = doc->DocumentElement();
  auto a = root->AppendElement(u"a");
  auto b = root->AppendElement(u"b");
  auto leaf = a->AppendElement(u"leaf");

  // Appending a node that already has a parent moves it, so a ends up empty.
  b->AppendChild(leaf);
  EXPECT_EQ(a->ChildNodes()->Count(), 0);
  ASSERT_EQ(b->ChildNodes()->Count(), 1);
  EXPECT_EQ(leaf->ParentNode(), b);

  EXPECT_THROW(leaf->AppendChild(b), EZRKXmlError);    // an ancestor
  EXPECT_THROW(b->AppendChild(b), EZRKXmlError);       // itself
  EXPECT_THROW(root->AppendChild(doc), EZRKXmlError);  // a document
  EXPECT_THROW(root->AppendChild(nullptr), EZRKXmlError);
  EXPECT_EQ(b->ChildNodes()->Count(), 1);  // nothing moved by the refusals

  // A document holds one root element and no text.
  EXPECT_THROW(doc->AppendChild(CreateXmlElement(u"second")), EZRKXmlError);
  // The document already has its root, so a second element is refused by both routes, while
  // comments are still allowed.
  EXPECT_THROW(doc->AppendElement(u"second"), EZRKXmlError);
  EXPECT_THROW(doc->AppendText(u"x"), EZRKXmlError);
  EXPECT_NO_THROW(doc->AppendComment(u"fine"));
  // A second declaration, or one inside an element, would make the file unreadable.
  EXPECT_THROW(doc->AppendProcessingInstruction(u"xml", u"version=\"1.0\""), EZRKXmlError);
  // The reserved target is refused in any letter case, and inside an element too, while other
  // targets that only begin with "xml" are accepted.
  EXPECT_THROW(a->AppendProcessingInstruction(u"XML", u""), EZRKXmlError);
  EXPECT_NO_THROW(a->AppendProcessingInstruction(u"xml-stylesheet", u"href=\"a\""));
  // Text nodes have no children.
  auto text = a->AppendText(u"t");
  // Text nodes fail on any write that would add a child or an attribute.
  EXPECT_EQ(ErrorOf([&] { text->AppendChild(CreateXmlElement(u"x")); }), XmlNotImplementedText);
  EXPECT_EQ(ErrorOf([&] { text->AppendElement(u"x"); }), XmlNotImplementedText);
  EXPECT_EQ(ErrorOf([&] { text->SetAttr(u"x", u"1"); }), XmlNotImplementedText);
  // Attribute reads on a text node do not throw: they answer as if the attribute were absent.
  EXPECT_FALSE(text->AttrExists(u"x"));
  EXPECT_EQ(text->GetAttr(u"x", u"d"), u"d");
}

TEST(XmlNode, RemoveChildGivesTheIndexAndLeavesTheNodeUsable) {
  auto root = ParseXml(u"<r><a/><b x=\"1\"/><c/></r>")->DocumentElement();
  auto b = root->ChildNodes()->Item(1);
  // RemoveChild returns the former index of the child (b was second, so 1), and -1 for null or for
  // a node that is not a child.
  EXPECT_EQ(root->RemoveChild(b), 1);
  EXPECT_EQ(root->RemoveChild(b), -1);  // no longer a child
  EXPECT_EQ(root->RemoveChild(nullptr), -1);
  EXPECT_EQ(b->ParentNode(), nullptr);
  EXPECT_EQ(b->GetIntAttr(u"x"), 1);
  EXPECT_EQ(root->Xml(), u"<r>\r\n\t<a/>\r\n\t<c/>\r\n</r>");
  auto other = CreateXmlElement(u"other");
  other->AppendChild(b);
  EXPECT_EQ(other->Xml(), u"<other>\r\n\t<b x=\"1\"/>\r\n</other>");
}

TEST(XmlNode, NodesOutliveTheirDocumentWhileHeld) {
  IZRKXmlElementPtr child;
  std::weak_ptr<IZRKXmlDocument> gone;
  {
    // The document exists only inside this scope; the child pointer and the weak_ptr outlive it.
    auto doc = ParseXml(u"<r><c>kept</c></r>");
    child = doc->DocumentElement()->SelectSingleNode(u"c");
    EXPECT_EQ(child->ParentNode(), doc->DocumentElement());
    gone = doc;
  }
  // Holding a child does not keep its document alive: once the scope ends the document is freed
  // and the child's parent link reads null.
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(child->ParentNode(), nullptr);
  EXPECT_EQ(child->Text(), u"kept");
  // A child list keeps its node alive.
  IZRKXmlNodeListPtr list;
  {
    auto e = CreateXmlElement(u"e");
    e->AppendElement(u"x");
    // The list outlives the local e and keeps it alive, so its item can still be read afterwards.
    list = e->ChildNodes();
  }
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Item(0)->NodeName(), u"x");
}

TEST(XmlNode, SelectNodesTakesPlainNamesOfDirectChildrenOnly) {
  auto root = ParseXml(
                  u"<r><item n=\"1\"/><other><item n=\"x\"/></other><item n=\"2\"/>"
                  u"<ns:item/><Item/></r>")
                  ->DocumentElement();
  struct Case {
    std::u16string name;
    // -1 marks a name that SelectNodes must refuse with XmlNotImplementedText rather than answer.
    int count;  // -1: fails
  } cases[] = {
      {u"item", 2}, {u"Item", 1}, {u"ns:item", 1}, {u"missing", 0}, {u"other", 1}, {u"a/b", -1},
      {u"/r", -1},  {u"*", -1},   {u".", -1},      {u"..", -1},     {u"@n", -1},   {u"item[1]", -1},
      {u"", -1},    {u"a b", -1}, {u"text()", -1}, {u"//item", -1},
  };
  for (const auto& c : cases) {
    if (c.count < 0) {
      EXPECT_EQ(ErrorOf([&] { root->SelectNodes(c.name); }), XmlNotImplementedText) << U8(c.name);
      EXPECT_EQ(ErrorOf([&] { root->SelectSingleNode(c.name); }), XmlNotImplementedText);
      continue;
    }
    auto list = root->SelectNodes(c.name);
    EXPECT_EQ(list->Count(), c.count) << U8(c.name);
    // SelectSingleNode finds a node exactly when SelectNodes finds at least one.
    EXPECT_EQ(root->SelectSingleNode(c.name) != nullptr, c.count > 0) << U8(c.name);
  }
  auto items = root->SelectNodes(u"item");
  // The selection keeps document order: n="1" comes before n="2".
  EXPECT_EQ(AsXmlElement(items->Item(0))->GetAttr(u"n"), u"1");
  EXPECT_EQ(AsXmlElement(items->Item(1))->GetAttr(u"n"), u"2");
}

TEST(XmlNode, ListIndexesOutsideTheRangeFail) {
  auto root = ParseXml(u"<r><a/><b/></r>")->DocumentElement();
  auto children = root->ChildNodes();
  auto selected = root->SelectNodes(u"a");
  // With two children, only indexes 0 and 1 are valid; negative and past-the-end indexes both
  // throw.
  for (int index : {-1, 2, 100}) {
    EXPECT_EQ(ErrorOf([&] { children->Item(index); }), XmlIndexOutOfRangeText) << index;
  }
  EXPECT_EQ(ErrorOf([&] { selected->Item(1); }), XmlIndexOutOfRangeText);
  // With no attributes, index 0 is already out of range.
  EXPECT_EQ(ErrorOf([&] { root->AttrName(0); }), XmlIndexOutOfRangeText);
  // The child list is live, a selection is not.
  root->AppendElement(u"a");
  // The child list taken earlier sees the new element, while the earlier selection still holds
  // only its one match.
  EXPECT_EQ(children->Count(), 3);
  EXPECT_EQ(selected->Count(), 1);
}

TEST(XmlNode, AttributesKeepTheOrderTheyWereFirstSetIn) {
  auto e = CreateXmlElement(u"e");
  e->SetAttr(u"b", u"1");
  e->SetIntAttr(u"a", 2);
  // Setting an existing name again replaces the value in place, so b stays ahead of a in the
  // output.
  e->SetAttr(u"b", u"3");
  EXPECT_EQ(e->Xml(), u"<e b=\"3\" a=\"2\"/>");
  EXPECT_TRUE(e->AttrExists(u"a"));
  EXPECT_FALSE(e->AttrExists(u"A"));  // names compare with case
  e->RemoveAttr(u"b");
  // Removing an attribute that does not exist does nothing and does not throw.
  e->RemoveAttr(u"missing");
  EXPECT_EQ(e->Xml(), u"<e a=\"2\"/>");
  EXPECT_EQ(e->AttrCount(), 1);
  EXPECT_EQ(e->GetAttr(u"missing", u"dflt"), u"dflt");
}

TEST(XmlNode, NamesMustBeXmlNames) {
  struct Case {
    std::u16string name;
    bool valid;
  } cases[] = {
      {u"a", true},      {u"_a.b-c1", true}, {u"ns:a", true}, {u"\u0432\u0438\u0434", true},
      {u"\u4e2d", true}, {u"1a", false},     {u"", false},    {u"a b", false},
      {u"a<b", false},   {u"-a", false},     {u"a\"", false}, {u"a/b", false},
  };
  for (const auto& c : cases) {
    // Each name is tried in all three places that take a name: element creation, SetAttr and
    // AppendElement. They must agree on which names are valid, including non-ASCII letters, and
    // must reject a leading digit or hyphen, blanks, "<", quotes and "/".
    EXPECT_EQ(ErrorOf([&] { CreateXmlElement(c.name); }) == "no exception", c.valid) << U8(c.name);
    auto e = CreateXmlElement(u"e");
    EXPECT_EQ(ErrorOf([&] { e->SetAttr(c.name, u"v"); }) == "no exception", c.valid) << U8(c.name);
    EXPECT_EQ(ErrorOf([&] { e->AppendElement(c.name); }) == "no exception", c.valid) << U8(c.name);
  }
}

TEST(XmlNode, DeepTreesAreWalkedAndFreedWithoutRecursion) {
  // Far deeper than any stack would take recursively. (The text form of such a
  // tree grows with the square of its depth, so it is written at a smaller one.)
  constexpr int kDepth = 300000;
  auto doc = CreateXmlDocument(u"r", u"1.0", u"UTF-8");
  IZRKXmlElementPtr e = doc->DocumentElement();
  // Each step replaces e with the new child, so after the loop e points at the deepest element.
  for (int i = 0; i < kDepth; ++i) e = e->AppendElement(u"d");
  e->SetText(u"bottom");
  // After the reset only the tree itself holds the chain, so Text must walk 300000 levels from the
  // root.
  e.reset();
  EXPECT_EQ(doc->DocumentElement()->Text(), u"bottom");
  // Replacing the root's children frees the whole 300000-level chain at once.
  doc->DocumentElement()->SetText(u"flat");  // drops the whole chain
  EXPECT_EQ(doc->DocumentElement()->Xml(), u"<r>flat</r>");

  e = doc->DocumentElement();
  // At this smaller depth the text form is already large: one tab per level for each line gives
  // about 3000 * 3001 / 2 = 4.5 million tabs in the opening tags alone.
  for (int i = 0; i < 3000; ++i) e = e->AppendElement(u"d");
  const std::u16string xml = doc->Xml();
  // The document's text must end in the closing root tag on its own line.
  EXPECT_EQ(xml.substr(xml.size() - 6), u"\r\n</r>");
  for (int i = 3000; i < kDepth; ++i) e = e->AppendElement(u"d");
  e.reset();
  // The document is the last owner here, so freeing it releases the chain that was rebuilt to full
  // depth.
  doc.reset();  // freeing the chain must not overflow the stack either
}

// Every name the model accepts is one the reader takes back: a name it would
// refuse must never reach a file.
TEST(XmlNode, AcceptedNamesReadBack) {
  int accepted = 0;
  // Samples every seventh code point above ASCII in the Basic Multilingual Plane; the surrogate
  // range is skipped because lone surrogates are not characters.
  for (uint32_t c = 0x80; c < 0x10000; c += 7) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    // The character is tried alone, where it must be able to start a name, and after "a", where it
    // only has to be allowed inside a name.
    for (std::u16string name :
         {std::u16string(1, char16_t(c)), u"a" + std::u16string(1, char16_t(c))}) {
      IZRKXmlElementPtr e;
      try {
        // A name the model refuses is simply skipped; only accepted names are checked.
        e = CreateXmlElement(name);
      } catch (const EZRKXmlError&) {
        continue;
      }
      ++accepted;
      // An accepted name is used both as the element name and as an attribute name, and the
      // written text must parse again.
      e->SetAttr(name, u"v");
      EXPECT_EQ(ErrorOf([&] { ParseXml(e->Xml()); }), "no exception") << "U+" << std::hex << c;
    }
  }
  // Guards against a model that refuses nearly everything, which would make the loop prove
  // nothing.
  EXPECT_GT(accepted, 1000);
}

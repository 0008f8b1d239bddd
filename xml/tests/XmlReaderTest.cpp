// Reading: white space, sections, malformed and hostile input, the sources.
#include <gtest/gtest.h>

#include <fstream>

#include "xml/tests/XmlTestSupport.h"

using ostro::U8;

namespace {

// The children of the root element, one line each: kind and text.
std::string Describe(const IZRKXmlNodePtr& node) {
  // Produces lines such as "element:b|text:u|": elements are listed by name and other kinds by
  // their text.
  std::string out;
  auto list = node->ChildNodes();
  for (int i = 0; i < list->Count(); ++i) {
    auto c = list->Item(i);
    // Indexed by NodeType, so this array must follow the order of the node-type enumeration.
    static const char* kinds[] = {"element", "text", "cdata", "comment", "pi", "document"};
    out += std::string(kinds[c->NodeType()]) + ":" +
           U8(c->NodeType() == xntElement ? c->NodeName() : c->Text()) + "|";
  }
  return out;
}

}  // namespace

// ownText is checked only when the root has no children; otherwise the layout of its children is
// what the case is about.
TEST(XmlReader, WhiteSpaceBetweenTagsAndAtTheEndOfTextIsDropped) {
  struct Case {
    std::u16string xml;
    std::u16string ownText;  // the root's own value
    std::string children;    // Describe() of the root
  } cases[] = {
      {u"<a>  x  </a>", u"  x", ""},
      {u"<a>\r\n\t<b/>\r\n</a>", u"", "element:b|"},
      {u"<a>x &amp; y&#32;\t</a>", u"x & y", ""},
      {u"<a> \n </a>", u"", ""},
      {u"<a>t<b/>u \n</a>", u"", "text:t|element:b|text:u|"},
      {u"<a>\n  <![CDATA[  keep  ]]>\n</a>", u"", "cdata:  keep  |"},
      // Sections stay apart unless the writer split one: "]]>" split between
      // its brackets, or a reference to a carriage return between two parts.
      {u"<a><![CDATA[x]]>y<![CDATA[z]]></a>", u"", "cdata:x|text:y|cdata:z|"},
      {u"<a><![CDATA[x]]><![CDATA[z]]></a>", u"", "cdata:x|cdata:z|"},
      {u"<a><![CDATA[x]]]]><![CDATA[>z]]></a>", u"", "cdata:x]]>z|"},
      {u"<a><![CDATA[x]]]]><![CDATA[z]]></a>", u"", "cdata:x]]|cdata:z|"},
      {u"<a><![CDATA[x]]>&#13;<![CDATA[\nz]]></a>", u"", "cdata:x\r\nz|"},
      {u"<a><![CDATA[x]]>&#20013;<![CDATA[z]]></a>", u"", "cdata:x|text:\u4e2d|cdata:z|"},
      {u"<a><![CDATA[x]]>&#13;&#13;<![CDATA[z]]></a>", u"", "cdata:x|cdata:z|"},
      {u"<a><![CDATA[x]]> <![CDATA[z]]></a>", u"", "cdata:x|cdata:z|"},
      {u"<a><![CDATA[x]]><!--c--><![CDATA[z]]></a>", u"", "cdata:x|comment:c|cdata:z|"},
      {u"<a>line1\r\nline2\rline3</a>", u"line1\nline2\nline3", ""},
  };
  for (const auto& c : cases) {
    auto root = ParseXml(c.xml)->DocumentElement();
    EXPECT_EQ(Describe(root), c.children) << U8(c.xml);
    if (c.children.empty()) {
      EXPECT_EQ(U8(root->Text()), U8(c.ownText)) << U8(c.xml);
    }
  }
}

TEST(XmlReader, TextValuesSurviveSaveAndLoadUnlessTheyEndInBlanks) {
  struct Case {
    std::u16string value;
    std::u16string back;
  } cases[] = {
      {u"plain", u"plain"},
      {u"  leading", u"  leading"},
      {u"trailing  ", u"trailing"},
      {u"a<b>&\"c'", u"a<b>&\"c'"},
      {u"line1\r\nline2\rline3\nline4", u"line1\r\nline2\rline3\nline4"},
      {u"ends in CR LF\r\n", u"ends in CR LF"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    auto doc = CreateXmlDocument(u"r", u"1.0", u"UTF-8");
    doc->DocumentElement()->AppendElement(u"v")->SetText(c.value);
    // The value goes through SaveToBytes and ParseBytes, so both the writer and the reader take
    // part.
    auto back = ParseBytes(doc->SaveToBytes());
    // Only trailing blanks are lost; CR LF, bare CR and the markup characters come back unchanged.
    EXPECT_EQ(back->DocumentElement()->SelectSingleNode(u"v")->Text(), c.back) << U8(c.value);
  }
}

TEST(XmlReader, MalformedInputFailsWithPositionAndLeavesTheDocumentEmpty) {
  struct Case {
    std::string bytes;
    int64_t line;
    int64_t column;
  } cases[] = {
      {"<a><b></a>", 1, 9},
      {"<a>\n  <b>\n</a>", 3, 3},
      {"", 1, 1},
      {"<a>", 1, 4},
      {"<a x='1' x='2'/>", 1, 10},
      {"<a>&undefined;</a>", 1, 4},
      {"<a></a><b/>", 1, 8},
      {"text", 1, 1},
      {"<a>\x01</a>", 1, 4},
      {"<a>\xFF</a>", 1, 4},
  };
  for (const auto& c : cases) {
    // The document starts with content so the test can show that a failed load empties it instead
    // of keeping the old tree.
    auto doc = ParseXml(u"<previous><content/></previous>");
    ostro::ViewStream in(c.bytes.data(), c.bytes.size());
    try {
      doc->LoadFromStream(in);
      ADD_FAILURE() << "loaded: " << Printable(c.bytes);
    } catch (const EZRKXmlParseError& e) {
      EXPECT_EQ(e.Line(), c.line) << Printable(c.bytes) << ": " << e.what();
      EXPECT_EQ(e.Column(), c.column) << Printable(c.bytes) << ": " << e.what();
      const std::string where =
          "line " + std::to_string(c.line) + ", column " + std::to_string(c.column);
      // The position must also appear in the message text, worded as "line N, column M".
      EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
    }
    EXPECT_EQ(doc->ChildNodes()->Count(), 0) << Printable(c.bytes);
    EXPECT_EQ(doc->DocumentElement(), nullptr);
  }
}

TEST(XmlReader, NestingIsBounded) {
  auto nested = [](int depth) {
    std::u16string s;
    for (int i = 0; i < depth; ++i) s += u"<d>";
    for (int i = 0; i < depth; ++i) s += u"</d>";
    return s;
  };
  // XmlMaxDepth levels are accepted and one more is refused, with a message that mentions
  // "nested".
  EXPECT_NO_THROW(ParseXml(nested(XmlMaxDepth)));
  auto doc = CreateXmlDocument();
  const std::string error = ErrorOf([&] { doc->LoadXML(nested(XmlMaxDepth + 1)); });
  EXPECT_NE(error.find("nested"), std::string::npos) << error;
  // A refused load leaves the document empty here as well.
  EXPECT_EQ(doc->ChildNodes()->Count(), 0);
  // Hostile depth fails cleanly too.
  EXPECT_THROW(ParseXml(nested(200000)), EZRKXmlParseError);
}

TEST(XmlReader, EntityExpansionBombsAreRefused) {
  // a0 is 10 characters and each further level repeats the previous one ten times, so a10 would
  // expand to 10 * 10^10 = 10^11 characters.
  std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a0 \"0123456789\">";
  for (int i = 1; i <= 10; ++i) {
    bomb += "<!ENTITY a" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) bomb += "&a" + std::to_string(i - 1) + ";";
    bomb += "\">";
  }
  bomb += "]><r>&a10;</r>";
  auto doc = CreateXmlDocument();
  ostro::ViewStream in(bomb.data(), bomb.size());
  EXPECT_THROW(doc->LoadFromStream(in), EZRKXmlParseError);
  EXPECT_EQ(doc->ChildNodes()->Count(), 0);
  // A modest internal entity is still expanded.
  EXPECT_EQ(ParseBytes("<!DOCTYPE r [<!ENTITY e \"ent\">]><r>&e;</r>")->DocumentElement()->Text(),
            u"ent");
}

TEST(XmlReader, ExternalEntitiesAreNotLoaded) {
  const std::string secret = ::testing::TempDir() + "xml_reader_secret.txt";
  // A temporary file with a known marker; the check below passes only if its content never reaches
  // the parsed text.
  std::ofstream(secret) << "SECRET-CONTENT";
  const std::string xxe = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file://" +
                          secret + "\">]><r>&x;</r>";
  std::u16string text;
  try {
    // The document may be refused outright or loaded without the external entity; either way the
    // marker must not appear.
    text = ParseBytes(xxe)->DocumentElement()->Text();
  } catch (const EZRKXmlParseError&) {
    // Refusing the document is as good as skipping the reference.
  }
  EXPECT_EQ(U8(text).find("SECRET"), std::string::npos);
  const std::string param = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" +
                            secret + "\"> %p;]><r/>";
  // A parameter entity that names an external file must not make the load fail.
  EXPECT_NO_THROW(ParseBytes(param));
}

TEST(XmlReader, LoadingReplacesTheWholeContent) {
  auto doc = CreateXmlDocument(u"old", u"1.0");
  doc->LoadXML(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><!--c--><new a=\"1\"/>");
  // The declaration is kept as a processing-instruction child whose text is the declaration's
  // content, and Encoding reports what it named.
  EXPECT_EQ(Describe(doc), "pi:version=\"1.0\" encoding=\"UTF-8\"|comment:c|element:new|");
  EXPECT_EQ(doc->DocumentElement()->NodeName(), u"new");
  EXPECT_EQ(doc->Encoding(), u"UTF-8");
  // Text handed over as Unicode is read as such, whatever it declares.
  doc->LoadXML(u"<?xml version=\"1.0\" encoding=\"windows-1251\"?><r>\u4e2d\u0416</r>");
  EXPECT_EQ(doc->DocumentElement()->Text(), u"\u4e2d\u0416");
  EXPECT_EQ(doc->Encoding(), u"windows-1251");
  std::u16string broken = u"<r>";
  // A lone high surrogate is not valid text, so the load must fail and leave the document empty.
  broken.push_back(char16_t(0xD800));
  broken += u"</r>";
  EXPECT_THROW(doc->LoadXML(broken), EZRKXmlParseError);
  EXPECT_EQ(doc->ChildNodes()->Count(), 0);
}

TEST(XmlReader, LoadsFromFilesStreamsAndResources) {
  auto doc = CreateXmlDocument();
  doc->LoadFromResource("RCDATA", "XmlTest_Settings");
  ASSERT_NE(doc->DocumentElement(), nullptr);
  EXPECT_TRUE(doc->DocumentElement()->SelectSingleNode(u"views")->GetBoolAttr(u"root"));
  // The resource is a file the writer wrote: it writes it again unchanged.
  std::ifstream file(std::string(OSTRO_SOURCE_DIR) + "/xml/tests/data/settings.xml",
                     std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Writing the loaded resource again must give exactly the bytes of its source file.
  EXPECT_EQ(doc->SaveToBytes(), bytes);

  EXPECT_EQ(ErrorOf([&] { doc->LoadFromResource("RCDATA", "NoSuchResource"); }),
            "Resource NoSuchResource not found");
  EXPECT_EQ(doc->ChildNodes()->Count(), 0);
  // A missing file surfaces as ostro::StreamError, not as an XML error.
  EXPECT_THROW(doc->LoadFromFile("/nonexistent-folder/none.xml"), ostro::StreamError);

  // A stream is read from its position on.
  const std::string prefixed = "JUNK<r>x</r>";
  ostro::ViewStream in(prefixed.data(), prefixed.size());
  // Reading starts at the stream's current position, so the four leading junk bytes are never seen
  // by the parser.
  in.SetPosition(4);
  doc->LoadFromStream(in);
  EXPECT_EQ(doc->DocumentElement()->Text(), u"x");
}

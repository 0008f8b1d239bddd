// The text form of written documents, byte for byte.
#include <gtest/gtest.h>

#include "xml/tests/XmlTestSupport.h"

using ostro::U16;
using ostro::U8;

// With no encoding given, the declaration names windows-1251 and no byte order mark is written.
// Children are indented one TAB per level, lines end in CR LF, the last line has no line break,
// and a true bool attribute is written as "1".
TEST(XmlWriter, SettingsDocumentWithOneEmptyElement) {
  auto doc = CreateXmlDocument(u"settings", u"1.0");
  doc->DocumentElement()->AppendElement(u"views")->SetBoolAttr(u"root", true);
  EXPECT_EQ(doc->SaveToBytes(),
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
            "<settings>\r\n"
            "\t<views root=\"1\"/>\r\n"
            "</settings>");
}

TEST(XmlWriter, DeclarationTakesTheGivenVersionAndEncoding) {
  // Naming utf-8 makes the saved bytes begin with the UTF-8 byte order mark before the
  // declaration; a root with no content is self-closed on the next line.
  auto doc = CreateXmlDocument(u"sitelist", u"1.0", u"utf-8");
  EXPECT_EQ(doc->SaveToBytes(),
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<sitelist/>");
  EXPECT_EQ(doc->Encoding(), u"utf-8");
  // No root name: an empty document, nothing written.
  EXPECT_EQ(CreateXmlDocument()->Xml(), u"");
  // With no root name there is no document element, so callers must check for null before using
  // it.
  EXPECT_EQ(CreateXmlDocument()->DocumentElement(), nullptr);
}

TEST(XmlWriter, EscapesTheFourCharactersAndNothingElse) {
  // Each value goes through both an attribute and element text, since the two differ for TAB, CR
  // and LF: attributes escape all three, while text escapes only CR.
  struct Case {
    std::u16string value;
    std::u16string attribute;  // as written between the quotes
    std::u16string text;       // as written between the tags
  } cases[] = {
      {u"a<b & \"c\"", u"a&lt;b &amp; &quot;c&quot;", u"a&lt;b &amp; &quot;c&quot;"},
      {u"it's > 2", u"it's &gt; 2", u"it's &gt; 2"},
      {u"&amp;", u"&amp;amp;", u"&amp;amp;"},
      {u"\u0416\u4e2d\U0001F600", u"\u0416\u4e2d\U0001F600", u"\u0416\u4e2d\U0001F600"},
      // A parser turns TABs and line breaks in attribute values into blanks,
      // and a carriage return anywhere into a line feed; references keep
      // them. TABs and line feeds in text stay as they are.
      {u"a\tb\r\nc", u"a&#9;b&#13;&#10;c", u"a\tb&#13;\nc"},
      // Characters XML cannot carry at all.
      {u"x\u0001y\uFFFEz", u"x\uFFFDy\uFFFDz", u"x\uFFFDy\uFFFDz"},
  };
  // The expectation is built by concatenation, so the quotes and the tag order are checked too;
  // streaming the value as UTF-8 names the failing case.
  for (const auto& c : cases) {
    auto e = CreateXmlElement(u"e");
    e->SetAttr(u"v", c.value);
    e->SetText(c.value);
    EXPECT_EQ(e->Xml(), u"<e v=\"" + c.attribute + u"\">" + c.text + u"</e>") << U8(c.value);
  }
  // A high surrogate with no low one after it becomes U+FFFD, like the other characters XML cannot
  // carry, while a valid pair such as the last one in the fourth case passes unchanged.
  auto lone = CreateXmlElement(u"e");
  std::u16string half = u"a";
  half.push_back(char16_t(0xD800));
  lone->SetText(half);
  EXPECT_EQ(lone->Xml(), u"<e>a\uFFFD</e>");
}

TEST(XmlWriter, ClosingTagGoesOnItsOwnLineOnlyAfterALineBreak) {
  struct Case {
    const char* name;
    // build changes a fresh element named e, and expected is that element's text alone, with no
    // declaration and no indent of its own.
    void (*build)(IZRKXmlElement& e);
    std::u16string expected;
  } cases[] = {
      {"empty", [](IZRKXmlElement&) {}, u"<e/>"},
      {"own text", [](IZRKXmlElement& e) { e.SetText(u"x"); }, u"<e>x</e>"},
      {"own text with a line break stays on the line",
       [](IZRKXmlElement& e) { e.SetText(u"x\r\ny"); }, u"<e>x&#13;\ny</e>"},
      {"text child", [](IZRKXmlElement& e) { e.AppendText(u"x"); }, u"<e>x</e>"},
      {"CDATA child", [](IZRKXmlElement& e) { e.AppendCDATA(u"a<b"); }, u"<e><![CDATA[a<b]]></e>"},
      {"CDATA with a line break", [](IZRKXmlElement& e) { e.AppendCDATA(u"a\nb"); },
       u"<e><![CDATA[a\nb]]>\r\n</e>"},
      {"text ending in CR LF gets no second one", [](IZRKXmlElement& e) { e.AppendText(u"a\r\n"); },
       u"<e>a&#13;\n</e>"},
      {"a carriage return in a section goes between two parts",
       [](IZRKXmlElement& e) { e.AppendCDATA(u"a\r\nb\r"); },
       u"<e><![CDATA[a]]>&#13;<![CDATA[\nb]]>&#13;<![CDATA[]]>\r\n</e>"},
      {"element child", [](IZRKXmlElement& e) { e.AppendElement(u"c"); }, u"<e>\r\n\t<c/>\r\n</e>"},
      {"nested",
       [](IZRKXmlElement& e) { e.AppendElement(u"c")->AppendElement(u"d")->SetText(u"t"); },
       u"<e>\r\n\t<c>\r\n\t\t<d>t</d>\r\n\t</c>\r\n</e>"},
      {"comment and instruction",
       [](IZRKXmlElement& e) {
         // Comment text is written verbatim, spaces included, and stays on the same line as the
         // instruction after it.
         e.AppendComment(u" note ");
         e.AppendProcessingInstruction(u"pi", u"a=1");
       },
       u"<e><!-- note --><?pi a=1?></e>"},
      {"own text moves into a child when a child comes",
       [](IZRKXmlElement& e) {
         // Own text set before a child is added is written first, on the opening tag's line, with
         // the child indented below it.
         e.SetText(u"v");
         e.AppendElement(u"c");
       },
       u"<e>v\r\n\t<c/>\r\n</e>"},
  };
  for (const auto& c : cases) {
    auto e = CreateXmlElement(u"e");
    c.build(*e);
    // Both sides are compared as UTF-8 so a mismatch prints readably, and c.name labels the
    // failure.
    EXPECT_EQ(U8(e->Xml()), U8(c.expected)) << c.name;
  }
}

TEST(XmlWriter, KeepsCommentsInstructionsAndSectionsWellFormed) {
  // Markers that would end a node early are split: "]]>" in CDATA closes the section after "]]"
  // and opens a new one holding ">", a doubled hyphen in a comment gets a space, as does a hyphen
  // just before "-->", and "?>" in instruction data becomes "? >". A leading hyphen is left as it
  // is.
  struct Case {
    void (*build)(IZRKXmlElement& e);
    std::u16string expected;
  } cases[] = {
      {[](IZRKXmlElement& e) { e.AppendCDATA(u"a]]>b"); }, u"<e><![CDATA[a]]]]><![CDATA[>b]]></e>"},
      {[](IZRKXmlElement& e) { e.AppendComment(u"a--b-"); }, u"<e><!--a- -b- --></e>"},
      {[](IZRKXmlElement& e) { e.AppendComment(u"-a"); }, u"<e><!---a--></e>"},
      {[](IZRKXmlElement& e) { e.AppendProcessingInstruction(u"p", u"a?>b"); },
       u"<e><?p a? >b?></e>"},
  };
  for (const auto& c : cases) {
    auto e = CreateXmlElement(u"e");
    c.build(*e);
    EXPECT_EQ(U8(e->Xml()), U8(c.expected));
    // What was written reads back.
    auto doc = ParseXml(e->Xml());
    // Even the split CDATA case counts one child, so adjacent sections read back as a single node.
    EXPECT_EQ(doc->DocumentElement()->ChildNodes()->Count(), 1);
  }
  // A section holding its own end marker comes back whole.
  auto e = CreateXmlElement(u"e");
  e->AppendCDATA(u"x]]>y]]>");
  auto back = ParseXml(e->Xml())->DocumentElement();
  ASSERT_EQ(back->ChildNodes()->Count(), 1);
  // Both "]]>" markers forced splits when written, yet the node stays CDATA and Text joins the
  // pieces back into the original.
  EXPECT_EQ(back->ChildNodes()->Item(0)->NodeType(), xntCData);
  EXPECT_EQ(back->Text(), u"x]]>y]]>");
}

// A document holding every kind of node, as the writer writes it.
static const char kEveryKind[] =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?><!--top-->\r\n"
    "<root a=\"1\" b=\"x &amp; &lt;y&gt; &quot;q&quot; it's\">\r\n"
    "\t<empty/>\r\n"
    "\t<text>value with  inner  blanks</text>\r\n"
    "\t<mixed>lead<!-- c --><?pi some data?><![CDATA[<raw> & \"kept\"   ]]>\r\n"
    "\t\t<child k=\"v\"/>tail\r\n"
    "\t</mixed>\r\n"
    "\t<filters><![CDATA[SELECT FROM TZRKLogMessage WHERE ]]></filters>\r\n"
    "\t<deep>\r\n"
    "\t\t<deeper>\r\n"
    "\t\t\t<deepest x=\"\"/>\r\n"
    "\t\t</deeper>\r\n"
    "\t</deep>\r\n"
    "</root>";

TEST(XmlWriter, RoundTripOfEveryNodeKindIsByteExact) {
  // Parsing then saving must keep every byte: double and trailing blanks in text and CDATA, the
  // comment placed on the declaration's line, and the layout of the mixed element.
  auto doc = ParseBytes(kEveryKind);
  EXPECT_EQ(Printable(doc->SaveToBytes()), Printable(kEveryKind));

  auto root = doc->DocumentElement();
  ASSERT_NE(root, nullptr);
  auto mixed = root->SelectSingleNode(u"mixed");
  ASSERT_NE(mixed, nullptr);
  // The line breaks and TABs around child add no nodes of their own: mixed has exactly the six
  // children listed below.
  std::vector<TZRKXmlNodeType> kinds;
  for (int i = 0; i < mixed->ChildNodes()->Count(); ++i)
    kinds.push_back(mixed->ChildNodes()->Item(i)->NodeType());
  EXPECT_EQ(kinds, (std::vector<TZRKXmlNodeType>{xntText, xntComment, xntProcessingInstruction,
                                                 xntCData, xntElement, xntText}));
  EXPECT_EQ(root->SelectSingleNode(u"filters")->Text(), u"SELECT FROM TZRKLogMessage WHERE ");

  // The same document built through the interface writes the same bytes.
  auto built = CreateXmlDocument(u"root", u"1.0");
  auto r = built->DocumentElement();
  // The root is taken out and put back so that the comment comes before it in document order, as
  // in kEveryKind.
  built->RemoveChild(r);
  built->AppendComment(u"top");
  built->AppendChild(r);
  // SetIntAttr writes the number in plain decimal, giving a="1".
  r->SetIntAttr(u"a", 1);
  // The apostrophe stays as it is because values are quoted with double quotes, while &, <, > and
  // the double quote are escaped.
  r->SetAttr(u"b", u"x & <y> \"q\" it's");
  r->AppendElement(u"empty");
  r->AppendElement(u"text")->SetText(u"value with  inner  blanks");
  auto m = r->AppendElement(u"mixed");
  m->AppendText(u"lead");
  m->AppendComment(u" c ");
  m->AppendProcessingInstruction(u"pi", u"some data");
  m->AppendCDATA(u"<raw> & \"kept\"   ");
  m->AppendElement(u"child")->SetAttr(u"k", u"v");
  m->AppendText(u"tail");
  r->AppendElement(u"filters")->AppendCDATA(u"SELECT FROM TZRKLogMessage WHERE ");
  r->AppendElement(u"deep")
      ->AppendElement(u"deeper")
      ->AppendElement(u"deepest")
      ->SetAttr(u"x", u"");
  // The built tree must save to the same bytes as the parsed one, so the layout comes from the
  // node tree alone.
  EXPECT_EQ(Printable(built->SaveToBytes()), Printable(kEveryKind));
}

TEST(XmlWriter, SavesToFilesAndStreams) {
  auto doc = CreateXmlDocument(u"r", u"1.0", u"UTF-8");
  doc->DocumentElement()->SetText(u"\u4e2d");
  // TempDir ends in a path separator, so appending the file name forms a full path.
  const std::string path = ::testing::TempDir() + "xml_writer_save.xml";
  doc->SaveToFile(path);
  ostro::FileStream in(path, ostro::FileMode::Read);
  // The buffer is sized from the stream so that one ReadBuffer call takes the whole file.
  std::string bytes(static_cast<size_t>(in.Size()), '\0');
  in.ReadBuffer(bytes.data(), bytes.size());
  EXPECT_EQ(bytes, doc->SaveToBytes());
  ostro::MemoryStream mem;
  doc->SaveToStream(mem);
  // Saving to a stream gives the same bytes as the file and as SaveToBytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(mem.Data()), mem.Length()), bytes);

  auto loaded = CreateXmlDocument();
  loaded->LoadFromFile(path);
  // Loading the file back decodes the UTF-8 text into the original character.
  EXPECT_EQ(loaded->DocumentElement()->Text(), u"\u4e2d");
  // A path that cannot be written fails with the file error.
  EXPECT_THROW(doc->SaveToFile("/nonexistent-folder/x.xml"), ostro::StreamError);
}

// The bytes of saved documents in each encoding, and reading them back.
#include <gtest/gtest.h>

#include <iconv.h>

#include "xml/internal/CodePage.h"
#include "xml/tests/XmlTestSupport.h"

using ostro::U8;

namespace {

// Cyrillic, a CJK character and one outside the Basic Multilingual Plane.
const std::u16string kMixed = u"\u041f\u0440\u0438\u0432\u0435\u0442 \u4e2d \U0001F600";

// Puts the mixed text in an attribute, an element's text and a CDATA section, so attribute
// escaping, text escaping and CDATA handling all meet characters outside an 8-bit page.
IZRKXmlDocumentPtr MixedDocument(std::u16string_view encoding) {
  auto doc = CreateXmlDocument(u"r", u"1.0", encoding);
  auto root = doc->DocumentElement();
  root->SetAttr(u"a", kMixed);
  root->AppendElement(u"t")->SetText(kMixed);
  root->AppendElement(u"c")->AppendCDATA(kMixed);
  return doc;
}

// Writes each UTF-16 unit low byte first, and a surrogate pair stays as its two units; for
// example, U+041F becomes 1F 04.
std::string Utf16Le(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

}  // namespace

TEST(XmlEncoding, Utf8WithByteOrderMark) {
  const std::string mixed =
      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE4\xB8\xAD \xF0\x9F\x98\x80";
  // UTF-8 holds every character, so the mixed text appears as raw bytes with no references, after
  // the EF BB BF mark.
  const std::string expected = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r a=\"" +
                               mixed + "\">\r\n\t<t>" + mixed + "</t>\r\n\t<c><![CDATA[" + mixed +
                               "]]></c>\r\n</r>";
  EXPECT_EQ(Printable(MixedDocument(u"UTF-8")->SaveToBytes()), Printable(expected));
}

TEST(XmlEncoding, Utf16LittleEndianWithByteOrderMark) {
  // Both spellings give FF FE and little-endian units, and the declaration repeats the name
  // exactly as it was given.
  for (const char16_t* name : {u"UTF-16", u"utf-16le"}) {
    const std::string bytes = MixedDocument(name)->SaveToBytes();
    ASSERT_GE(bytes.size(), 4u);
    // After the mark, "<" is 3C 00.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
    // The character outside the BMP is its surrogate pair: D83D DE00.
    EXPECT_NE(bytes.find(std::string("\x3D\xD8\x00\xDE", 4)), std::string::npos);
    // "Пр" is 1F 04 40 04.
    EXPECT_NE(bytes.find(std::string("\x1F\x04\x40\x04", 4)), std::string::npos);
    std::u16string text = u"<?xml version=\"1.0\" encoding=\"";
    text += name;
    text += u"\"?>\r\n<r a=\"" + kMixed + u"\">\r\n\t<t>" + kMixed + u"</t>\r\n\t<c><![CDATA[" +
            kMixed + u"]]></c>\r\n</r>";
    // The whole file is the mark plus the exact text form in UTF-16LE, so nothing was turned into
    // a reference.
    EXPECT_EQ(bytes, "\xFF\xFE" + Utf16Le(text));
  }
}

TEST(XmlEncoding, CodePageWritesWhatItCannotHoldAsReferences) {
  // windows-1251 holds the Cyrillic; U+4E2D is 20013, U+1F600 is 128512. In a
  // CDATA section the references go between split sections.
  const std::string cyr = "\xCF\xF0\xE8\xE2\xE5\xF2";
  // Tracing the CDATA: the Cyrillic and the space stay in the first section, U+4E2D leaves as
  // &#20013; between sections, and after &#128512; an empty section "<![CDATA[]]>" closes the run.
  const std::string expected = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<r a=\"" +
                               cyr + " &#20013; &#128512;\">\r\n\t<t>" + cyr +
                               " &#20013; &#128512;</t>\r\n\t<c><![CDATA[" + cyr +
                               " ]]>&#20013;<![CDATA[ ]]>&#128512;<![CDATA[]]></c>\r\n</r>";
  // An empty encoding name gives windows-1251.
  EXPECT_EQ(Printable(MixedDocument({})->SaveToBytes()), Printable(expected));
}

TEST(XmlEncoding, EveryEncodingReadsBackWhatWasSaved) {
  // The names include case variants and aliases, so resolving them ignores case; doc->Encoding()
  // must still return each name as it was declared.
  for (const char16_t* name : {u"UTF-8", u"UTF-16", u"UTF-16LE", u"windows-1251", u"WINDOWS-1251",
                               u"cp1251", u"windows-1252", u"ISO-8859-1", u"latin1", u"US-ASCII"}) {
    const std::string bytes = MixedDocument(name)->SaveToBytes();
    auto doc = ParseBytes(bytes);
    auto root = doc->DocumentElement();
    ASSERT_NE(root, nullptr) << U8(name);
    EXPECT_EQ(U8(root->GetAttr(u"a")), U8(kMixed)) << U8(name);
    EXPECT_EQ(U8(root->SelectSingleNode(u"t")->Text()), U8(kMixed)) << U8(name);
    auto c = root->SelectSingleNode(u"c");
    // The writer split the section for the page encodings, and the reader has to join the parts
    // back into one CDATA node.
    ASSERT_EQ(c->ChildNodes()->Count(), 1) << U8(name);
    EXPECT_EQ(c->ChildNodes()->Item(0)->NodeType(), xntCData) << U8(name);
    EXPECT_EQ(U8(c->Text()), U8(kMixed)) << U8(name);
    EXPECT_EQ(doc->Encoding(), name);
    // And the second save is the first one.
    EXPECT_EQ(doc->SaveToBytes(), bytes) << U8(name);
  }
}

// Carriage returns in text values and sections, and sections holding their
// own end marker, come back in every encoding, and a second save is the first.
TEST(XmlEncoding, CarriageReturnsSurviveSaveAndLoad) {
  // Covers CR LF, a lone CR and a lone LF. The section holds its own end marker, CRs, and a
  // character that windows-1251 and US-ASCII cannot hold, so every kind of split must be rejoined
  // on load.
  const std::u16string text = u"line1\r\nline2\rline3\n\u0416";
  const std::u16string section = u"\r\n]]>\r\u4e2d\r";
  for (const char16_t* name : {u"UTF-8", u"UTF-16", u"windows-1251", u"US-ASCII"}) {
    auto doc = CreateXmlDocument(u"r", u"1.0", name);
    auto root = doc->DocumentElement();
    root->SetAttr(u"a", text);
    root->AppendElement(u"t")->SetText(text);
    root->AppendElement(u"c")->AppendCDATA(section);
    const std::string bytes = doc->SaveToBytes();
    auto parsed = ParseBytes(bytes);
    auto back = parsed->DocumentElement();
    ASSERT_NE(back, nullptr) << U8(name);
    EXPECT_EQ(U8(back->GetAttr(u"a")), U8(text)) << U8(name);
    EXPECT_EQ(U8(back->SelectSingleNode(u"t")->Text()), U8(text)) << U8(name);
    auto c = back->SelectSingleNode(u"c");
    ASSERT_EQ(c->ChildNodes()->Count(), 1) << U8(name);
    EXPECT_EQ(U8(c->Text()), U8(section)) << U8(name);
    EXPECT_EQ(parsed->SaveToBytes(), bytes) << U8(name);
  }
}

TEST(XmlEncoding, AnEncodingTheWriterCannotProduceFailsTheSave) {
  // koi8-r is not a page the writer has, utf-32 is not produced, "utf8" lacks the hyphen, and
  // ebcdic is unknown.
  for (const char16_t* name : {u"koi8-r", u"utf-32", u"utf8", u"ebcdic"}) {
    auto doc = MixedDocument(name);
    EXPECT_EQ(ErrorOf([&] { doc->SaveToBytes(); }), XmlEncodingNotSupportedText) << U8(name);
    ostro::MemoryStream out;
    EXPECT_THROW(doc->SaveToStream(out), EZRKXmlError);
    // The failed save writes no byte into the stream.
    EXPECT_EQ(out.Length(), 0u);
    EXPECT_NO_THROW(doc->Xml());  // the text form needs no encoding
  }
}

// A name cannot be a character reference, so a name the page cannot hold fails the save, while a
// Cyrillic one is written in windows-1251.
TEST(XmlEncoding, NamesACodePageCannotHoldFailTheSave) {
  auto doc = CreateXmlDocument(u"r", u"1.0");
  doc->DocumentElement()->AppendElement(u"\u4e2d");
  EXPECT_THROW(doc->SaveToBytes(), EZRKXmlError);
  auto cyrillic = CreateXmlDocument(u"\u0432\u0438\u0434", u"1.0");
  // 47 skips the declaration and its CR LF; there is no byte-order mark for an 8-bit page.
  EXPECT_EQ(cyrillic->SaveToBytes().substr(47), "<\xE2\xE8\xE4/>");
}

TEST(XmlEncoding, ReadsDocumentsInEachEncoding) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string expected;
  } cases[] = {
      {"windows-1251",
       "<?xml version=\"1.0\" encoding=\"windows-1251\"?><r>\xC0\xE1\xE2 \xA8\xB8 \xB9</r>",
       u"\u0410\u0431\u0432 \u0401\u0451 \u2116"},
      {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\x80 \xE9</r>",
       u"\u20AC \u00E9"},
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\x80\xE9</r>",
       u"\u0080\u00E9"},
      {"UTF-8 without mark", "<r>\xE4\xB8\xAD</r>", u"\u4e2d"},
      {"UTF-16LE with mark", std::string("\xFF\xFE<\0r\0>\0-N<\0/\0r\0>\0", 18), u"\u4e2d"},
      {"UTF-16BE with mark", std::string("\xFE\xFF\0<\0r\0>N-\0<\0/\0r\0>", 18), u"\u4e2d"},
      {"references", "<r>&#x4E2D;&#128512;&lt;&amp;&gt;&quot;&apos;</r>",
       u"\u4e2d\U0001F600<&>\"'"},
  };
  for (const auto& c : cases) {
    std::u16string text;
    EXPECT_EQ(ErrorOf([&] { text = ParseBytes(c.bytes)->DocumentElement()->Text(); }),
              "no exception")
        << c.name;
    EXPECT_EQ(U8(text), U8(c.expected)) << c.name;
  }
  // 0x98 is no character in windows-1251; an unknown encoding is refused.
  EXPECT_THROW(ParseBytes("<?xml version=\"1.0\" encoding=\"windows-1251\"?><r>\x98</r>"),
               EZRKXmlParseError);
  EXPECT_THROW(ParseBytes("<?xml version=\"1.0\" encoding=\"koi8-r\"?><r/>"), EZRKXmlParseError);
}

// The code-page tables against the C library's converter, an independent
// reference.
TEST(XmlEncoding, CodePagesAgreeWithTheSystemConverter) {
  // Each byte 0x80-0xFF is converted alone by iconv and compared with Upper, and each defined byte
  // is then checked back through ByteOf.
  struct Case {
    const char16_t* name;
    const char* iconvName;
  } cases[] = {
      {u"windows-1251", "CP1251"}, {u"windows-1252", "CP1252"}, {u"ISO-8859-1", "ISO-8859-1"}};
  for (const auto& c : cases) {
    ostro::xml::XmlEncoding e;
    ASSERT_TRUE(ostro::xml::ResolveEncoding(c.name, e));
    iconv_t cd = iconv_open("UTF-16LE", c.iconvName);
    // Skips when the C library lacks that converter.
    if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no converter for " << c.iconvName;
    for (int b = 0x80; b < 0x100; ++b) {
      char in = static_cast<char>(b);
      char out[4] = {};
      char* pin = &in;
      char* pout = out;
      size_t inLeft = 1, outLeft = sizeof out;
      // Resets the conversion state so that each byte is converted on its own.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      // A failed conversion means the byte is undefined, and then Upper must return 0.
      const bool defined = iconv(cd, &pin, &inLeft, &pout, &outLeft) != static_cast<size_t>(-1);
      const char16_t expected = defined
                                    ? static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                                            static_cast<unsigned char>(out[1]) << 8)
                                    : 0;
      EXPECT_EQ(static_cast<int>(e.page->Upper(static_cast<uint8_t>(b))),
                static_cast<int>(expected))
          << U8(c.name) << " byte " << b;
      if (expected) {
        EXPECT_EQ(e.page->ByteOf(expected), b);
      }
    }
    iconv_close(cd);
  }
}

// Names follow one rule whatever the input's encoding: expat's UTF-16 and
// ISO-8859-1 tables take U+00AA, U+00B5 and U+00BA as letters that its UTF-8
// tables refuse, and a document holding such a name, saved again as UTF-8,
// would never load. Other Latin-1 letters load in every encoding and the
// saved document reads back the same.
TEST(XmlEncoding, NamesFollowOneRuleInEveryEncoding) {
  // U+00AA, U+00B5 and U+00BA must fail in element, attribute and instruction names whatever the
  // encoding. Names that load must survive a UTF-8 save and a reload byte for byte.
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  struct Case {
    const char* what;
    std::string bytes;
    bool loads;
  } cases[] = {
      {"UTF-16 element U+00BA", "\xFF\xFE" + Utf16Le(u"<\u00BAx/>"), false},
      {"UTF-16 attribute U+00BA", "\xFF\xFE" + Utf16Le(u"<r \u00BA=\"1\"/>"), false},
      {"UTF-16 attribute U+00AA inside", "\xFF\xFE" + Utf16Le(u"<r a\u00AA=\"1\"/>"), false},
      {"UTF-16 instruction U+00B5", "\xFF\xFE" + Utf16Le(u"<r><?\u00B5 x?></r>"), false},
      {"ISO-8859-1 element U+00BA", latin1 + "<\xBAx/>", false},
      {"UTF-16 element U+00E9", "\xFF\xFE" + Utf16Le(u"<\u00E9t\u00B7e a\u00C0=\"1\"/>"), true},
      {"ISO-8859-1 element U+00E9",
       latin1 + "<\xE9t\xB7"
                "e/>",
       true},
      {"UTF-16 element U+4E2D", "\xFF\xFE" + Utf16Le(u"<\u4E2D/>"), true},
  };
  for (const auto& c : cases) {
    IZRKXmlDocumentPtr doc;
    const std::string error = ErrorOf([&] { doc = ParseBytes(c.bytes); });
    if (!c.loads) {
      // rfind at position 0 tests that the error message starts with this prefix.
      EXPECT_EQ(error.rfind("Malformed XML: not well-formed (invalid token) at line 1", 0), 0u)
          << c.what << ": " << error;
      continue;
    }
    ASSERT_EQ(error, "no exception") << c.what;
    const std::string saved = doc->SaveToBytes();
    IZRKXmlDocumentPtr again;
    EXPECT_EQ(ErrorOf([&] { again = ParseBytes(saved); }), "no exception") << c.what;
    // Skips the comparison when the reload threw, since again is then still null.
    if (again) {
      EXPECT_EQ(again->SaveToBytes(), saved) << c.what;
    }
  }
}

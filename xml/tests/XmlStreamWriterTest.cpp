// The streaming writer against the document writer: the same document, built
// as a tree and saved, or written piece by piece, gives the same bytes.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "xml/XmlStreamWriter.h"
#include "xml/tests/XmlTestSupport.h"

namespace {

// Texts that exercise the escapes, the code-page references, the characters
// XML cannot carry and the line-break rule of closing tags.
const std::u16string kTexts[] = {
    u"",
    u"plain",
    u"a<b & \"c\" > d's",
    u"line\r\nbreak",
    u"ends with a break\r\n",
    u"\u0416\u0436 cyrillic \u20AC",
    u"\u4e2d \U0001F600 beyond the page",
    u"ctl \u0001\u001F \uFFFE",
    u"tab\tand\nlf",
};

// One random subtree, built in `tree`, and a recipe for writing it again:
// each element either goes out whole or is opened, filled and closed.
struct RandomDoc {
  std::mt19937 rng;
  explicit RandomDoc(uint32_t seed) : rng(seed) {}

  const std::u16string& Text() { return kTexts[rng() % std::size(kTexts)]; }

  void Fill(IZRKXmlElement& e, int depth) {
    const int attrs = static_cast<int>(rng() % 3);
    for (int k = 0; k < attrs; ++k) {
      switch (rng() % 4) {
        case 0:
          e.SetAttr(u"t" + std::u16string(1, char16_t(u'0' + k)), Text());
          break;
        case 1:
          e.SetIntAttr(u"i", static_cast<int32_t>(rng()));
          break;
        case 2:
          e.SetDateTimeAttr(u"d", 43000.0 + (rng() % 100000) / 1000.0);
          break;
        default:
          e.SetHexAttr(u"h", rng(), 8);
      }
    }
    if (rng() % 4 == 0) e.SetText(Text());
    const int children = depth > 3 ? 0 : static_cast<int>(rng() % 4);
    for (int k = 0; k < children; ++k) {
      switch (rng() % 6) {
        case 0:
          e.AppendText(Text());
          break;
        case 1:
          e.AppendCDATA(Text() + u"]]>");
          break;
        case 2:
          e.AppendComment(Text() + u"--");
          break;
        default:
          Fill(*e.AppendElement(u"c" + std::u16string(1, char16_t(u'a' + depth))), depth + 1);
      }
    }
  }
};

// Writes `e` again: whole, or opened with part of its children given at once
// and the rest written one by one.
void Replay(TZRKXmlStreamWriter& w, const IZRKXmlElement& e, std::mt19937& rng) {
  if (rng() % 3 == 0) {
    w.WriteNode(e);
    return;
  }
  // A copy without children (but with its own text) is opened; the children
  // follow as separate calls.
  auto shell = CreateXmlElement(e.NodeName());
  for (int a = 0; a < e.AttrCount(); ++a) shell->SetAttr(e.AttrName(a), e.GetAttr(e.AttrName(a)));
  auto children = e.ChildNodes();
  if (children->Count() == 0) shell->SetText(e.Text());
  w.StartElement(*shell);
  for (int k = 0; k < children->Count(); ++k) {
    auto c = children->Item(k);
    if (auto ce = AsXmlElement(c)) {
      Replay(w, *ce, rng);
    } else if (c->NodeType() == xntText && rng() % 2) {
      w.WriteText(c->Text());
    } else {
      w.WriteNode(*c);
    }
  }
  w.EndElement();
}

// Attributes of the copy in Replay are text; typed ones in the tree must be
// text too for the bytes to agree (they are written alike either way).
void TypedToText(IZRKXmlNode& n) {
  for (int a = 0; a < n.AttrCount(); ++a) n.SetAttr(n.AttrName(a), n.GetAttr(n.AttrName(a)));
  auto children = n.ChildNodes();
  for (int k = 0; k < children->Count(); ++k) TypedToText(*children->Item(k));
}

std::string Streamed(std::u16string_view encoding,
                     const std::function<void(TZRKXmlStreamWriter&)>& write) {
  ostro::MemoryStream out;
  TZRKXmlStreamWriter w(out, u"1.0", encoding);
  write(w);
  w.Finish();
  return std::string(reinterpret_cast<const char*>(out.Data()), out.Length());
}

}  // namespace

TEST(XmlStreamWriter, WritesTheBytesOfTheSavedDocument) {
  for (std::u16string encoding : {u"", u"utf-8", u"UTF-16", u"windows-1252", u"us-ascii"}) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      RandomDoc gen(seed);
      auto doc = CreateXmlDocument(u"root", u"1.0", encoding);
      auto root = doc->DocumentElement();
      // Enough rows that the output goes out in several pieces.
      const int rows = seed % 20 == 0 ? 1500 : static_cast<int>(gen.rng() % 5);
      for (int r = 0; r < rows; ++r) gen.Fill(*root->AppendElement(u"row"), 0);
      TypedToText(*root);
      std::mt19937 replay(seed);
      std::string streamed = Streamed(encoding, [&](TZRKXmlStreamWriter& w) {
        if (root->ChildNodes()->Count() == 0 && seed % 2) {
          w.WriteNode(*root);  // the empty root, whole
        } else {
          Replay(w, *root, replay);
        }
      });
      std::string saved = doc->SaveToBytes();
      // The large ones go out in several pieces.
      if (rows > 1000) {
        EXPECT_GT(saved.size(), 200000u);
      }
      ASSERT_EQ(Printable(streamed), Printable(saved)) << ostro::U8(encoding) << " seed " << seed;
    }
  }
}

TEST(XmlStreamWriter, ClosingLineBreakRuleHoldsAcrossPieces) {
  // A text ending in CR LF long enough to be passed on before the end tag:
  // the end tag still gets no second line break (the CR goes out as a
  // reference, which a parser keeps).
  std::u16string big(40000, u'x');
  big += u"\r\n";
  auto doc = CreateXmlDocument(u"root");
  doc->DocumentElement()->AppendText(big);
  std::string streamed = Streamed({}, [&](TZRKXmlStreamWriter& w) {
    w.StartElement(*CreateXmlElement(u"root"));
    w.WriteText(big);
    w.EndElement();
  });
  EXPECT_EQ(streamed, doc->SaveToBytes());
  EXPECT_EQ(streamed.substr(streamed.size() - 14), "x&#13;\n</root>");
}

TEST(XmlStreamWriter, HtmlEmptyElementsGetEndTagsExceptVoidOnes) {
  ostro::MemoryStream out;
  TZRKXmlStreamWriter w(out, u"1.0", {}, TZRKXmlStreamWriter::eeHtml);
  auto tr = CreateXmlElement(u"tr");
  tr->AppendElement(u"td");
  tr->AppendElement(u"td")->AppendElement(u"img")->SetAttr(u"src", u"");
  tr->AppendElement(u"br");
  w.StartElement(*CreateXmlElement(u"table"));
  w.WriteNode(*tr);
  w.StartElement(*CreateXmlElement(u"td"));  // opened and closed without children
  w.EndElement();
  w.Finish();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Data()), out.Length()),
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
            "<table>\r\n"
            "\t<tr>\r\n"
            "\t\t<td></td>\r\n"
            "\t\t<td>\r\n"
            "\t\t\t<img src=\"\"/>\r\n"
            "\t\t</td>\r\n"
            "\t\t<br/>\r\n"
            "\t</tr>\r\n"
            "\t<td></td>\r\n"
            "</table>");
}

TEST(XmlStreamWriter, RefusesWhatNoDocumentHolds) {
  ostro::MemoryStream out;
  EXPECT_EQ(ErrorOf([&] { TZRKXmlStreamWriter w(out, u"1.0", u"koi8-r"); }),
            XmlEncodingNotSupportedText);
  EXPECT_EQ(out.Length(), 0u);

  TZRKXmlStreamWriter w(out);
  auto text = CreateXmlElement(u"e")->AppendText(u"t");
  EXPECT_NE(ErrorOf([&] { w.WriteNode(*text); }), "no exception");
  EXPECT_NE(ErrorOf([&] { w.WriteText(u"t"); }), "no exception");
  EXPECT_NE(ErrorOf([&] { w.EndElement(); }), "no exception");
  w.WriteNode(*CreateXmlElement(u"root"));
  EXPECT_NE(ErrorOf([&] { w.WriteNode(*CreateXmlElement(u"second")); }), "no exception");
  w.Finish();
  EXPECT_NE(ErrorOf([&] { w.StartElement(*CreateXmlElement(u"late")); }), "no exception");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Data()), out.Length()),
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<root/>");
}

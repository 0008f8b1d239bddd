// What each format makes of the cases that matter: separators and quoting,
// method nesting, colours, exception details, characters XML cannot carry.
#include <gtest/gtest.h>

#include "export/LogCSVExporter.h"
#include "export/tests/ExportTestSupport.h"
#include "foundation/Utf.h"
#include "xml/XmlDocument.h"

using namespace exporttest;
using ostro::U16;
using ostro::U8;

namespace {

// Loads exported bytes back into an XML document, so tests check structure rather than text.
IZRKXmlDocumentPtr Parse(const std::string& bytes) {
  auto doc = CreateXmlDocument();
  ostro::ViewStream in(bytes.data(), bytes.size());
  doc->LoadFromStream(in);
  return doc;
}

// Lists element children as name:Title and skips other nodes; elements without a Title show as
// name:.
std::vector<std::string> Names(const IZRKXmlNodePtr& node) {
  std::vector<std::string> out;
  auto list = node->ChildNodes();
  for (int i = 0; i < list->Count(); ++i) {
    auto c = list->Item(i);
    if (c->NodeType() == xntElement)
      out.push_back(U8(c->NodeName()) + ":" + U8(AsXmlElement(c)->GetAttr(u"Title")));
  }
  return out;
}

}  // namespace

TEST(ExportText, JoinsFieldsWithTheSeparatorAndKeepsThemRaw) {
  auto messages = Titled({u"a=b", u"has;sep \"q\""});
  std::string out = Exported(efmtText, messages, [](auto& s) { s.SetSeparator(u";"); });
  // The 13 characters are the title, the separator, the 8-character computer name and the next
  // separator.
  EXPECT_EQ(out.substr(0, 13), "a=b;BUILD-07;");
  EXPECT_NE(out.find("\r\nhas;sep \"q\";BUILD-07;"), std::string::npos);
  // A longer separator, and none at all.
  out = Exported(efmtText, Titled({u"t"}), [](auto& s) { s.SetSeparator(u" | "); });
  EXPECT_EQ(out.substr(0, 16), "t | BUILD-07 | a");
  // With no separator set, the fields run together.
  out = Exported(efmtText, Titled({u"t"}));
  EXPECT_EQ(out.substr(0, 12), "tBUILD-07ann");
}

TEST(ExportCsv, QuotesExactlyTheFieldsThatNeedIt) {
  struct Case {
    std::u16string title;
    std::string field;
  } cases[] = {
      {u"plain", "plain"},
      {u"a,b", "\"a,b\""},
      {u"say \"hi\"", "\"say \"\"hi\"\"\""},
      {u"two\r\nlines", "\"two\r\nlines\""},
      {u"lf\nonly", "\"lf\nonly\""},
      {u"cr\ronly", "\"cr\ronly\""},
      {u"semi;colon", "semi;colon"},
      {u"", ""},
  };
  for (const auto& c : cases) {
    std::string out = Exported(efmtCSV, Titled({c.title}), [](auto& s) { s.SetSeparator(u";"); });
    // field + 10 covers a comma, the 8-character computer name and the next comma; the comma
    // appears although the separator was set to ;, and a ; inside a title needs no quotes.
    EXPECT_EQ(out.substr(0, c.field.size() + 10), c.field + ",BUILD-07,") << U8(c.title);
  }
  // The constructor sets the borrowed settings' separator.
  TZRKExportSettings settings;
  settings.SetSeparator(u"\t");
  TZRKLogCSVExporter csv(settings);
  EXPECT_EQ(settings.Separator(), u",");
}

TEST(ExportXml, NestsItemsByMethodCalls) {
  auto messages = Titled({u"EnterMethod=f", u"x=1", u"LeaveMethod=f", u"y=2"});
  auto root = Parse(Exported(efmtXML, messages))->DocumentElement();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->NodeName(), u"ZRKLogConsole");
  // Method elements carry no Title, so they show as Method:, and y=2 after the leave sits back
  // under the root.
  EXPECT_EQ(Names(root), (std::vector<std::string>{"Method:", "Item:y=2"}));
  EXPECT_EQ(Names(root->ChildNodes()->Item(0)),
            (std::vector<std::string>{"Item:EnterMethod=f", "Item:x=1", "Item:LeaveMethod=f"}));

  // Leaves without enters keep to the root; an enter never left is closed at
  // the end; names are compared exactly.
  messages = Titled({u"LeaveMethod=a", u"LeaveMethod=b", u"EnterMethod=g", u"EnterMethod=h",
                     u"enterMethod=x", u"LeaveMethod=h", u"z"});
  // The two orphan leaves stay at the root, g holds h, the lower-case enterMethod is a plain item,
  // and z falls into g, which closes only when the export ends.
  root = Parse(Exported(efmtXML, messages))->DocumentElement();
  EXPECT_EQ(Names(root),
            (std::vector<std::string>{"Item:LeaveMethod=a", "Item:LeaveMethod=b", "Method:"}));
  auto g = root->ChildNodes()->Item(2);
  EXPECT_EQ(Names(g), (std::vector<std::string>{"Item:EnterMethod=g", "Method:", "Item:z"}));
  EXPECT_EQ(
      Names(g->ChildNodes()->Item(1)),
      (std::vector<std::string>{"Item:EnterMethod=h", "Item:enterMethod=x", "Item:LeaveMethod=h"}));

  // No messages: the empty root.
  EXPECT_EQ(Exported(efmtXML, {}),
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ZRKLogConsole/>");
}

TEST(ExportXml, StaysWellFormedAndReadsBackWhateverTheTitlesHold) {
  // Every UTF-16 code unit once, in titles of 64 units, plus unpaired
  // surrogates at the ends and characters beyond the page.
  std::vector<std::unique_ptr<TZRKLogMessage>> messages;
  std::vector<std::u16string> titles;
  std::u16string t;
  // 65536 units in titles of 64 give exactly 1024 titles with t left empty; the last high
  // surrogate ends one title and the first low begins the next, so no pair forms across them.
  for (uint32_t c = 0; c <= 0xFFFF; ++c) {
    t.push_back(static_cast<char16_t>(c));
    if (t.size() == 64) titles.push_back(std::exchange(t, {}));
  }
  titles.push_back(u"\U0001F600 \u0416 \u20AC end");
  // Every title goes into a String message with the same day counts, so only the title differs.
  for (const auto& title : titles) messages.push_back(MakeMessage({title, SubtypeString}, 1, 1));
  for (auto format : {efmtXML, efmtHTML}) {
    const std::string bytes = Exported(format, messages);
    // The bytes are windows-1251, as declared: nothing above 0x7F that the
    // page does not define (0x98 is its one hole).
    EXPECT_EQ(bytes.find('\x98'), std::string::npos);
    auto doc = Parse(bytes);
    ASSERT_TRUE(doc->DocumentElement());
    // HTML is only checked to parse; its titles sit in table cells, not in attributes.
    if (format == efmtHTML) continue;
    auto items = doc->DocumentElement()->ChildNodes();
    ASSERT_EQ(items->Count(), static_cast<int>(titles.size()));
    for (int i = 0; i < items->Count(); ++i) {
      // What XML can carry comes back as it was; the rest as U+FFFD.
      std::u16string expected;
      const std::u16string& title = titles[i];
      for (size_t k = 0; k < title.size(); ++k) {
        // Builds the expected title: a valid pair survives, while controls other than tab, LF and
        // CR, lone surrogates, U+FFFE and U+FFFF come back as U+FFFD.
        char16_t c = title[k];
        const bool pair = c >= 0xD800 && c <= 0xDBFF && k + 1 < title.size() &&
                          title[k + 1] >= 0xDC00 && title[k + 1] <= 0xDFFF;
        if (pair) {
          expected += title.substr(k++, 2);
        } else if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') ||
                   (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) {
          expected.push_back(u'\uFFFD');
        } else {
          expected.push_back(c);
        }
      }
      EXPECT_EQ(AsXmlElement(items->Item(i))->GetAttr(u"Title"), expected) << i;
    }
  }
}

TEST(ExportXml, ColourIsWrittenRedFirst) {
  struct Case {
    uint32_t color;
    std::string attr;
  } cases[] = {{0, "000000"}, {0x00332211, "112233"}, {0x0000FF, "FF0000"}};
  for (const auto& c : cases) {
    // A fresh one-message log per case, so the first child of the root is the item under test.
    std::vector<std::unique_ptr<TZRKLogMessage>> m;
    m.push_back(MakeMessage({u"t", SubtypeString, c.color}, 1, 1));
    auto item = Parse(Exported(efmtXML, m))->DocumentElement()->ChildNodes()->Item(0);
    EXPECT_EQ(U8(AsXmlElement(item)->GetAttr(u"BackgroundColor")), c.attr);
  }
}

TEST(ExportHtml, RowColoursFollowTheMessageUnlessBlackAndWhite) {
  struct Case {
    uint32_t color;
    const char* style;  // none: no style attribute
  } cases[] = {
      {0, nullptr},
      {0x1FFFFFFF, nullptr},  // "no colour"
      {0x00332211, "background: #112233"},
      {0xFF000005, "background: #FFFFFF"},  // the system colour "window"
      {0x00FFFFFF, "background: #FFFFFF"},
  };
  for (bool blackAndWhite : {false, true}) {
    for (const auto& c : cases) {
      std::vector<std::unique_ptr<TZRKLogMessage>> m;
      m.push_back(MakeMessage({u"t", SubtypeString, c.color}, 1, 1));
      std::string out = Exported(efmtHTML, m, [&](auto& s) { s.SetBlackAndWhite(blackAndWhite); });
      // Black-and-white must drop every row style, and colours with no value of their own must
      // never add one.
      const bool styled = out.find("<tr style=") != std::string::npos;
      if (blackAndWhite || !c.style) {
        EXPECT_FALSE(styled) << std::hex << c.color;
      } else {
        EXPECT_NE(out.find(std::string("<tr style=\"") + c.style + "\">"), std::string::npos)
            << std::hex << c.color;
      }
    }
  }
}

TEST(ExportHtml, DeclaresItsCharacterSetAndNeverSelfClosesContent) {
  auto messages = Titled({u"", u"EnterMethod=f"});
  messages[1]->SetComputerName(u"");
  // An empty title and an empty computer name give empty cells, which must be written as a start
  // tag and an end tag.
  std::string out = Exported(efmtHTML, messages);
  EXPECT_NE(
      out.find("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"/>"),
      std::string::npos);
  EXPECT_LT(out.find("charset="), 1024u);  // where readers look for it
  EXPECT_EQ(out.find("<td/>"), std::string::npos);
  EXPECT_NE(out.find("<td></td>"), std::string::npos);
  // On a stream no picture is written and every source is empty.
  EXPECT_NE(out.find("<img src=\"\" alt=\"#\" style=\"margin-left: 0px\"/>"), std::string::npos);
}

TEST(ExportDetails, ExceptionSectionsOnlyWhenWantedAndReadable) {
  struct Case {
    const char* what;
    ostro::Guid subtype;
    std::string data;
    bool onlyTitles;
    bool details;
  } cases[] = {
      {"a report", SubtypeException, kSampleReport, false, true},
      {"only titles", SubtypeException, kSampleReport, true, false},
      {"no data", SubtypeException, "", false, false},
      {"not an ini document", SubtypeException, std::string("\x01\x02\0\xFF", 4), false, false},
      {"a key without its bracket", SubtypeException, "[CallStack\\0\nFileName=a\n", false, false},
      {"an error, not an exception", SubtypeError, kSampleReport, false, false},
      {"an ini without the keys", SubtypeException, "[Other]\nx=1\n", false, true},
  };
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<TZRKLogMessage>> m;
    // An exception row followed by an ordinary one, to show that a failed report read does not
    // stop the rows after it.
    m.push_back(MakeMessage(MessageSpec(u"E=x", c.subtype, 0, 1, c.data), 1, 1));
    m.push_back(MakeMessage(MessageSpec(u"after", SubtypeString), 1, 1));
    auto configure = [&](TZRKExportSettings& s) { s.SetOnlyTitles(c.onlyTitles); };
    std::string xml = Exported(efmtXML, m, configure);
    std::string html = Exported(efmtHTML, m, configure);
    EXPECT_EQ(xml.find("<CallStack") != std::string::npos, c.details) << c.what;
    // The details cell spans nine columns, the icon and the eight text cells, so colspan="9" marks
    // details in HTML as CallStack does in XML.
    EXPECT_EQ(html.find("colspan=\"9\"") != std::string::npos, c.details) << c.what;
    // The row itself and the rows after it are there in any case.
    EXPECT_NE(xml.find("Title=\"after\""), std::string::npos) << c.what;
    EXPECT_NE(html.find("<td>E=x</td>"), std::string::npos) << c.what;
    if (c.details) {
      // All four sections, empty ones too.
      for (const char* section : {"CallStack", "Processes", "Modules", "General"})
        EXPECT_NE(html.find(std::string("<div class=\"container\">") + section), std::string::npos)
            << c.what << " " << section;
    }
  }
}

TEST(ExportHtml, IndentsByMethodNestingAndNeverLeftOfTheEdge) {
  auto messages = Titled({u"LeaveMethod=orphan", u"EnterMethod=f", u"x", u"EnterMethod=g", u"y",
                          u"LeaveMethod=g", u"LeaveMethod=f", u"z"});
  // The expected margins row by row: orphan leave 0, enter f 20, x 40, enter g 60, y 80, leave g
  // 60, leave f 20, z 0.
  std::string out = Exported(efmtHTML, messages);
  std::vector<int> margins;
  for (size_t at = out.find("margin-left: "); at != std::string::npos;
       at = out.find("margin-left: ", at + 1))
    margins.push_back(std::stoi(out.substr(at + 13)));
  EXPECT_EQ(margins, (std::vector<int>{0, 20, 40, 60, 80, 60, 20, 0}));
}

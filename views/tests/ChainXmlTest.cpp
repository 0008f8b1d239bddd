/*
 * Checks when a chain's text form may be stored as a CDATA section, that the writer chooses a
 * CDATA or a text child of the filters element by that rule and reads back the same text, and that
 * reading from an owner without a filters child empties the chain.
 */
#include "views/internal/ChainXml.h"

#include <gtest/gtest.h>

#include "foundation/Utf.h"

namespace {

TEST(ChainXml, FitsCDataOnlyWhatTheFilesCodePageCanHoldWhole) {
  struct Row {
    const char16_t* Text;
    bool Fits;
  };
  // "]]>" cannot fit because it would close the section, while the split forms "a]]b" and "]] >"
  // can. Characters outside the code page fail even though they are valid text.
  const Row rows[] = {
      {u"", true},
      {u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"a<b & c\" ", true},
      {u"Журнал ёЁ №", true},
      {u"€ – — “quoted” ‰", true},
      {u"]]>", false},
      {u"a]]b", true},
      {u"]] >", true},
      {u"日本", false},
      {u"é", false},
      {u"\u0098", false},
      {u"\U0001F600", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(zrk_views::FitsCData(row.Text), row.Fits) << ostro::U8(row.Text);
}

TEST(ChainXml, WritesCDataWhenItFitsAndTextOtherwise) {
  for (const char16_t* value : {u"plain", u"x]]>y"}) {
    TZRKFilterController chain;
    chain.Add(u"Title", cmpContains, std::u16string_view(value));
    chain.Add(jmtOR);
    IZRKXmlElementPtr owner = CreateXmlElement(u"view");
    zrk_views::WriteChain(*owner, chain);
    IZRKXmlElementPtr filters = owner->SelectSingleNode(u"filters");
    ASSERT_NE(filters, nullptr);
    ASSERT_EQ(filters->ChildNodes()->Count(), 1);
    const bool fits = std::u16string_view(value) == u"plain";
    // "plain" fits and is written as CDATA. "x]]>y" does not fit and falls back to a text node,
    // yet it reads back the same.
    EXPECT_EQ(filters->ChildNodes()->Item(0)->NodeType(), fits ? xntCData : xntText);
    TZRKFilterController back;
    zrk_views::ReadChain(*owner, back);
    EXPECT_EQ(back.AsString(), chain.AsString());
  }
}

TEST(ChainXml, MissingFiltersChildGivesAnEmptyChain) {
  TZRKFilterController chain;
  chain.SetAsString(u"SELECT FROM TZRKLogMessage WHERE Title CONTAINS \"x\" ");
  IZRKXmlElementPtr owner = CreateXmlElement(u"view");
  // The chain held one condition before, and reading with no filters child clears it rather than
  // keeping it.
  zrk_views::ReadChain(*owner, chain);
  EXPECT_EQ(chain.Count(), 0);
}

}  // namespace

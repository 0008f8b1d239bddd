// The "site" and "zone" elements of the layout document, read and written
// through the XML document model, without widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "docksite/core/LayoutDocument.h"
#include "foundation/Utf.h"
#include "xml/XmlDocument.h"

namespace {

// Builds a panel-kind record. Size and share stay unset unless given, and the expected texts below
// show that unset values produce no attribute at all.
TZRKZoneRecord Panel(const char16_t* id, bool visible, std::optional<int> size = {},
                     std::optional<double> share = {}) {
  TZRKZoneRecord z;
  z.Kind = TZRKZoneKind::zkPanel;
  z.Id = id;
  z.Visible = visible;
  z.Size = size;
  z.Share = share;
  return z;
}

// Wraps the site in a new "sitelist" document and returns its text as UTF-8, so a test compares
// the exact output, tabs and CRLF line breaks included.
std::string Written(const TZRKSiteRecord& site) {
  IZRKXmlDocumentPtr doc = CreateXmlDocument(u"sitelist", u"1.0", u"utf-8");
  WriteSiteElement(*doc->DocumentElement(), site);
  return ostro::U8(doc->Xml());
}

// Reads the first "site" of a document text.
std::string Read(const std::string& xml, TZRKSiteRecord& site, bool persistFloat = false) {
  IZRKXmlDocumentPtr doc = CreateXmlDocument();
  doc->LoadXML(ostro::U16(xml));
  // The string returned is the reader's error text, and the tests take an empty one as success.
  IZRKXmlElementPtr e = doc->DocumentElement()->SelectSingleNode(u"site");
  return ReadSiteElement(*e, persistFloat, site);
}

// Counts the record and all its descendants recursively, so a lone root gives 1. The bad-kind
// cases use it to tell how much of the tree was kept.
int CountZones(const TZRKZoneRecord& z) {
  int n = 1;
  for (const auto& c : z.Children) n += CountZones(c);
  return n;
}

}  // namespace

TEST(LayoutDocument, AttributesAreWrittenInTheirOrderAndOnlyWhereTheyApply) {
  TZRKSiteRecord site;
  site.Id = u"Main.Site";
  TZRKZoneRecord& root = site.Root.emplace();
  root.Kind = TZRKZoneKind::zkHorz;
  // This child takes 315 of the 947 pixels. The written dsize carries this ratio as
  // 0.332629355860612, and the tabs zone carries the other 632/947.
  root.Children.push_back(Panel(u"Main.Left", true, 315, 315.0 / 947));
  TZRKZoneRecord tabs;
  tabs.Kind = TZRKZoneKind::zkTabs;
  tabs.ActiveTab = 1;
  tabs.Size = 632;
  tabs.Share = 632.0 / 947;
  // The space flag is written last, as isspace after dsize.
  tabs.IsSpace = true;
  tabs.Children.push_back(Panel(u"Main.Doc1", true));
  tabs.Children.push_back(Panel(u"Main.Doc2", false));
  root.Children.push_back(tabs);
  TZRKZoneRecord hidden;
  hidden.Kind = TZRKZoneKind::zkTabs;
  hidden.AutoHide = true;
  hidden.Size = 200;  // auto-hidden: no share
  TZRKZoneRecord pinned = Panel(u"Main.Pinned", true);
  // Hidden extents appear only on the zone that has them, after visible.
  pinned.HiddenWidth = 268;
  pinned.HiddenHeight = 529;
  hidden.Children.push_back(pinned);
  root.Children.push_back(hidden);
  root.Children.push_back(TZRKZoneRecord{});  // a panel zone without a panel
  root.Children.back().Size = 10;
  root.Children.back().Share = 0.5;

  // The attribute order is kind, then id or activetab or autohide, then visible, size, dsize and
  // the rest. The zone without an id gets neither id nor visible, while every panel with an id
  // writes visible, 0 included.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<sitelist>\r\n"
      "\t<site id=\"Main.Site\">\r\n"
      "\t\t<zone kind=\"HORZ\">\r\n"
      "\t\t\t<zone kind=\"PANEL\" id=\"Main.Left\" visible=\"1\" size=\"315\" "
      "dsize=\"0.332629355860612\"/>\r\n"
      "\t\t\t<zone kind=\"TABS\" activetab=\"1\" size=\"632\" dsize=\"0.667370644139388\" "
      "isspace=\"1\">\r\n"
      "\t\t\t\t<zone kind=\"PANEL\" id=\"Main.Doc1\" visible=\"1\"/>\r\n"
      "\t\t\t\t<zone kind=\"PANEL\" id=\"Main.Doc2\" visible=\"0\"/>\r\n"
      "\t\t\t</zone>\r\n"
      "\t\t\t<zone kind=\"TABS\" autohide=\"1\" size=\"200\">\r\n"
      "\t\t\t\t<zone kind=\"PANEL\" id=\"Main.Pinned\" visible=\"1\" hiddenwidth=\"268\" "
      "hiddenheight=\"529\"/>\r\n"
      "\t\t\t</zone>\r\n"
      "\t\t\t<zone kind=\"PANEL\" size=\"10\" dsize=\"0.5\"/>\r\n"
      "\t\t</zone>\r\n"
      "\t</site>\r\n"
      "</sitelist>";
  EXPECT_EQ(Written(site), expected);

  // Reading gives the same record back, and writing it again the same text.
  TZRKSiteRecord again;
  // This is a round trip: the reader reports no error, and the record it builds writes the same
  // text again.
  EXPECT_EQ(Read(expected, again), "");
  EXPECT_EQ(Written(again), expected);
}

TEST(LayoutDocument, FloatingSitesCarryBoundsAndNoId) {
  TZRKSiteRecord site;
  site.Floating = true;
  // The id is set, but the expected text has none, because a floating site writes its bounds
  // instead.
  site.Id = u"ignored";
  site.Left = -2000;
  site.Top = 40;
  site.Width = 300;
  site.Height = 200;
  // The root is a default record holding only an id, so it is written as a PANEL with visible 0.
  site.Root.emplace().Id = u"Main.P";
  EXPECT_EQ(Written(site),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<sitelist>\r\n"
            "\t<site floating=\"1\" left=\"-2000\" top=\"40\" width=\"300\" height=\"200\">\r\n"
            "\t\t<zone kind=\"PANEL\" id=\"Main.P\" visible=\"0\"/>\r\n"
            "\t</site>\r\n</sitelist>");
}

TEST(LayoutDocument, AbsentAttributesReadAsTheirDefaults) {
  TZRKSiteRecord site;
  // The kind names are matched regardless of case, so "tabs", "Panel" and "panel" all read.
  ASSERT_EQ(Read("<sitelist><site><zone kind='tabs'><zone kind='Panel' id='A'/>"
                 "<zone kind='panel' id='B' floatwidth='9'/></zone></site></sitelist>",
                 site),
            "");
  EXPECT_FALSE(site.Floating);
  EXPECT_EQ(site.Left, 0);
  EXPECT_TRUE(site.Id.empty());
  const TZRKZoneRecord& root = *site.Root;
  EXPECT_EQ(root.Kind, TZRKZoneKind::zkTabs);
  EXPECT_FALSE(root.ActiveTab.has_value());
  ASSERT_EQ(root.Children.size(), 2u);
  EXPECT_EQ(root.Children[0].Kind, TZRKZoneKind::zkPanel);
  EXPECT_FALSE(root.Children[0].Visible);  // no "visible": hidden
  EXPECT_FALSE(root.Children[0].HiddenWidth.has_value());
  EXPECT_FALSE(root.Children[1].FloatWidth.has_value());  // not read without PersistFloatSize

  TZRKSiteRecord withFloat;
  // With persistFloat the attribute is read. The absent floatheight still comes back holding 0
  // rather than unset.
  ASSERT_EQ(Read("<sitelist><site><zone kind='panel' id='B' floatwidth='9'/></site></sitelist>",
                 withFloat, true),
            "");
  EXPECT_EQ(withFloat.Root->FloatWidth, 9);
  EXPECT_EQ(withFloat.Root->FloatHeight, 0);
}

TEST(LayoutDocument, BadKindsFailAndKeepWhatWasRead) {
  // Each case gives the expected error and the zones that survive. Reading stops at the first bad
  // kind and keeps what came before it, so the HORZ case keeps its root and panel a but not c. A
  // kind with a leading space is rejected, and an element that is not a zone is skipped without
  // error.
  struct Case {
    const char* xml;
    const char* error;
    int zonesKept;  // 0: no root zone at all
  } cases[] = {
      {"<sitelist><site><zone kind='GRID'/></site></sitelist>", "Invalid zone kind: GRID.", 0},
      {"<sitelist><site><zone/></site></sitelist>", "Invalid zone kind: .", 0},
      {"<sitelist><site><zone kind='HORZ'><zone kind='PANEL' id='a'/><zone kind='grid'/>"
       "<zone kind='PANEL' id='c'/></zone></site></sitelist>",
       "Invalid zone kind: grid.", 2},
      {"<sitelist><site><zone kind='VERT'><zone kind='TABS'><zone kind='PANEL'/>"
       "<zone kind=' TABS'/></zone></zone></site></sitelist>",
       "Invalid zone kind:  TABS.", 3},
      {"<sitelist><site><zone kind='VERT'><other kind='GRID'/><zone kind='PANEL'/></zone></site>"
       "</sitelist>",
       "", 2},
  };
  for (const Case& c : cases) {
    TZRKSiteRecord site;
    EXPECT_EQ(Read(c.xml, site), c.error) << c.xml;
    EXPECT_EQ(site.Root ? CountZones(*site.Root) : 0, c.zonesKept) << c.xml;
  }
}

TEST(LayoutDocument, DeepNestingFailsCleanly) {
  std::string xml = "<sitelist><site>";
  const int depth = 5000;
  for (int i = 0; i < depth; ++i) xml += "<zone kind='VERT'>";
  for (int i = 0; i < depth; ++i) xml += "</zone>";
  xml += "</site></sitelist>";
  TZRKSiteRecord site;
  std::string error;
  // There are 5000 nested VERT zones. Either the XML reader throws its own error, or the site
  // reader reports "nested deeper" and keeps a chain of exactly kMaxZoneDepth zones.
  try {
    error = Read(xml, site);
  } catch (const EZRKXmlError&) {
    return;  // the XML reader's own limit came first: also a clean failure
  }
  EXPECT_NE(error.find("nested deeper"), std::string::npos);
  ASSERT_TRUE(site.Root);
  EXPECT_EQ(CountZones(*site.Root), kMaxZoneDepth);
}

TEST(LayoutDocument, MalformedCorpusFailsCleanly) {
  const std::filesystem::path dir =
      std::filesystem::path(OSTRO_SOURCE_DIR) / "docksite/core/tests/malformed";
  int files = 0;
  // Every file in the corpus must load or fail without a crash. Parse errors and documents without
  // a root element are passed over.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ++files;
    IZRKXmlDocumentPtr doc = CreateXmlDocument();
    try {
      doc->LoadXML(ostro::U16(text.str()));
    } catch (const EZRKXmlError&) {
      continue;
    }
    IZRKXmlElementPtr root = doc->DocumentElement();
    if (!root) continue;
    IZRKXmlNodeListPtr sites = root->SelectNodes(u"site");
    for (int i = 0; i < sites->Count(); ++i) {
      TZRKSiteRecord site;
      // The error text is not checked; the test only bounds the size of the tree that was kept.
      const std::string error = ReadSiteElement(*sites->Item(i), true, site);
      if (site.Root) {
        EXPECT_LE(CountZones(*site.Root), 100000) << entry.path();
      }
      (void)error;
    }
  }
  // This check stops an empty or missing corpus directory from passing without testing anything.
  EXPECT_GT(files, 0);
}

TEST(LayoutDocument, TheWriterNeverNestsDeeperThanTheReaderReads) {
  // A tree of alternating splits, one panel beside the rest at every level.
  for (int levels : {kMaxZoneDepth - 1, kMaxZoneDepth, kMaxZoneDepth + 1, kMaxZoneDepth + 40}) {
    TZRKSiteRecord site;
    site.Id = u"Main.Site";
    TZRKZoneRecord* z = &site.Root.emplace();
    int panels = 0;
    // Each pass makes z a split with a panel first and an empty record second, then descends into
    // that record. For L levels this gives L-1 splits and L panels, with the innermost at depth L.
    for (int level = 0; level + 1 < levels; ++level) {
      z->Kind = level % 2 ? TZRKZoneKind::zkVert : TZRKZoneKind::zkHorz;
      z->Children.push_back(
          Panel(ostro::U16("P" + std::to_string(panels++)).c_str(), true, 100, 0.5));
      z->Children.emplace_back();
      z = &z->Children.back();
      z->Size = 100;
      z->Share = 0.5;
    }
    // The innermost record becomes the space panel, so exactly one space zone must survive
    // whatever the writer does to a tree that is too deep.
    z->Id = ostro::U16("P" + std::to_string(panels++));
    z->Visible = true;
    z->IsSpace = true;

    // Above kMaxZoneDepth the writer must produce a tree the reader accepts that still holds every
    // panel and the one space zone. At or below that depth, the text must be read back unchanged.
    const std::string text = Written(site);
    TZRKSiteRecord again;
    EXPECT_EQ(Read(text, again), "") << levels;
    ASSERT_TRUE(again.Root);
    int leaves = 0, spaces = 0, depth = 0;
    // The walk counts panel leaves and space zones and tracks the greatest depth, with the root
    // counting as 1.
    std::function<void(const TZRKZoneRecord&, int)> walk = [&](const TZRKZoneRecord& r, int d) {
      depth = std::max(depth, d);
      if (r.Kind == TZRKZoneKind::zkPanel) ++leaves;
      if (r.IsSpace) ++spaces;
      for (const auto& c : r.Children) walk(c, d + 1);
    };
    walk(*again.Root, 1);
    EXPECT_EQ(leaves, panels) << levels;  // every panel keeps a place
    EXPECT_EQ(spaces, 1) << levels;
    EXPECT_LE(depth, kMaxZoneDepth) << levels;
    // What the reader accepts is written as it is.
    if (levels <= kMaxZoneDepth) {
      EXPECT_EQ(depth, levels);
      EXPECT_EQ(Written(again), text);
    }
  }
}

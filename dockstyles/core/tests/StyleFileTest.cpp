// Style files: how states and layers are written, what reading refuses, the
// unknown elements kept, the file pair and its safe save, the layer transfer
// document.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "dockstyles/core/DockElems.h"
#include "dockstyles/core/DockStyleErrors.h"
#include "dockstyles/core/DockStyles.h"
#include "foundation/Stream.h"
#include "foundation/Utf.h"

using namespace ostro::dockstyles;
namespace fs = std::filesystem;

namespace {

// Tests the XML style file format: how states and their layers are written and read back, which
// input reading refuses and with what message, how unknown elements are kept, how a style loads
// and saves as an XML file with a bitmap of the same base name, and how layers move between states
// through a transfer document. The fixture gives each test its own temporary folder. Files there
// are written with WriteFile and read back with ReadFile as raw bytes, so tabs and CRLF line ends
// can be matched exactly. FromXml pairs any XML text with a grey 8x8 bitmap because a load also
// needs that bitmap.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p, std::string_view text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

class StyleFile : public ::testing::Test {
 protected:
  void SetUp() override {
    FStyles.DefineElements(TZRKDockElems::Class);
    // The folder name joins the process id and the test name, so runs and tests do not share
    // files; TearDown removes the folder with all it holds.
    FDir = fs::temp_directory_path() /
           ("ostro-styles-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }

  // The XML a style writes, as text.
  std::string Written(TZRKDockStyle& style) {
    style.SaveToFile((FDir / "out.xml").string());
    return ReadFile(FDir / "out.xml");
  }
  // A style read from an XML text and a tiny bitmap.
  TZRKDockStyle* FromXml(std::string_view xml) {
    WriteFile(FDir / "in.xml", xml);
    TZRKStyleBitmap bmp;
    bmp.Resize(8, 8, 0xFF808080);
    // The bitmap is saved as in.bmp beside in.xml, matching the XML's base name, as
    // AMissingBitmapFailsTheLoadAfterTheXml shows the load needs.
    const auto bytes = WriteBmp(bmp);
    WriteFile(FDir / "in.bmp", std::string(bytes.begin(), bytes.end()));
    TZRKDockStyle* style = FStyles.Add(u"In");
    style->LoadFromFile((FDir / "in.xml").string());
    return style;
  }
  // Returns what() of any std::exception thrown, or "(no error)", so a call that does not throw
  // shows up as a message mismatch.
  static std::string ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "(no error)";
  }

  TZRKDockStyles FStyles;
  fs::path FDir;
};

TEST_F(StyleFile, StatesAreWrittenByTheirLayerCount) {
  TZRKDockStyle* style = FStyles.Add(u"S");
  auto* back = style->GetElem<TZRKSiteBackElem>();
  back->Normal()->Add<TZRKColorLayer>()->Color().SetAs(0x00F2EFEF);
  // Floating: no layers; Doc: two layers, all defaults.
  back->Doc()->Add<TZRKStretchLayer>();
  auto* tile = back->Doc()->Add<TZRKTileLayer>();
  // Mask 0b00011 sets the bits for dv100 and dv125, written as "[dv100,dv125]" and read back as
  // the same mask.
  tile->SetDpi(0b00011);
  tile->Margins().SetAsString(u"1");
  tile->RecolorFrom().SetAs(0x00FFFFFF);
  tile->RecolorTo().SetAs(clBlack);
  tile->Region().SetAsString(u"1,2,3,4");
  const std::string xml = Written(*style);
  // A state with one layer puts that layer's attributes on its own element, a state with no layers
  // is an empty element, and two or more layers become one Layer child each.
  EXPECT_NE(xml.find("\t\t<Normal LayerType=\"Color\" Color=\"$00F2EFEF\"/>\r\n"),
            std::string::npos);
  EXPECT_NE(xml.find("\t\t<Floating/>\r\n"), std::string::npos);
  // The all-default stretch layer still writes Region and StretchMargins.
  EXPECT_NE(
      xml.find("\t\t<Doc>\r\n"
               "\t\t\t<Layer LayerType=\"Stretch\" Region=\"0,0,0,0\" StretchMargins=\"0\"/>\r\n"
               "\t\t\t<Layer LayerType=\"Tile\" Dpi=\"[dv100,dv125]\" Margins=\"1\" "
               "Region=\"1,2,3,4\" RecolorFrom=\"$00FFFFFF\" RecolorTo=\"$00000000\"/>\r\n"
               "\t\t</Doc>"),
      std::string::npos)
      << xml.substr(0, 800);
  // Element attributes are always written, in property order.
  EXPECT_NE(xml.find("<SiteBack NormalContent=\"0\" FloatingContent=\"0\" DocContent=\"0\" "
                     "DragContent=\"False\" AnimateDragRect=\"False\" AnimateHotSpots=\"False\" "
                     "DragRectBack=\"$00000000\" DragRectBorder=\"$00000000\">"),
            std::string::npos);
  // rfind with position 0 can match only at offset 0, so the file must start with this declaration
  // followed by Style.
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Style>", 0), 0u);

  // Read back: the same layers.
  TZRKDockStyle* again = FStyles.Add(u"Again");
  again->LoadFromFile((FDir / "out.xml").string());
  auto* back2 = again->GetElem<TZRKSiteBackElem>();
  EXPECT_EQ(back2->Normal()->LayerCount(), 1);
  EXPECT_EQ(back2->Floating()->LayerCount(), 0);
  ASSERT_EQ(back2->Doc()->LayerCount(), 2);
  auto* tile2 = static_cast<TZRKTileLayer*>(back2->Doc()->Layers(1));
  EXPECT_EQ(tile2->Dpi(), 0b00011);
  EXPECT_EQ(tile2->RecolorTo().Value(), clBlack);  // black recolours; only clNone does not
  // Saving the loaded style must reproduce the first save byte for byte.
  EXPECT_EQ(Written(*again), xml);
}

TEST_F(StyleFile, ReadingRefusesWhatItDoesNotKnow) {
  const struct {
    const char* Xml;
    const char* Error;
  } cases[] = {
      {"<Style><SiteBack Foo=\"1\"/></Style>", "TZRKSiteBackElem.Foo: Property not found."},
      {"<Style><SiteBack NormalContent=\"x\"/></Style>",
       "TZRKSiteBackElem.NormalContent: Invalid value syntax"},
      {"<Style><SiteBack Normal=\"1\"/></Style>", "TZRKSiteBackElem.Normal: Invalid value"},
      {"<Style><SiteBack><DragRectBack/></SiteBack></Style>",
       "TZRKSiteBackElem.DragRectBack: Invalid value"},
      {"<Style><SiteBack><Normal LayerType=\"Blur\"/></SiteBack></Style>",
       "TZRKSiteBackElem.Normal: Unknown state layer type: Blur."},
      {"<Style><SiteBack><Normal><Layer/></Normal></SiteBack></Style>",
       "TZRKSiteBackElem.Normal: Unknown state layer type: ."},
      {"<Style><SiteBack><Normal LayerType=\"Color\" Colour=\"1\"/></SiteBack></Style>",
       "TZRKSiteBackElem.Normal: TZRKColorLayer.Colour: Property not found."},
      {"<Style><SiteBack><Normal LayerType=\"Color\" Alpha=\"300\"/></SiteBack></Style>",
       "TZRKSiteBackElem.Normal: TZRKColorLayer.Alpha: Invalid value syntax"},
      {"<Style><SiteBack DragContent=\"maybe\"/></Style>",
       "TZRKSiteBackElem.DragContent: Invalid value syntax"},
  };
  // Messages name the element class and property; a layer error puts the state's prefix before the
  // layer's own.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Xml);
    TZRKDockStyle* style = FromXml(c.Xml);
    // The pair loads; the element fails when first used, and is not kept.
    EXPECT_EQ(ErrorOf([&] { style->GetElem<TZRKSiteBackElem>(); }), c.Error);
    EXPECT_TRUE(style->Elems().empty());
  }
  // Value errors keep their class.
  TZRKDockStyle* style = FromXml("<Style><SiteBack NormalContent=\"x\"/></Style>");
  // The syntax error keeps the EZRKValueSyntax class, not only its message.
  EXPECT_THROW(style->GetElem<TZRKSiteBackElem>(), EZRKValueSyntax);
}

TEST_F(StyleFile, ChildElementsAndCaseFreeNamesAreRead) {
  TZRKDockStyle* style = FromXml(
      "<Style><SiteBack dragcontent=\"true\"><DRAGRECTBORDER/>"
      "<AnimateHotSpots>1</AnimateHotSpots><normal LayerType=\"color\" color=\"clWhite\"/>"
      "</SiteBack></Style>");
  // Element, attribute and LayerType names match in any case, and a child element sets a property;
  // the empty DRAGRECTBORDER child carries no value, so the first text fails.
  EXPECT_EQ(ErrorOf([&] { style->GetElem<TZRKSiteBackElem>(); }),
            "TZRKSiteBackElem.DRAGRECTBORDER: Invalid value");
  style = FromXml(
      "<Style><SiteBack dragcontent=\"true\"><AnimateHotSpots>1</AnimateHotSpots>"
      "<normal LayerType=\"color\" color=\"clWhite\"/></SiteBack></Style>");
  auto* back = style->GetElem<TZRKSiteBackElem>();
  EXPECT_TRUE(back->DragContent());
  // The child element's text 1 reads as true, and clWhite comes back as $00FFFFFF.
  EXPECT_TRUE(back->AnimateHotSpots());
  ASSERT_EQ(back->Normal()->LayerCount(), 1);
  EXPECT_EQ(static_cast<TZRKColorLayer*>(back->Normal()->First())->Color().GetAsString(),
            u"$00FFFFFF");
}

TEST_F(StyleFile, UnknownElementsSurviveBeforeTheKnownOnes) {
  TZRKDockStyle* style = FromXml(
      "<Style><Panel ShowHeaderImage=\"True\"/><Future A=\"1\"><Inner/></Future>"
      "<Other/></Style>");
  // Future and Other are not known elements; they are written back with their children and
  // indentation, ahead of the known SiteBack element.
  const std::string xml = Written(*style);
  const size_t future =
      xml.find("\t<Future A=\"1\">\r\n\t\t<Inner/>\r\n\t</Future>\r\n\t<Other/>\r\n");
  const size_t siteBack = xml.find("\t<SiteBack ");
  ASSERT_NE(future, std::string::npos) << xml.substr(0, 300);
  EXPECT_LT(future, siteBack);
  EXPECT_NE(xml.find("ShowHeaderImage=\"True\""), std::string::npos);
  // Saving twice writes the same again: the known nodes do not pile up.
  EXPECT_EQ(Written(*style), xml);
}

TEST_F(StyleFile, AMissingBitmapFailsTheLoadAfterTheXml) {
  WriteFile(FDir / "lone.xml", "<Style/>");
  TZRKDockStyle* style = FStyles.Add(u"Lone");
  TZRKDockElems elems(style);
  // With no lone.bmp the load throws a stream error after reading the XML, leaving the style
  // invalid, and the set bound beforehand gives no SiteBack.
  EXPECT_THROW(style->LoadFromFile((FDir / "lone.xml").string()), ostro::StreamError);
  EXPECT_FALSE(style->IsValid());
  EXPECT_EQ(elems.SiteBack(), nullptr);
  // A broken bitmap fails the same way.
  WriteFile(FDir / "lone.bmp", "BM not really");
  // A file that is not a valid bitmap throws EZRKDockStyles instead.
  EXPECT_THROW(style->LoadFromFile((FDir / "lone.xml").string()), EZRKDockStyles);
  EXPECT_FALSE(style->IsValid());
  // A failed Add frees the new style.
  const int before = FStyles.Count();
  TZRKFileSource source((FDir / "lone.xml").string());
  // An Add whose source fails to load throws and leaves the style count unchanged.
  EXPECT_THROW(FStyles.Add(u"Broken", source), EZRKDockStyles);
  EXPECT_EQ(FStyles.Count(), before);
}

TEST_F(StyleFile, SavingKeepsTheOldPairUntilBothFilesAreWritten) {
  TZRKDockStyle* style = FStyles.Add(u"S");
  style->GetElem<TZRKPanelElem>()->SetShowHeaderImage(true);
  const fs::path xml = FDir / "Dark.xml", bmp = FDir / "Dark.bmp";
  // The given extension is replaced: Dark.anything saves Dark.xml and Dark.bmp.
  style->SaveToFile((FDir / "Dark.anything").string());
  ASSERT_TRUE(fs::exists(xml));
  ASSERT_TRUE(fs::exists(bmp));
  const std::string oldXml = ReadFile(xml), oldBmp = ReadFile(bmp);

  // The bitmap cannot be written (a folder of that name): the XML stays as it was.
  fs::remove(bmp);
  // A folder at the bitmap's path makes writing the bitmap fail, and the XML written earlier must
  // stay byte for byte.
  fs::create_directory(bmp);
  style->GetElem<TZRKPanelElem>()->SetShowHeaderImage(false);
  EXPECT_THROW(style->SaveToFile(xml.string()), ostro::StreamError);
  EXPECT_EQ(ReadFile(xml), oldXml);
  fs::remove(bmp);

  // Saved again, both files are new and nothing is left beside them.
  style->SaveToFile(xml.string());
  // The XML differs because ShowHeaderImage was changed, while the bitmap bytes are unchanged.
  EXPECT_NE(ReadFile(xml), oldXml);
  EXPECT_EQ(ReadFile(bmp), oldBmp);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(FDir)) files += entry.is_regular_file() ? 1 : 0;
  // Exactly two regular files remain, so neither the failed nor the successful save leaves any
  // other file.
  EXPECT_EQ(files, 2);

  // Built-in styles are read-only.
  TZRKResourceSource resource("ZRK_VS2012_DOCKSTYLE");
  // Saving to a resource source throws with this message.
  EXPECT_EQ(ErrorOf([&] { style->Save(resource); }),
            "Can't write to a read-only resource style source.");
}

TEST_F(StyleFile, LayersTravelInATransferDocument) {
  TZRKDockStyle* style = FStyles.Add(u"S");
  TZRKElemState* from = style->GetElem<TZRKPanelElem>()->ActiveCaption();
  from->Add<TZRKColorLayer>()->SetAlpha(100);
  from->Add<TZRKCenterLayer>()->Region().SetAsString(u"1,1,5,5");
  from->Add<TZRKMyLayer>();
  ostro::MemoryStream stream;
  // The filter keeps a layer when it returns true, here every layer but the My type, so only two
  // Layer elements are written.
  from->LayersToStream(stream,
                       [](const TZRKStateLayer& l) { return l.LayerClass().LayerType() != "My"; });
  const std::string text(reinterpret_cast<const char*>(stream.Data()), stream.Length());
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Layers>\r\n"
            "\t<Layer LayerType=\"Color\" Alpha=\"100\"/>\r\n"
            "\t<Layer LayerType=\"Center\" Region=\"1,1,5,5\"/>\r\n</Layers>");
  TZRKElemState* to = style->GetElem<TZRKPanelElem>()->InactiveCaption();
  to->Add<TZRKEmptyLayer>();
  stream.SetPosition(0);
  // Reading starts at the stream position, hence the rewind to 0. The two layers are appended
  // after the existing empty layer, so the count is 3 and the colour layer is at index 1.
  to->AddLayers(stream);
  ASSERT_EQ(to->LayerCount(), 3);
  EXPECT_EQ(static_cast<TZRKColorLayer*>(to->Layers(1))->Alpha(), 100);
  // A transfer document with a bad layer adds nothing.
  const std::string bad =
      "<Layers><Layer LayerType=\"Color\"/><Layer LayerType=\"Nope\"/></Layers>";
  ostro::MemoryStream badStream(std::vector<uint8_t>(bad.begin(), bad.end()));
  // The unknown Nope type fails the whole document: the colour layer before it is not added
  // either, and the count stays 3.
  EXPECT_THROW(to->AddLayers(badStream), EZRKDockStyles);
  EXPECT_EQ(to->LayerCount(), 3);
}

}  // namespace

// The six built-in styles: each reads completely, covers every element and
// state, and survives a save and a load byte for byte.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "dockstyles/core/DockElems.h"
#include "dockstyles/core/DockStyles.h"
#include "platform/Resources.h"

using namespace ostro::dockstyles;
namespace fs = std::filesystem;

namespace {

// A missing file yields an empty string, so a failed save shows up as a mismatch rather than an
// exception.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A missing resource also gives an empty string, so the comparison fails instead of dereferencing
// nothing.
std::string Resource(const std::string& name) {
  auto bytes = ostro::platform::FindResource(name);
  if (!bytes) return {};
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

class BuiltinStyle : public ::testing::TestWithParam<TZRKBuiltinStyle> {
 protected:
  void SetUp() override {
    FStyles.DefineElements(TZRKDockElems::Class);
    // The process id keeps the directories of concurrent test processes apart.
    FDir = fs::temp_directory_path() / ("ostro-builtin-" + std::to_string(::getpid()));
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }
  TZRKDockStyles FStyles;
  fs::path FDir;
};

TEST_P(BuiltinStyle, SaveAndLoadAreByteIdentical) {
  const TZRKBuiltinStyle& b = GetParam();
  TZRKResourceSource source(b.ResName);
  TZRKDockStyle* style = FStyles.Add(b.Name, source);
  const fs::path first = FDir / (std::string(b.ResName) + ".xml");
  // Saving also writes a bitmap with the same stem next to the XML, and that bitmap is compared
  // with the "_BMP" resource.
  style->SaveToFile(first.string());
  EXPECT_EQ(ReadFile(first), Resource(std::string(b.ResName) + "_XML"));
  EXPECT_EQ(ReadFile(FDir / (std::string(b.ResName) + ".bmp")),
            Resource(std::string(b.ResName) + "_BMP"));

  // A second, unnamed-source style loads the saved file, so the round trip does not depend on the
  // resource reader.
  TZRKDockStyle* again = FStyles.Add(u"Again");
  again->LoadFromFile(first.string());
  const fs::path second = FDir / "second.xml";
  again->SaveToFile(second.string());
  EXPECT_EQ(ReadFile(second), ReadFile(first));
  EXPECT_EQ(ReadFile(FDir / "second.bmp"), ReadFile(FDir / (std::string(b.ResName) + ".bmp")));
}

TEST_P(BuiltinStyle, CoverEveryElementStateAndLayerType) {
  const TZRKBuiltinStyle& b = GetParam();
  TZRKResourceSource source(b.ResName);
  TZRKDockStyle* style = FStyles.Add(b.Name, source);
  // Every element has its node in the file.
  const std::string xml = Resource(std::string(b.ResName) + "_XML");
  std::set<std::string> types;
  bool dpiVariants = false;
  for (const TZRKElemClass* cls : FStyles.DefinedElems()) {
    // Element nodes are expected one tab deep. Requiring a space or ">" after the name keeps a
    // shorter class name from matching a longer tag.
    const std::string tag = "\t<" + cls->GetName();
    EXPECT_TRUE(xml.find(tag + " ") != std::string::npos ||
                xml.find(tag + ">") != std::string::npos)
        << cls->GetName();
    for (TZRKElemState* s : style->GetElem(*cls)->States()) {
      EXPECT_GT(s->LayerCount(), 0) << cls->GetName();
      for (int i = 0; i < s->LayerCount(); ++i) {
        types.insert(s->Layers(i)->LayerClass().LayerType());
        dpiVariants |= s->Layers(i)->Dpi() != AllDpiValues;
      }
      // Something is painted at every DPI.
      for (int dpi = dv100; dpi <= dv200; ++dpi) {
        bool any = false;
        for (int i = 0; i < s->LayerCount(); ++i) any |= DpiIn(s->Layers(i)->Dpi(), dpi);
        EXPECT_TRUE(any) << cls->GetName() << " at " << dpi;
      }
    }
  }
  // After loading, the style's document root is left with no child nodes.
  EXPECT_TRUE(style->Document()->DocumentElement()->ChildNodes()->Count() == 0);
  EXPECT_EQ(types, (std::set<std::string>{"Center", "Color", "Empty", "Stretch", "Tile"}));
  EXPECT_TRUE(dpiVariants);
}

INSTANTIATE_TEST_SUITE_P(All, BuiltinStyle,
                         ::testing::ValuesIn(BuiltinStyles().begin(), BuiltinStyles().end()),
                         [](const auto& info) {
                           // Each UTF-16 unit is narrowed to char, which only suits ASCII style
                           // names.
                           const std::u16string n = info.param.Name;
                           return std::string(n.begin(), n.end());
                         });

}  // namespace

// Viewer modules: the order they load in, which one wins a subtype, and the
// modules the console refuses (unsafe folders and files, another interface
// version, no factory, a factory that throws or yields nothing, a plug-in
// that breaks the viewer protocol).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "foundation/Utf.h"
#include "plugins/console/ConsolePluginManager.h"
#include "plugins/console/ViewerPanel.h"
#include "plugins/core/ModuleFiles.h"
#include "plugins/tests/qt/QtTestApp.h"
#include "plugins/viewers/NumberForm.h"

namespace fs = std::filesystem;

namespace {

// The folder that holds the test modules comes from a macro set at build time.
const std::string kModules = OSTRO_TEST_MODULES_DIR;
// The test modules register this subtype, and messages built with it go to their viewers.
constexpr ostro::Guid kTestSubtype{0x7E57AB1E, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};

// Builds options with only the module folders set; every other option keeps its default.
TZRKConsolePluginManager::Options Folders(std::vector<std::string> folders) {
  TZRKConsolePluginManager::Options o;
  o.ModuleFolders = std::move(folders);
  return o;
}

// Reports hold full paths, so the comparisons use only the file name.
std::string Name(const std::string& path) {
  return fs::path(path).filename().string();
}

// A private folder for copies of modules, removed afterwards.
class TempFolder {
 public:
  // mkdtemp fills in the XXXXXX in place and creates the folder with owner-only permissions.
  TempFolder() {
    std::string t = (fs::temp_directory_path() / "ostro-modules-XXXXXX").string();
    FPath = mkdtemp(t.data());
  }
  ~TempFolder() {
    std::error_code ec;
    // Owner permissions are restored first, so remove_all can delete a folder a test has changed
    // with chmod. The error_code forms do not throw.
    fs::permissions(FPath, fs::perms::owner_all, ec);
    fs::remove_all(FPath, ec);
  }
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

TEST(ViewerModules, LoadInNameOrderAndTheFirstToNameASubtypeWins) {
  TestApp();
  TZRKConsolePluginManager m(nullptr, Folders({kModules + "/modules/order"}));
  const auto& reports = m.ModuleReports();
  // The folder holds four files. The third one fails, and the fourth still loads.
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(Name(reports[0].FileName), "10-alpha.so");
  EXPECT_TRUE(reports[0].Loaded);
  EXPECT_EQ(Name(reports[1].FileName), "20-beta.so");
  EXPECT_TRUE(reports[1].Loaded);
  EXPECT_EQ(Name(reports[2].FileName), "30-no-factory.so");
  EXPECT_FALSE(reports[2].Loaded);
  EXPECT_EQ(reports[2].Reason, "it exports no GetZRKPlugin");
  // A module that fails does not keep the later ones out.
  EXPECT_EQ(Name(reports[3].FileName), "40-gamma.so");
  EXPECT_TRUE(reports[3].Loaded);

  ASSERT_EQ(m.GetPluginsCount(), 13);  // three modules, then the ten built-ins
  EXPECT_FALSE(m.PluginInfo(0).BuiltIn);
  EXPECT_EQ(m.PluginInfo(0).Description, u"Alpha");
  // The three module plug-ins take indexes 0 to 2, so index 3 is the first built-in.
  EXPECT_TRUE(m.PluginInfo(3).BuiltIn);
  const TZRKConsoleSubType* s = m.GetSubTypeIdx(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->SubType(), kTestSubtype);
  EXPECT_EQ(s->Name(), u"Alpha");  // caption and image from the first module
  EXPECT_EQ(s->ImageIndex(), 7);
  // Viewers follow the order the modules loaded in: viewer 0 is Alpha's and viewer 1 is Beta's.
  ASSERT_EQ(s->ViewerCount(), 3);
  EXPECT_EQ(s->GetViewer(0)->objectName(), "Alpha");
  EXPECT_EQ(s->GetViewer(1)->objectName(), "Beta");
  // The 23 built-in subtypes plus the test subtype make 24.
  EXPECT_EQ(m.SubTypeCount(), 24);

  // The module's viewer shows a message, and its failures, in the panel.
  TZRKViewerPanel panel;
  panel.AttachForms(&m);
  auto msg = MakeMessage(kTestSubtype, u"hello");
  panel.UpdateViewer(msg.get());
  EXPECT_EQ(panel.CurrentViewer()->objectName(), "Alpha");
  auto fail = MakeMessage(kTestSubtype, u"fail");
  // The title "fail" makes the module's viewer fail, yet the panel keeps showing Alpha's viewer.
  panel.UpdateViewer(fail.get());
  EXPECT_EQ(panel.CurrentViewer()->objectName(), "Alpha");
}

TEST(ViewerModules, TheFrameworkStopsLoadingAtTheFirstFailure) {
  TestApp();
  TZRKPluginManager m;
  const std::string dir = kModules + "/modules/order/";
  // Alpha loads and the no-factory module fails. Gamma is then never tried, so one plug-in is
  // loaded.
  m.SetPluginsToLoad({dir + "10-alpha.so", dir + "30-no-factory.so", dir + "40-gamma.so"});
  EXPECT_FALSE(m.LoadPlugins());
  EXPECT_EQ(m.GetPluginsCount(), 1);
  // The loaded module's plug-in knows where it came from.
  EXPECT_NE(m.GetPlugin(0)->GetHandle(), nullptr);
  // The file name is the path given to SetPluginsToLoad, converted to UTF-16.
  EXPECT_EQ(TZRKBStr::Adopt(m.GetPlugin(0)->GetFileName()).View(), ostro::U16(dir + "10-alpha.so"));
  EXPECT_TRUE(m.UnloadPlugins());
  EXPECT_EQ(m.GetPluginsCount(), 0);

  TZRKPluginManager masked;
  masked.PathMask = dir + "*a.so";  // alpha, beta and gamma, in name order
  // With AutoLoading set, Loaded() turns the mask into the file list and loads it, which gives
  // three plug-ins.
  masked.AutoLoading = true;
  masked.Loaded();
  ASSERT_EQ(masked.PluginsToLoad().size(), 3u);
  EXPECT_EQ(Name(masked.PluginsToLoad()[0]), "10-alpha.so");
  EXPECT_EQ(Name(masked.PluginsToLoad()[2]), "40-gamma.so");
  EXPECT_EQ(masked.GetPluginsCount(), 3);
}

TEST(ViewerModules, BrokenModulesAreSkippedWithAReason) {
  TestApp();
  // Every module in this folder fails, each with its own reason.
  TZRKConsolePluginManager m(nullptr, Folders({kModules + "/modules/bad"}));
  std::map<std::string, std::string> reasons;
  for (const auto& r : m.ModuleReports()) {
    EXPECT_FALSE(r.Loaded) << r.FileName;
    reasons[Name(r.FileName)] = r.Reason;
  }
  ASSERT_EQ(reasons.size(), 6u);
  EXPECT_NE(reasons["wrong-version.so"].find("built for interface revision 2"), std::string::npos)
      << reasons["wrong-version.so"];
  EXPECT_EQ(reasons["throws.so"], "its factory failed: this module throws from its factory");
  EXPECT_EQ(reasons["null-plugin.so"], "its factory yields no plug-in");
  EXPECT_EQ(reasons["action-throws.so"], "GetSubTypesCount answers nothing");
  EXPECT_EQ(reasons["no-viewer-form.so"], "it has no form named Viewer");
  // A subtype count this large is refused, and the count appears in the reason.
  EXPECT_EQ(reasons["huge-count.so"], "GetSubTypesCount answers 2000000000 subtypes");
  // The console goes on with its built-in viewers.
  EXPECT_EQ(m.GetPluginsCount(), 10);
  // Only the 23 built-in subtypes remain.
  EXPECT_EQ(m.SubTypeCount(), 23);
}

TEST(ViewerModules, ModulesOthersCanWriteAreRefused) {
  TestApp();
  const std::string module = kModules + "/modules/order/10-alpha.so";
  {
    TempFolder open;
    fs::copy_file(module, open.Path() + "/alpha.so");
    // 0777 lets others write into the folder. The module is then refused because of its folder,
    // even though the file itself is fine.
    chmod(open.Path().c_str(), 0777);
    TZRKConsolePluginManager m(nullptr, Folders({open.Path()}));
    ASSERT_EQ(m.ModuleReports().size(), 1u);
    EXPECT_FALSE(m.ModuleReports()[0].Loaded);
    EXPECT_NE(m.ModuleReports()[0].Reason.find("its folder"), std::string::npos)
        << m.ModuleReports()[0].Reason;
    EXPECT_NE(m.ModuleReports()[0].Reason.find("can be written by other users"), std::string::npos);
    // The refused module adds no subtype, so the 23 built-ins remain.
    EXPECT_EQ(m.SubTypeCount(), 23);
  }
  {
    TempFolder folder;
    const std::string copy = folder.Path() + "/alpha.so";
    fs::copy_file(module, copy);
    // 0666 makes the file itself writable by others.
    chmod(copy.c_str(), 0666);
    EXPECT_EQ(ostro::plugins::UnsafeModuleReason(copy), "the file can be written by other users");
    // A link to it is judged by its target.
    fs::create_symlink(copy, folder.Path() + "/link.so");
    EXPECT_EQ(ostro::plugins::UnsafeModuleReason(folder.Path() + "/link.so"),
              "the file can be written by other users");
    // 0644 takes away write permission for others, so no reason is given.
    chmod(copy.c_str(), 0644);
    EXPECT_EQ(ostro::plugins::UnsafeModuleReason(copy), std::nullopt);
    TZRKConsolePluginManager m(nullptr, Folders({folder.Path()}));
    EXPECT_EQ(m.ModuleReports().size(), 2u);  // alpha.so and link.so, both safe now
    // alpha.so sorts before link.so, so report 0 is alpha.so's.
    EXPECT_TRUE(m.ModuleReports()[0].Loaded);
  }
}

TEST(ViewerModules, ModuleFoldersAreTheConsolesOwn) {
  // An absolute XDG_DATA_HOME is used as it is. The other two folders come from the binary's
  // location: /opt/ostrolog/bin gives /opt/ostrolog/lib/ostrolog/viewers and
  // /opt/ostrolog/bin/Viewers.
  setenv("XDG_DATA_HOME", "/data/home", 1);
  auto folders = ostro::plugins::ViewerModuleFolders("/opt/ostrolog/bin/OstrologConsole");
  EXPECT_EQ(folders,
            (std::vector<std::string>{"/opt/ostrolog/lib/ostrolog/viewers",
                                      "/opt/ostrolog/bin/Viewers", "/data/home/Ostrolog/viewers"}));
  // A relative XDG_DATA_HOME is ignored, and the last folder falls back to HOME/.local/share.
  setenv("XDG_DATA_HOME", "relative", 1);
  setenv("HOME", "/home/u", 1);
  folders = ostro::plugins::ViewerModuleFolders("/opt/ostrolog/bin/OstrologConsole");
  EXPECT_EQ(folders.back(), "/home/u/.local/share/Ostrolog/viewers");
  for (const std::string& f : folders) EXPECT_TRUE(fs::path(f).is_absolute()) << f;
  unsetenv("XDG_DATA_HOME");
}

TEST(ExampleModule, ReplacesTheBuiltInNumberViewer) {
  TestApp();
  TZRKConsolePluginManager m(nullptr, Folders({kModules + "/example"}));
  ASSERT_EQ(m.ModuleReports().size(), 1u);
  ASSERT_TRUE(m.ModuleReports()[0].Loaded) << m.ModuleReports()[0].Reason;
  const TZRKConsoleSubType* number = m.GetSubType(SubtypeNumber);
  ASSERT_NE(number, nullptr);
  // Two viewers: the module's form is first and the built-in TNumberForm second.
  ASSERT_EQ(number->ViewerCount(), 2);
  EXPECT_EQ(qobject_cast<TNumberForm*>(number->GetViewer(0)), nullptr);  // the module's form
  EXPECT_NE(qobject_cast<TNumberForm*>(number->GetViewer(1)), nullptr);  // the built-in one, second
  // Once a module names the number subtype, it moves to index 0. The total stays 23 because no new
  // subtype is added.
  EXPECT_EQ(m.GetSubTypeIdx(0)->SubType(), SubtypeNumber);
  EXPECT_EQ(m.SubTypeCount(), 23);

  TZRKViewerPanel panel;
  panel.AttachForms(&m);
  auto msg = MakeMessage(SubtypeNumber, u"Size=1048576");
  panel.UpdateViewer(msg.get());
  // The panel shows viewer 0, which is now the module's form.
  EXPECT_EQ(panel.CurrentViewer(), number->GetViewer(0));
  // The module's form is a widget of the module's own classes.
  QStringList texts;
  for (QLabel* l : panel.CurrentViewer()->findChildren<QLabel*>()) texts << l->text();
  // 1048576 seconds is 12 days plus 11776 seconds, which is 3:16:16, so the module's form shows
  // 1970-01-13T03:16:16Z.
  EXPECT_TRUE(texts.contains("1970-01-13T03:16:16Z")) << texts.join('|').toStdString();
}

}  // namespace

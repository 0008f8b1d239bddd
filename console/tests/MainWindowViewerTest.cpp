// The Viewer panel and the line icons come from the subtype registry, which
// the window builds when it is first shown: viewer 0 of the focused message's
// subtype, that subtype's picture; modules before the built-in viewers; the
// about box lists every plug-in and every module that was skipped.
#include <QCoreApplication>
#include <QFileInfo>

#include "console/core/LogTreeItem.h"
#include "console/dialogs/AboutBox.h"
#include "console/tests/MainWindowFixture.h"
#include "plugins/console/ConsolePluginManager.h"
#include "plugins/console/ViewerPanel.h"

using namespace console_test;

namespace {

const std::string kModules = OSTRO_TEST_MODULES_DIR;

struct ViewerCase {
  const char* name;
  ostro::Guid subtype;
  const char* form;  // class of the viewer shown; null: none
  int image;         // the line's picture
};

const ViewerCase kViewerCases[] = {
    {"Bitmap", SubtypeGraphic, "TBitmapForm", 18},
    {"DataSet", SubtypeDataSetStructure, "TDataSetForm", 33},
    {"Binary", SubtypeBinary, "THexForm", 22},
    {"ImageList", SubtypeImageList, "TImagelistForm", 40},
    {"Number", SubtypeNumber, "TNumberForm", 29},
    {"Object", SubtypeObject, "TObjectForm", 20},
    {"Information", SubtypeInformation, "TObjectForm", 9},
    {"SourceCode", SubtypeSourceCode, "TSyntaxForm", 21},
    {"Component", SubtypeComponent, "TSyntaxForm", 20},
    {"Table", SubtypeTableData, "TTableForm", 25},
    {"String", SubtypeString, "TTextForm", 5},
    {"Boolean", SubtypeBoolean, "TTextForm", -1},
    {"Exception", SubtypeException, "TTextForm", 12},
    {"StringList", SubtypeStringList, "TListForm", 29},
    {"Html", SubtypeHtml, nullptr, -1},
    {"Error", SubtypeError, nullptr, -1},
};

// Focuses the line of message in the root tree, as a click would.
void Focus(TLogTree* frame, TZRKLogMessage* message) {
  frame->Flush();
  TZRKLogTreeItem* item = frame->FindItemByData(message);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(frame->SelectItem(item));
  QCoreApplication::processEvents();
}

TEST_F(MainWindowTest, TheFocusedMessageShowsViewerZeroOfItsSubtypeWithItsPicture) {
  Open();
  // Before the first show there is no registry; the pictures are the ones
  // it will answer.
  std::vector<int> before;
  for (const ViewerCase& c : kViewerCases) before.push_back(Window->GetIconForSubType(c.subtype));
  EXPECT_EQ(Window->PluginManager(), nullptr);
  Window->show();
  ASSERT_NE(Window->PluginManager(), nullptr);
  EXPECT_EQ(Window->PluginManager()->SubTypeCount(), 23);
  EXPECT_EQ(Window->ShownViewer(), nullptr);

  for (size_t i = 0; i < std::size(kViewerCases); ++i) {
    const ViewerCase& c = kViewerCases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Window->GetIconForSubType(c.subtype), c.image);
    EXPECT_EQ(before[i], c.image);
    TZRKLogMessage* m = Data(u"value=1", c.subtype);
    Focus(RootFrame(), m);
    EXPECT_EQ(RootFrame()->FindItemByData(m)->Image(), c.image);
    QWidget* shown = Window->ShownViewer();
    if (c.form) {
      ASSERT_NE(shown, nullptr);
      EXPECT_TRUE(shown->inherits(c.form)) << shown->metaObject()->className();
      EXPECT_TRUE(shown->isVisibleTo(Window.get()));
    } else {
      EXPECT_EQ(shown, nullptr);
    }
  }

  // "Clear view" leaves the panel without a form.
  Focus(RootFrame(), Data(u"n=2", SubtypeNumber));
  ASSERT_NE(Window->ShownViewer(), nullptr);
  Window->ClearView();
  EXPECT_EQ(Window->ShownViewer(), nullptr);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
}

TEST_F(MainWindowTest, ModulesLoadAtFirstShowReplaceBuiltInViewersAndAreListedInTheAboutBox) {
  Open([](TZRKMainLogConsole::Settings& s) {
    s.ViewerModuleFolders =
        std::vector<std::string>{kModules + "/example", kModules + "/modules/order"};
  });
  std::vector<TZRKAboutModule> modules;
  std::vector<TZRKSkippedModule> skipped;
  Window->AboutModules(modules, skipped);
  EXPECT_TRUE(modules.empty());  // nothing is loaded before the first show
  Window->show();
  TZRKConsolePluginManager* manager = Window->PluginManager();
  ASSERT_NE(manager, nullptr);

  // The example module comes first and takes the number subtype.
  Focus(RootFrame(), Data(u"n=42", SubtypeNumber));
  ASSERT_NE(Window->ShownViewer(), nullptr);
  EXPECT_EQ(Window->ShownViewer(), manager->ViewerForm(0));
  EXPECT_FALSE(Window->ShownViewer()->inherits("TNumberForm"));
  // Other subtypes keep their built-in viewers.
  Focus(RootFrame(), Data(u"s=text", SubtypeString));
  ASSERT_NE(Window->ShownViewer(), nullptr);
  EXPECT_TRUE(Window->ShownViewer()->inherits("TTextForm"));

  Window->AboutModules(modules, skipped);
  ASSERT_EQ(static_cast<int>(modules.size()), manager->GetPluginsCount());
  ASSERT_EQ(modules.size(), 14u);  // four modules, then the ten built-in viewers
  const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  EXPECT_EQ(QFileInfo(modules[0].FileName).fileName(), "example-number-viewer.so");
  EXPECT_EQ(TZRKAboutBox::ModuleLine(modules[0], program), "example-number-viewer.so");
  EXPECT_EQ(QFileInfo(modules[1].FileName).fileName(), "10-alpha.so");
  const TZRKAboutModule& builtIn = modules[4];
  EXPECT_EQ(builtIn.FileName, program);
  EXPECT_EQ(TZRKAboutBox::ModuleLine(builtIn, program),
            QStringLiteral("PlugIn for view images (%1)").arg(program));
  EXPECT_EQ(TZRKAboutBox::ModuleDetails(builtIn).section('\n', 0, 0), "Version: 0.1");
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(QFileInfo(skipped[0].FileName).fileName(), "30-no-factory.so");
  EXPECT_EQ(skipped[0].Reason, "it exports no GetZRKPlugin");

  // Closing the window frees the registry; the forms leave the panel first.
  Window->CloseForGood();
  EXPECT_EQ(Window->PluginManager(), nullptr);
  EXPECT_EQ(Window->ShownViewer(), nullptr);
  EXPECT_EQ(Window->Viewers()->CurrentViewer(), nullptr);
}

}  // namespace

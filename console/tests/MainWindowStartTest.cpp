// Start-up and shut-down of the main window: the per-user folder and its
// files, the panels and their default arrangement, files that cannot be
// read, and the settings file a run leaves behind.
#include <QComboBox>
#include <QTreeWidget>

#include "console/tests/MainWindowFixture.h"
#include "docksite/DockPanel.h"
#include "docksite/DockSite.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/ViewCategory.h"

namespace fs = std::filesystem;
using namespace console_test;

namespace {

TEST_F(MainWindowTest, FirstStartMakesTheFolderWritesTheLayoutAndShowsAllEntries) {
  // Neither level of this path exists yet, so Open has to create the intermediate folders as well.
  Folder = Temp.Path() / "deeper" / "Ostrolog";
  Open();
  EXPECT_TRUE(fs::is_directory(Folder));
  // The layout is written at once, the views only when the window goes.
  EXPECT_TRUE(fs::exists(Folder / "layout.xml"));
  EXPECT_FALSE(fs::exists(Folder / "zrkviews.xml"));

  ASSERT_EQ(Window->Pages()->count(), 1);
  EXPECT_EQ(Window->Pages()->tabText(0), "All entries");
  ASSERT_EQ(Window->LogTrees().Count(), 1);
  // The single log tree page shows the views tree's root view, and that view reports itself as the
  // root.
  EXPECT_EQ(RootFrame()->View(), Window->ViewsTree().RootView());
  EXPECT_TRUE(RootFrame()->View()->Root());
  // The views panel has one top-level "Views" node whose only child is the root view.
  QTreeWidget* views = Window->ViewsPanelTree();
  ASSERT_EQ(views->topLevelItemCount(), 1);
  EXPECT_EQ(views->topLevelItem(0)->text(0), "Views");
  ASSERT_EQ(views->topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(views->topLevelItem(0)->child(0)->text(0), "All entries");
  // The call stack box starts with the global context entry before any method is entered.
  EXPECT_EQ(Window->CallStackBox()->itemText(0), "Method: Global context");

  Close();
  EXPECT_TRUE(fs::exists(Folder / "zrkviews.xml"));
  // The views file written on close names the root view.
  EXPECT_NE(ReadFile(Folder / "zrkviews.xml").find("All entries"), std::string::npos);
}

TEST_F(MainWindowTest, PanelsCarryTheirNamesCaptionsAndDefaultPlaces) {
  Open();
  struct Row {
    const char* Name;
    const char* Caption;
    bool Shown;
  };
  // Each row gives a panel's object name, its expected caption, and whether it is visible by
  // default. pnlCounter's caption is its own name, and it is the only panel hidden at start.
  const Row rows[] = {{"pnlViews", "Views", true},
                      {"pnlProcesses", "Processes view", true},
                      {"pnlWatch", "Watches", true},
                      {"pnlSelectedWathes", "Selected wathes", true},
                      {"pnlLocalWatches", "Local watches", true},
                      {"pnlMessageDetails", "Message details", true},
                      {"pnlCentral", "Log", true},
                      {"pnlViewer", "Viewer", true},
                      {"pnlCounter", "pnlCounter", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    TZRKDockPanel* panel = Window->Panel(row.Name);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Caption(), row.Caption);
    EXPECT_EQ(panel->Site(), Window->DockSite());
    EXPECT_EQ(panel->PanelVisible(), row.Shown);
  }
  TZRKDockSite* site = Window->DockSite();
  // The test treats an empty report from CheckSanity as a sound dock layout.
  EXPECT_EQ(site->CheckSanity(), "");
  // Tab groups: Views/Processes, the three watch panels, Viewer/Counter.
  auto group = [&](const char* name) { return site->ZoneOf(Window->Panel(name))->Parent(); };
  EXPECT_EQ(group("pnlViews"), group("pnlProcesses"));
  EXPECT_EQ(group("pnlWatch"), group("pnlLocalWatches"));
  EXPECT_EQ(group("pnlWatch"), group("pnlSelectedWathes"));
  EXPECT_EQ(group("pnlViewer"), group("pnlCounter"));
  EXPECT_NE(group("pnlViews"), group("pnlWatch"));
  // The central log panel fills the site's space zone and shows no caption.
  EXPECT_EQ(site->SpaceZone(), site->ZoneOf(Window->Panel("pnlCentral")));
  EXPECT_FALSE(Window->Panel("pnlCentral")->ShowCaption());
}

TEST_F(MainWindowTest, PanelTogglesFollowThePanels) {
  Open();
  QAction* toggle = Window->Actions()["actToggleWatches"];
  TZRKDockPanel* panel = Window->Panel("pnlWatch");
  ASSERT_TRUE(toggle->isChecked());
  // Triggering the toggle hides the panel, and showing or closing the panel directly updates the
  // toggle, so the two stay in step both ways.
  toggle->trigger();
  EXPECT_FALSE(panel->PanelVisible());
  panel->ShowPanel();
  EXPECT_TRUE(toggle->isChecked());
  panel->ClosePanel();
  EXPECT_FALSE(toggle->isChecked());
}

TEST_F(MainWindowTest, CommandsCarryTheirCaptionsAndShortcuts) {
  Open();
  struct Row {
    const char* Name;
    const char* Caption;
    const char* Shortcut;
    bool Checkable;
  };
  const Row rows[] = {{"actIgnoreMessages", "Ignore messages", "", true},
                      {"actToggleAutoViews", "Toggle Auto Views", "", true},
                      {"actClearView", "Clear view", "", false},
                      {"actExpanded", "Expanded", "", true},
                      {"actAutoScroll", "Auto scroll", "", true},
                      {"actCopyItem", "&Copy", "Ctrl+C", false},
                      {"actDeleteItem", "&Delete", "Del", false},
                      {"actAddComment", "Add comment", "", false},
                      {"actOptions", "Options...", "", false},
                      {"actAbout", "About...", "", false},
                      {"actExit", "E&xit", "", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    QAction* action = Window->Actions()[row.Name];
    EXPECT_EQ(action->text(), row.Caption);
    // PortableText gives the same spelling on every platform, and an action without a shortcut
    // yields an empty string.
    EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText), row.Shortcut);
    EXPECT_EQ(action->isCheckable(), row.Checkable);
  }
  // Nothing to clear, no selection to copy.
  EXPECT_FALSE(Window->Actions()["actClearView"]->isEnabled());
  EXPECT_FALSE(Window->Actions()["actCopyItem"]->isEnabled());
}

// A file that cannot be read is moved aside (never over an earlier one), its
// error shown once, and the console starts with the defaults.
TEST_F(MainWindowTest, UnreadableLayoutOrViewsFileIsSetAside) {
  struct Case {
    const char* File;
    std::string Bytes;
  };
  // There are two broken layouts (well-formed XML with the wrong root, and non-XML text) and two
  // broken views files (cut short, and binary). The explicit length 10 keeps the leading NUL byte,
  // which the const char* constructor would stop at.
  const Case cases[] = {
      {"layout.xml", "<?xml version=\"1.0\"?><notalayout/>"},
      {"layout.xml", "not xml at all <<<"},
      {"zrkviews.xml", "<settings><views><category caption=\"A\">"},  // cut short
      {"zrkviews.xml", std::string("\x00\x01\x02garbage", 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.File) + ": " + c.Bytes);
    // Each case gets a fresh folder, so .bad files left by earlier cases cannot affect the
    // numbering.
    TempFolder temp;
    Folder = temp.Path();
    WriteFile(Folder / c.File, c.Bytes);
    // An existing .bad file forces the set-aside copy to go to .bad.1 and leaves the earlier file
    // untouched.
    WriteFile(Folder / (std::string(c.File) + ".bad"), "an earlier one");
    Open();
    EXPECT_EQ(ReadFile(Folder / (std::string(c.File) + ".bad")), "an earlier one");
    EXPECT_EQ(ReadFile(Folder / (std::string(c.File) + ".bad.1")), c.Bytes);
    // Exactly one error is reported, and it names the file that failed.
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains(QString::fromLatin1(c.File))) << Errors()[0].toStdString();
    // The defaults: one page "All entries", the panels in place.
    ASSERT_EQ(Window->Pages()->count(), 1);
    EXPECT_EQ(Window->Pages()->tabText(0), "All entries");
    EXPECT_EQ(Window->DockSite()->CheckSanity(), "");
    EXPECT_TRUE(Window->Panel("pnlViews")->PanelVisible());
    Close();
    // The next start reads what this one wrote.
    Open();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
    Close();
  }
}

TEST_F(MainWindowTest, ViewsAndLayoutComeBackOnTheNextStart) {
  Open();
  auto view = std::make_unique<TZRKLogView>(u"Errors only");
  // The tree takes ownership of the view, so the raw pointer is kept to open a page for it after
  // the move.
  TZRKLogView* raw = view.get();
  // The new view is added under the root category's node.
  Window->ViewsTree().Add(Window->ViewsTree().Find(Window->ViewsTree().RootCategory()),
                          std::move(view));
  Window->CreateLogTreePage(raw);
  Window->Panel("pnlProcesses")->ClosePanel();
  Close();

  Open();
  ASSERT_EQ(Window->Pages()->count(), 2);
  EXPECT_EQ(Window->Pages()->tabText(0), "All entries");
  EXPECT_EQ(Window->Pages()->tabText(1), "Errors only");
  // The root view keeps page 0 after reloading, ahead of the added view.
  EXPECT_TRUE(Window->LogTrees().Get(0)->View()->Root());
  EXPECT_FALSE(Window->Panel("pnlProcesses")->PanelVisible());
  // The closed panel stays hidden after restart, and its toggle is restored unchecked to match.
  EXPECT_FALSE(Window->Actions()["actToggleProcesses"]->isChecked());
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
}

}  // namespace

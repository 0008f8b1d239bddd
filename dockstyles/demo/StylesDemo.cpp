// dockstyles-demo: a dock site painted with a docking style: tool panels in
// tab groups, a document zone, an auto-hidden panel and a floating window,
// with a View menu to choose the style.
//
// Options: --dock-style NAME (default: the default style), --size WxH.
// Run with QT_FONT_DPI=192 to see a style's 200% images.
#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <vector>

#include "docksite/DockManager.h"
#include "docksite/DockPanel.h"
#include "docksite/DockSite.h"
#include "dockstyles/DockStyleChoice.h"

namespace {

// The site loads this layout at start. Each PANEL id matches a panel name given to Add, and
// sibling dsize values add to 1 (0.22 and 0.78, 0.6 and 0.4, 0.68 and 0.32). The toolbox is
// auto-hidden with its own hidden size, while dpWatch, dpLocals and dpCalls have no zone here and
// are placed by FloatWatch.
const char* kLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<sitelist>
  <site id="SELF_SITE">
    <zone kind="HORZ">
      <zone kind="VERT" size="250" dsize="0.22">
        <zone kind="TABS" activetab="0" size="330" dsize="0.6">
          <zone kind="PANEL" id="dpExplorer" visible="1"/>
          <zone kind="PANEL" id="dpClasses" visible="1"/>
        </zone>
        <zone kind="PANEL" id="dpProperties" visible="1" size="220" dsize="0.4"/>
      </zone>
      <zone kind="VERT" size="760" dsize="0.78">
        <zone kind="TABS" activetab="0" size="420" dsize="0.68" isspace="1">
          <zone kind="PANEL" id="dpDoc1" visible="1"/>
          <zone kind="PANEL" id="dpDoc2" visible="1"/>
          <zone kind="PANEL" id="dpDoc3" visible="1"/>
        </zone>
        <zone kind="TABS" activetab="0" size="200" dsize="0.32">
          <zone kind="PANEL" id="dpOutput" visible="1"/>
          <zone kind="PANEL" id="dpErrors" visible="1"/>
          <zone kind="PANEL" id="dpFind" visible="1"/>
        </zone>
      </zone>
      <zone kind="PANEL" id="dpToolbox" visible="1" autohide="1" hiddenwidth="220" hiddenheight="600" size="220"/>
    </zone>
  </site>
</sitelist>)";

class TDemoWindow : public QMainWindow {
 public:
  TDemoWindow() {
    setObjectName("StylesDemo");
    setWindowTitle("Docking styles");
    // The manager is passed to UseDockStyles before the site is built on it, so the manager paints
    // with the shared painter that ApplyDockStyle sets.
    FManager = new TZRKDockManager(this);
    ostro::dockstyles::UseDockStyles(FManager);
    FSite = new TZRKDockSite(this, FManager);
    FSite->setObjectName("Site");
    setCentralWidget(FSite);

    // Each content widget becomes the control of one panel.
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    for (const char* project : {"ostrolog", "vantrel"}) {
      auto* item = new QTreeWidgetItem(tree, {project});
      for (const char* f : {"CMakeLists.txt", "main.cpp", "README.md"})
        new QTreeWidgetItem(item, {f});
      item->setExpanded(true);
    }
    Add("dpExplorer", "Explorer", tree);
    auto* classes = new QListWidget;
    classes->addItems({"TZRKDockManager", "TZRKDockSite", "TZRKDockPanel"});
    Add("dpClasses", "Classes", classes);
    auto* props = new QTableWidget(5, 2);
    props->setHorizontalHeaderLabels({"Name", "Value"});
    props->horizontalHeader()->setStretchLastSection(true);
    props->verticalHeader()->hide();
    const char* rows[][2] = {{"Caption", "Explorer"},
                             {"Tag", "0"},
                             {"Kind", "Tool"},
                             {"Visible", "True"},
                             {"Width", "250"}};
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 2; ++c) props->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    Add("dpProperties", "Properties", props);
    // Document panels are marked pkDocument; the others keep the default kind.
    Add("dpDoc1", "Welcome.txt",
        new QPlainTextEdit("Drag a caption or a tab to dock the panel elsewhere.\n"
                           "View > Docking Style changes the look."))
        ->SetKind(TZRKPanelKind::pkDocument);
    Add("dpDoc2", "Notes.txt", new QPlainTextEdit("Notes"))->SetKind(TZRKPanelKind::pkDocument);
    Add("dpDoc3", "Settings.ini", new QPlainTextEdit("[Options]"))
        ->SetKind(TZRKPanelKind::pkDocument);
    auto* output = new QPlainTextEdit("Build started...\nBuild succeeded.\n");
    output->setReadOnly(true);
    Add("dpOutput", "Output", output);
    auto* errors = new QTableWidget(0, 3);
    errors->setHorizontalHeaderLabels({"Code", "Description", "File"});
    errors->horizontalHeader()->setStretchLastSection(true);
    Add("dpErrors", "Error List", errors);
    Add("dpFind", "Find Results", new QListWidget);
    auto* toolbox = new QListWidget;
    toolbox->addItems({"Pointer", "Button", "Label", "Edit", "Tree"});
    Add("dpToolbox", "Toolbox", toolbox);
    auto* watch = new QListWidget;
    watch->addItems({"count = 3", "name = \"demo\""});
    // Watch, Locals and Call Stack are kept in fields because FloatWatch needs them after
    // construction.
    FWatch = Add("dpWatch", "Watch", watch);
    auto* locals = new QListWidget;
    locals->addItems({"i = 7", "text = \"ready\""});
    FLocals = Add("dpLocals", "Locals", locals);
    auto* calls = new QListWidget;
    calls->addItems({"main()", "TDemoWindow::FloatWatch()"});
    FCalls = Add("dpCalls", "Call Stack", calls);

    QMenu* view = menuBar()->addMenu("&View");
    // The menu's callback shows each chosen style name in the status bar, and the bar starts with
    // the name applied in main.
    view->addMenu(ostro::dockstyles::CreateDockStyleMenu(
        "Docking &Style", this, [this](const QString& name) { statusBar()->showMessage(name); }));
    statusBar()->showMessage(ostro::dockstyles::CurrentDockStyleName());
    // The layout is set only after every panel exists, so each id in kLayout names a created
    // panel; FormCreated comes last.
    FSite->SetDesignLayout(kLayout);
    FSite->FormCreated();
  }

  // Once the window is shown the watch panel floats beside it alone, and
  // the locals and the call stack float together as a group of tabs.
  void FloatWatch() {
    // The floating rects are placed from the window's own right and bottom edges, so they depend
    // on the geometry of the shown window.
    const QRect g = geometry();
    FSite->FloatPanel(FWatch, QRect(g.right() - 300, g.bottom() - 260, 240, 180));
    FSite->FloatPanel(FLocals, QRect(g.right() - 600, g.bottom() - 300, 260, 200));
    // After floating, Locals is in a site of its own. Call Stack is docked into Locals' zone with
    // daClient, made visible, and Locals is activated, which gives one floating window with two
    // tabs. If Locals has no site, nothing is grouped.
    if (TZRKDockSite* group = FLocals->Site()) {
      group->DockPanel(FCalls, group->ZoneOf(FLocals), TZRKDockAlign::daClient);
      FCalls->SetPanelVisible(true);
      group->ActivatePanel(FLocals);
    }
  }

 private:
  // Each panel is created on the main site with name as its id, which is what kLayout and
  // FloatPanel refer to.
  TZRKDockPanel* Add(const char* name, const char* caption, QWidget* content) {
    auto* panel = new TZRKDockPanel(FSite, name);
    panel->SetCaption(caption);
    panel->SetControl(content);
    return panel;
  }

  TZRKDockManager* FManager;
  TZRKDockSite* FSite;
  TZRKDockPanel* FWatch = nullptr;
  TZRKDockPanel* FLocals = nullptr;
  TZRKDockPanel* FCalls = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setStyle(QStyleFactory::create("Fusion"));
  const QStringList args = app.arguments();
  QString style;
  const int s = args.indexOf("--dock-style");
  // The style name is the argument after --dock-style; if it is absent, ApplyDockStyle gets an
  // empty name and falls back to the default style.
  if (s >= 0 && s + 1 < args.size()) style = args[s + 1];
  ostro::dockstyles::ApplyDockStyle(style);
  QSize size(1100, 700);
  const int at = args.indexOf("--size");
  if (at >= 0 && at + 1 < args.size()) {
    // "WxH" is split on 'x'. A non-number reads as 0, and expandedTo raises each side to at least
    // 300 by 200, so "200x900" gives 300x900; any other form keeps 1100x700.
    const QStringList wh = args[at + 1].split('x');
    if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt()).expandedTo(QSize(300, 200));
  }
  TDemoWindow window;
  window.resize(size);
  window.move(10, 10);
  window.show();
  // Floating waits 300 ms after show so that FloatWatch reads the geometry of the shown window.
  QTimer::singleShot(300, &window, [&window] { window.FloatWatch(); });
  return app.exec();
}

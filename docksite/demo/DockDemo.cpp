// docksite-demo: a window with a handful of dock panels and a document area,
// arranged by a design layout, with menu items to save and load the layout.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTreeWidget>
#include <exception>
#include <string>

#include "docksite/DockManager.h"
#include "docksite/DockPanel.h"
#include "docksite/DockSite.h"

namespace {

// Three columns. On the left are Explorer/Classes tabs above Properties. In the middle, the
// document tabs are the space zone, above Output/Errors tabs. On the right is an auto-hidden
// Toolbox. Each id matches a name given to AddPanel.
const char* kDesignLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<sitelist>
  <site id="SELF_SITE">
    <zone kind="HORZ">
      <zone kind="VERT" size="240" dsize="0.2">
        <zone kind="TABS" activetab="0" size="330" dsize="0.6">
          <zone kind="PANEL" id="dpExplorer" visible="1"/>
          <zone kind="PANEL" id="dpClasses" visible="1"/>
        </zone>
        <zone kind="PANEL" id="dpProperties" visible="1" size="220" dsize="0.4"/>
      </zone>
      <zone kind="VERT" size="760" dsize="0.6">
        <zone kind="TABS" activetab="0" size="420" dsize="0.7" isspace="1">
          <zone kind="PANEL" id="dpDoc1" visible="1"/>
          <zone kind="PANEL" id="dpDoc2" visible="1"/>
        </zone>
        <zone kind="TABS" activetab="0" size="180" dsize="0.3">
          <zone kind="PANEL" id="dpOutput" visible="1"/>
          <zone kind="PANEL" id="dpErrors" visible="1"/>
        </zone>
      </zone>
      <zone kind="PANEL" id="dpToolbox" visible="1" autohide="1" hiddenwidth="220" hiddenheight="600" size="220"/>
    </zone>
  </site>
</sitelist>)";

// FPanels keeps the order of the AddPanel calls: 0 Explorer, 1 Classes, 2 Properties, 3
// Welcome.txt, 4 Notes.txt, 5 Output, 6 Error List, 7 Toolbox.
class DemoWindow : public QMainWindow {
 public:
  // All eight panels exist before the design layout is given and FormCreated is called.
  // AddManyTabs runs after that, because it docks into the zones of panels already placed.
  explicit DemoWindow(bool manyTabs) {
    setObjectName("DemoWindow");
    setWindowTitle("Docking demo");
    FManager = new TZRKDockManager(this);
    FSite = new TZRKDockSite(this, FManager);
    FSite->setObjectName("Site");
    setCentralWidget(FSite);

    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    for (const char* project : {"ostrolog", "vantrel"}) {
      auto* item = new QTreeWidgetItem(tree, {project});
      for (const char* f : {"CMakeLists.txt", "main.cpp", "README.md"})
        new QTreeWidgetItem(item, {f});
      item->setExpanded(true);
    }
    AddPanel("dpExplorer", "Explorer", tree);
    auto* classes = new QListWidget;
    classes->addItems({"TZRKDockManager", "TZRKDockSite", "TZRKDockPanel", "TZRKDockZone"});
    AddPanel("dpClasses", "Classes", classes);
    auto* props = new QTableWidget(6, 2);
    props->setHorizontalHeaderLabels({"Name", "Value"});
    props->horizontalHeader()->setStretchLastSection(true);
    props->verticalHeader()->hide();
    const char* rows[][2] = {{"Caption", "Explorer"}, {"Tag", "0"},     {"Kind", "Tool"},
                             {"Visible", "True"},     {"Width", "240"}, {"Height", "330"}};
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 2; ++c) props->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    AddPanel("dpProperties", "Properties", props);
    auto* doc1 = new QPlainTextEdit(
        "// Drag a caption or a tab to dock the panel elsewhere;\n"
        "// drop it away from the hot spots to float it.\n"
        "// Double-click a caption to float it or dock it back.\n");
    // The two document panels get the document kind, unlike the tool panels.
    AddPanel("dpDoc1", "Welcome.txt", doc1)->SetKind(TZRKPanelKind::pkDocument);
    AddPanel("dpDoc2", "Notes.txt", new QPlainTextEdit("Notes"))
        ->SetKind(TZRKPanelKind::pkDocument);
    auto* output = new QPlainTextEdit("Build started...\nBuild succeeded.\n");
    output->setReadOnly(true);
    AddPanel("dpOutput", "Output", output);
    auto* errors = new QTableWidget(0, 3);
    errors->setHorizontalHeaderLabels({"Code", "Description", "File"});
    errors->horizontalHeader()->setStretchLastSection(true);
    AddPanel("dpErrors", "Error List", errors);
    auto* toolbox = new QListWidget;
    toolbox->addItems({"Pointer", "Button", "Label", "Edit", "Tree"});
    AddPanel("dpToolbox", "Toolbox", toolbox);

    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("&Save Layout...", this, [this] { SaveLayout(); });
    file->addAction("&Load Layout...", this, [this] { LoadLayout(); });
    file->addAction("&Reset Layout", this, [this] { ResetLayout(); });
    file->addSeparator();
    file->addAction("E&xit", this, [this] { close(); });
    FViewMenu = menuBar()->addMenu("&View");
    // The View menu is rebuilt each time it opens, so its check marks follow the panels' current
    // state.
    connect(FViewMenu, &QMenu::aboutToShow, this, [this] { FillViewMenu(); });
    statusBar()->showMessage("Ready");

    FSite->SetDesignLayout(kDesignLayout);
    FSite->FormCreated();
    if (manyTabs) AddManyTabs();
  }

 private:
  // More tool panels in the output group and more documents than fit.
  void AddManyTabs() {
    const char* tools[] = {"Breakpoints", "Call Stack", "Locals", "Watch",       "Threads",
                           "Modules",     "Immediate",  "Tasks",  "Find Results"};
    // Index 5 is Output, going by the order of AddPanel calls.
    TZRKDockPanel* output = FPanels[5];
    for (const char* caption : tools) {
      // Spaces are removed from the caption for the name, so "Call Stack" gives "dpCallStack".
      const QString name = QStringLiteral("dp") + QString(caption).remove(QLatin1Char(' '));
      auto* list = new QListWidget;
      list->addItem(caption);
      TZRKDockPanel* p = AddPanel(name.toUtf8().constData(), caption, list);
      // Docks each tool with client alignment into the zone that holds Output.
      FSite->DockPanel(p, FSite->ZoneOf(output), TZRKDockAlign::daClient);
    }
    // Index 3 is Welcome.txt. Eight documents, Source3.cpp to Source10.cpp, join its zone as
    // dpDoc3 to dpDoc10, clear of dpDoc1 and dpDoc2.
    TZRKDockPanel* doc = FPanels[3];
    for (int i = 3; i <= 10; ++i) {
      const QString caption = QStringLiteral("Source%1.cpp").arg(i);
      TZRKDockPanel* p =
          AddPanel(QStringLiteral("dpDoc%1").arg(i).toUtf8().constData(),
                   caption.toUtf8().constData(), new QPlainTextEdit("// " + caption));
      p->SetKind(TZRKPanelKind::pkDocument);
      FSite->DockPanel(p, FSite->ZoneOf(doc), TZRKDockAlign::daClient);
    }
    // Output is activated again after the tools were added to its zone.
    FSite->ActivatePanel(FPanels[5]);
  }

  // Each panel is created on the site and recorded in FPanels. The indices used in AddManyTabs
  // depend on this order.
  TZRKDockPanel* AddPanel(const char* name, const char* caption, QWidget* content) {
    auto* panel = new TZRKDockPanel(FSite, name);
    panel->SetCaption(caption);
    panel->SetControl(content);
    FPanels.push_back(panel);
    return panel;
  }

  void FillViewMenu() {
    FViewMenu->clear();
    for (TZRKDockPanel* p : FPanels) {
      QAction* a = FViewMenu->addAction(p->Caption());
      a->setCheckable(true);
      // An item is checked only when the panel is visible and also has a site.
      a->setChecked(p->PanelVisible() && p->Site());
      connect(a, &QAction::triggered, this, [p](bool on) {
        if (on)
          p->ShowPanel();
        else
          p->ClosePanel();
      });
    }
  }

  void SaveLayout() {
    const QString name =
        QFileDialog::getSaveFileName(this, "Save Layout", "layout.xml", "Layouts (*.xml)");
    // An empty name means the dialog was cancelled.
    if (name.isEmpty()) return;
    try {
      // Save failures arrive as exceptions and are shown in a warning box.
      FManager->SaveToFile(name.toStdString());
    } catch (const std::exception& e) {
      QMessageBox::warning(this, windowTitle(), e.what());
    }
  }

  void LoadLayout() {
    const QString name = QFileDialog::getOpenFileName(this, "Load Layout", {}, "Layouts (*.xml)");
    if (name.isEmpty()) return;
    try {
      // Load failures are reported the same way as save failures.
      FManager->LoadFromFile(name.toStdString());
    } catch (const std::exception& e) {
      QMessageBox::warning(this, windowTitle(), e.what());
    }
  }

  void ResetLayout() {
    // The design layout is given again and then applied through the manager.
    FSite->SetLoadDesignLayout(false);
    FSite->SetDesignLayout(kDesignLayout);
    FManager->ApplyDesignLayout();
  }

  // The site and manager are created with the window as parent.
  TZRKDockManager* FManager;
  TZRKDockSite* FSite;
  QMenu* FViewMenu;
  std::vector<TZRKDockPanel*> FPanels;
};

}  // namespace

// Options: --dark (a dark palette), --many-tabs (more tabs than fit), --size WxH.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  // --dark switches to the Fusion style with a hand-set dark palette.
  if (args.contains("--dark")) {
    app.setStyle(QStyleFactory::create("Fusion"));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2E));
    dark.setColor(QPalette::WindowText, QColor(0xE6, 0xE6, 0xE6));
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x28));
    dark.setColor(QPalette::Text, QColor(0xE6, 0xE6, 0xE6));
    dark.setColor(QPalette::Button, QColor(0x33, 0x33, 0x37));
    dark.setColor(QPalette::ButtonText, QColor(0xE6, 0xE6, 0xE6));
    dark.setColor(QPalette::Highlight, QColor(0x3D, 0x7B, 0xD4));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(0x33, 0x33, 0x37));
    dark.setColor(QPalette::ToolTipText, QColor(0xE6, 0xE6, 0xE6));
    app.setPalette(dark);
  }
  QSize size(1100, 700);
  const int at = args.indexOf("--size");
  // --size is read only when a value follows it. The value must split on 'x' into exactly two
  // parts. Numbers that do not parse become 0, and the result is raised to at least 200x150, so
  // "--size 50x40" gives 200x150.
  if (at >= 0 && at + 1 < args.size()) {
    const QStringList wh = args[at + 1].split('x');
    if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt()).expandedTo(QSize(200, 150));
  }
  DemoWindow window(args.contains("--many-tabs"));
  window.resize(size);
  window.show();
  return app.exec();
}

#include "styleeditor/EditorSites.h"

#include <QMainWindow>
#include <QWidget>

#include "docksite/DockManager.h"
#include "docksite/DockPanel.h"
#include "docksite/DockSite.h"

namespace ostro::styleeditor {

namespace {

// Panels of the editor's site have tag 0, preview panels tag 1: each kind
// docks only into its own site and that site's floating sites.
constexpr int kPreviewTag = 1;

void HookDrag(TZRKDockPanel* p, const TSiteContent& c) {
  p->OnStartDrag = [c](TZRKDockPanel* dp) { c.DragStarted(dp->Tag() == kPreviewTag); };
  p->OnEndDrag = [c](TZRKDockPanel*, bool) { c.DragEnded(); };
}

}  // namespace

TEditorSites BuildEditorSites(QWidget* form, const TSiteContent& c) {
  TEditorSites s;
  s.Manager = new TZRKDockManager(form);
  s.Site = new TZRKDockSite(form, s.Manager);
  s.Site->setObjectName("Site");
  if (auto* mw = qobject_cast<QMainWindow*>(form)) mw->setCentralWidget(s.Site);
  auto panel = [&](const char* name, const char* caption, QWidget* content) {
    auto* p = new TZRKDockPanel(s.Site, name);
    p->SetCaption(caption);
    p->SetControl(content);
    HookDrag(p, c);
    return p;
  };
  auto* dpStructure = panel("dpStructure", "Structure", c.Structure);
  auto* dpProperties = panel("dpProperties", "Properties", c.Properties);
  auto* dpDetails = panel("dpDetails", "Details", c.Details);
  auto* dpLog = panel("dpLog", "Debug Log", c.Log);
  auto* dpDesigner = panel("dpDesigner", "Designer", c.Designer);
  dpDesigner->SetKind(TZRKPanelKind::pkDocument);
  s.PreviewManager = new TZRKDockManager(form);
  s.PreviewSite = new TZRKDockSite(nullptr, s.PreviewManager);
  s.PreviewSite->setObjectName("PreviewSite");
  auto* dpPreview = panel("dpPreview", "Preview", s.PreviewSite);
  dpPreview->SetKind(TZRKPanelKind::pkDocument);
  s.Site->DockPanel(dpDesigner, nullptr, TZRKDockAlign::daClient);
  s.Site->SetSpaceZone(s.Site->ZoneOf(dpDesigner));
  s.Site->DockPanel(dpPreview, s.Site->ZoneOf(dpDesigner), TZRKDockAlign::daBottom);
  s.Site->DockPanel(dpStructure, nullptr, TZRKDockAlign::daLeft);
  s.Site->DockPanel(dpProperties, s.Site->ZoneOf(dpStructure), TZRKDockAlign::daBottom);
  s.Site->DockPanel(dpDetails, s.Site->ZoneOf(dpProperties), TZRKDockAlign::daBottom);
  s.Site->DockPanel(dpLog, s.Site->ZoneOf(dpDetails), TZRKDockAlign::daBottom);
  dpLog->ClosePanel();
  s.Site->OnCanDock = [](TZRKDockSite*, TZRKDockPanel* p) { return p->Tag() != kPreviewTag; };
  TZRKDockManager* editor = s.Manager;
  TZRKDockManager* preview = s.PreviewManager;
  // A floating site made while a preview panel is dragged belongs to the
  // preview manager, so that it is painted with the edited style.
  auto choose = [c, editor, preview](TZRKDockManager*, TZRKDockPanel*, TZRKDockManager*& m) {
    m = c.DraggingPreview() ? preview : editor;
  };
  auto rules = [preview](TZRKDockManager* m, TZRKDockSite* site) {
    const bool forPreview = m == preview;
    site->OnCanDock = [forPreview](TZRKDockSite*, TZRKDockPanel* p) {
      return forPreview ? p->Tag() == kPreviewTag : p->Tag() != kPreviewTag;
    };
  };
  s.Manager->OnCreateFloatingSite = choose;
  s.PreviewManager->OnCreateFloatingSite = choose;
  s.Manager->OnFloatingSiteCreated = rules;
  s.PreviewManager->OnFloatingSiteCreated = rules;
  s.PreviewManager->OnGetSiteDpi = [c](TZRKDockManager*, TZRKDockSite*, int& dpi) {
    dpi = c.PreviewPixelsPerInch();
  };
  s.PreviewSite->OnCanDock = [](TZRKDockSite*, TZRKDockPanel* p) { return p->Tag() == kPreviewTag; };

  TZRKDockPanel* p[9] = {};
  for (int i = 1; i <= 8; ++i) {
    p[i] = new TZRKDockPanel(s.PreviewSite, QString("dpPreview%1").arg(i));
    const bool doc = i == 4 || i == 5;
    p[i]->SetCaption(doc ? "Preview Document" : "Preview Tool Panel");
    if (doc) p[i]->SetKind(TZRKPanelKind::pkDocument);
    p[i]->SetTag(kPreviewTag);
    p[i]->SetControl(new QWidget);
    HookDrag(p[i], c);
  }
  TZRKDockSite* ps = s.PreviewSite;
  ps->DockPanel(p[5], nullptr, TZRKDockAlign::daClient);
  ps->SetSpaceZone(ps->ZoneOf(p[5]));
  ps->DockPanel(p[4], ps->ZoneOf(p[5]), TZRKDockAlign::daClient);
  ps->DockPanel(p[3], ps->ZoneOf(p[5]), TZRKDockAlign::daLeft);
  ps->DockPanel(p[2], ps->ZoneOf(p[3]), TZRKDockAlign::daBottom);
  ps->DockPanel(p[1], ps->ZoneOf(p[2]), TZRKDockAlign::daClient);
  ps->DockPanel(p[8], nullptr, TZRKDockAlign::daRight);
  ps->DockPanel(p[7], ps->ZoneOf(p[8]), TZRKDockAlign::daClient);
  ps->SetAutoHide(p[8], true);
  ps->DockPanel(p[6], nullptr, TZRKDockAlign::daBottom);
  return s;
}

void RefreshSite(TZRKDockSite* site) {
  site->Relayout();
  site->update();
}

QWidget* SiteWidget(TZRKDockSite* site) {
  return site;
}

}  // namespace ostro::styleeditor

#include "styleeditor/EditorSites.h"

#include <QMainWindow>
#include <QWidget>

#include "docksite/DockManager.h"
#include "docksite/DockPanel.h"
#include "docksite/DockSite.h"
#include "dockstyles/DockStyleChoice.h"
#include "dockstyles/StyleDockPainter.h"
#include "dockstyles/core/DockStyle.h"

namespace ostro::styleeditor {

namespace {

// Panels of the editor's site have tag 0, preview panels tag 1: each kind
// docks only into its own site and that site's floating sites.
constexpr int kPreviewTag = 1;

// The editor's own arrangement: a left column of 315 pixels (a third of the
// width) with Structure, Properties, Details and the hidden Debug Log stacked,
// and the document area with the Designer above the Preview.
const char* const kEditorLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<sitelist>
  <site id="SELF_SITE">
    <zone kind="HORZ">
      <zone kind="VERT" size="315" dsize="0.3326">
        <zone kind="PANEL" id="dpStructure" visible="1" size="148" dsize="0.2467"/>
        <zone kind="PANEL" id="dpProperties" visible="1" size="179" dsize="0.2983"/>
        <zone kind="PANEL" id="dpDetails" visible="1" size="177" dsize="0.295"/>
        <zone kind="PANEL" id="dpLog" visible="0" size="96" dsize="0.16"/>
      </zone>
      <zone kind="VERT" size="632" dsize="0.6674" isspace="1">
        <zone kind="TABS" activetab="0" size="235" dsize="0.3754">
          <zone kind="PANEL" id="dpDesigner" visible="1"/>
        </zone>
        <zone kind="TABS" activetab="0" size="391" dsize="0.6246">
          <zone kind="PANEL" id="dpPreview" visible="1"/>
        </zone>
      </zone>
    </zone>
  </site>
</sitelist>)";

// The preview's arrangement, made to show most elements: splitters of both
// directions, a caption with its buttons, tool and document tab strips, and a
// pin area with tabs at the right.
const char* const kPreviewLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<sitelist>
  <site id="SELF_SITE">
    <zone kind="VERT">
      <zone kind="HORZ" size="400" dsize="0.66">
        <zone kind="VERT" size="438" dsize="0.73">
          <zone kind="PANEL" id="dpPreview3" visible="1" size="180" dsize="0.45"/>
          <zone kind="TABS" activetab="0" size="220" dsize="0.55">
            <zone kind="PANEL" id="dpPreview2" visible="1"/>
            <zone kind="PANEL" id="dpPreview1" visible="1"/>
          </zone>
        </zone>
        <zone kind="TABS" activetab="0" size="162" dsize="0.27" isspace="1">
          <zone kind="PANEL" id="dpPreview5" visible="1"/>
          <zone kind="PANEL" id="dpPreview4" visible="1"/>
        </zone>
        <zone kind="TABS" autohide="1" activetab="0" size="268">
          <zone kind="PANEL" id="dpPreview8" visible="1" hiddenwidth="268" hiddenheight="529"/>
          <zone kind="PANEL" id="dpPreview7" visible="1" hiddenwidth="274" hiddenheight="529"/>
        </zone>
      </zone>
      <zone kind="PANEL" id="dpPreview6" visible="1" size="206" dsize="0.34"/>
    </zone>
  </site>
</sitelist>)";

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
  panel("dpStructure", "Structure", c.Structure);
  panel("dpProperties", "Properties", c.Properties);
  panel("dpDetails", "Details", c.Details);
  panel("dpLog", "Debug Log", c.Log);
  auto* dpDesigner = panel("dpDesigner", "Designer", c.Designer);
  dpDesigner->SetKind(TZRKPanelKind::pkDocument);
  s.PreviewManager = new TZRKDockManager(form);
  s.PreviewSite = new TZRKDockSite(nullptr, s.PreviewManager);
  s.PreviewSite->setObjectName("PreviewSite");
  auto* dpPreview = panel("dpPreview", "Preview", s.PreviewSite);
  dpPreview->SetKind(TZRKPanelKind::pkDocument);
  s.Site->SetDesignLayout(kEditorLayout);
  s.Site->ApplyDesignLayout();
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
  ostro::dockstyles::UseDockStyles(s.Manager);
  s.PreviewPainter = std::make_shared<TZRKStyleDockPainter>(c.PreviewStyle);
  s.PreviewManager->SetPainter(s.PreviewPainter.get());
  s.PreviewPainter->OnChanged = [preview, painter = s.PreviewPainter.get()] {
    // An edit of states alone (layers, their regions, colours and margins)
    // changes what they draw but no size the sites lay out with: a repaint
    // does. Anything else (an element's metrics, margins or switches, a
    // load, a new bitmap) lays every site out again.
    const TZRKStyleChange* change =
        painter->Style() ? painter->Style()->ChangeInProgress() : nullptr;
    if (change && !change->IsWhole() && change->Elems().empty()) {
      for (TZRKDockSite* site : preview->Sites()) site->update();
      return;
    }
    preview->SetPainter(painter);
  };
  s.PreviewManager->OnGetSiteDpi = [c](TZRKDockManager*, TZRKDockSite*, int& dpi) {
    dpi = c.PreviewPixelsPerInch();
  };
  s.PreviewSite->OnCanDock = [](TZRKDockSite*, TZRKDockPanel* p) {
    return p->Tag() == kPreviewTag;
  };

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
  s.PreviewSite->SetDesignLayout(kPreviewLayout);
  s.PreviewSite->ApplyDesignLayout();
  return s;
}

void RefreshSite(TZRKDockSite* site) {
  site->Relayout();
  site->update();
}

QWidget* SiteWidget(TZRKDockSite* site) {
  return site;
}

void ReleasePreviewPainter(TEditorSites& sites) {
  if (sites.PreviewManager) sites.PreviewManager->SetPainter(nullptr);
  if (sites.PreviewPainter) sites.PreviewPainter->OnChanged = nullptr;
}

}  // namespace ostro::styleeditor

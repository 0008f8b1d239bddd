// The site's side of the dock layout document: building a record from the
// zone tree, rebuilding the tree from a record, and the design layout.
#include <QPointer>
#include <algorithm>

#include "docksite/DockManager.h"
#include "docksite/DockPanel.h"
#include "docksite/DockSite.h"
#include "docksite/FloatingForm.h"
#include "docksite/core/DockManagerError.h"
#include "docksite/core/LayoutDocument.h"
#include "docksite/core/LayoutRecord.h"
#include "docksite/core/ZoneSizing.h"
#include "foundation/Utf.h"
#include "xml/XmlDocument.h"

// Fills rec from zone and then recurses into each child in order, so the record mirrors the tree
// depth-first. LoadZone reads the same fields back.
void TZRKDockSite::WriteZone(const TZRKDockZone* zone, TZRKZoneRecord& rec,
                             const std::function<QString(QObject*)>& idOf,
                             bool persistFloat) const {
  rec.Kind = zone->Kind();
  rec.AutoHide = zone->AutoHide();
  if (zone->Kind() == TZRKZoneKind::zkPanel && zone->Panel()) {
    TZRKDockPanel* panel = zone->Panel();
    // A panel that wraps a control is named by that control, so the layout refers to the content
    // rather than to the wrapper.
    QObject* named =
        panel->WrappedControl() ? static_cast<QObject*>(panel->WrappedControl()) : panel;
    const QString id = idOf(named);
    // With an empty id the record keeps only its kind and sizes. LoadZone then resolves nothing
    // for it, and the zone comes back as an empty panel zone.
    if (!id.isEmpty()) {
      rec.Id = id.toStdU16String();
      rec.Visible = panel->PanelVisible();
      // Hidden sizes are written only for auto-hidden zones. A hidden size of 0 or less falls back
      // to the panel's current width or height.
      if (zone->AutoHiddenOrInside()) {
        rec.HiddenWidth = panel->HiddenWidth() > 0 ? panel->HiddenWidth() : panel->width();
        rec.HiddenHeight = panel->HiddenHeight() > 0 ? panel->HiddenHeight() : panel->height();
      }
      // Undock sizes go into the record only when floating state is persisted.
      if (persistFloat) {
        rec.FloatWidth = panel->UndockWidth();
        rec.FloatHeight = panel->UndockHeight();
      }
    }
  }
  if (zone->Kind() == TZRKZoneKind::zkTabs && zone->ActiveTab() >= 0)
    rec.ActiveTab = zone->ActiveTab();
  // Only zones in a sequence carry a size and share. Auto-hidden ones get no share; when the
  // record is loaded, RepairShares gives them what the others leave.
  if (zone->InSequence()) {
    rec.Size = zone->Size();
    if (!zone->AutoHide()) rec.Share = zone->Share();
  }
  rec.IsSpace = zone->IsSpace();
  // The children vector is sized first so that each recursive call fills its own slot in place.
  rec.Children.resize(zone->ChildCount());
  for (int i = 0; i < zone->ChildCount(); ++i)
    WriteZone(zone->Child(i), rec.Children[i], idOf, persistFloat);
}

void TZRKDockSite::WriteRecord(TZRKSiteRecord& site, const std::function<QString(QObject*)>& idOf,
                               bool persistFloat) const {
  // An empty site leaves site.Root unset, which LoadRecord reads back as an empty tree.
  if (!FRoot) return;
  site.Root.emplace();
  WriteZone(FRoot.get(), *site.Root, idOf, persistFloat);
}

// Mirrors WriteZone: applies one record to a zone that already exists, then creates and loads its
// children. FRoot must already be set, because a space record walks the whole tree.
void TZRKDockSite::LoadZone(TZRKDockZone* zone, const TZRKZoneRecord& rec,
                            const std::function<QObject*(const QString&)>& resolve,
                            bool persistFloat) {
  zone->SetAutoHide(rec.AutoHide);
  // Only panel records with an id look for content. Any other panel record leaves an empty panel
  // zone.
  if (rec.Kind == TZRKZoneKind::zkPanel && !rec.Id.empty()) {
    // If resolve returns null or something that is not a widget, the cast gives null and the zone
    // stays empty.
    QWidget* control = qobject_cast<QWidget*>(resolve(QString::fromStdU16String(rec.Id)));
    // The site, its window and whatever the site lies in cannot go into it (the
    // widget would become its own parent); sites and floating forms are no content.
    if (control && (!CanHold(control) || qobject_cast<TZRKDockSite*>(control) ||
                    qobject_cast<TZRKFloatingForm*>(control)))
      control = nullptr;
    TZRKDockPanel* panel = qobject_cast<TZRKDockPanel*>(control);
    // A plain widget is found a panel through PanelForControl.
    if (control && !panel) panel = PanelForControl(control);
    // The hold check is repeated for the panel itself, because it can differ from the control it
    // wraps.
    if (panel && !CanHold(panel)) panel = nullptr;
    // A panel named twice keeps its first place; the second zone stays empty.
    if (panel && panel->FSite == this && ZoneOf(panel)) panel = nullptr;
    if (panel) {
      // A panel still held by another site leaves it first, without going back to its owner, since
      // it is about to be adopted here.
      if (panel->FSite && panel->FSite != this) panel->FSite->TakePanel(panel, false);
      zone->SetPanel(panel);
      AdoptPanel(panel);
      panel->FPanelVisible = rec.Visible;
      if (panel->WrappedControl()) panel->WrappedControl()->setVisible(rec.Visible);
      // A missing hidden size defaults to the panel's current size.
      panel->SetHiddenSize(rec.HiddenWidth.value_or(panel->width()),
                           rec.HiddenHeight.value_or(panel->height()));
      if (persistFloat)
        panel->SetUndockSize(rec.FloatWidth.value_or(0), rec.FloatHeight.value_or(0));
    }
  }
  const int activeTab = rec.ActiveTab.value_or(-1);
  if (zone->InSequence()) {
    // Unusable shares are repaired once the tree is whole.
    zone->SetSize(std::clamp(rec.Size.value_or(0), 0, kMaxPixels));
    if (!rec.AutoHide) zone->SetShare(rec.Share.value_or(0));
  }
  // The flag is cleared across the whole tree before it is set, so at most one space zone exists.
  // When several records claim it, the last one loaded wins.
  if (rec.IsSpace) {
    FRoot->ForEach([](TZRKDockZone* z) {
      z->SetIsSpace(false);
      return true;
    });
    zone->SetIsSpace(true);
  }
  // Children of a panel record are ignored.
  if (rec.Kind != TZRKZoneKind::zkPanel)
    for (const TZRKZoneRecord& child : rec.Children) {
      // The child is appended before it is loaded, so zones are built in the order the record
      // lists them.
      TZRKDockZone* z = zone->AppendChild(std::make_unique<TZRKDockZone>(child.Kind));
      LoadZone(z, child, resolve, persistFloat);
    }
  if (rec.Kind == TZRKZoneKind::zkTabs)
    zone->SetActiveTab(activeTab >= 0 && activeTab < zone->ChildCount() ? activeTab : -1);
}

// Replaces the whole tree with the record's. Slide-out, maximised zone and active panel are reset
// first, because each of them points into the old tree.
void TZRKDockSite::LoadRecord(const TZRKSiteRecord& site,
                              const std::function<QObject*(const QString&)>& resolve,
                              bool persistFloat) {
  FLoading = true;
  SlideIn(false);
  FMaximized = nullptr;
  FActivePanel = nullptr;
  // The old panels are listed before the tree is dropped, because Panels() walks the tree.
  const std::vector<TZRKDockPanel*> before = Panels();
  // Clearing FSite lets LoadZone's duplicate check and its other-site check treat the old panels
  // as free. Any panel that is not placed again keeps a null site, and Finish releases it.
  for (TZRKDockPanel* p : before) p->FSite = nullptr;
  FRoot.reset();
  // Whatever happens while the tree is rebuilt, the site ends its loading.
  struct Finish {
    TZRKDockSite* Site;
    std::vector<QPointer<TZRKDockPanel>> Before;
    // Runs whether LoadZone returns or throws. It releases old panels that were neither placed
    // again nor taken by another site; QPointer skips any that were destroyed during the load.
    ~Finish() {
      std::vector<TZRKDockPanel*> now = Site->Panels();
      for (const auto& p : Before)
        if (p && std::find(now.begin(), now.end(), p.data()) == now.end() && !p->FSite)
          Site->ReleasePanel(p);
      Site->FLoading = false;
      Site->FDesignPending = false;
      // Every share usable, and those of each split adding up to 1 (an
      // auto-hidden part, written without one, takes what the others leave).
      if (Site->FRoot)
        Site->FRoot->ForEach([](TZRKDockZone* z) {
          if (z->IsSequence()) TZRKZoneSizing::RepairShares(z);
          return true;
        });
      // A form panel that ended up in no site is docked hidden at the right of the root, so every
      // form panel keeps a place.
      for (TZRKDockPanel* p : Site->FormPanels())
        if (!p->Site()) {
          p->FPanelVisible = false;
          Site->DockPanel(p, Site->FRoot.get(), TZRKDockAlign::daRight);
        }
      Site->updateGeometry();
      Site->Relayout();
      Site->TreeChanged();
      // Emptied is called only after the layout and TreeChanged have run.
      if (Site->Panels().empty()) Site->Emptied();
    }
  } finish{this, {}};
  // The guard exists before the rebuild starts, so even a partial load is finished.
  for (TZRKDockPanel* p : before) finish.Before.emplace_back(p);
  // A record without a root leaves the site empty.
  if (site.Root) {
    FRoot = std::make_unique<TZRKDockZone>(site.Root->Kind);
    LoadZone(FRoot.get(), *site.Root, resolve, persistFloat);
  }
}

// Does nothing unless a design layout is pending. Every path that fails clears the pending flag
// before it throws, so bad text is not applied again.
void TZRKDockSite::ApplyDesignLayout() {
  if (!FDesignPending) return;
  IZRKXmlDocumentPtr doc = CreateXmlDocument();
  try {
    doc->LoadXML(ostro::U16(FDesignLayout));
  } catch (...) {
    FDesignPending = false;
    throw;
  }
  IZRKXmlElementPtr root = doc->DocumentElement();
  IZRKXmlElementPtr siteElement;
  if (root) {
    IZRKXmlNodeListPtr children = root->ChildNodes();
    // The site is the first child of the document element that AsXmlElement yields as an element.
    for (int i = 0; i < children->Count() && !siteElement; ++i)
      siteElement = AsXmlElement(children->Item(i));
  }
  if (!siteElement) {
    FDesignPending = false;
    throw EZRKDockManager("Invalid layout XML");
  }
  TZRKSiteRecord rec;
  // An error from ReadSiteElement does not stop the load. Whatever was read is applied first, and
  // the error is thrown only afterwards.
  const std::string error = ReadSiteElement(*siteElement, false, rec);
  // Design ids are panel names: the form's panels first, then the site's.
  const auto resolve = [this](const QString& name) -> QObject* {
    for (TZRKDockPanel* p : FormPanels())
      if (p->objectName() == name) return p;
    for (TZRKDockPanel* p : Panels())
      if (p->objectName() == name) return p;
    return nullptr;
  };
  // Design layouts carry no float sizes. Instead, any panel without a usable undock size takes its
  // current size.
  LoadRecord(rec, resolve, false);
  for (TZRKDockPanel* p : Panels())
    if (p->UndockWidth() <= 0 || p->UndockHeight() <= 0) p->SetUndockSize(p->width(), p->height());
  if (!error.empty()) throw EZRKDockManager(error);
}

std::string TZRKDockSite::SaveDesignLayout() const {
  // Ids are object names, so a panel with an empty name is written without an id and reloads as an
  // empty zone.
  IZRKXmlDocumentPtr doc = CreateXmlDocument(u"sitelist", u"1.0", u"utf-8");
  TZRKSiteRecord rec;
  rec.Id = u"SELF_SITE";
  WriteRecord(
      rec, [](QObject* c) { return c->objectName(); }, false);
  WriteSiteElement(*doc->DocumentElement(), rec);
  return ostro::U8(doc->Xml());
}

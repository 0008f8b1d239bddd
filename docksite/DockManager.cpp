/*
 * Keeps a global list of live managers and, for each manager, the sites it serves, and turns those
 * sites into and out of the sitelist XML layout document. Saving walks the sites newest first, has
 * each site fill a TZRKSiteRecord, and writes that record as a site element. Loading reads site
 * elements in order: it resolves docked sites by id, creates a floating form for each floating
 * record, and hands the record to the site. While a load runs, RegisterSite collects newly
 * registered sites in FLoaded, and OrderLoadedSites re-sorts them when the load ends. A drag lives
 * in FDrag from BeginDrag until EndDrag or CancelDrag.
 */
#include "docksite/DockManager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

#include "docksite/DefaultDockPainter.h"
#include "docksite/DockPanel.h"
#include "docksite/FloatingForm.h"
#include "docksite/FloatingSite.h"
#include "docksite/core/LayoutDocument.h"
#include "docksite/core/LayoutMove.h"
#include "docksite/internal/ComponentPath.h"
#include "docksite/internal/DockDrag.h"
#include "foundation/SafeFileWrite.h"
#include "foundation/Stream.h"
#include "foundation/Utf.h"
#include "xml/XmlDocument.h"

namespace {

// A function-local static, so the list exists before the first manager registers, whatever order
// static initialisation runs in.
std::vector<TZRKDockManager*>& Managers() {
  static std::vector<TZRKDockManager*> managers;
  return managers;
}

// The work area of the screen nearest to r (the one holding its centre, else
// the closest by distance).
QRect NearestWorkArea(const QRect& r) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  // With no screens a fixed 1024x768 area is returned. Otherwise the first screen always beats the
  // maximum distance, so best is set before it is used.
  if (screens.isEmpty()) return QRect(0, 0, 1024, 768);
  QScreen* best = nullptr;
  long long bestDistance = std::numeric_limits<long long>::max();
  const QPoint c = r.center();
  for (QScreen* s : screens) {
    const QRect g = s->geometry();
    // The distance on each axis is zero when the centre lies within the screen's span; comparing
    // squared distances avoids a square root. A centre at x 2000 against a screen spanning 0..1919
    // gives dx = 81.
    const long long dx = c.x() < g.left()    ? g.left() - c.x()
                         : c.x() > g.right() ? c.x() - g.right()
                                             : 0;
    const long long dy = c.y() < g.top()      ? g.top() - c.y()
                         : c.y() > g.bottom() ? c.y() - g.bottom()
                                              : 0;
    const long long d = dx * dx + dy * dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = s;
    }
  }
  return best->availableGeometry();
}

QRect VirtualDesktop() {
  QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? primary->virtualGeometry() : QRect(0, 0, 1024, 768);
}

TZRKDockRect ToRect(const QRect& r) {
  return {r.left(), r.top(), r.width(), r.height()};
}

}  // namespace

const std::vector<TZRKDockManager*>& TZRKDockManager::AllManagers() {
  return Managers();
}

TZRKDockManager::TZRKDockManager(QObject* parent) : QObject(parent) {
  // Each manager adds itself here on construction, and the destructor removes it.
  Managers().push_back(this);
}

TZRKDockManager::~TZRKDockManager() {
  FDrag.reset();
  auto& all = Managers();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  // Walks a copy of FSites and clears each site's manager pointer, so sites left after this
  // manager see no manager.
  for (TZRKDockSite* s : std::vector<TZRKDockSite*>(FSites)) s->FManager = nullptr;
}

void TZRKDockManager::RegisterSite(TZRKDockSite* site) {
  // A duplicate registration is ignored. While a load runs, each new site is also recorded in
  // FLoaded.
  if (std::find(FSites.begin(), FSites.end(), site) != FSites.end()) return;
  FSites.push_back(site);
  if (FLoadingSites) FLoaded.push_back(site);
}

void TZRKDockManager::UnregisterSite(TZRKDockSite* site) {
  FSites.erase(std::remove(FSites.begin(), FSites.end(), site), FSites.end());
  FLoaded.erase(std::remove(FLoaded.begin(), FLoaded.end(), site), FLoaded.end());
}

void TZRKDockManager::OrderLoadedSites() {
  // Floating sites made by a load count as created in the reverse of their
  // order in the document, so that saving (newest first) writes them back in
  // the order they were read.
  for (TZRKDockSite* s : FLoaded)
    FSites.erase(std::remove(FSites.begin(), FSites.end(), s), FSites.end());
  // For example, [A, F1, F2] after a load that created F1 and then F2 becomes [A, F2, F1]. Saving
  // reverses this to F1, F2, A, keeping the two floating sites in document order.
  FSites.insert(FSites.end(), FLoaded.rbegin(), FLoaded.rend());
  FLoaded.clear();
}

const TZRKDockPainter& TZRKDockManager::Painter() const {
  return FPainter ? *FPainter : TZRKDefaultDockPainter::Instance();
}

void TZRKDockManager::SetPainter(const TZRKDockPainter* painter) {
  FPainter = painter;
  // Every site is laid out again, since the new painter's metrics can change sizes.
  for (TZRKDockSite* s : FSites) s->Relayout();
}

QWidget* TZRKDockManager::HostWindow() const {
  // Uses the parent widget's window if the parent is a widget, else the window of the first docked
  // site, else null.
  if (auto* w = qobject_cast<QWidget*>(parent())) return w->window();
  for (TZRKDockSite* s : FSites)
    if (!s->IsFloating()) return s->window();
  return nullptr;
}

// --- Ids -----------------------------------------------------------------------

QString TZRKDockManager::CompId(QObject* component) {
  // OnGetCompId is asked first. An empty answer, or no handler, falls back to the object-name
  // path.
  if (!component) return {};
  if (OnGetCompId) {
    const QString id = OnGetCompId(this, component);
    if (!id.isEmpty()) return id;
  }
  return ComponentPath(component);
}

QObject* TZRKDockManager::FindComp(const QString& id) {
  // An empty id gives null. Otherwise OnGetComp is asked first, and a null answer falls back to
  // the path search.
  if (id.isEmpty()) return nullptr;
  if (OnGetComp)
    if (QObject* c = OnGetComp(this, id)) return c;
  return FindComponentByPath(id);
}

// --- Writing -----------------------------------------------------------------------

void TZRKDockManager::SaveToStream(ostro::Stream& stream) {
  IZRKXmlDocumentPtr doc = CreateXmlDocument(u"sitelist", u"1.0", u"utf-8");
  IZRKXmlElementPtr root = doc->DocumentElement();
  if (BeforeWrite) BeforeWrite(this, doc.get());
  const auto idOf = [this](QObject* c) { return CompId(c); };
  // FSites is in creation order, so this copy writes the newest site first.
  const std::vector<TZRKDockSite*> sites(FSites.rbegin(), FSites.rend());
  for (TZRKDockSite* site : sites) {
    const bool floating = site->IsFloating();
    // OnSaveSite can leave a site out before any other check runs.
    if (OnSaveSite && !OnSaveSite(this, site, floating)) continue;
    const QString id = CompId(site);
    // A floating site without panels is on its way out and never written.
    if (floating && site->Panels().empty()) continue;
    // A docked site is written under its id, so one without an id is skipped. A floating site is
    // written with its form's geometry instead of an id.
    if (id.isEmpty() && !floating) continue;
    TZRKSiteRecord rec;
    rec.Floating = floating;
    if (floating) {
      const QRect g = site->FloatingForm()->geometry();
      rec.Left = g.left();
      rec.Top = g.top();
      rec.Width = g.width();
      rec.Height = g.height();
    } else {
      rec.Id = id.toStdU16String();
    }
    // idOf lets the site name its contents with the same CompId rules.
    site->WriteRecord(rec, idOf, FPersistFloatSize);
    WriteSiteElement(*root, rec);
  }
  if (OnWriteAppInfo) OnWriteAppInfo(this, doc.get());
  doc->SaveToStream(stream);
}

void TZRKDockManager::SaveToFile(const std::string& fileName) {
  ostro::MemoryStream bytes;
  // The whole document is built in memory first, so an exception while building it is thrown
  // before the file is touched.
  SaveToStream(bytes);
  // A failed save never costs the layout that was there.
  ostro::SafeFileWrite(
      fileName, [&](ostro::Stream& file) { file.WriteBuffer(bytes.Data(), bytes.Length()); });
}

// --- Reading -------------------------------------------------------------------------

void TZRKDockManager::LoadFromStream(ostro::Stream& stream) {
  IZRKXmlDocumentPtr doc = CreateXmlDocument();
  doc->LoadFromStream(stream);
  IZRKXmlElementPtr root = doc->DocumentElement();
  if (!root) throw EZRKDockManager("Invalid layout XML");
  if (BeforeRead) BeforeRead(this, doc.get());
  // The guard ends loading mode and re-sorts the created sites on every exit, including the throw
  // for a bad site element.
  struct LoadGuard {
    TZRKDockManager* Manager;
    ~LoadGuard() {
      Manager->FLoadingSites = false;
      Manager->OrderLoadedSites();
    }
  } guard{this};
  FLoaded.clear();
  FLoadingSites = true;
  const auto resolve = [this](const QString& id) { return FindComp(id); };
  IZRKXmlNodeListPtr children = root->ChildNodes();
  for (int i = 0; i < children->Count(); ++i) {
    IZRKXmlNodePtr node = children->Item(i);
    // Only site elements are read; text, comments and other elements are passed over.
    if (node->NodeType() != xntElement || node->NodeName() != u"site") continue;
    // Sites are resolved before they are read: a site nobody knows is skipped
    // whatever it holds.
    TZRKSiteRecord rec;
    TZRKDockSite* site = nullptr;
    TZRKFloatingForm* form = nullptr;
    QRect floatBounds;
    rec.Floating = node->GetBoolAttr(u"floating", false);
    if (!rec.Floating) {
      site = qobject_cast<TZRKDockSite*>(FindComp(QString::fromStdU16String(node->GetAttr(u"id"))));
      if (!site) continue;
    }
    // The read error is held until the site has loaded, so the site keeps what was read of it
    // before the throw stops the loop.
    const std::string error = ReadSiteElement(*node, FPersistFloatSize, rec);
    if (rec.Floating) {
      // The stored bounds are first made sane against the virtual desktop and then moved into the
      // work area of the screen nearest to them.
      form = new TZRKFloatingForm(this, HostWindow());
      site = form->Site();
      const TZRKDockRect sane =
          SaneFloatingBounds(rec.Left, rec.Top, rec.Width, rec.Height, ToRect(VirtualDesktop()));
      const QRect work = NearestWorkArea(QRect(sane.Left, sane.Top, sane.Width, sane.Height));
      const TZRKDockRect bounds = MoveIntoWorkArea(sane, ToRect(work));
      floatBounds = QRect(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
      form->setGeometry(floatBounds);
    }
    if (site) {
      // A floating site that ends up without panels closes itself.
      site->LoadRecord(rec, resolve, FPersistFloatSize);
      // A form whose site ended up with no panels is neither shown nor reported to
      // OnFloatingSiteCreated.
      if (form && !site->Panels().empty()) {
        bool anyShown = false;
        for (TZRKDockPanel* p : site->Panels()) anyShown = anyShown || p->PanelVisible();
        // Placed again once shown: a window placed before it is first shown may
        // be taken by its frame instead of its client area.
        if (anyShown) form->show();
        form->setGeometry(floatBounds);
        if (OnFloatingSiteCreated) OnFloatingSiteCreated(this, site);
      }
    }
    if (!error.empty()) throw EZRKDockManager(error);
  }
  if (OnReadAppInfo) OnReadAppInfo(this, doc.get());
  if (OnLayoutChange) OnLayoutChange(this);
}

void TZRKDockManager::LoadFromFile(const std::string& fileName) {
  // LoadFromStream's exceptions pass through to the caller.
  ostro::FileStream file(fileName, ostro::FileMode::Read);
  LoadFromStream(file);
}

void TZRKDockManager::ApplyDesignLayout() {
  // Walks a copy of the site list, so any change to FSites during the loop does not disturb the
  // walk.
  for (TZRKDockSite* site : std::vector<TZRKDockSite*>(FSites))
    if (site->HasPendingDesignLayout()) site->ApplyDesignLayout();
  if (OnLayoutChange) OnLayoutChange(this);
}

// --- Floating and dragging ---------------------------------------------------------

TZRKDockSite* TZRKDockManager::FloatPanel(TZRKDockPanel* panel, const QRect& screenRect) {
  if (!panel) return nullptr;
  TZRKDockManager* target = this;
  // The handler may give the new site to another manager; a null answer falls back to this one.
  if (OnCreateFloatingSite) OnCreateFloatingSite(this, panel, target);
  if (!target) target = this;
  auto* form = new TZRKFloatingForm(target, target->HostWindow());
  form->setGeometry(screenRect);
  TZRKDockSite* site = form->Site();
  if (target->OnFloatingSiteCreated) target->OnFloatingSiteCreated(target, site);
  // The undock size is set before docking, and a hidden panel is made visible once it is on the
  // new site.
  panel->SetUndockSize(screenRect.width(), screenRect.height());
  const bool visible = panel->PanelVisible();
  site->DockPanel(panel, nullptr, TZRKDockAlign::daClient);
  if (!visible) panel->SetPanelVisible(true);
  form->show();
  // Set again after show, for the same frame-versus-client-area reason given when loading.
  form->setGeometry(screenRect);
  site->ActivatePanel(panel);
  return site;
}

bool TZRKDockManager::IsDragging() const {
  return FDrag != nullptr;
}

void TZRKDockManager::BeginDrag(TZRKDockPanel* panel, const QPoint& globalPos) {
  // A new drag replaces any drag already running. The first Move runs at once, so feedback starts
  // from the press point.
  FDrag = std::make_unique<TZRKDockDrag>(this, panel, globalPos);
  FDrag->Move(globalPos);
}

void TZRKDockManager::DragMove(const QPoint& globalPos) {
  if (FDrag) FDrag->Move(globalPos);
}

void TZRKDockManager::EndDrag(const QPoint& globalPos) {
  // FDrag is emptied before Drop runs, so IsDragging is false during the drop and a nested call
  // cannot reach the same drag; CancelDrag does the same.
  std::unique_ptr<TZRKDockDrag> drag = std::move(FDrag);
  if (drag) drag->Drop(globalPos);
}

void TZRKDockManager::CancelDrag() {
  std::unique_ptr<TZRKDockDrag> drag = std::move(FDrag);
  if (drag) drag->Cancel();
}

bool TZRKDockManager::DropTarget(TZRKDockPanel* panel, const QPoint& globalPos, TZRKDockSite*& site,
                                 TZRKDockZone*& zone, TZRKDockAlign& align) {
  // The first drop spot whose rectangle holds the point wins. With no site, or no spot hit, site
  // is left null and false means the panel would float.
  site = TZRKDockDrag::SiteAt(panel, globalPos);
  zone = nullptr;
  align = TZRKDockAlign::daClient;
  if (!site) return false;
  for (const TZRKDropSpot& s : TZRKDockDrag::Spots(site, panel, globalPos))
    if (s.Rect.contains(globalPos)) {
      zone = s.Zone;
      align = s.Align;
      return true;
    }
  site = nullptr;
  return false;
}

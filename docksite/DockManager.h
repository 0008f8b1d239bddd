// A dock manager serves one or more dock sites: it paints them through one
// painter, creates floating sites, runs drag and drop between its sites, and
// writes and reads their arrangement as the dock layout document.
//
// Layout document ids: OnGetCompId/OnGetComp give and resolve component ids;
// without them an id is the dotted path of object names from the form down
// (see ComponentId/FindComponent).
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "docksite/DockPainter.h"
#include "docksite/DockSite.h"
#include "docksite/core/DockManagerError.h"

class IZRKXmlDocument;
class TZRKDockPanel;
class TZRKDockDrag;
namespace ostro {
class Stream;
}

class TZRKDockManager : public QObject {
  Q_OBJECT

 public:
  explicit TZRKDockManager(QObject* parent = nullptr);
  ~TZRKDockManager() override;

  // Every live manager, for drags between managers.
  static const std::vector<TZRKDockManager*>& AllManagers();

  // Sites served, in the order they were created.
  const std::vector<TZRKDockSite*>& Sites() const { return FSites; }

  const TZRKDockPainter& Painter() const;
  // The painter stays owned by the caller and must outlive the manager's sites;
  // null restores the built-in look.
  void SetPainter(const TZRKDockPainter* painter);

  // Write and read the panels' undocked sizes; default false.
  bool PersistFloatSize() const { return FPersistFloatSize; }
  void SetPersistFloatSize(bool value) { FPersistFloatSize = value; }

  // --- The layout document ---------------------------------------------------
  void SaveToStream(ostro::Stream& stream);
  // Through the safe file save: the file is the old layout or the new one,
  // never a part of it.
  void SaveToFile(const std::string& fileName);
  // Failures raise EZRKDockManager or the XML reader's error; a site that fails
  // keeps what was read of it and the sites after it are left alone.
  void LoadFromStream(ostro::Stream& stream);
  void LoadFromFile(const std::string& fileName);
  // Applies every site's pending design layout, then fires OnLayoutChange.
  void ApplyDesignLayout();

  // The id the layout document uses for a component (empty: none).
  QString CompId(QObject* component);
  // The component an id names, or null.
  QObject* FindComp(const QString& id);

  // --- Floating and dragging -------------------------------------------------
  // Floats the panel on a new floating site at the given screen rectangle.
  // OnCreateFloatingSite may hand the floating site to another manager.
  TZRKDockSite* FloatPanel(TZRKDockPanel* panel, const QRect& screenRect);
  bool IsDragging() const;
  // The drag is run by the site under the mouse; these are its steps.
  void BeginDrag(TZRKDockPanel* panel, const QPoint& globalPos);
  void DragMove(const QPoint& globalPos);
  void EndDrag(const QPoint& globalPos);
  void CancelDrag();
  // The site and placement a drop at globalPos would dock to (for the drag
  // and its tests): false when it would float. Sites of every manager are
  // offered; each site's can-dock query decides.
  bool DropTarget(TZRKDockPanel* panel, const QPoint& globalPos, TZRKDockSite*& site,
                  TZRKDockZone*& zone, TZRKDockAlign& align);

  // --- Events (a missing handler is skipped) ---------------------------------
  std::function<QString(TZRKDockManager*, QObject*)> OnGetCompId;
  std::function<QObject*(TZRKDockManager*, const QString&)> OnGetComp;
  // Returns false to leave the site out of the saved layout.
  std::function<bool(TZRKDockManager*, TZRKDockSite*, bool floating)> OnSaveSite;
  std::function<void(TZRKDockManager*, IZRKXmlDocument*)> BeforeWrite;
  std::function<void(TZRKDockManager*, IZRKXmlDocument*)> OnWriteAppInfo;
  std::function<void(TZRKDockManager*, IZRKXmlDocument*)> BeforeRead;
  std::function<void(TZRKDockManager*, IZRKXmlDocument*)> OnReadAppInfo;
  std::function<void(TZRKDockManager*)> OnLayoutChange;
  // A floating site is about to be made for panel; set manager to the one that
  // should serve it (it starts as this manager).
  std::function<void(TZRKDockManager*, TZRKDockPanel*, TZRKDockManager*& manager)>
      OnCreateFloatingSite;
  // Called with every new floating site, so the program can give it its rules.
  std::function<void(TZRKDockManager*, TZRKDockSite*)> OnFloatingSiteCreated;
  // Overrides a site's DPI (starts as the screen's).
  std::function<void(TZRKDockManager*, TZRKDockSite*, int& dpi)> OnGetSiteDpi;
  // The insert query: true takes the panel away from the zone tree, and
  // OnCustomInsert places it (for instance as a page of the program's own page
  // control). Asked whenever a panel is docked into one of the sites.
  std::function<bool(TZRKDockSite*, TZRKDockPanel*, TZRKDockZone* target, TZRKDockAlign)>
      OnCanCustomInsert;
  std::function<void(TZRKDockSite*, TZRKDockPanel*, TZRKDockZone* target, TZRKDockAlign)>
      OnCustomInsert;

 private:
  friend class TZRKDockSite;
  void RegisterSite(TZRKDockSite* site);
  void UnregisterSite(TZRKDockSite* site);
  QWidget* HostWindow() const;

  std::vector<TZRKDockSite*> FSites;
  const TZRKDockPainter* FPainter = nullptr;
  bool FPersistFloatSize = false;
  void OrderLoadedSites();
  bool FLoadingSites = false;
  std::vector<TZRKDockSite*> FLoaded;  // floating sites the running load made, in order
  std::unique_ptr<TZRKDockDrag> FDrag;
};

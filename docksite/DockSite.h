// A dock site: a widget that arranges panels in a zone tree, with splitters
// between neighbours, tab groups, captions with buttons, a document area (the
// space zone), pin areas along its sides for auto-hidden groups and a
// maximised zone. Every part is painted through the manager's painter.
//
// The site owns its zone tree; panels are referred to, not owned (see
// TZRKDockPanel). Structural operations keep the tree tidy: a container left
// with one child is replaced by that child, an empty one disappears.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "docksite/DockPainter.h"
#include "docksite/core/DockZone.h"

class TZRKDockManager;
class TZRKDockPanel;
class TZRKFloatingForm;
class TZRKZoneSizing;
struct TZRKZoneRecord;
struct TZRKSiteRecord;
class QVariantAnimation;
class QPainter;

enum class TZRKDockAlign { daLeft, daTop, daRight, daBottom, daClient };

// A painted part the user can point at or press: what tooltips, accessibility
// and tests see of captions, caption buttons, tabs, tab buttons and pin tabs.
struct TZRKDockSitePart {
  enum class Kind { Caption, CaptionButton, Tab, TabButton, PinTab };
  Kind PartKind = Kind::Caption;
  QRect Rect;                      // site coordinates
  QString Name;                    // the accessible name: a button's action, a tab's caption
  QString ToolTip;                 // what the tooltip says
  TZRKDockPanel* Panel = nullptr;  // the panel the part belongs to, if any
  bool Selected = false;           // tabs: the page shown
  bool Enabled = true;             // scroll buttons at the end of their run are not
};

class TZRKDockSite : public QWidget {
  Q_OBJECT

 public:
  explicit TZRKDockSite(QWidget* parent = nullptr, TZRKDockManager* manager = nullptr);
  ~TZRKDockSite() override;

  TZRKDockManager* Manager() const;
  void SetManager(TZRKDockManager* manager);
  virtual bool IsFloating() const { return false; }
  // The floating form of a floating site, else null.
  virtual TZRKFloatingForm* FloatingForm() const { return nullptr; }

  // --- The zone tree -------------------------------------------------------
  TZRKDockZone* Root() const { return FRoot.get(); }
  TZRKDockZone* SpaceZone() const;
  // Makes zone (of this site's tree, or null) the only space zone.
  void SetSpaceZone(TZRKDockZone* zone);
  TZRKDockZone* ZoneOf(const TZRKDockPanel* panel) const;
  // The panels in the tree, depth-first.
  std::vector<TZRKDockPanel*> Panels() const;
  // Panels created with this site's form (see TZRKDockPanel's home site).
  std::vector<TZRKDockPanel*> FormPanels() const;

  // --- Docking ---------------------------------------------------------------
  // Docks panel beside target (null: the root) or, with daClient, as a page of
  // target's tab group. The panel leaves whatever site held it. Programs and
  // layouts dock without the can-dock query; dragging asks it first. The
  // manager's custom-insert hook may take the panel instead.
  void DockPanel(TZRKDockPanel* panel, TZRKDockZone* target, TZRKDockAlign align);
  // Takes the panel out of this site; it goes back to its owner, hidden.
  void UndockPanel(TZRKDockPanel* panel);
  // Floats the panel on a new floating form at the given screen rectangle
  // (empty: beside its current place, with its undocked size).
  void FloatPanel(TZRKDockPanel* panel, const QRect& screenRect = {});
  // Docks a floating panel back where it was before it floated.
  void DockBack(TZRKDockPanel* panel);

  // Auto-hide of the panel's group (its tab group, or the panel alone).
  void SetAutoHide(TZRKDockPanel* panel, bool value);
  bool IsAutoHidden(const TZRKDockPanel* panel) const;
  // Slides an auto-hidden panel out over the site, or back in. With animate
  // false the move is immediate (tests, programs).
  void SlideOut(TZRKDockPanel* panel, bool animate = true);
  void SlideIn(bool animate = true);
  TZRKDockPanel* SlidPanel() const { return FSlidPanel; }

  void MaximizePanel(TZRKDockPanel* panel);
  void RestoreMaximized();
  TZRKDockZone* MaximizedZone() const { return FMaximized; }

  // Selects the panel's page in its tab group and makes it the active panel.
  void ActivatePanel(TZRKDockPanel* panel);
  TZRKDockPanel* ActivePanel() const { return FActivePanel; }
  // Activates the next (or previous) shown panel of the site, in tree order,
  // sliding out an auto-hidden one: what Ctrl+Tab and Ctrl+Shift+Tab do.
  void CyclePanels(bool forward = true);

  // The query a drag asks before it offers this site as a target.
  std::function<bool(TZRKDockSite*, TZRKDockPanel*)> OnCanDock;
  bool CanDock(TZRKDockPanel* panel);

  // --- Design layout ---------------------------------------------------------
  // Apply the design layout as soon as the site's form has been created; else
  // hold it until the manager's ApplyDesignLayout.
  bool LoadDesignLayout() const { return FLoadDesignLayout; }
  void SetLoadDesignLayout(bool value) { FLoadDesignLayout = value; }
  // A layout document (UTF-8 text) with one site, using "SELF_SITE" and panel
  // names as ids. It stays pending until applied; loading any layout drops it.
  void SetDesignLayout(const std::string& xml);
  bool HasPendingDesignLayout() const { return FDesignPending; }
  // Applies the pending design layout now (bad text raises EZRKDockManager or
  // the XML reader's error) and records the panels' undocked sizes.
  void ApplyDesignLayout();
  // This site's arrangement as a design layout document (UTF-8 text).
  std::string SaveDesignLayout() const;
  // Called when the form holding the site has been created (the first show
  // calls it when the form did not).
  void FormCreated();

  // --- Look and size ---------------------------------------------------------
  // Per-site DPI (96 = 100%): the screen's, unless the manager's event
  // overrides it.
  int Dpi() const;
  TZRKDockMetrics Metrics() const;
  const TZRKDockPainter& Painter() const;

  // Lays the tree out again and repaints.
  void Relayout();
  // Empty when the tree and its layout are consistent, else the first fault.
  std::string CheckSanity() const;

  // --- Geometry the drag and the tests ask for (site coordinates) ---------
  // The innermost shown zone that can take a dropped panel at pos: a panel zone
  // or a tab group; null outside the zones.
  TZRKDockZone* DropZoneAt(const QPoint& pos) const;
  QRect ZoneRect(const TZRKDockZone* zone) const;
  // The rectangle a panel would take if docked with align to target (null:
  // the site's root).
  QRect DockPreviewRect(const TZRKDockZone* target, TZRKDockAlign align) const;
  QRect ClientArea() const;
  // The caption rectangle of a shown panel (empty when it has none).
  QRect CaptionRect(const TZRKDockPanel* panel) const;
  QRect CaptionButtonRect(const TZRKDockPanel* panel, TZRKPanelBtnKind kind) const;
  QRect PinTabRect(const TZRKDockPanel* panel) const;
  // The close box of a panel's tab, and the buttons at the end of the tab
  // strip of the panel's group (empty when not shown).
  QRect TabCloseRect(const TZRKDockPanel* panel) const;
  QRect TabStripButtonRect(const TZRKDockPanel* panel, TZRKTabBtnKind kind) const;
  // The rectangle of a panel's tab (empty when the tab is not shown).
  QRect TabRect(const TZRKDockPanel* panel) const;
  // Every part the user can point at or press, as laid out now.
  std::vector<TZRKDockSitePart> Parts() const;
  // Presses a part of Parts() as a click would.
  void PressPart(int index);
  // The tab group's list of every tab, as its list button shows it.
  void ShowTabList(TZRKDockPanel* panel, const QPoint& globalPos);
  // Which side's pin area an auto-hidden group shows in.
  TZRKSide PinSide(const TZRKDockZone* group) const;

  // Layout document support (the manager writes and reads through these).
  void WriteRecord(TZRKSiteRecord& site, const std::function<QString(QObject*)>& idOf,
                   bool persistFloat) const;
  // Rebuilds the tree from a record read so far; always ends the loading (see
  // the layout document's rules), even when the record is partial.
  void LoadRecord(const TZRKSiteRecord& site,
                  const std::function<QObject*(const QString&)>& resolve, bool persistFloat);
  bool IsLoading() const { return FLoading; }

  // Whether the control may be docked into this site: never the site itself,
  // its window, or any widget the site lies in (that would make it its own
  // parent).
  bool CanHold(const QWidget* control) const;

  // The root zone's minimum (chrome and content of every shown part) plus the
  // pin areas, at most the screen.
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  bool event(QEvent*) override;
  void changeEvent(QEvent*) override;

  // Called when the last panel leaves the tree (floating sites close their
  // form and leave their manager).
  virtual void Emptied() {}
  // Called after every change of the tree or of a panel's visibility.
  virtual void TreeChanged() {}
  // Whether panels show their captions here (a floating window with a
  // caption of its own shows none).
  virtual bool PanelCaptions() const { return true; }

 private:
  friend class TZRKDockPanel;
  friend class TZRKDockManager;
  class Sizing;
  class SlideHost;
  struct CaptionPart;
  struct StripPart;
  struct PinPart;
  enum class HitKind { None, Splitter, Button, Caption, Tab, TabClose, StripButton, PinTab };
  struct Hit {
    HitKind Kind = HitKind::None;
    int Part = -1;  // index into the captions, strips, pins or splitters
    int Sub = -1;   // button kind or tab index
  };

  bool CaptionShown(const TZRKDockPanel* panel) const;
  void PanelDestroyed(TZRKDockPanel* panel);
  void PanelVisibilityChanged(TZRKDockPanel* panel);
  // Where a zone docked back goes: its old pixels, share and page index.
  struct Placement {
    int Size = 0;
    double Share = 0;
    int TabIndex = -1;
    const std::vector<double>* Shares = nullptr;  // the split's shares before it left
  };
  TZRKDockZone* AttachZone(std::unique_ptr<TZRKDockZone> zone, TZRKDockZone* target,
                           TZRKDockAlign align, int desiredSize, const Placement& place);
  void DockPanelAt(TZRKDockPanel* panel, TZRKDockZone* target, TZRKDockAlign align,
                   const Placement* place);
  void RememberFloat(TZRKDockPanel* panel);
  std::unique_ptr<TZRKDockZone> DetachZone(TZRKDockZone* zone);
  void Tidy(TZRKDockZone* from);
  void RememberPlace(TZRKDockPanel* panel);
  void TakePanel(TZRKDockPanel* panel, bool toOwner);
  void ReleasePanel(TZRKDockPanel* panel);
  void AdoptPanel(TZRKDockPanel* panel);
  void Changed();
  void LayoutParts();
  void AddZoneParts(TZRKDockZone* zone);
  void AddPinParts(const QRect& area);
  void AddStrip(TZRKDockZone* zone, const QRect& r, bool document);
  // The strips, tabs and tab buttons that meet region.
  void PaintStrips(QPainter& p, const QRegion& region, int dpi) const;
  // What a hover change of hit repaints (empty: nothing).
  QRect HitRect(const Hit& hit) const;
  void SetHot(const Hit& hot);
  void ScrollStrip(int strip, int delta);
  void PressStripButton(int strip, TZRKTabBtnKind kind, const QPoint& globalPos);
  bool ReorderTab(const QPoint& pos);
  QString HitToolTip(const Hit& hit) const;
  int StripMinimumWidth() const;
  int CaptionButtonCount() const;
  int CaptionMinimumWidth() const;
  Hit HitTest(const QPoint& pos) const;
  void PressButton(TZRKDockPanel* panel, TZRKPanelBtnKind kind);
  void ShowPanelMenu(TZRKDockPanel* panel, const QPoint& globalPos);
  TZRKDockZone* GroupOf(const TZRKDockPanel* panel) const;
  bool IsDocumentGroup(const TZRKDockZone* zone) const;
  bool PanelHasFocus(const TZRKDockPanel* panel) const;
  void FocusChanged(QWidget* old, QWidget* now);
  QRect SlideRect(TZRKDockPanel* panel, TZRKSide side) const;
  void LoadZone(TZRKDockZone* zone, const TZRKZoneRecord& rec,
                const std::function<QObject*(const QString&)>& resolve, bool persistFloat);
  void WriteZone(const TZRKDockZone* zone, TZRKZoneRecord& rec,
                 const std::function<QString(QObject*)>& idOf, bool persistFloat) const;
  TZRKDockPanel* PanelForControl(QWidget* control);

  QPointer<TZRKDockManager> FManager;
  std::unique_ptr<TZRKDockZone> FRoot;
  std::unique_ptr<Sizing> FSizing;
  std::vector<CaptionPart> FCaptions;
  std::vector<StripPart> FStrips;
  std::vector<PinPart> FPins;
  QRect FClient;
  TZRKDockZone* FMaximized = nullptr;
  TZRKDockPanel* FActivePanel = nullptr;
  TZRKDockPanel* FSlidPanel = nullptr;
  SlideHost* FSlideHost = nullptr;
  QVariantAnimation* FSlideAnim = nullptr;
  bool FLoading = false;
  bool FLoadDesignLayout = true;
  bool FFormCreated = false;
  bool FDesignPending = false;
  std::string FDesignLayout;
  std::vector<QPointer<TZRKDockPanel>> FHomePanels;

  // Mouse state.
  Hit FHot;
  Hit FPressed;
  QPoint FPressPos;
  int FSplitterGrab = 0;
  TZRKDockPanel* FDragCandidate = nullptr;
  TZRKDockZone* FReorderGroup = nullptr;  // the tab group whose tab is pressed
};

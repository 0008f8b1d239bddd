// A dockable panel: a caption, a content widget, and what the docking
// framework remembers about it (visibility, the size it slides out with when
// auto-hidden, the size it takes when floated).
//
// A panel belongs to the form that created it (its owner), never to the site
// that shows it: sites, floating forms and tab groups only refer to it, so a
// panel outlives every arrangement it has been in. Taken out of every site, it
// goes back to its owner, hidden.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class TZRKDockSite;

enum class TZRKPanelKind { pkTool, pkDocument };

class TZRKDockPanel : public QWidget {
  Q_OBJECT

 public:
  // owner is the form (or other component) the panel belongs to; it may be null
  // for panels the program frees itself.
  explicit TZRKDockPanel(QWidget* owner = nullptr);
  // A panel created with its site's form: the site docks it back, hidden,
  // whenever a layout leaves it out.
  explicit TZRKDockPanel(TZRKDockSite* homeSite, const QString& name = {});
  ~TZRKDockPanel() override;

  QWidget* Owner() const { return FOwner; }
  // Every live panel, in the order created (for resolving layout ids).
  static const std::vector<TZRKDockPanel*>& AllPanels();
  TZRKDockSite* HomeSite() const;

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);

  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }

  TZRKPanelKind Kind() const { return FKind; }
  void SetKind(TZRKPanelKind kind);
  bool IsDocument() const { return FKind == TZRKPanelKind::pkDocument; }

  // Whether the caption (header) is shown when the panel stands alone.
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);

  // The user-visible state: a closed panel keeps its place in the zone tree
  // and takes no room until shown again.
  bool PanelVisible() const { return FPanelVisible; }
  void SetPanelVisible(bool value);
  void ClosePanel() { SetPanelVisible(false); }
  // Shows the panel; a panel in no site is docked back where it was.
  void ShowPanel();

  // The width and height it slides out with while auto-hidden (held between 0,
  // which means a third of the site, and kMaxPixels).
  int HiddenWidth() const { return FHiddenWidth; }
  int HiddenHeight() const { return FHiddenHeight; }
  void SetHiddenSize(int width, int height);

  // The size it takes when floated (its undocked size; 0 for none yet). A
  // floating window that is resized records its new size in its panels.
  int UndockWidth() const { return FUndockWidth; }
  int UndockHeight() const { return FUndockHeight; }
  void SetUndockSize(int width, int height);

  // The content; the panel takes it as its only child, filling it.
  QWidget* Control() const { return FControl; }
  void SetControl(QWidget* control);
  // For panels made around a control that is not itself a panel (a layout may
  // name any control): that control; its visibility follows the panel's.
  QWidget* WrappedControl() const { return FWrapped; }
  void SetWrappedControl(QWidget* control);

  // The site showing the panel (docked, floating or auto-hidden), or null.
  TZRKDockSite* Site() const { return FSite; }

  // Events; a missing handler is skipped.
  std::function<void(TZRKDockPanel*)> OnStartDrag;
  std::function<void(TZRKDockPanel*, bool docked)> OnEndDrag;
  std::function<void(TZRKDockPanel*)> OnVisibleChange;

  // Where the panel was before it was floated or taken out, so it can go back
  // to the same place and size: beside (Align) or among the pages of the zone
  // Levels above Neighbour's panel zone, with the pixels and share it had there.
  struct DockBackHint {
    QPointer<TZRKDockSite> Site;
    QPointer<TZRKDockPanel> Neighbour;
    int Align = 2;  // a TZRKDockAlign value
    int Levels = 0;
    int TabIndex = -1;           // its page index when it was a page
    int Size = 0;                // pixels along its split, 0 when it was in none
    double Share = 0;            // its share of that split
    std::vector<double> Shares;  // the split's shares then, its own included
  };
  const DockBackHint& LastPlace() const { return FLastPlace; }

 private:
  friend class TZRKDockSite;
  QPointer<QWidget> FOwner;
  QPointer<TZRKDockSite> FHomeSite;
  TZRKDockSite* FSite = nullptr;
  QString FCaption;
  int FTag = 0;
  TZRKPanelKind FKind = TZRKPanelKind::pkTool;
  bool FShowCaption = true;
  bool FPanelVisible = true;
  int FHiddenWidth = 0, FHiddenHeight = 0;
  int FUndockWidth = 0, FUndockHeight = 0;
  QPointer<QWidget> FControl;
  QPointer<QWidget> FWrapped;
  DockBackHint FLastPlace;
  QPoint FFloatPos;  // where its floating window stood last
  bool FHasFloatPos = false;
};

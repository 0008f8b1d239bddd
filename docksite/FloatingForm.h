// A top-level tool window that holds one floating dock site. Its left, top,
// width and height are the floating site's bounds in the layout document.
// Closing the window closes (hides) its panels; they can be shown again.
//
// With a painter that frames floating windows itself (a docking style), the
// window has no platform frame: the painter paints its frame, its caption
// (forms holding a group of panels or documents; a lone panel's own caption
// serves as the window's) with the selected panel's caption and the
// maximise and close buttons, and, where the platform composes translucent
// windows, a glow around it. The window then moves by its caption, resizes
// from every edge and corner, and docks its panels back on a double-click
// on its caption.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "docksite/DockPainter.h"

class TFloatingSite;
class TZRKDockManager;
class TZRKFloatGlow;

// What lies under a point of a custom-framed floating window.
enum class TZRKFormHit {
  fhNone,
  fhCaption,
  fhLeft,
  fhTop,
  fhRight,
  fhBottom,
  fhTopLeft,
  fhTopRight,
  fhBottomLeft,
  fhBottomRight,
  fhMaximize,
  fhClose
};

class TZRKFloatingForm : public QWidget {
  Q_OBJECT

 public:
  // parentWindow keeps the form above the program's window; it may be null.
  TZRKFloatingForm(TZRKDockManager* manager, QWidget* parentWindow);
  ~TZRKFloatingForm() override;

  TFloatingSite* Site() const { return FSite; }

  // What the window holds: a lone panel with its caption, a group of tool
  // panels, or documents.
  TZRKFloatFormKind Kind() const;
  // The frame as laid out now (Custom false: the platform frames the window).
  const TZRKFloatFrame& Frame() const { return FFrame; }
  bool CustomFrame() const { return FFrame.Custom; }
  // Whether the window shows a caption of its own (the site then shows no
  // panel captions).
  bool HasCaption() const { return FFrame.Custom && !FFrame.Caption.isEmpty(); }
  // How wide the band along each edge is that resizes the window.
  int GripWidth() const;
  TZRKFormHit HitAt(const QPoint& pos) const;
  // The glow window, or null when there is none.
  QWidget* Glow() const;

  // Asks the painter again how to frame the window (after a change of the
  // painter, the style, the DPI or what the site holds).
  void UpdateFrame();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void moveEvent(QMoveEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  void changeEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent*) override;

 private:
  void ApplyMargins();
  void FollowGlow();
  void SetHotButton(int kind);
  void PressFrameButton(TZRKPanelBtnKind kind);
  void DockAllBack();

  TFloatingSite* FSite;
  TZRKFloatFrame FFrame;
  bool FFramed = false;  // the window flags are those of a custom frame
  QPointer<TZRKFloatGlow> FGlow;
  // Mouse state.
  TZRKFormHit FPressHit = TZRKFormHit::fhNone;
  QPoint FPressGlobal;
  QRect FPressGeometry;
  bool FTracking = false;  // moving or resizing by hand (the platform would not)
  int FHotButton = -1;
  bool FDown = false;
};

/*
 * Hosts one floating dock site in a tool window. When the site's painter supplies a custom frame,
 * the window paints that frame itself and handles hit testing, moving, resizing and the frame
 * buttons from its own mouse events. UpdateFrame asks the painter for a frame layout, swaps the
 * window flags when the kind of frame changes, sets layout margins so the site sits inside the
 * frame, and keeps the glow window in step; resizeEvent only redoes the layout for the new size. A
 * mouse press records the hit, the global point and the geometry; move and release read these,
 * letting the platform move or resize where it can and otherwise tracking the mouse by hand.
 */
#include "docksite/FloatingForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "docksite/DockPanel.h"
#include "docksite/FloatGlow.h"
#include "docksite/FloatingSite.h"

namespace {

// Scales a 96-DPI length to dpi, rounding to nearest: 4 at 144 DPI gives (576+48)/96 = 6.
int Scaled(int v, int dpi) {
  return (v * dpi + 48) / 96;
}

// The buttons the form's own frame offers, passed to the painter so it lays out only these.
constexpr TZRKPanelBtnKinds kFormButtons =
    KindBit(TZRKPanelBtnKind::pbMaximize) | KindBit(TZRKPanelBtnKind::pbClose);

// An empty result for non-edge hits reads as false where callers test it.
Qt::Edges EdgesOf(TZRKFormHit hit) {
  switch (hit) {
    case TZRKFormHit::fhLeft:
      return Qt::LeftEdge;
    case TZRKFormHit::fhTop:
      return Qt::TopEdge;
    case TZRKFormHit::fhRight:
      return Qt::RightEdge;
    case TZRKFormHit::fhBottom:
      return Qt::BottomEdge;
    case TZRKFormHit::fhTopLeft:
      return Qt::TopEdge | Qt::LeftEdge;
    case TZRKFormHit::fhTopRight:
      return Qt::TopEdge | Qt::RightEdge;
    case TZRKFormHit::fhBottomLeft:
      return Qt::BottomEdge | Qt::LeftEdge;
    case TZRKFormHit::fhBottomRight:
      return Qt::BottomEdge | Qt::RightEdge;
    default:
      return {};
  }
}

Qt::CursorShape CursorOf(TZRKFormHit hit) {
  switch (hit) {
    case TZRKFormHit::fhLeft:
    case TZRKFormHit::fhRight:
      return Qt::SizeHorCursor;
    case TZRKFormHit::fhTop:
    case TZRKFormHit::fhBottom:
      return Qt::SizeVerCursor;
    case TZRKFormHit::fhTopLeft:
    case TZRKFormHit::fhBottomRight:
      return Qt::SizeFDiagCursor;
    case TZRKFormHit::fhTopRight:
    case TZRKFormHit::fhBottomLeft:
      return Qt::SizeBDiagCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

TZRKFloatingForm::TZRKFloatingForm(TZRKDockManager* manager, QWidget* parentWindow)
    : QWidget(parentWindow, Qt::Tool) {
  // The form outlives a close; closeEvent only hides it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setObjectName(QStringLiteral("FloatingForm"));
  // Tracking lets moves without a button update the cursor and the hot button.
  setMouseTracking(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FSite = new TFloatingSite(this, manager);
  FSite->setObjectName(QStringLiteral("FloatingSite"));
  layout->addWidget(FSite);
  // FSite must exist first, since UpdateFrame asks it for the painter and the DPI.
  UpdateFrame();
}

TZRKFloatingForm::~TZRKFloatingForm() {
  // The glow is parented to the form's parent window, not to the form, so the form deletes it; the
  // QPointer is null if it is already gone.
  delete FGlow;
}

// Only visible panels count. Documents alone give ffDoc; otherwise a root that is a single
// captioned non-document panel gives ffPanel; anything else, an empty site included, gives
// ffGroup.
TZRKFloatFormKind TZRKFloatingForm::Kind() const {
  bool anyTool = false, anyDoc = false;
  for (TZRKDockPanel* p : FSite->Panels()) {
    if (!p->PanelVisible()) continue;
    (p->IsDocument() ? anyDoc : anyTool) = true;
  }
  if (anyDoc && !anyTool) return TZRKFloatFormKind::ffDoc;
  const TZRKDockZone* root = FSite->Root();
  if (root && root->Kind() == TZRKZoneKind::zkPanel && root->Panel() &&
      root->Panel()->ShowCaption() && !root->Panel()->IsDocument())
    return TZRKFloatFormKind::ffPanel;
  return TZRKFloatFormKind::ffGroup;
}

QWidget* TZRKFloatingForm::Glow() const {
  return FGlow;
}

int TZRKFloatingForm::GripWidth() const {
  // Frame band widths on the left, right and bottom; the top is left at 0, as the caption lies
  // there.
  const QMargins ring(FFrame.Content.left() - FFrame.Frame.left(), 0,
                      FFrame.Frame.right() - FFrame.Content.right(),
                      FFrame.Frame.bottom() - FFrame.Content.bottom());
  // Example at 96 DPI with bands of 1, 1 and 1: max(4,1,1,1) = 4.
  return std::max({Scaled(4, FSite->Dpi()), ring.left(), ring.right(), ring.bottom()});
}

void TZRKFloatingForm::UpdateFrame() {
  // Taken before the new frame, so a change in whether the caption shows triggers a site relayout.
  const bool hadCaption = HasCaption();
  FFrame = FSite->Painter().FloatFrame(rect(), Kind(), kFormButtons, FSite->Dpi(), font());
  if (FFrame.Custom != FFramed) {
    // New window flags hide the window; it comes back where it was.
    const bool shown = isVisible();
    const QRect g = geometry();
    FFramed = FFrame.Custom;
    setWindowFlags(FFramed ? Qt::Tool | Qt::FramelessWindowHint : Qt::Tool);
    setGeometry(g);
    if (shown) show();
  }
  ApplyMargins();
  if (hadCaption != HasCaption()) FSite->Relayout();
  FollowGlow();
  update();
}

void TZRKFloatingForm::ApplyMargins() {
  QMargins m;
  if (FFrame.Custom) {
    // The frame's own widths, and at least a grip's width to resize by.
    const int grip = GripWidth();
    const QRect& r = FFrame.Frame;
    const QRect& c = FFrame.Content;
    // A captioned top keeps the frame's own height, since the caption moves the window; without a
    // caption the top band widens to a grip as well.
    m = QMargins(std::max(grip, c.left() - r.left()),
                 HasCaption() ? c.top() - r.top() : std::max(grip, c.top() - r.top()),
                 std::max(grip, r.right() - c.right()), std::max(grip, r.bottom() - c.bottom()));
  }
  // Set only on change, as new margins relayout the site; activate places the site at once rather
  // than on a later event.
  if (layout() && layout()->contentsMargins() != m) {
    layout()->setContentsMargins(m);
    layout()->activate();
  }
}

TZRKFormHit TZRKFloatingForm::HitAt(const QPoint& pos) const {
  // Without a custom frame the platform's frame handles all of this.
  if (!FFrame.Custom || !rect().contains(pos)) return TZRKFormHit::fhNone;
  // Buttons are tested before the bands so they win where they overlap a resize band.
  if (FFrame.Buttons[int(TZRKPanelBtnKind::pbClose)].contains(pos)) return TZRKFormHit::fhClose;
  if (FFrame.Buttons[int(TZRKPanelBtnKind::pbMaximize)].contains(pos))
    return TZRKFormHit::fhMaximize;
  // A maximised window has no resize bands.
  if (!isMaximized()) {
    const int grip = GripWidth();
    // Corners reach a little further along the edges than the grip is wide.
    const int corner = std::max(grip * 2, Scaled(12, FSite->Dpi()));
    // Example at 96 DPI with grip 4, corner max(8,12) = 12, in a 300x200 window: (2,10) is left
    // and nearTop, so fhTopLeft; (2,50) is only left, so fhLeft; (10,2) is top and nearLeft, so
    // fhTopLeft.
    const bool left = pos.x() < grip, right = pos.x() >= width() - grip;
    const bool top = pos.y() < grip, bottom = pos.y() >= height() - grip;
    const bool nearLeft = pos.x() < corner, nearRight = pos.x() >= width() - corner;
    const bool nearTop = pos.y() < corner, nearBottom = pos.y() >= height() - corner;
    if ((left && nearTop) || (top && nearLeft)) return TZRKFormHit::fhTopLeft;
    if ((right && nearTop) || (top && nearRight)) return TZRKFormHit::fhTopRight;
    if ((left && nearBottom) || (bottom && nearLeft)) return TZRKFormHit::fhBottomLeft;
    if ((right && nearBottom) || (bottom && nearRight)) return TZRKFormHit::fhBottomRight;
    if (left) return TZRKFormHit::fhLeft;
    if (right) return TZRKFormHit::fhRight;
    if (top) return TZRKFormHit::fhTop;
    if (bottom) return TZRKFormHit::fhBottom;
  }
  // Tested after the bands, so the caption's outer pixels resize rather than move.
  if (FFrame.Caption.contains(pos)) return TZRKFormHit::fhCaption;
  return TZRKFormHit::fhNone;
}

void TZRKFloatingForm::FollowGlow() {
  // When the frame or platform rules the glow out, it is deleted rather than hidden; Available is
  // asked again on each call.
  const bool want = FFrame.Custom && !FFrame.Glow.isNull() && TZRKFloatGlow::Available();
  if (!want) {
    delete FGlow;
    return;
  }
  // Made on demand; after a delete the QPointer is null, so the next call makes a new one.
  if (!FGlow) FGlow = new TZRKFloatGlow(this);
  FGlow->Follow();
}

void TZRKFloatingForm::closeEvent(QCloseEvent* e) {
  // Ignoring the event keeps Qt from closing the window; it is hidden by hand once its panels are
  // closed.
  for (TZRKDockPanel* p : FSite->Panels()) p->ClosePanel();
  hide();
  e->ignore();
}

void TZRKFloatingForm::paintEvent(QPaintEvent*) {
  if (!FFrame.Custom) return;
  QPainter p(this);
  p.setFont(font());
  TZRKFloatFrameState s;
  s.Active = isActiveWindow();
  s.Maximized = isMaximized();
  s.Hot = FHotButton;
  s.Down = FDown;
  QString text = windowTitle();
  FSite->Painter().PaintFloatForm(p, FFrame, Kind(), text, s, FSite->Dpi());
}

void TZRKFloatingForm::resizeEvent(QResizeEvent*) {
  // On a resize only the layout and margins are redone, without UpdateFrame's flag swap or caption
  // relayout.
  FFrame = FSite->Painter().FloatFrame(rect(), Kind(), kFormButtons, FSite->Dpi(), font());
  ApplyMargins();
  if (FGlow) FGlow->Follow();
}

void TZRKFloatingForm::moveEvent(QMoveEvent*) {
  if (FGlow) FGlow->Follow();
}

void TZRKFloatingForm::showEvent(QShowEvent*) {
  FollowGlow();
}

void TZRKFloatingForm::hideEvent(QHideEvent*) {
  if (FGlow) FGlow->hide();
}

void TZRKFloatingForm::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Activation and maximised state change both the painted frame and whether the glow shows.
  if (e->type() == QEvent::ActivationChange || e->type() == QEvent::WindowStateChange) {
    update();
    FollowGlow();
  } else if (e->type() == QEvent::FontChange) {
    // The frame's layout depends on the font, so it is asked for again.
    UpdateFrame();
  }
}

// Repaints only the old and new buttons' rects; -1 means no button and gives an empty rect.
void TZRKFloatingForm::SetHotButton(int kind) {
  if (kind == FHotButton) return;
  auto rectOf = [this](int k) { return k >= 0 ? FFrame.Buttons[k] : QRect(); };
  update(rectOf(FHotButton));
  FHotButton = kind;
  update(rectOf(FHotButton));
}

void TZRKFloatingForm::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !FFrame.Custom) return QWidget::mousePressEvent(e);
  const TZRKFormHit hit = HitAt(e->position().toPoint());
  FPressHit = hit;
  FPressGlobal = e->globalPosition().toPoint();
  FPressGeometry = geometry();
  FTracking = false;
  // A press on a button only marks it down; the button acts on release.
  if (hit == TZRKFormHit::fhClose || hit == TZRKFormHit::fhMaximize) {
    SetHotButton(hit == TZRKFormHit::fhClose ? int(TZRKPanelBtnKind::pbClose)
                                             : int(TZRKPanelBtnKind::pbMaximize));
    FDown = true;
    update(FFrame.Buttons[FHotButton]);
    return;
  }
  const Qt::Edges edges = EdgesOf(hit);
  if (edges) {
    // The platform resizes where it can (it knows the screen's edges and
    // snapping); otherwise the window follows the mouse itself.
    if (!(windowHandle() && windowHandle()->startSystemResize(edges))) FTracking = true;
    if (!FTracking) FPressHit = TZRKFormHit::fhNone;
  }
  // A caption click puts the keyboard focus in the site.
  if (hit == TZRKFormHit::fhCaption) FSite->setFocus(Qt::MouseFocusReason);
}

void TZRKFloatingForm::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  const QPoint global = e->globalPosition().toPoint();
  if (!FFrame.Custom) return QWidget::mouseMoveEvent(e);
  // A caption drag starts only once the mouse has travelled the platform's drag distance.
  if ((e->buttons() & Qt::LeftButton) && FPressHit == TZRKFormHit::fhCaption) {
    if (!FTracking &&
        (global - FPressGlobal).manhattanLength() >= QApplication::startDragDistance()) {
      if (isMaximized()) {
        // A maximised window comes back to its normal size under the mouse.
        showNormal();
        FPressGeometry = geometry();
        // Example: a normal width of 400, the mouse at global x 900 and local y 10: the window is
        // centred at x 900 and its top set 10 above the mouse, which stays on the caption.
        FPressGeometry.moveCenter(QPoint(global.x(), FPressGeometry.center().y()));
        FPressGeometry.moveTop(global.y() - pos.y());
      }
      if (windowHandle() && windowHandle()->startSystemMove()) {
        FPressHit = TZRKFormHit::fhNone;
        return;
      }
      FTracking = true;
    }
    // Moving by hand adds the mouse's travel since the press to the top-left at the press.
    if (FTracking) move(FPressGeometry.topLeft() + (global - FPressGlobal));
    return;
  }
  if ((e->buttons() & Qt::LeftButton) && FTracking && EdgesOf(FPressHit)) {
    const Qt::Edges edges = EdgesOf(FPressHit);
    const QPoint d = global - FPressGlobal;
    // The least size allowed while resizing by hand, never below 1x1.
    const QSize least = minimumSizeHint().expandedTo(minimumSize()).expandedTo(QSize(1, 1));
    QRect g = FPressGeometry;
    // Each dragged edge follows the mouse but stops short of making the window smaller than least:
    // with left 100, right 399 and a least width of 150, the left edge goes no further than
    // 399+1-150 = 250.
    if (edges & Qt::LeftEdge) g.setLeft(std::min(g.left() + d.x(), g.right() + 1 - least.width()));
    if (edges & Qt::RightEdge)
      g.setRight(std::max(g.right() + d.x(), g.left() - 1 + least.width()));
    if (edges & Qt::TopEdge) g.setTop(std::min(g.top() + d.y(), g.bottom() + 1 - least.height()));
    if (edges & Qt::BottomEdge)
      g.setBottom(std::max(g.bottom() + d.y(), g.top() - 1 + least.height()));
    setGeometry(g);
    return;
  }
  // With no drag under way, hovering only sets the cursor and the highlighted button.
  const TZRKFormHit hit = HitAt(pos);
  setCursor(CursorOf(hit));
  SetHotButton(hit == TZRKFormHit::fhClose      ? int(TZRKPanelBtnKind::pbClose)
               : hit == TZRKFormHit::fhMaximize ? int(TZRKPanelBtnKind::pbMaximize)
                                                : -1);
}

void TZRKFloatingForm::mouseReleaseEvent(QMouseEvent* e) {
  if (!FFrame.Custom) return QWidget::mouseReleaseEvent(e);
  const TZRKFormHit pressed = FPressHit;
  FPressHit = TZRKFormHit::fhNone;
  FTracking = false;
  const bool wasDown = FDown;
  FDown = false;
  if (FHotButton >= 0) update(FFrame.Buttons[FHotButton]);
  // Only a left release after a button press acts, and only on the same button it was pressed on.
  if (e->button() != Qt::LeftButton || !wasDown) return;
  const TZRKFormHit now = HitAt(e->position().toPoint());
  if (now != pressed) return;
  if (pressed == TZRKFormHit::fhClose) PressFrameButton(TZRKPanelBtnKind::pbClose);
  if (pressed == TZRKFormHit::fhMaximize) PressFrameButton(TZRKPanelBtnKind::pbMaximize);
}

void TZRKFloatingForm::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!FFrame.Custom || e->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(e);
  if (HitAt(e->position().toPoint()) == TZRKFormHit::fhCaption) {
    FPressHit = TZRKFormHit::fhNone;
    // FPressHit is cleared so the second press's state starts no drag.
    DockAllBack();
  }
}

void TZRKFloatingForm::leaveEvent(QEvent*) {
  // A held button keeps its highlight, and a hand drag keeps its cursor, when the mouse leaves the
  // window.
  if (!FDown) SetHotButton(-1);
  if (!FTracking) unsetCursor();
}

void TZRKFloatingForm::PressFrameButton(TZRKPanelBtnKind kind) {
  switch (kind) {
    case TZRKPanelBtnKind::pbClose:
      close();
      break;
    case TZRKPanelBtnKind::pbMaximize:
      if (isMaximized())
        showNormal();
      else
        showMaximized();
      break;
    default:
      break;
  }
}

void TZRKFloatingForm::DockAllBack() {
  // The window goes away with its last panel; each panel goes back where
  // it was before it floated.
  QPointer<TFloatingSite> site(FSite);
  // Guarded copies, as each DockBack changes the site's panel list and the site or a panel may be
  // deleted meanwhile; a panel already sited elsewhere is skipped.
  std::vector<QPointer<TZRKDockPanel>> panels;
  for (TZRKDockPanel* p : FSite->Panels()) panels.emplace_back(p);
  for (const auto& p : panels)
    if (site && p && p->Site() == site) site->DockBack(p);
}

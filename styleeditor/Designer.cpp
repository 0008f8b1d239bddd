/*
 * Shows a style bitmap in a scroll area at a whole-number zoom over a chequer, so the designer can
 * pick colours from it or mark a region on it. FOrigin is the content's top-left in viewport
 * coordinates. Zooming, scrolling, panning and resizing change it and then call FixLayout, which
 * clamps it, mirrors it into both scroll bars, tells the current tool and repaints. Viewport
 * events go first to middle-button panning, then to the installed TDesignerTool, then to the
 * scroll area. TPickColorTool samples pixels, helped by a magnifier at small zooms, and
 * TRegionTool draws, moves and resizes a rectangle with optional margin lines.
 */
#include "styleeditor/Designer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <cmath>

#include "styleeditor/Art.h"

namespace ostro::styleeditor {

namespace {

// Builds a 2 x 2 cell tile with light cells on the diagonal; used as a tiled brush, so cell 8
// gives a 16 x 16 pixmap that repeats into a chequer behind translucent pixels.
QPixmap Chequer(int cell, QColor light, QColor dark) {
  QPixmap pm(2 * cell, 2 * cell);
  QPainter p(&pm);
  p.fillRect(0, 0, cell, cell, light);
  p.fillRect(cell, cell, cell, cell, light);
  p.fillRect(cell, 0, cell, cell, dark);
  p.fillRect(0, cell, cell, cell, dark);
  return pm;
}

// Wraps the pixel buffer as rows of Width * 4 bytes without padding; the conversion to a different
// format yields an image with its own data, so the result does not point into bmp.Pixels. An empty
// bitmap gives a null image, which PaintTo then skips.
QImage PictureOf(const TZRKStyleBitmap& bmp) {
  if (bmp.Width <= 0 || bmp.Height <= 0) return {};
  QImage img(reinterpret_cast<const uchar*>(bmp.Pixels.data()), bmp.Width, bmp.Height,
             bmp.Width * 4, bmp.HasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// IRect has exclusive Right and Bottom while QRect's right() and bottom() are inclusive, so {0, 0,
// 10, 5} becomes a 10 x 5 QRect.
QRect ToQRect(const IRect& r) {
  return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

}  // namespace

// The scroll bars stay on so the viewport size does not change with the content; the opaque-paint
// flag relies on PaintTo filling the clip itself, and mouse tracking lets moves without a button
// reach the tool and the cursor.
TDesigner::TDesigner(QWidget* parent) : QAbstractScrollArea(parent) {
  FChequer = Chequer(8, QColor(0xF8, 0xF8, 0xF8), QColor(0xC0, 0xC0, 0xC0));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(80, 80);
}

TDesigner::~TDesigner() = default;

// The picture is rebuilt from the copy, and FixLayout reclamps the origin because the content
// extents change with the size.
void TDesigner::SetBitmap(const TZRKStyleBitmap& bitmap) {
  FBitmap = bitmap;
  FPicture = PictureOf(FBitmap);
  FixLayout();
  viewport()->update();
}

// The bitmap starts kDesignerMargin inside the content; FOrigin goes negative as the view scrolls,
// since the scroll bar value is -FOrigin.
IPoint TDesigner::BmpOrigin() const {
  return {FOrigin.x() + kDesignerMargin, FOrigin.y() + kDesignerMargin};
}

// For example a 10 x 5 bitmap at zoom 4 covers 40 x 20 client pixels.
QRect TDesigner::BmpRect() const {
  const IPoint o = BmpOrigin();
  return QRect(o.X, o.Y, FBitmap.Width * FZoom, FBitmap.Height * FZoom);
}

// With onlyVisible the point must also lie in the viewport, which matters for drags that leave it.
bool TDesigner::IsOnBmp(QPoint p, bool onlyVisible) const {
  if (!BmpRect().contains(p)) return false;
  return !onlyVisible || viewport()->rect().contains(p);
}

DPoint TDesigner::ClientToBmp(QPoint p) const {
  return ostro::styleeditor::ClientToBmp({p.x(), p.y()}, BmpOrigin(), FZoom);
}

QPoint TDesigner::ClientToBmpI(QPoint p) const {
  // Truncated toward zero, as the view's integer conversion does; callers
  // check IsOnBmp first.
  const IPoint b = ostro::styleeditor::ClientToBmpI({p.x(), p.y()}, BmpOrigin(), FZoom);
  return {b.X, b.Y};
}

// Turns the inclusive QRect into an exclusive IRect for the mapping and back again.
QRect TDesigner::BmpToClient(const QRect& bmp) const {
  const IRect r = BmpRectToClient({bmp.left(), bmp.top(), bmp.right() + 1, bmp.bottom() + 1},
                                  BmpOrigin(), FZoom);
  return ToQRect(r);
}

// Keeps the bitmap point under the viewport centre fixed: with centre x 200, bitmap x 30.5 and new
// zoom 4, the origin x becomes 200 - 122 - kDesignerMargin. A zoom that clamps to the current one
// changes nothing.
void TDesigner::SetZoom(int zoom) {
  const QPoint centre = viewport()->rect().center();
  const int z = std::clamp(zoom, kMinZoom, kMaxZoom);
  if (z == FZoom) return;
  const DPoint b = ClientToBmp(centre);
  FZoom = z;
  FOrigin = QPoint(centre.x() - static_cast<int>(std::lround(b.X * z)) - kDesignerMargin,
                   centre.y() - static_cast<int>(std::lround(b.Y * z)) - kDesignerMargin);
  FixLayout();
}

void TDesigner::ZoomAt(QPoint client, ZoomStep step) {
  const int z = SteppedZoom(FZoom, step);
  if (z == FZoom) return;
  // While the mouse stays at the same client point, the fractional bitmap point taken at the first
  // step is reused, so repeated wheel steps do not drift through the rounding of each new origin.
  if (!(FZoomKey == IPoint{client.x(), client.y()})) {
    FZoomKey = {client.x(), client.y()};
    FZoomPoint = ClientToBmp(client);
  }
  FZoom = z;
  FOrigin = QPoint(client.x() - static_cast<int>(std::lround(FZoomPoint.X * z)) - kDesignerMargin,
                   client.y() - static_cast<int>(std::lround(FZoomPoint.Y * z)) - kDesignerMargin);
  FixLayout();
}

// Chooses a zoom that fits the region, keeps the region's centre at the same client position, lays
// out, then scrolls by the least amount that brings the region inside the inset and lays out again
// to clamp that scroll.
void TDesigner::ShowRegion(const QRect& bmp) {
  const QSize client = viewport()->size();
  const int z = ZoomToShow(bmp.width(), bmp.height(), client.width(), client.height(), FZoom);
  // The region's centre stays where it is while the zoom changes.
  const DPoint c{bmp.left() + bmp.width() / 2.0, bmp.top() + bmp.height() / 2.0};
  const IPoint o = BmpOrigin();
  // The region centre's client position at the old zoom.
  const QPoint at(static_cast<int>(std::lround(o.X + c.X * FZoom)),
                  static_cast<int>(std::lround(o.Y + c.Y * FZoom)));
  FZoom = z;
  FOrigin = QPoint(at.x() - static_cast<int>(std::lround(c.X * z)) - kDesignerMargin,
                   at.y() - static_cast<int>(std::lround(c.Y * z)) - kDesignerMargin);
  FixLayout();
  const IRect inset = ShowInset(client.width(), client.height());
  const QRect r = BmpToClient(bmp);
  const int dx = ScrollToShow(r.left(), r.right() + 1, inset.Left, inset.Right);
  const int dy = ScrollToShow(r.top(), r.bottom() + 1, inset.Top, inset.Bottom);
  FOrigin += QPoint(dx, dy);
  FixLayout();
}

void TDesigner::ShowAll() {
  // The minimum of 1 keeps the region from being zero-sized when the bitmap is empty.
  ShowRegion(QRect(0, 0, std::max(1, FBitmap.Width), std::max(1, FBitmap.Height)));
}

void TDesigner::ScrollBy(int dx, int dy) {
  // A positive dx shows content further right, so the origin moves left.
  FOrigin -= QPoint(dx, dy);
  FixLayout();
}

void TDesigner::FixLayout() {
  const QSize client = viewport()->size();
  // The extents are 64-bit, so bitmap size times zoom cannot overflow here.
  const int64_t cw = ContentExtent(FBitmap.Width, FZoom), ch = ContentExtent(FBitmap.Height, FZoom);
  FOrigin.setX(FixOrigin(FOrigin.x(), cw, client.width()));
  FOrigin.setY(FixOrigin(FOrigin.y(), ch, client.height()));
  // Setting a bar's range or value makes the scroll area call scrollContentsBy; the flag stops
  // that call from reading the bars while they are half updated.
  FSyncing = true;
  auto sync = [&](QScrollBar* bar, int64_t content, int clientExtent, int origin) {
    const int range = static_cast<int>(std::max<int64_t>(0, content - clientExtent));
    bar->setRange(0, range);
    bar->setPageStep(clientExtent);
    bar->setSingleStep(LineStep(FZoom));
    bar->setValue(-origin);
    bar->setEnabled(range > 0);  // shown disabled rather than hidden
  };
  sync(horizontalScrollBar(), cw, client.width(), FOrigin.x());
  sync(verticalScrollBar(), ch, client.height(), FOrigin.y());
  FSyncing = false;
  // The tool hears of the layout only after the origin has settled.
  if (FTool) FTool->LayoutChanged();
  viewport()->update();
}

// The bars moved by the user: the origin is read back from both, ignoring the deltas, and
// reclamped.
void TDesigner::scrollContentsBy(int, int) {
  if (FSyncing) return;
  FOrigin = QPoint(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  FixLayout();
}

void TDesigner::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  FixLayout();
}

// Fills the part of the clip outside the bitmap with the button colour: full-width bands above and
// below, bitmap-high bands to the left and right.
void TDesigner::PaintTo(QPainter& p, const QRect& clip) {
  const QRect bmp = BmpRect();
  const QColor face = palette().color(QPalette::Button);
  // Outside the bitmap: the four bands around it.
  const QRect area = clip;
  p.fillRect(QRect(area.left(), area.top(), area.width(), std::max(0, bmp.top() - area.top())),
             face);
  p.fillRect(
      QRect(area.left(), bmp.bottom() + 1, area.width(), std::max(0, area.bottom() - bmp.bottom())),
      face);
  p.fillRect(QRect(area.left(), bmp.top(), std::max(0, bmp.left() - area.left()), bmp.height()),
             face);
  p.fillRect(
      QRect(bmp.right() + 1, bmp.top(), std::max(0, area.right() - bmp.right()), bmp.height()),
      face);
  const QRect visible = bmp.intersected(clip);
  if (!visible.isEmpty() && !FPicture.isNull()) {
    // Anchoring the brush at the bitmap's corner keeps the chequer fixed to the bitmap while
    // scrolling.
    p.setBrushOrigin(bmp.topLeft());
    p.fillRect(visible, QBrush(FChequer));
    // Only the bitmap pixels that show are drawn, whatever the zoom.
    const int x0 = (visible.left() - bmp.left()) / FZoom;
    const int y0 = (visible.top() - bmp.top()) / FZoom;
    // At zoom 4, a visible area starting 10 pixels into the bitmap gives x0 = 2, so dst starts 8
    // pixels in and part of the first column lies outside visible; the clip below trims it.
    const int x1 = std::min(FBitmap.Width - 1, (visible.right() - bmp.left()) / FZoom);
    const int y1 = std::min(FBitmap.Height - 1, (visible.bottom() - bmp.top()) / FZoom);
    const QRect src(QPoint(x0, y0), QPoint(x1, y1));
    const QRect dst(bmp.left() + x0 * FZoom, bmp.top() + y0 * FZoom, src.width() * FZoom,
                    src.height() * FZoom);
    // Without smoothing each bitmap pixel becomes a sharp zoom x zoom block.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.save();
    p.setClipRect(visible);
    p.drawImage(dst, FPicture, src);
    p.restore();
  }
}

void TDesigner::paintEvent(QPaintEvent* e) {
  QPainter p(viewport());
  PaintTo(p, e->rect());
  // The tool draws on top of the bitmap.
  if (FTool) FTool->Paint(p);
}

void TDesigner::SetTool(std::unique_ptr<TDesignerTool> tool) {
  // The old tool is destroyed before the new one is installed; the new serial lets ResetToolIf
  // ignore callers that hold an older tool's serial.
  FTool.reset();
  FTool = std::move(tool);
  if (FTool) FTool->FSerial = ++FNextSerial;
  // The cursor is left to the new tool's answer on the next mouse move.
  viewport()->unsetCursor();
  viewport()->update();
}

void TDesigner::ResetToolIf(int serial) {
  if (FTool && FTool->Serial() == serial) ResetTool();
}

// Panning shows a closed hand; otherwise the tool's cursor applies inside the viewport, and no
// answer means the default cursor.
void TDesigner::UpdateCursor(QPoint p, Qt::KeyboardModifiers mods) {
  if (FPanning) {
    viewport()->setCursor(Qt::ClosedHandCursor);
    return;
  }
  std::optional<QCursor> c;
  if (FTool && viewport()->rect().contains(p)) c = FTool->Cursor(p, mods);
  if (c)
    viewport()->setCursor(*c);
  else
    viewport()->unsetCursor();
}

bool TDesigner::viewportEvent(QEvent* event) {
  // Panning with the middle button comes before the tool.
  switch (event->type()) {
    // A middle press starts panning from the current origin; later moves set the origin to that
    // origin plus the mouse offset, so the content follows the hand.
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (me->button() == Qt::MiddleButton) {
        FPanning = true;
        FPanStart = me->position().toPoint();
        FPanOrigin = FOrigin;
        UpdateCursor(FPanStart, me->modifiers());
        return true;
      }
      break;
    }
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (FPanning) {
        FOrigin = FPanOrigin + (me->position().toPoint() - FPanStart);
        FixLayout();
        return true;
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (FPanning && me->button() == Qt::MiddleButton) {
        FPanning = false;
        UpdateCursor(me->position().toPoint(), me->modifiers());
        return true;
      }
      break;
    }
    default:
      break;
  }
  // Unhandled mouse moves also refresh the cursor, as the hit under the mouse may have changed.
  if (FTool && FTool->HandleEvent(event)) return true;
  if (event->type() == QEvent::MouseMove) {
    auto* me = static_cast<QMouseEvent*>(event);
    UpdateCursor(me->position().toPoint(), me->modifiers());
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void TDesigner::keyPressEvent(QKeyEvent* e) {
  // Escape while panning puts back the origin from before the pan.
  if (FPanning && e->key() == Qt::Key_Escape) {
    FPanning = false;
    FOrigin = FPanOrigin;
    FixLayout();
    viewport()->unsetCursor();
    return;
  }
  // The tool sees keys before the view, so its own Escape handling wins.
  if (FTool && FTool->HandleEvent(e)) return;
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  const QSize c = viewport()->size();
  const int line = LineStep(FZoom);
  const QPoint centre = viewport()->rect().center();
  // Control with plus or equals, minus, or 0 or asterisk zooms about the viewport centre.
  if (ctrl) {
    switch (e->key()) {
      case Qt::Key_Plus:
      case Qt::Key_Equal:
        ZoomAt(centre, ZoomStep::In);
        return;
      case Qt::Key_Minus:
        ZoomAt(centre, ZoomStep::Out);
        return;
      case Qt::Key_0:
      case Qt::Key_Asterisk:
        ZoomAt(centre, ZoomStep::Reset);
        return;
      default:
        break;
    }
  }
  switch (e->key()) {
    case Qt::Key_Left:
      ScrollBy(-line, 0);
      return;
    case Qt::Key_Right:
      ScrollBy(line, 0);
      return;
    case Qt::Key_Up:
      ScrollBy(0, -line);
      return;
    case Qt::Key_Down:
      ScrollBy(0, line);
      return;
    // Page keys scroll vertically, or horizontally with Shift, by PageStep at the current zoom.
    case Qt::Key_PageUp:
      shift ? ScrollBy(-PageStep(c.width(), FZoom), 0) : ScrollBy(0, -PageStep(c.height(), FZoom));
      return;
    case Qt::Key_PageDown:
      shift ? ScrollBy(PageStep(c.width(), FZoom), 0) : ScrollBy(0, PageStep(c.height(), FZoom));
      return;
    case Qt::Key_Home:
      // Home with Shift scrolls to the left edge, otherwise to the top, by setting that axis of
      // the origin to 0.
      if (shift)
        FOrigin.setX(0);
      else
        FOrigin.setY(0);
      FixLayout();
      return;
    case Qt::Key_End:
      // End puts that axis of the origin far negative, past any content, and leaves FixLayout's
      // FixOrigin to settle it.
      if (shift)
        FOrigin.setX(std::numeric_limits<int>::min() / 2);
      else
        FOrigin.setY(std::numeric_limits<int>::min() / 2);
      FixLayout();
      return;
    default:
      break;
  }
  QAbstractScrollArea::keyPressEvent(e);
}

void TDesigner::wheelEvent(QWheelEvent* e) {
  const int d = e->angleDelta().y();
  // A vertical wheel zooms at the mouse instead of scrolling; a purely horizontal wheel is left to
  // the scroll area.
  if (d == 0) return QAbstractScrollArea::wheelEvent(e);
  ZoomAt(e->position().toPoint(), d > 0 ? ZoomStep::In : ZoomStep::Out);
  e->accept();
}

// ---------------------------------------------------------------------------
// The magnifier: 11 x 11 pixels of the bitmap, 16 x 16 each, in a frame.

class TPickColorTool::TMagnifier : public QWidget {
 public:
  // kSize is 11 * 16 + 2 = 178: the cells plus a one-pixel frame on each side.
  static constexpr int kCells = 11, kCell = 16, kSize = kCells * kCell + 2;
  TMagnifier(TPickColorTool& tool, QWidget* parent, bool popup)
      : QWidget(parent, popup ? Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                              : Qt::Widget),
        FTool(tool) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kSize, kSize);
    FChequer = Chequer(8, QColor(0xF8, 0xF8, 0xF8), QColor(0xC0, 0xC0, 0xC0));
    FStep.setSingleShot(true);
    QObject::connect(&FStep, &QTimer::timeout, [this] { Step(); });
  }
  QPoint Centre() const { return FCentre; }
  void SetCentre(QPoint c) {
    FCentre = c;
    update();
  }
  // The bitmap pixel under a point of the magnifier (its own coordinates).
  QPoint PixelAt(QPoint p) const {
    // Subtracting the frame gives the cell: p (1, 1) is cell (0, 0), FCentre - (5, 5); p (81, 81)
    // is cell (5, 5), FCentre itself.
    return QPoint((p.x() - 1) / kCell, (p.y() - 1) / kCell) + FCentre - QPoint(5, 5);
  }
  // The mouse outside: the centre walks toward it, at once, then after
  // 300 ms, then every 50 ms.
  void Follow(QPoint globalMouse) {
    FTarget = globalMouse;
    if (rect().contains(mapFromGlobal(globalMouse))) {
      FStep.stop();
      FStepping = false;
      return;
    }
    // Only a new walk begins at once; further moves outside just update FTarget, so the 300 ms
    // wait is not restarted.
    if (!FStepping) {
      FStepping = true;
      Step(true);
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const TZRKStyleBitmap& bmp = FTool.Designer().Bitmap();
    const QImage& pic = FTool.Designer().Picture();
    for (int j = 0; j < kCells; ++j)
      for (int i = 0; i < kCells; ++i) {
        const QPoint px = FCentre + QPoint(i - 5, j - 5);
        // Cells beyond the bitmap keep the window colour; each cell inside gets the chequer and
        // then the pixel colour over it.
        if (px.x() < 0 || px.y() < 0 || px.x() >= bmp.Width || px.y() >= bmp.Height) continue;
        const QRect cell(1 + i * kCell, 1 + j * kCell, kCell, kCell);
        p.setBrushOrigin(cell.topLeft());
        p.fillRect(cell, QBrush(FChequer));
        p.fillRect(cell, QColor::fromRgba(pic.pixel(px)));
      }
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    // The dotted square marks the middle cell, the pixel at FCentre.
    p.drawRect(1 + 5 * kCell, 1 + 5 * kCell, kCell - 1, kCell - 1);
  }

 private:
  void Step(bool first = false) {
    // Hidden, or with the mouse back inside, the walk stops and no timer is started.
    if (!isVisible()) return;
    const QPoint local = mapFromGlobal(FTarget);
    if (rect().contains(local)) {
      FStepping = false;
      return;
    }
    const TZRKStyleBitmap& bmp = FTool.Designer().Bitmap();
    QPoint c = FCentre;
    // The centre moves at most one pixel per axis per step, toward the side the mouse is on, and
    // stays within the bitmap, at 0 when it is empty.
    if (local.x() < 0) c.rx() -= 1;
    if (local.x() >= width()) c.rx() += 1;
    if (local.y() < 0) c.ry() -= 1;
    if (local.y() >= height()) c.ry() += 1;
    c.setX(std::clamp(c.x(), 0, std::max(0, bmp.Width - 1)));
    c.setY(std::clamp(c.y(), 0, std::max(0, bmp.Height - 1)));
    SetCentre(c);
    FStep.start(first ? 300 : 50);
  }
  TPickColorTool& FTool;
  QPoint FCentre, FTarget;
  QPixmap FChequer;
  QTimer FStep;
  bool FStepping = false;
};

TPickColorTool::TPickColorTool(TDesigner& designer) : TDesignerTool(designer) {
  FMagnifierTimer.setSingleShot(true);
  // Fires 150 ms after a press on the bitmap; a pick that has ended by then gets no magnifier.
  QObject::connect(&FMagnifierTimer, &QTimer::timeout, [this] {
    if (!FPicking) return;
    // On Wayland a window cannot be placed: the magnifier is drawn inside.
    const bool popup = QGuiApplication::platformName() != "wayland";
    auto* m = new TMagnifier(*this, popup ? Designer().window() : Designer().viewport(), popup);
    m->SetCentre(FPressBmp);
    const QRect pixel = Designer().BmpToClient(QRect(FPressBmp, QSize(1, 1)));
    const QPoint centreLocal = pixel.center();
    // The magnifier is placed with its middle, which shows FPressBmp, over the pressed pixel; a
    // popup needs global coordinates, a viewport child local ones.
    if (popup) {
      m->move(Designer().viewport()->mapToGlobal(centreLocal) -
              QPoint(TMagnifier::kSize / 2, TMagnifier::kSize / 2));
    } else {
      m->move(centreLocal - QPoint(TMagnifier::kSize / 2, TMagnifier::kSize / 2));
    }
    m->show();
    FMagnifier = m;
  });
}

TPickColorTool::~TPickColorTool() {
  delete FMagnifier.data();
}

TPickColorTool::TMagnifier* TPickColorTool::Magnifier() const {
  return static_cast<TMagnifier*>(FMagnifier.data());
}

std::optional<QCursor> TPickColorTool::Cursor(QPoint, Qt::KeyboardModifiers) {
  return PickCursor();
}

// Points outside the bitmap are ignored.
void TPickColorTool::PickPixel(QPoint b) {
  const TZRKStyleBitmap& bmp = Designer().Bitmap();
  if (b.x() < 0 || b.y() < 0 || b.x() >= bmp.Width || b.y() >= bmp.Height) return;
  const uint32_t px = bmp.Row(b.y())[b.x()];
  // Straight BGRA in memory; colour values are 0x00BBGGRR.
  Color = MakeColor((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
  Alpha = bmp.HasAlpha ? static_cast<uint8_t>(px >> 24) : 255;
  Changed();
}

// Escape passes restore to put back the colour and alpha saved at the press.
void TPickColorTool::EndPick(bool restore) {
  FPicking = false;
  FMagnifierTimer.stop();
  delete FMagnifier.data();
  if (restore) {
    Color = FOldColor;
    Alpha = FOldAlpha;
    Changed();
  }
}

bool TPickColorTool::HandleEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      // A left press always starts a pick, even off the bitmap, and saves the colour so Escape can
      // undo the whole drag.
      if (me->button() != Qt::LeftButton) return false;
      const QPoint p = me->position().toPoint();
      FPicking = true;
      FOldColor = Color;
      FOldAlpha = Alpha;
      Designer().setFocus();
      if (Designer().IsOnBmp(p, true)) {
        FPressBmp = Designer().ClientToBmpI(p);
        // Magnifier cells are 16 client pixels, so from zoom 16 up the view itself is as large and
        // no magnifier is scheduled.
        if (Designer().Zoom() < 16) FMagnifierTimer.start(150);
        PickPixel(FPressBmp);
      }
      return true;
    }
    case QEvent::MouseMove: {
      if (!FPicking) return false;
      auto* me = static_cast<QMouseEvent*>(event);
      const QPoint p = me->position().toPoint();
      const QPoint global = Designer().viewport()->mapToGlobal(p);
      // With the magnifier open the mouse steers it, and a point inside its frame picks the pixel
      // shown there rather than the one under it in the view.
      if (TMagnifier* m = Magnifier()) {
        m->Follow(global);
        const QPoint local = m->mapFromGlobal(global);
        if (m->rect().adjusted(1, 1, -1, -1).contains(local)) {
          PickPixel(m->PixelAt(local));
          return true;
        }
      }
      if (Designer().IsOnBmp(p, true)) PickPixel(Designer().ClientToBmpI(p));
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(event);
      // Releasing the left button keeps the picked colour.
      if (!FPicking || me->button() != Qt::LeftButton) return false;
      EndPick(false);
      return true;
    }
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(event);
      if (FPicking && ke->key() == Qt::Key_Escape) {
        EndPick(true);
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------

TRegionTool::TRegionTool(TDesigner& designer) : TDesignerTool(designer) {
  // The phase walks through the 8 pixels of one 4-on, 4-off dash every 200 ms, so the outline
  // appears to march.
  FDashTimer.setInterval(200);
  QObject::connect(&FDashTimer, &QTimer::timeout, [this] {
    FDashPhase = (FDashPhase + 1) % 8;
    Designer().viewport()->update();
  });
  FDashTimer.start();
}

void TRegionTool::Changed() {
  Designer().viewport()->update();
  if (OnChange) OnChange();
}

THitTest TRegionTool::HitAt(QPoint p) const {
  const TRegionLayout l = LayoutRegion(Region, Designer().BmpOrigin(), Designer().Zoom());
  return HitTest(l, UseMargins, {p.x(), p.y()});
}

std::optional<QCursor> TRegionTool::Cursor(QPoint p, Qt::KeyboardModifiers mods) {
  // Holding Control gives no tool cursor; during a drag the cursor follows the part grabbed at the
  // press, not the point.
  if (mods & Qt::ControlModifier) return std::nullopt;
  using enum THitTest;
  switch (FMode != Mode::None ? FHit : HitAt(p)) {
    case htLeft:
    case htRight:
    case htLeftMargin:
    case htRightMargin:
    case htTopMargin:
    case htBottomMargin:
    case htLeftMarginH:
    case htRightMarginH:
    case htTopMarginH:
    case htBottomMarginH:
      return QCursor(Qt::SizeHorCursor);
    case htTop:
    case htBottom:
      return QCursor(Qt::SizeVerCursor);
    case htTopLeft:
    case htBottomRight:
      return QCursor(Qt::SizeFDiagCursor);
    case htTopRight:
    case htBottomLeft:
      return QCursor(Qt::SizeBDiagCursor);
    case htRegion:
      return QCursor(Qt::SizeAllCursor);
    default:
      return std::nullopt;
  }
}

bool TRegionTool::HandleEvent(QEvent* event) {
  const TZRKStyleBitmap& bmp = Designer().Bitmap();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (me->button() != Qt::LeftButton) return false;
      Designer().setFocus();
      FPress = me->position().toPoint();
      FStart = Region;
      FHit = HitAt(FPress);
      FDrawnNonEmpty = false;
      // Pressing outside the region draws a new one, inside it moves it, and on an edge, corner or
      // margin resizes it.
      if (FHit == THitTest::htNowhere)
        FMode = Mode::Draw;
      else if (FHit == THitTest::htRegion)
        FMode = Mode::Move;
      else
        FMode = Mode::Resize;
      return true;
    }
    case QEvent::MouseMove: {
      if (FMode == Mode::None) return false;
      auto* me = static_cast<QMouseEvent*>(event);
      const QPoint p = me->position().toPoint();
      TRegionState next = Region;
      if (FMode == Mode::Draw) {
        const IRect r = DrawnRegion(Designer().ClientToBmp(FPress), Designer().ClientToBmp(p),
                                    bmp.Width, bmp.Height);
        // A click with no drag leaves the region as it was; once this drag has drawn a non-empty
        // region, shrinking it back to nothing clears the region.
        if (!r.IsEmpty()) {
          next = FStart;
          next.Region = r;
          FDrawnNonEmpty = true;
        } else if (FDrawnNonEmpty) {
          next.Region = {};
        }
      } else if (FMode == Mode::Move) {
        const int z = Designer().Zoom();
        // The mouse offset becomes whole bitmap pixels: at zoom 4, 10 client pixels to the right
        // give lround(2.5) = 3.
        const int dx = static_cast<int>(std::lround(double(p.x() - FPress.x()) / z));
        const int dy = static_cast<int>(std::lround(double(p.y() - FPress.y()) / z));
        next = FStart;
        next.Region = MovedRegion(FStart.Region, dx, dy, bmp.Width, bmp.Height);
      } else {
        next = Resized(FStart, FHit, Designer().ClientToBmp(p), bmp.Width, bmp.Height);
      }
      // Only a real change repaints and calls OnChange.
      if (!(next == Region)) {
        Region = next;
        Changed();
      }
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (FMode == Mode::None || me->button() != Qt::LeftButton) return false;
      FMode = Mode::None;
      return true;
    }
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(event);
      // Escape during a drag restores the state from the press.
      if (FMode != Mode::None && ke->key() == Qt::Key_Escape) {
        FMode = Mode::None;
        Region = FStart;
        Changed();
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

void TRegionTool::Paint(QPainter& p) {
  const TRegionLayout l = LayoutRegion(Region, Designer().BmpOrigin(), Designer().Zoom());
  auto dashed = [&](QColor c, int offset) {
    QPen pen(c, 1);
    pen.setDashPattern({4, 4});
    pen.setDashOffset(FDashPhase + offset);
    return pen;
  };
  p.setRenderHint(QPainter::Antialiasing, false);
  const QRect r(QPoint(l.Region.Left, l.Region.Top),
                QPoint(l.Region.Right - 1, l.Region.Bottom - 1));
  p.setBrush(Qt::NoBrush);
  // White and black dashes offset by 4 fill each other's gaps; no outline is drawn for an empty
  // region, though the margins below still are.
  for (auto [c, off] : {std::pair{QColor(Qt::white), 0}, std::pair{QColor(Qt::black), 4}}) {
    p.setPen(dashed(c, off));
    if (!Region.Region.IsEmpty()) p.drawRect(r);
  }
  if (!UseMargins) return;
  // Margin lines reach kLineOverhang past the region's top and left.
  const int top = l.Region.Top - kLineOverhang, left = l.Region.Left - kLineOverhang;
  for (auto [c, off] : {std::pair{QColor(0x20, 0x60, 0xD0), 0}, std::pair{QColor(Qt::white), 4}}) {
    p.setPen(dashed(c, off));
    if (Region.LeftMargin) p.drawLine(l.LeftLine, top, l.LeftLine, l.Region.Bottom - 1);
    if (Region.RightMargin) p.drawLine(l.RightLine, top, l.RightLine, l.Region.Bottom - 1);
    if (Region.TopMargin) p.drawLine(left, l.TopLine, l.Region.Right - 1, l.TopLine);
    if (Region.BottomMargin) p.drawLine(left, l.BottomLine, l.Region.Right - 1, l.BottomLine);
  }
  static const char* names[4] = {"HANDLE_VL", "HANDLE_HT", "HANDLE_VR", "HANDLE_HB"};
  // Each handle image is drawn at the corner of its handle rectangle from the layout, in the order
  // of names.
  for (int i = 0; i < 4; ++i)
    p.drawImage(QPoint(l.Handles[i].Left, l.Handles[i].Top), ArtImage(names[i]));
}

}  // namespace ostro::styleeditor

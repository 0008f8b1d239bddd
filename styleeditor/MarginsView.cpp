/*
 * Draws a sample rectangle at half the widget's size, with the four DPI margins shown as bars and
 * value labels, and changes a margin by one on each mouse release near an edge. The margins are
 * fetched through FMargins on every paint and click, so the view shows only the empty sample while
 * the getter returns null. Mouse moves store the nearest side in FArrow, and paint uses it to draw
 * a direction arrow. A document notifier repaints the view after every change. TDpiDialog maps its
 * check boxes one to one onto the bits of a TZRKDpiValues set.
 */
#include "styleeditor/MarginsView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "styleeditor/Art.h"

namespace ostro::styleeditor {

TMarginsView::TMarginsView(const TEditorContext& ctx, std::function<TZRKDpiMargins*()> margins,
                           QWidget* parent, TZRKStyleChange change)
    : QWidget(parent), FCtx(ctx), FMargins(std::move(margins)), FChange(std::move(change)) {
  // Tracking is needed so that moves without a pressed button still update FArrow.
  setMouseTracking(true);
  setMinimumSize(120, 90);
  // Any document change repaints the view; the id returned here is the only handle for
  // unregistering the notifier.
  FNotifier = ctx.Doc->AddNotifier([this] { update(); });
}

TMarginsView::~TMarginsView() {
  // The notifier captures this, so it must be removed before the widget is gone.
  FCtx.Doc->RemoveNotifier(FNotifier);
}

// The base rectangle is half the widget in each direction and centred: a 200x100 widget gives (50,
// 25, 100, 50).
QRect TMarginsView::BaseRect() const {
  const int w = width() / 2, h = height() / 2;
  return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

TNearestSide TMarginsView::Nearest(QPoint p) const {
  const QRect b = BaseRect();
  // QRect::right() and bottom() are the last pixels inside the rectangle, not one past them.
  return NearestSide(b.left(), b.top(), b.right(), b.bottom(), p.x(), p.y());
}

void TMarginsView::mouseMoveEvent(QMouseEvent* e) {
  FArrow = Nearest(e->position().toPoint());
  update();
}

void TMarginsView::leaveEvent(QEvent*) {
  FArrow = {};
  update();
}

void TMarginsView::mouseReleaseEvent(QMouseEvent* e) {
  // Ctrl held at release applies the step to all four sides.
  ClickAt(e->position().toPoint(), e->modifiers() & Qt::ControlModifier);
}

void TMarginsView::ClickAt(QPoint p, bool allSides) {
  const TNearestSide n = Nearest(p);
  if (TZRKDpiMargins* m = FMargins(); m && n.Side != TSide::sNone) {
    TZRKSides s = m->Bases();
    // A click inside the rectangle raises the margin and one outside lowers it; with Left = 3, a
    // click just inside the left edge makes it 4.
    const int step = n.Inside ? 1 : -1;
    if (allSides) {
      s.Left += step;
      s.Top += step;
      s.Right += step;
      s.Bottom += step;
    } else {
      // Without Ctrl only the nearest side changes; sNone was already excluded above, so the
      // default case is not reached from here.
      switch (n.Side) {
        case TSide::sLeft:
          s.Left += step;
          break;
        case TSide::sTop:
          s.Top += step;
          break;
        case TSide::sRight:
          s.Right += step;
          break;
        case TSide::sBottom:
          s.Bottom += step;
          break;
        default:
          break;
      }
    }
    m->Set(s, m->Scaling());  // the scaling flags stay
  }
  FCtx.Doc->MarkModified(FChange);
}

void TMarginsView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect b = BaseRect();
  p.setPen(QPen(QColor(0xD1, 0xD1, 0xD1), 1, Qt::DotLine));
  p.setBrush(Qt::white);
  p.drawRect(b);
  TZRKDpiMargins* m = FMargins();
  if (!m) return;
  const TZRKStyleRect inner =
      m->AdjustRect(dv100, {b.left(), b.top(), b.right() + 1, b.bottom() + 1});
  const QRect in(QPoint(inner.Left, inner.Top), QPoint(inner.Right - 1, inner.Bottom - 1));
  const QFontMetrics fm(font());
  struct SideInfo {
    TSide side;
    int value;
  } sides[4] = {{TSide::sLeft, m->LeftBase()},
                {TSide::sRight, m->RightBase()},
                {TSide::sTop, m->TopBase()},
                {TSide::sBottom, m->BottomBase()}};
  for (const SideInfo& s : sides) {
    const bool horz = s.side == TSide::sLeft || s.side == TSide::sRight;
    // A bar is at most a third of the base's width (left and right) or height (top and bottom)
    // thick: with a base width of 90 and a margin of 50 the bar is 30 pixels.
    const int limit = (horz ? b.width() : b.height()) / 3;
    const int t = std::min(std::abs(s.value), limit);
    QRect bar;
    switch (s.side) {
      case TSide::sLeft:
        bar = QRect(in.left(), in.top(), t, in.height());
        break;
      case TSide::sRight:
        // in.right() is the last inner pixel, so the bar starts t pixels before the one past it.
        bar = QRect(in.right() + 1 - t, in.top(), t, in.height());
        break;
      case TSide::sTop:
        bar = QRect(in.left(), in.top(), in.width(), t);
        break;
      default:
        bar = QRect(in.left(), in.bottom() + 1 - t, in.width(), t);
        break;
    }
    if (s.value < 0) {
      // A negative margin grows the rectangle: its bar lies outside the inner one.
      switch (s.side) {
        case TSide::sLeft:
          bar.moveRight(in.left() - 1);
          break;
        case TSide::sRight:
          bar.moveLeft(in.right() + 1);
          break;
        case TSide::sTop:
          bar.moveBottom(in.top() - 1);
          break;
        default:
          bar.moveTop(in.bottom() + 1);
          break;
      }
    }
    // Negative margins are filled red and positive or zero ones grey.
    p.fillRect(bar, s.value < 0 ? QColor(0xD8, 0, 0) : QColor(0x7B, 0x7B, 0x7B));
    // Only values of 1 or more get a plus sign: 0 shows as "0" and -2 as "-2".
    const QString text = s.value >= 1 ? "+" + QString::number(s.value) : QString::number(s.value);
    QPoint mid;
    switch (s.side) {
      case TSide::sLeft:
        mid = QPoint(b.left(), b.center().y());
        break;
      case TSide::sRight:
        mid = QPoint(b.right(), b.center().y());
        break;
      case TSide::sTop:
        mid = QPoint(b.center().x(), b.top());
        break;
      default:
        mid = QPoint(b.center().x(), b.bottom());
        break;
    }
    // The label is padded by 10 pixels in width and 6 in height and centred on the midpoint of the
    // base rectangle's edge.
    QRect label(0, 0, fm.horizontalAdvance(text) + 10, fm.height() + 6);
    label.moveCenter(mid);
    p.setPen(QColor(0xD1, 0xD1, 0xD1));
    p.setBrush(Qt::white);
    p.drawRect(label);
    p.setPen(QColor(0x51, 0x51, 0x51));
    p.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, text);
    // An arrow is drawn only beside the side the mouse is nearest to; its direction shows whether
    // a click there would move the margin inward or outward.
    if (FArrow.Side == s.side) {
      const char* name;
      QPoint at;
      const bool in = FArrow.Inside;
      switch (s.side) {
        case TSide::sLeft:
          // For the left side, a pointer inside gives an arrow pointing right, into the rectangle.
          name = in ? "MARGINS_RIGHT" : "MARGINS_LEFT";
          at = QPoint(label.left() - 12, label.center().y() - 5);
          break;
        case TSide::sRight:
          name = in ? "MARGINS_LEFT" : "MARGINS_RIGHT";
          at = QPoint(label.right() + 2, label.center().y() - 5);
          break;
        case TSide::sTop:
          name = in ? "MARGINS_DOWN" : "MARGINS_UP";
          at = QPoint(label.center().x() - 5, label.top() - 12);
          break;
        default:
          name = in ? "MARGINS_UP" : "MARGINS_DOWN";
          at = QPoint(label.center().x() - 5, label.bottom() + 2);
          break;
      }
      p.drawImage(at, ArtImage(name));
    }
  }
}

TDpiDialog::TDpiDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Layer Dpi");
  auto* top = new QVBoxLayout(this);
  // Captions and object names follow the index order of the DPI values, so box i stands for bit i.
  const char* captions[DpiValueCount] = {"100 %", "125 %", "150 %", "175 %", "200 %"};
  const char* names[DpiValueCount] = {"cb100", "cb125", "cb150", "cb175", "cb200"};
  for (int i = 0; i < DpiValueCount; ++i) {
    FBoxes[i] = new QCheckBox(captions[i]);
    FBoxes[i]->setObjectName(names[i]);
    top->addWidget(FBoxes[i]);
  }
  auto* row = new QHBoxLayout;
  auto* reset = new QPushButton("Reset Dpi");
  auto* ok = new QPushButton("Ok");
  auto* cancel = new QPushButton("Cancel");
  ok->setDefault(true);
  row->addWidget(reset);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  top->addLayout(row);
  // Reset only changes the check boxes to AllDpiValues; nothing is applied until the caller reads
  // Dpi() after Ok.
  connect(reset, &QPushButton::clicked, this, [this] { SetDpi(AllDpiValues); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TZRKDpiValues TDpiDialog::Dpi() const {
  TZRKDpiValues v = 0;
  for (int i = 0; i < DpiValueCount; ++i)
    if (FBoxes[i]->isChecked()) v |= TZRKDpiValues(1u << i);
  return v;
}

void TDpiDialog::SetDpi(TZRKDpiValues dpi) {
  // DpiIn decides for each index whether its box is checked, so every box is overwritten.
  for (int i = 0; i < DpiValueCount; ++i) FBoxes[i]->setChecked(DpiIn(dpi, i));
}

bool TDpiDialog::Execute() {
  // True only when the dialog ends with Ok; Cancel and closing the window both return false.
  return exec() == QDialog::Accepted;
}

}  // namespace ostro::styleeditor

/*
 * Paints a byte block as rows of offset, hex cells and characters on a scroll area. Relayout
 * derives the cells per row from the viewport width and maps rows onto the int scroll bar, scaling
 * the bar when there are too many rows; FirstRow converts back. paintEvent asks RowText only for
 * the visible rows. Resize, wheel and key handling all scroll through ScrollToRow, so the scale is
 * applied in one place.
 */
#include "plugins/viewers/HexView.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "plugins/decode/NumberText.h"

namespace {
constexpr int kMargin = 4;
const char kHex[] = "0123456789ABCDEF";
}  // namespace

TZRKHexView::TZRKHexView(QWidget* parent) : QAbstractScrollArea(parent) {
  QFont f("Courier New");
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  // Falls back to the system fixed font when Courier New is not monospaced, because the columns
  // depend on every character being FCharWidth wide.
  if (!QFontInfo(f).fixedPitch()) f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  setFont(f);
  viewport()->setFont(f);
  viewport()->setBackgroundRole(QPalette::Base);
  setFocusPolicy(Qt::StrongFocus);
  // There is no horizontal scrolling; the width is fitted by choosing the bytes per row.
  horizontalScrollBar()->setRange(0, 0);
  Relayout();
}

void TZRKHexView::SetData(const uint8_t* data, size_t size) {
  FData = TZRKHexBytes();  // the old copy goes first: two large ones never coexist
  FData = TZRKHexBytes(data, size);
  verticalScrollBar()->setValue(0);
  Relayout();
  viewport()->update();
}

int64_t TZRKHexView::RowCount() const {
  return FData.empty() ? 0 : (static_cast<int64_t>(FData.size()) + FBytesPerRow - 1) / FBytesPerRow;
}

int64_t TZRKHexView::FirstRow() const {
  // Scroll value times rows per step, clamped to the last row: with FRowsPerStep 2 and value 5,
  // the view starts at row 10.
  return std::min<int64_t>(int64_t{verticalScrollBar()->value()} * FRowsPerStep,
                           std::max<int64_t>(RowCount() - 1, 0));
}

int TZRKHexView::VisibleRows() const {
  // At least one row even when the viewport is shorter than a line; the inner max keeps the
  // divisor nonzero.
  return std::max(1, (viewport()->height() - kMargin) / std::max(FLineHeight, 1));
}

void TZRKHexView::Relayout() {
  const QFontMetrics fm(viewport()->font());
  FCharWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
  FLineHeight = std::max(1, fm.height());
  FOffsetDigits = ostro::viewers::OffsetDigits(FData.size());
  const int widthChars = (viewport()->width() - 2 * kMargin) / FCharWidth;
  FBytesPerRow = ostro::viewers::BytesPerRow(widthChars, FOffsetDigits);
  const int64_t rows = RowCount();
  // The top row only needs to go as far as the point where the last rows fill the viewport: 100
  // rows with 20 visible give 81 positions, 0 to 80.
  const int64_t scrollRows = std::max<int64_t>(rows - VisibleRows() + 1, 0);
  // Ceiling of scrollRows / 2^30, which keeps the scroll-bar maximum within int: up to 2^30 rows
  // it is one row per unit, and beyond that two, three and so on.
  FRowsPerStep = std::max<int64_t>(1, (scrollRows + (int64_t{1} << 30) - 1) >> 30);
  verticalScrollBar()->setRange(
      0, static_cast<int>(std::max<int64_t>(scrollRows - 1, 0) / FRowsPerStep));
  verticalScrollBar()->setPageStep(
      std::max<int>(1, static_cast<int>(VisibleRows() / FRowsPerStep)));
  verticalScrollBar()->setSingleStep(1);
}

QString TZRKHexView::RowText(int64_t row) const {
  if (row < 0 || row >= RowCount()) return {};
  const size_t start = static_cast<size_t>(row) * FBytesPerRow;
  // The last row may be short; n counts the real bytes on it.
  const size_t n = std::min<size_t>(FBytesPerRow, FData.size() - start);
  QString s = QString::fromUtf16(ostro::viewers::FormatOffset(start, FOffsetDigits).c_str());
  s.reserve(s.size() + 2 + 4 * FBytesPerRow);
  s += QLatin1Char(' ');
  for (size_t i = 0; i < static_cast<size_t>(FBytesPerRow); ++i) {
    if (i < n) {
      const uint8_t b = FData[start + i];
      s += QLatin1Char(kHex[b >> 4]);
      s += QLatin1Char(kHex[b & 15]);
      s += QLatin1Char(' ');
    } else {
      // Missing cells are padded with three spaces so the character column lines up with full
      // rows.
      s += QLatin1String("   ");
    }
  }
  s += QLatin1Char(' ');
  for (size_t i = 0; i < n; ++i) s += QChar(ostro::viewers::ByteChar(FData[start + i]));
  return s;
}

void TZRKHexView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.setFont(viewport()->font());
  const int64_t first = FirstRow();
  // The extra row covers a row that is only partly visible at the bottom.
  const int64_t last = std::min<int64_t>(RowCount(), first + VisibleRows() + 1);
  const int offsetWidth = (2 + FOffsetDigits + 1) * FCharWidth;
  const QColor offsetColor = palette().color(QPalette::PlaceholderText);
  const QColor textColor = palette().color(QPalette::Text);
  int y = kMargin;
  FLastPaintedRows = 0;
  for (int64_t row = first; row < last; ++row, y += FLineHeight) {
    const QString text = RowText(row);
    // The first 2 + FOffsetDigits characters are painted in the offset colour, and the rest in the
    // text colour.
    const int split = 2 + FOffsetDigits;
    p.setPen(offsetColor);
    p.drawText(kMargin, y, offsetWidth, FLineHeight, Qt::AlignLeft | Qt::AlignVCenter,
               text.left(split));
    p.setPen(textColor);
    p.drawText(kMargin + split * FCharWidth, y, viewport()->width(), FLineHeight,
               Qt::AlignLeft | Qt::AlignVCenter, text.mid(split));
    ++FLastPaintedRows;
  }
  // The separator between cells and characters.
  if (RowCount() > 0) {
    // Falls in the middle of the space after the last cell: offset and space, then 3 characters
    // per cell, then half a character.
    const int x =
        kMargin + (2 + FOffsetDigits + 1 + 3 * FBytesPerRow) * FCharWidth + FCharWidth / 2;
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(x, 0, x, viewport()->height());
  }
}

void TZRKHexView::resizeEvent(QResizeEvent* event) {
  // Remembers the top byte rather than the row, because Relayout may change the bytes per row.
  // With top row 10 at 16 bytes per row, byte 160 is kept; at 8 bytes per row the view then moves
  // to row 20.
  const int64_t topByte = FirstRow() * FBytesPerRow;
  QAbstractScrollArea::resizeEvent(event);
  Relayout();
  ScrollToRow(topByte / FBytesPerRow);
}

void TZRKHexView::ScrollToRow(int64_t row) {
  // Negative rows clamp to 0, and rows past the end are clamped by the scroll bar's range.
  verticalScrollBar()->setValue(static_cast<int>(std::max<int64_t>(row, 0) / FRowsPerStep));
}

void TZRKHexView::wheelEvent(QWheelEvent* event) {
  // One wheel notch is 120 units. Smaller deltas fall to the default handling, and each notch
  // moves kWheelRows rows, upward for a positive delta.
  const int steps = event->angleDelta().y() / 120;
  if (steps == 0) return QAbstractScrollArea::wheelEvent(event);
  ScrollToRow(FirstRow() - int64_t{steps} * kWheelRows);
  event->accept();
}

void TZRKHexView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Home:
      if (event->modifiers() & Qt::ControlModifier) return ScrollToRow(0);
      break;
    case Qt::Key_End:
      // Scrolling past the end is clamped to the scroll bar's maximum; keys without Ctrl go to the
      // base handling.
      if (event->modifiers() & Qt::ControlModifier) return ScrollToRow(RowCount());
      break;
    default:
      break;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

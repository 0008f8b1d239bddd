// A hexadecimal byte view: one row per run of bytes with its offset, the
// bytes as two-digit cells and as characters. It owns the bytes it shows,
// lays out as many cells per row as fit its width (at least one) and paints
// only the rows in sight, so its cost does not grow with the data.
#pragma once

#include <QAbstractScrollArea>
#include <cstdint>
#include <vector>

#include "plugins/viewers/HexBytes.h"

class TZRKHexView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TZRKHexView(QWidget* parent = nullptr);

  // Copies the bytes and shows them from offset 0; the previous copy goes.
  void SetData(const uint8_t* data, size_t size);
  const TZRKHexBytes& Data() const { return FData; }

  int BytesPerRow() const { return FBytesPerRow; }
  int OffsetDigits() const { return FOffsetDigits; }
  int64_t RowCount() const;
  int64_t FirstRow() const;
  int VisibleRows() const;
  // The text of a row as painted: offset, cells, characters.
  QString RowText(int64_t row) const;
  // Rows the last paint drew (for tests and benchmarks).
  int LastPaintedRows() const { return FLastPaintedRows; }

  static constexpr int kWheelRows = 3;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Relayout();
  void ScrollToRow(int64_t row);

  TZRKHexBytes FData;
  int FBytesPerRow = 16;
  int FOffsetDigits = 1;
  int FCharWidth = 8;
  int FLineHeight = 16;
  int64_t FRowsPerStep = 1;  // rows per scroll-bar unit (more than one for huge data)
  int FLastPaintedRows = 0;
};

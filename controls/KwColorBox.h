// A colour drop-down: "None", the sixteen basic colours, the system colours
// and "Custom..." (the full colour dialog), each entry a swatch and the
// colour's name without its "cl". A value that has no entry (a custom colour,
// an unknown system reference) is kept as an entry of its own, named by its
// hexadecimal form, so reading the box back never changes a value.
#pragma once

#include <QColor>
#include <QComboBox>
#include <cstdint>
#include <functional>
#include <optional>

class TKwColorBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TKwColorBox(QWidget* parent = nullptr);

  uint32_t Color() const { return FColor; }
  void SetColor(uint32_t value);

  // Asks for a custom colour (default: the platform's colour dialog); an
  // empty answer is Cancel. Tests replace it.
  std::function<std::optional<QColor>(const QColor& initial)> PickCustom;
  // Shows the custom colour choice as if the user had picked "Custom...".
  void ChooseCustom();

  // The square swatch of a value, drawn as the box draws it: clNone is a
  // frame with both diagonals on the window colour.
  static QPixmap Swatch(uint32_t value, int size, const QPalette& palette);

 signals:
  void ColorChanged(uint32_t value);

 private:
  void Chosen(int index);
  int CustomIndex() const { return count() - 1; }

  uint32_t FColor = 0;
};

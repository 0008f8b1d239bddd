/*
 * Fills a combo box with colour entries whose item data holds the 32-bit colour value, and keeps
 * that value in FColor. SetColor finds or inserts the matching entry and emits ColorChanged only
 * when the value differs. User picks arrive through activated and Chosen, which hands the last
 * entry to ChooseCustom and the PickCustom callback.
 */
#include "controls/KwColorBox.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QPainter>

#include "controls/KwColorNames.h"
#include "controls/KwColors.h"

namespace {
// Entries that hold a colour carry it as data; "Custom..." carries none.
constexpr int kValueRole = Qt::UserRole;
}  // namespace

TKwColorBox::TKwColorBox(QWidget* parent) : QComboBox(parent) {
  setObjectName(QStringLiteral("KwColorBox"));
  setMaxVisibleItems(20);
  const int side = fontMetrics().height();
  setIconSize(QSize(side, side));
  // Every entry gets a square swatch one font line high, its caption and the value under
  // kValueRole; separators and "Custom..." carry no value, so searches skip them.
  auto add = [this, side](uint32_t value) {
    addItem(QIcon(Swatch(value, side, palette())), KwColorCaption(value),
            QVariant::fromValue<uint>(value));
  };
  add(kKwNoColor);
  for (const TKwNamedColor& c : KwBasicColors()) add(c.Value);
  insertSeparator(count());
  for (const TKwNamedColor& c : KwSystemColors()) add(c.Value);
  insertSeparator(count());
  addItem(QStringLiteral("Custom..."));
  PickCustom = [this](const QColor& initial) -> std::optional<QColor> {
    const QColor chosen = QColorDialog::getColor(initial, this, QStringLiteral("Color"));
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  };
  // FColor starts at 0, so this only selects the black entry (clBlack is 0x000000) and emits
  // nothing.
  SetColor(0);
  // The box may be narrower than its longest name; the list never is.
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(9);
  // Widens the popup list to its widest entry plus a 24-pixel margin.
  view()->setMinimumWidth(view()->sizeHintForColumn(0) + 24);
  connect(this, &QComboBox::activated, this, &TKwColorBox::Chosen);
}

QPixmap TKwColorBox::Swatch(uint32_t value, int size, const QPalette& palette) {
  QPixmap pixmap(size, size);
  const QColor color = KwColorFromValue(value, palette);
  // An invalid colour, as clNone gives, takes the Base colour as fill and gets the crossed frame
  // below.
  pixmap.fill(color.isValid() ? color : palette.color(QPalette::Base));
  QPainter p(&pixmap);
  p.setPen(palette.color(QPalette::Text));
  p.drawRect(0, 0, size - 1, size - 1);
  if (!color.isValid()) {
    p.drawLine(0, 0, size - 1, size - 1);
    p.drawLine(0, size - 1, size - 1, 0);
  }
  return pixmap;
}

void TKwColorBox::SetColor(uint32_t value) {
  int found = -1;
  // Stops before "Custom...", the last entry, which never carries a value.
  for (int i = 0; i < CustomIndex(); ++i) {
    const QVariant data = itemData(i, kValueRole);
    if (data.isValid() && data.toUInt() == value) {
      found = i;
      break;
    }
  }
  if (found < 0) {
    // A colour of its own goes just before "Custom...", once.
    const int side = iconSize().height();
    insertItem(CustomIndex(), QIcon(Swatch(value, side, palette())), KwColorCaption(value),
               QVariant::fromValue<uint>(value));
    // After the insert "Custom..." has moved down by one, so the new entry sits at CustomIndex() -
    // 1.
    found = CustomIndex() - 1;
  }
  // Compared before FColor is overwritten, so selecting the present value again, as a cancelled
  // custom pick does, emits nothing.
  const bool changed = value != FColor;
  FColor = value;
  setCurrentIndex(found);
  if (changed) emit ColorChanged(value);
}

void TKwColorBox::ChooseCustom() {
  const QColor initial = KwColorFromValue(FColor, palette());
  // Without a PickCustom callback the pick counts as cancelled.
  const std::optional<QColor> chosen =
      PickCustom ? PickCustom(initial.isValid() ? initial : Qt::white) : std::nullopt;
  if (chosen && chosen->isValid())
    SetColor(KwValueFromColor(*chosen));
  else
    SetColor(FColor);  // back on the entry the box had
}

void TKwColorBox::Chosen(int index) {
  if (index == CustomIndex()) {
    ChooseCustom();
    return;
  }
  const QVariant data = itemData(index, kValueRole);
  if (data.isValid()) SetColor(data.toUInt());
}

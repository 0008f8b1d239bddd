#include "controls/KwColors.h"

#include "platform/SystemColors.h"

namespace {

// System colour indices with a palette role of the same meaning.
bool PaletteRole(uint32_t index, QPalette::ColorRole& role) {
  switch (index) {
    case 4:   // menu
    case 15:  // button face
    case 30:  // menu bar
      role = QPalette::Button;
      return true;
    case 5:  // window
      role = QPalette::Base;
      return true;
    case 7:  // menu text
    case 8:  // window text
      role = QPalette::Text;
      return true;
    case 13:  // highlight
    case 29:  // menu highlight
      role = QPalette::Highlight;
      return true;
    case 14:  // highlight text
      role = QPalette::HighlightedText;
      return true;
    case 16:  // button shadow
      role = QPalette::Mid;
      return true;
    case 17:  // grey text
      role = QPalette::PlaceholderText;
      return true;
    case 18:  // button text
      role = QPalette::ButtonText;
      return true;
    case 20:  // button highlight
      role = QPalette::Light;
      return true;
    case 21:  // 3D dark shadow
      role = QPalette::Shadow;
      return true;
    case 22:  // 3D light
      role = QPalette::Midlight;
      return true;
    case 23:  // info text
      role = QPalette::ToolTipText;
      return true;
    case 24:  // info background
      role = QPalette::ToolTipBase;
      return true;
    default:
      return false;
  }
}

}  // namespace

QColor KwColorFromValue(uint32_t value, const QPalette& palette) {
  if (value == kKwNoColor) return {};
  if ((value & 0xFF000000u) == 0xFF000000u) {
    QPalette::ColorRole role;
    if (PaletteRole(value & 0xFF, role)) return palette.color(QPalette::Active, role);
    value = ostro::platform::ResolveColor(value);
  }
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

uint32_t KwValueFromColor(const QColor& color) {
  return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
         static_cast<uint32_t>(color.blue()) << 16;
}

QColor KwReadableTextOn(const QColor& background) {
  // Relative luminance with the sRGB weights, on the plain channel values:
  // enough to choose between black and white.
  const double luminance =
      0.2126 * background.redF() + 0.7152 * background.greenF() + 0.0722 * background.blueF();
  return luminance > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

#include "dockstyles/QtStyleServices.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <string>

#include "dockstyles/core/DockStyles.h"
#include "platform/SystemColors.h"

using namespace ostro::dockstyles;

namespace {

// Moves each RGB channel linearly from a (t 0) to b (t 1) and gives an opaque result; with t 0.18,
// a channel going from 0.0 to 1.0 becomes 0.18.
QColor Mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Tells the registry whenever the application's palette or theme changes.
class TThemeWatcher final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Only events sent to the application object count; events for other objects pass without a
    // check.
    if (watched == qApp && (e->type() == QEvent::ApplicationPaletteChange ||
                            e->type() == QEvent::ThemeChange || e->type() == QEvent::StyleChange)) {
      try {
        DockStyles().CheckStyleChange();
      } catch (...) {
        // A style that cannot repaint keeps its old look; nothing crosses
        // the event loop.
      }
    }
    // Returning false lets every event go on to its receiver.
    return false;
  }
};

}  // namespace

// Alpha is not carried either way: ToQColor gives an opaque colour and FromQColor drops the alpha
// channel.
QColor ToQColor(TZRKColorValue c) {
  return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

TZRKColorValue FromQColor(const QColor& c) {
  return MakeColor(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                   static_cast<uint8_t>(c.blue()));
}

QPalette TZRKQtStyleServices::Palette() const {
  // FPalette is not owned, so a palette passed to SetPalette must outlive its use or be unset with
  // SetPalette(nullptr).
  return FPalette ? *FPalette : QGuiApplication::palette();
}

std::u16string TZRKQtStyleServices::ThemeKey() const {
  const QPalette p = Palette();
  std::u16string key = u"Qt";
  for (QPalette::ColorRole role :
       {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text, QPalette::Button,
        QPalette::ButtonText, QPalette::Highlight, QPalette::HighlightedText, QPalette::Mid}) {
    // Only Active-group colours are used. QColor::name gives "#rrggbb", so the key reads
    // "Qt:#rrggbb:…" with nine parts.
    const std::string hex = p.color(QPalette::Active, role).name().toStdString();
    key += u':';
    key.append(hex.begin(), hex.end());
  }
  return key;
}

TZRKColorValue TZRKQtStyleServices::StyleColor(int ordinal) const {
  const QPalette p = Palette();
  const QColor button = p.color(QPalette::Active, QPalette::Button);
  const QColor accent = p.color(QPalette::Active, QPalette::Highlight);
  QColor c;
  // Hot and pressed buttons sit 18% and 35% of the way from the button colour to the accent;
  // ordinals 7 to 10 all give the window colour.
  switch (ordinal) {
    case 0:  // scBorder
      c = p.color(QPalette::Active, QPalette::Mid);
      break;
    case 1:  // scButtonDisabled
      c = p.color(QPalette::Disabled, QPalette::Button);
      break;
    case 2:  // scButtonFocused
      c = accent;
      break;
    case 3:  // scButtonHot
      c = Mix(button, accent, 0.18);
      break;
    case 4:  // scButtonNormal
      c = button;
      break;
    case 5:  // scButtonPressed
      c = Mix(button, accent, 0.35);
      break;
    case 6:  // scEdit
      c = p.color(QPalette::Active, QPalette::Base);
      break;
    case 7:   // scGenericBackground
    case 8:   // scPanel
    case 9:   // scSplitter
    case 10:  // scWindow
      c = p.color(QPalette::Active, QPalette::Window);
      break;
    default:
      // Any other ordinal returns clFallbackRed at once.
      return clFallbackRed;
  }
  return FromQColor(c);
}

TZRKColorValue TZRKQtStyleServices::StyleFontColor(int ordinal) const {
  const QPalette p = Palette();
  const QColor text = p.color(QPalette::Active, QPalette::WindowText);
  const QColor window = p.color(QPalette::Active, QPalette::Window);
  QColor c;
  switch (ordinal) {
    case 0:   // sfButtonTextDisabled
    case 11:  // sfWindowTextDisabled
      c = p.color(QPalette::Disabled, QPalette::WindowText);
      break;
    case 1:  // sfButtonTextFocused
      c = p.color(QPalette::Active, QPalette::HighlightedText);
      break;
    case 2:  // sfButtonTextHot
    case 3:  // sfButtonTextNormal
    case 4:  // sfButtonTextPressed
      c = p.color(QPalette::Active, QPalette::ButtonText);
      break;
    case 5:   // sfCaptionTextInactive
    case 10:  // sfTabTextInactiveNormal
      // Inactive caption and tab text is the window text moved 30% toward the window colour, which
      // dims it against its background.
      c = Mix(text, window, 0.3);
      break;
    case 7:  // sfEditBoxTextNormal
      c = p.color(QPalette::Active, QPalette::Text);
      break;
    case 6:   // sfCaptionTextNormal
    case 8:   // sfPanelTextNormal
    case 9:   // sfTabTextActiveNormal
    case 12:  // sfWindowTextNormal
      c = text;
      break;
    default:
      // Ordinals outside 0 to 12 return clFallbackRed.
      return clFallbackRed;
  }
  return FromQColor(c);
}

bool TZRKQtStyleServices::ElementColor(int group, int32_t part, int colorKind,
                                       TZRKColorValue& out) const {
  // Push buttons (group 0): normal, hot, pressed, disabled, defaulted.
  if (group != 0 || part < 0 || part > 4) return false;
  const QPalette p = Palette();
  const QColor button = p.color(QPalette::Active, QPalette::Button);
  const QColor accent = p.color(QPalette::Active, QPalette::Highlight);
  switch (colorKind) {
    case 0:  // BorderColor
      // Hot (1) and pressed (2) buttons take the accent as border and the others take Mid;
      // defaulted (4) gets the same colours as normal in every kind.
      out = FromQColor(part == 1 || part == 2 ? accent : p.color(QPalette::Active, QPalette::Mid));
      return true;
    case 1:  // FillColor
      out = FromQColor(part == 1   ? Mix(button, accent, 0.18)
                       : part == 2 ? Mix(button, accent, 0.35)
                                   : button);
      return true;
    case 2:  // TextColor
      // Only the disabled part (3) takes the disabled group's button text.
      out = FromQColor(
          p.color(part == 3 ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText));
      return true;
    default:
      return false;
  }
}

TZRKColorValue TZRKQtStyleServices::ResolveSystemColor(TZRKColorValue color) const {
  // A value whose top byte is not 0xFF comes back unchanged; otherwise its low byte picks the
  // system colour.
  if ((color >> 24) != 0xFF) return color;
  const QPalette p = Palette();
  switch (color & 0xFF) {
    case siWindow:
      return FromQColor(p.color(QPalette::Active, QPalette::Base));
    case siWindowText:
      return FromQColor(p.color(QPalette::Active, QPalette::Text));
    case siHighlight:
      return FromQColor(p.color(QPalette::Active, QPalette::Highlight));
    case siHighlightText:
      return FromQColor(p.color(QPalette::Active, QPalette::HighlightedText));
    case siBtnFace:
      return FromQColor(p.color(QPalette::Active, QPalette::Button));
    case siBtnShadow:
      return FromQColor(p.color(QPalette::Active, QPalette::Mid));
    case siGrayText:
      return FromQColor(p.color(QPalette::Disabled, QPalette::WindowText));
    case siBtnText:
      return FromQColor(p.color(QPalette::Active, QPalette::ButtonText));
    case siBtnHighlight:
      return FromQColor(p.color(QPalette::Active, QPalette::Light));
    default:
      // System colours with no palette role here are answered by the fixed services.
      return FixedStyleServices().ResolveSystemColor(color);
  }
}

TZRKQtStyleServices& InstallQtStyleServices() {
  static TZRKQtStyleServices services;
  static QPointer<QObject> watcher;
  // This runs on every call, so calling again makes this service the one in use once more.
  SetStyleServices(&services);
  // The QPointer turns null when its application destroys the watcher, so a later call under a new
  // QApplication installs a fresh one. No watcher is made before qApp exists.
  if (!watcher && qApp) {
    watcher = new TThemeWatcher(qApp);
    qApp->installEventFilter(watcher);
  }
  return services;
}

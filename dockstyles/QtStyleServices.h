// The platform's visual-style service answered from the Qt palette: style
// colours, font colours, element colours and system colours come from the
// application palette (the accent is Highlight, its text HighlightedText,
// windows Window, edits Base, and so on), so a style that names them follows
// the desktop, dark ones too. Installed once, it also watches the
// application for palette and theme changes and asks the style registry to
// check them, which repaints every style bound to a dock site.
#pragma once

#include <QPalette>

#include "dockstyles/core/StyleServices.h"

class TZRKQtStyleServices final : public ostro::dockstyles::TZRKStyleServices {
 public:
  bool Enabled() const override { return true; }
  bool CustomStyleActive() const override { return true; }
  std::u16string ActiveStyleName() const override { return u"Qt"; }
  // The palette's colours: any change of them is a new theme.
  std::u16string ThemeKey() const override;

  TZRKColorValue StyleColor(int ordinal) const override;
  TZRKColorValue StyleFontColor(int ordinal) const override;
  bool ElementColor(int group, int32_t part, int colorKind, TZRKColorValue& out) const override;
  TZRKColorValue ResolveSystemColor(TZRKColorValue color) const override;

  // The palette answered from; the application's unless one is set (tests).
  QPalette Palette() const;
  void SetPalette(const QPalette* palette) { FPalette = palette; }

 private:
  const QPalette* FPalette = nullptr;
};

// Installs the Qt service (once) and the watcher of palette and theme
// changes on the running application. Call after QApplication exists.
TZRKQtStyleServices& InstallQtStyleServices();

// A 0x00BBGGRR colour as a QColor and back.
QColor ToQColor(TZRKColorValue c);
TZRKColorValue FromQColor(const QColor& c);

// What a program needs to let the user choose the docking style: the names
// of the registered styles, one painter shared by the program's dock
// managers, applying a style by name (with "VS2012Dark" the whole
// application gets a dark palette, and leaves it again with any other
// style), and a View-menu list of the styles with the current one checked.
//
//   ostro::dockstyles::UseDockStyles(manager);              // paint with the styles
//   ostro::dockstyles::ApplyDockStyle(savedName);           // "" or unknown: the default
//   view->addMenu(ostro::dockstyles::CreateDockStyleMenu(
//       tr("Docking Style"), window, [](const QString& n) { /* store n */ }));
//
// Everything here runs on the user-interface thread.
#pragma once

#include <QPalette>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QWidget;
class TZRKDockManager;
class TZRKStyleDockPainter;

namespace ostro::dockstyles {

// The registered styles in registration order ("VS2005", "VS2010", "VS2012",
// "VS2012Dark", "VS2012Blue", "VCLStyle" and any added later).
QStringList DockStyleNames();
// The name of the default style ("VS2012").
QString DefaultDockStyleName();

// The painter every manager given to UseDockStyles paints with. Created on
// first use (with the Qt palette service installed), bound to the default
// style.
TZRKStyleDockPainter& ApplicationDockPainter();

// Paints the manager's sites with the application painter from now on; the
// manager is forgotten when it is destroyed.
void UseDockStyles(TZRKDockManager* manager);

// Binds the application painter to the named style (compared without regard
// to case) and repaints every manager using it. An empty or unknown name, or
// a style that fails to load, gives the default style; the answer is the
// name of the style now in use. "VS2012Dark" also sets a dark palette for the
// whole application; any other style puts back the palette it had before.
QString ApplyDockStyle(const QString& name);
// The name of the style in use.
QString CurrentDockStyleName();

// The dark palette used with "VS2012Dark".
QPalette DarkDockPalette();

// Called with the chosen style's name after the user picked it in a menu.
using TDockStyleChosen = std::function<void(const QString& name)>;
// Adds one checkable, exclusive action per style to menu (the current one
// checked); choosing one applies it and calls chosen. The checks follow
// ApplyDockStyle calls made elsewhere too.
void FillDockStyleMenu(QMenu* menu, TDockStyleChosen chosen);
// A ready menu with that title, filled as above, owned by parent.
QMenu* CreateDockStyleMenu(const QString& title, QWidget* parent, TDockStyleChosen chosen);

}  // namespace ostro::dockstyles

// The editor's own pictures, drawn by this program: the region tool's margin
// handles, the margins view's arrows, the colour-pick cursor, the command
// icons and the program icon. Each is made once, on first use.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QString>

namespace ostro::styleeditor {

// "HANDLE_VL", "HANDLE_VR", "HANDLE_HT", "HANDLE_HB": 8 x 8, premultiplied.
// "MARGINS_LEFT", "MARGINS_UP", "MARGINS_RIGHT", "MARGINS_DOWN": 11 x 11.
// Throws std::runtime_error for a name it does not know.
const QImage& ArtImage(const QString& name);
// "PICK_CURSOR": a pipette whose tip is the hot spot.
const QCursor& PickCursor();
// Icons of commands: "new", "open", "save", "cut", "copy", "paste",
// "color-layer", "stretch-layer", "center-layer", "tile-layer", "zoom",
// "dpi", "reload", "element", "style", "app".
QIcon ArtIcon(const QString& name);

}  // namespace ostro::styleeditor

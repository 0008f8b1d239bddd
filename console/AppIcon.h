// The program's icon: a dark rounded tile with log lines, the newest one
// highlighted. The same picture as console/app/icons/ostrolog.svg, drawn in
// code so that the window and the tray get crisp pixmaps at every size
// without an SVG renderer.
#pragma once

#include <QIcon>
#include <QImage>

namespace ostro::console {

QImage ProgramIconImage(int size);
QIcon ProgramIcon();

}  // namespace ostro::console

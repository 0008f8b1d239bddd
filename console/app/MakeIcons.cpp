// ostrolog-make-icons OUTDIR: writes the program's icon as PNG files of the
// sizes a desktop looks for (ostrolog-console-SIZE.png). The PNGs in
// console/app/icons were made with it; run it again after changing the
// picture in console/AppIcon.cpp (and keep ostrolog-console.svg in step).
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "console/AppIcon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ostrolog-make-icons OUTDIR\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString name = QStringLiteral("%1/ostrolog-console-%2.png").arg(argv[1]).arg(size);
    if (!ostro::console::ProgramIconImage(size).save(name)) {
      std::fprintf(stderr, "cannot write %s\n", name.toUtf8().constData());
      return 1;
    }
  }
  return 0;
}

// console-look [--dark] [--size WxH] [--focus TITLE]: the main window as the
// program shows it, with a dark palette on request, for looking at it under a
// virtual screen (a producer may send to it as to the program). --focus
// selects the first line of the first page whose title starts with TITLE as
// soon as one arrives, so that its details and viewer show.
#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QTimer>
#include <cstring>
#include <memory>

#include "console/LogTree.h"
#include "console/MainLogConsole.h"
#include "console/MiscDataModule.h"
#include "console/core/LogTreeItem.h"
#include "logmsg/LogMessage.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Ostrolog"));
  bool dark = false;
  int width = 0, height = 0;
  QString focus;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dark") == 0) dark = true;
    if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
      std::sscanf(argv[++i], "%dx%d", &width, &height);
    if (std::strcmp(argv[i], "--focus") == 0 && i + 1 < argc)
      focus = QString::fromLocal8Bit(argv[++i]);
  }
  if (dark) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2b2d30));
    p.setColor(QPalette::WindowText, QColor(0xdfe1e5));
    p.setColor(QPalette::Base, QColor(0x1e1f22));
    p.setColor(QPalette::AlternateBase, QColor(0x26282b));
    p.setColor(QPalette::Text, QColor(0xdfe1e5));
    p.setColor(QPalette::Button, QColor(0x2f3134));
    p.setColor(QPalette::ButtonText, QColor(0xdfe1e5));
    p.setColor(QPalette::Light, QColor(0x26282b));
    p.setColor(QPalette::Midlight, QColor(0x3a3c40));
    p.setColor(QPalette::Mid, QColor(0x45484d));
    p.setColor(QPalette::Dark, QColor(0x1a1b1e));
    p.setColor(QPalette::Highlight, QColor(0x2f65ca));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0x2b2d30));
    p.setColor(QPalette::ToolTipText, QColor(0xdfe1e5));
    p.setColor(QPalette::PlaceholderText, QColor(0x8c8f94));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6f737a));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6f737a));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6f737a));
    app.setPalette(p);
  }
  TMiscDataModule dataModule;
  TZRKMainLogConsole window(dataModule);
  if (width > 0 && height > 0) window.resize(width, height);
  window.show();
  QTimer poll;
  if (!focus.isEmpty()) {
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
      TLogTree* frame = window.LogTrees().Count() > 0 ? window.LogTrees().Get(0) : nullptr;
      if (!frame) return;
      for (TZRKLogTreeItem* item = frame->Core().First(); item; item = frame->Core().Next(item))
        if (item->MessagePtr() &&
            QString::fromStdU16String(item->MessagePtr()->Title()).startsWith(focus)) {
          frame->SelectItem(item);
          poll.stop();
          return;
        }
    });
    poll.start(200);
  }
  return app.exec();
}

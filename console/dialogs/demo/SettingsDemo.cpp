// ostro_settings_demo options|about [--notes]
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstring>

#include "console/dialogs/AboutBox.h"
#include "console/dialogs/OptionsDialog.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Ostrolog");
  QApplication::setApplicationVersion("0.1.0");
  // Only an exact first argument "about" picks the about box; anything else, or no argument, opens
  // the options dialog. "--notes" counts only as the second argument.
  const bool about = argc > 1 && std::strcmp(argv[1], "about") == 0;
  const bool notes = argc > 2 && std::strcmp(argv[2], "--notes") == 0;
  QMainWindow main;
  main.setWindowTitle("Ostrolog Console");
  main.resize(900, 600);
  main.show();
  TZRKConsoleGlobalOptions options;
  options.SetRestoreHotKey(0xC052);
  // The dialog opens 200 ms after the event loop starts, so the main window shows first. The
  // lambda captures locals of main by reference; they stay alive through app.exec(), and quitting
  // after the modal call ends the program.
  QTimer::singleShot(200, [&] {
    if (about) {
      // The first module uses the program's own path, so its row shows the name with the file. The
      // skipped file appears last with "(not loaded)".
      TZRKAboutBox::Execute({{"Built-in viewers", QCoreApplication::applicationFilePath(), 1, 0,
                              "Ostrolog", "Text, list, bitmap, data set, hex and table viewers"},
                             {"Charts", "/usr/lib/ostrolog/Viewers/libcharts.so", 2, 3,
                              "Example Author", "Counter and watch graphs"}},
                            {{"/usr/lib/ostrolog/Viewers/libold.so",
                              "The module exports neither GetZRKPlugin nor _GetZRKPlugin"}},
                            &main);
    } else {
      TZRKOptionsDialog dialog(options, &main);
      // With --notes, both notes are forced visible.
      if (notes)
        dialog.SetEnvironment(false, "System-wide hotkeys are not available in a Wayland session");
      dialog.exec();
    }
    app.quit();
  });
  return app.exec();
}

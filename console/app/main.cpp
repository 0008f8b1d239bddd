// OstrologConsole: the live log console.
//
// Start-up order matters: the single-instance lock is taken before anything
// else, so a second start ends without opening a receiving window or
// touching the first one's files; it only passes "--restore" or
// "--toggle-ignore" on when given. Then the display is checked, the settings
// are read, and the main window is made. SIGTERM and SIGINT close the window
// with the normal closing steps, so the layout, views and settings are saved.
#include <fcntl.h>
#include <unistd.h>
#include <QApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "console/ConsoleApplication.h"
#include "console/ConsoleCommands.h"
#include "console/MainLogConsole.h"
#include "console/MiscDataModule.h"
#include "console/ProcessHeap.h"
#include "platform/SingleInstance.h"

namespace {

int gSignalPipe[2] = {-1, -1};

void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(gSignalPipe[1], &byte, 1);
  errno = saved;
}

bool HasDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return true;  // the user chose one (offscreen, vnc, ...)
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// Routes SIGTERM and SIGINT to the event loop through a pipe.
void WatchSignals(TZRKMainLogConsole& window) {
  if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    char buffer[16];
    while (::read(gSignalPipe[0], buffer, sizeof buffer) > 0) {
    }
    window.CloseForGood();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

// Opens the file once the window is on screen and drawn, so that its pages
// and panels stand behind the progress of a long load (they are not redrawn
// while it runs). A window that is not shown within a second (started
// hidden in the tray) opens it all the same.
void OpenOnceShown(TZRKMainLogConsole& window, const QString& file) {
  class Opener final : public QObject {
   public:
    Opener(TZRKMainLogConsole& window, QString file)
        : QObject(&window), FWindow(window), FFile(std::move(file)) {
      window.installEventFilter(this);
      QTimer::singleShot(1000, this, [this] { Open(); });
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
      // The first paint: open right after it.
      if (watched == &FWindow && event->type() == QEvent::Paint)
        QTimer::singleShot(0, this, [this] { Open(); });
      return false;
    }

   private:
    void Open() {
      if (FDone) return;
      FDone = true;
      FWindow.removeEventFilter(this);
      FWindow.Commands().OpenFile(FFile);
      deleteLater();
    }
    TZRKMainLogConsole& FWindow;
    QString FFile;
    bool FDone = false;
  };
  new Opener(window, file);
}

}  // namespace

int main(int argc, char** argv) {
  ostro::console::UseOneHeapArena();
  ostro::platform::SingleInstance instance;
  try {
    if (!instance.Acquire()) {
      if (auto request = ostro::platform::InstanceRequestFromArguments(argc, argv))
        return instance.Send(*request) ? 0 : 1;
      return 0;
    }
  } catch (const ostro::platform::SingleInstanceError& e) {
    std::fprintf(stderr, "OstrologConsole: %s (%s)\n", e.what(), e.Reason().c_str());
    return 1;
  }
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "OstrologConsole: no display (DISPLAY and WAYLAND_DISPLAY are not set); "
                 "to receive messages without one, run ostrolog-record\n");
    return 1;
  }

  TZRKConsoleApplication app(argc, argv);
  std::unique_ptr<TMiscDataModule> dataModule;
  std::unique_ptr<TZRKMainLogConsole> window;
  try {
    dataModule = std::make_unique<TMiscDataModule>();
    window = std::make_unique<TZRKMainLogConsole>(*dataModule);
  } catch (const std::exception& e) {
    TZRKConsoleApplication::ShowFatal(QString::fromUtf8(e.what()));
    return 1;
  }
  app.SetMainWindow(window.get());
  window->ServeInstance(instance);
  WatchSignals(*window);
  window->show();
  // A log file given on the command line (the desktop's "Open with").
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    OpenOnceShown(*window, QString::fromLocal8Bit(argv[i]));
    break;
  }
  const int status = app.exec();
  app.SetMainWindow(nullptr);
  window.reset();  // saves the views and the options
  dataModule->WriteSettings();
  return status;
}

// Vantrel, the docking-style editor.
#include <QApplication>
#include <QMessageBox>

#include "styleeditor/Art.h"
#include "styleeditor/MainForm.h"

namespace {

// No exception leaves the event loop: it is shown and the program goes on.
class TApplication : public QApplication {
 public:
  using QApplication::QApplication;
  // Every event goes through here, so a std::exception thrown by any handler is caught here
  // instead of ending the event loop.
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      // The message box uses the application's display name as its title and the exception's text
      // as the message.
      QMessageBox::critical(activeWindow(), applicationDisplayName(), QString::fromUtf8(e.what()));
    }
    // A caught exception makes the event count as not handled; other exception types are not
    // caught here.
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  TApplication::setApplicationName("Vantrel");
  TApplication::setApplicationDisplayName("ZRK-Tavrin Style Editor");
  TApplication::setDesktopFileName("vantrel");
  TApplication::setWindowIcon(ostro::styleeditor::ArtIcon("app"));
  ostro::styleeditor::TMainForm form;
  const QStringList args = app.arguments();
  // The first command-line argument, if any, is opened as a document before the window is shown.
  if (args.size() > 1) form.Document().Open(args.at(1).toStdString());
  // Setting this environment variable shows the window at its normal size instead of maximised.
  if (qEnvironmentVariableIsSet("VANTREL_NORMAL_WINDOW"))
    form.show();
  else
    form.showMaximized();
  return app.exec();
}

// Feeds arbitrary bytes to the dock manager's loader with real widgets
// (offscreen): a form with a site, a box holding a second site, a panel
// holding a third, four panels and a plain control, all named so documents
// can name them. Any input must end in a loaded arrangement or a clean
// failure ("Invalid layout XML", "Invalid zone kind", the XML reader's error),
// and after it: no widget its own ancestor, sound zone trees, every floating
// site holding a panel, no window larger than the desktop, painting that
// ends, and a written document that loads again and then writes the same
// (floating windows compared by size: a platform may nudge their place).
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

#include "docksite/DockManager.h"
#include "docksite/DockPanel.h"
#include "docksite/DockSite.h"
#include "docksite/FloatingForm.h"
#include "foundation/Stream.h"
#include "xml/XmlDocument.h"

namespace {

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_dock_apply: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// The application lives as long as the process (it is never freed: freeing
// it among the other statics at exit goes wrong).
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void EnsureApplication() {
  if (qApp) return;
  qInstallMessageHandler(Quiet);  // the offscreen platform's notes on every window
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_dock_apply";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

struct Harness {
  std::unique_ptr<QWidget> Form;
  TZRKDockManager* Manager = nullptr;
  TZRKDockSite *Site = nullptr, *Inner = nullptr, *Nested = nullptr;
  QWidget* Box = nullptr;

  Harness() {
    Form = std::make_unique<QWidget>();
    Form->setObjectName("Form");
    Form->resize(480, 320);
    auto* layout = new QVBoxLayout(Form.get());
    Manager = new TZRKDockManager(Form.get());
    Site = new TZRKDockSite(Form.get(), Manager);
    Site->setObjectName("Site");
    layout->addWidget(Site);
    Box = new QWidget(Form.get());
    Box->setObjectName("Box");
    auto* boxLayout = new QVBoxLayout(Box);
    Inner = new TZRKDockSite(Box, Manager);
    Inner->setObjectName("Inner");
    boxLayout->addWidget(Inner);
    layout->addWidget(Box);
    std::vector<TZRKDockPanel*> panels;
    for (const char* name : {"A", "B", "C", "D"}) {
      auto* p = new TZRKDockPanel(Site, name);
      p->SetCaption(name);
      panels.push_back(p);
    }
    auto* outer = new TZRKDockPanel(Site, "Outer");
    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    Nested = new TZRKDockSite(holder, Manager);
    Nested->setObjectName("Nested");
    Nested->setProperty("zrkOwner", QVariant::fromValue<QObject*>(Form.get()));
    holderLayout->addWidget(Nested);
    outer->SetControl(holder);
    auto* info = new QLabel("info", Form.get());
    info->setObjectName("lblInfo");
    Form->show();
    Site->DockPanel(panels[0], nullptr, TZRKDockAlign::daClient);
    Site->DockPanel(outer, nullptr, TZRKDockAlign::daRight);
    Site->DockPanel(panels[2], Site->ZoneOf(panels[0]), TZRKDockAlign::daClient);
    Inner->DockPanel(panels[1], nullptr, TZRKDockAlign::daClient);
    Site->FloatPanel(panels[3], QRect(100, 100, 200, 150));
    QApplication::processEvents();
  }

  ~Harness() {
    Form.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Returns the error text of a failed load, empty when it loaded.
  std::string Load(const void* data, size_t size) {
    std::string error;
    try {
      ostro::ViewStream stream(data, size);
      Manager->LoadFromStream(stream);
    } catch (const EZRKDockManager& e) {
      error = e.what();
    } catch (const EZRKXmlError& e) {
      error = e.what();
    }
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return error.empty() ? error : "failed: " + error;
  }

  std::string Save() {
    ostro::MemoryStream s;
    Manager->SaveToStream(s);
    return std::string(reinterpret_cast<const char*>(s.Data()), s.Length());
  }

  void Check(const std::string& input, bool paint) {
    for (QWidget* w : Form->findChildren<QWidget*>()) {
      int steps = 0;
      for (QWidget* p = w; p && steps < 1000; p = p->parentWidget()) ++steps;
      if (steps >= 1000) Fail("a widget is its own ancestor", input);
    }
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    std::vector<QWidget*> windows{Form.get()};
    for (TZRKDockSite* s : Manager->Sites()) {
      s->Relayout();
      const std::string fault = s->CheckSanity();
      if (!fault.empty()) Fail(("unsound tree: " + fault).c_str(), input);
      if (s->IsFloating()) {
        if (s->Panels().empty()) Fail("a floating site without panels", input);
        windows.push_back(s->FloatingForm());
      }
    }
    for (QWidget* w : windows) {
      if (w->width() > std::max(desktop.width(), 2000) ||
          w->height() > std::max(desktop.height(), 2000))
        Fail("a window larger than the desktop", input);
      if (!paint) continue;
      QImage image(w->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
      w->render(&image);
    }
  }
};

std::string WithoutPlaces(const std::string& text) {
  static const std::regex places(" left=\"-?[0-9]+\" top=\"-?[0-9]+\"");
  return std::regex_replace(text, places, "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureApplication();
  Harness h;
  const std::string input(reinterpret_cast<const char*>(data), size);
  h.Load(data, size);
  h.Check(input, true);
  // What the load left writes a document that loads; once the sites it names
  // have taken back their forms' panels, it reads back the same.
  std::string saved = h.Save();
  std::string error = h.Load(saved.data(), saved.size());
  if (!error.empty()) Fail(("a written layout fails to load: " + error).c_str(), saved);
  saved = h.Save();
  error = h.Load(saved.data(), saved.size());
  if (!error.empty()) Fail(("a written layout fails to load: " + error).c_str(), saved);
  h.Check(saved, false);
  if (WithoutPlaces(h.Save()) != WithoutPlaces(saved))
    Fail("a written layout reads back differently",
         input + "\n--- written:\n" + saved + "\n--- again:\n" + h.Save());
  return 0;
}

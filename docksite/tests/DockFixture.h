// A form with a manager and a site, shown offscreen, and helpers to click,
// save and load. Every test that changes the arrangement checks the sanity of
// every site of the manager afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>

#include "docksite/DockManager.h"
#include "docksite/DockPanel.h"
#include "docksite/DockSite.h"
#include "docksite/FloatingForm.h"
#include "foundation/Stream.h"
#include "xml/XmlDocument.h"

class DockTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char arg0[] = "docksite_tests";
    static char* argv[] = {arg0, nullptr};
    if (!qApp) new QApplication(argc, argv);
  }

  void SetUp() override {
    Form = std::make_unique<QWidget>();
    Form->setObjectName("Form");
    Form->resize(800, 500);
    auto* layout = new QVBoxLayout(Form.get());
    layout->setContentsMargins(0, 0, 0, 0);
    Manager = new TZRKDockManager(Form.get());
    Site = new TZRKDockSite(Form.get(), Manager);
    Site->setObjectName("Site");
    layout->addWidget(Site);
  }

  void TearDown() override {
    Form.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TZRKDockPanel* AddPanel(const char* name, TZRKDockSite* home = nullptr) {
    auto* p = new TZRKDockPanel(home ? home : Site, name);
    p->SetCaption(name);
    return p;
  }

  void Show() {
    Form->show();
    QApplication::processEvents();
    Site->Relayout();
  }

  std::string Save() {
    ostro::MemoryStream s;
    Manager->SaveToStream(s);
    return std::string(reinterpret_cast<const char*>(s.Data()), s.Length());
  }

  void Load(const std::string& xml) {
    ostro::ViewStream s(xml.data(), xml.size());
    Manager->LoadFromStream(s);
    QApplication::processEvents();
  }

  void ExpectSane() {
    for (TZRKDockSite* s : Manager->Sites())
      EXPECT_EQ(s->CheckSanity(), "") << s->objectName().toStdString();
  }

  // Sends a press and release (or a double click) to whatever widget of the
  // site lies at pos (site coordinates).
  void Click(const QPoint& pos, bool twice = false) {
    // Captions, tabs and splitters belong to the site; the slide-out frame is
    // a child of its own.
    QWidget* target = Site;
    for (QWidget* w = Site->childAt(pos); w; w = w->parentWidget())
      if (w->parentWidget() == Site) {
        if (!w->inherits("TZRKDockPanel")) target = w;
        break;
      }
    const QPoint local = target->mapFrom(Site, pos);
    const QPoint global = Site->mapToGlobal(pos);
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
      QMouseEvent e(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
      QApplication::sendEvent(target, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (twice) {
      send(QEvent::MouseButtonDblClick, Qt::LeftButton);
      send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    QApplication::processEvents();
  }

  // Drags with the mouse inside the site (site coordinates).
  void DragInSite(const QPoint& from, const QPoint& to) {
    auto send = [&](QEvent::Type type, const QPoint& p, Qt::MouseButtons buttons) {
      QMouseEvent e(type, p, Site->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
      QApplication::sendEvent(Site, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
  }

  // Lets animations and deferred work run until pred holds (or a generous
  // deadline passes, and the test's own checks then fail).
  template <class Pred>
  static void WaitUntil(Pred pred) {
    QElapsedTimer timer;
    timer.start();
    while (!pred() && timer.elapsed() < 5000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
  }

  // Loads a document that may be bad: only the layout's and the XML reader's
  // errors may come out. Returns the error text, empty when it loaded.
  std::string LoadAnything(const std::string& xml) {
    try {
      Load(xml);
    } catch (const EZRKDockManager& e) {
      QApplication::processEvents();
      return e.what();
    } catch (const EZRKXmlError& e) {
      QApplication::processEvents();
      return e.what();
    }
    return {};
  }

  // Every floating window of the manager, as live widgets.
  std::vector<TZRKFloatingForm*> FloatingForms() {
    std::vector<TZRKFloatingForm*> out;
    for (TZRKDockSite* s : Manager->Sites())
      if (s->IsFloating()) out.push_back(s->FloatingForm());
    return out;
  }

  // Paints the form and every floating window as the screen would, after
  // checking that no window is larger than the desktop.
  void RenderAll() {
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    std::vector<QWidget*> windows{Form.get()};
    for (TZRKFloatingForm* f : FloatingForms()) windows.push_back(f);
    for (QWidget* w : windows) {
      ASSERT_LE(w->width(), std::max(desktop.width(), 2000));
      ASSERT_LE(w->height(), std::max(desktop.height(), 2000));
      QImage image(w->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
      w->render(&image);
    }
  }

  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }

  std::unique_ptr<QWidget> Form;
  TZRKDockManager* Manager = nullptr;
  TZRKDockSite* Site = nullptr;
};

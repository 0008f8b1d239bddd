// Vantrel walked through as a user would, for screenshots under a virtual
// screen: a step every two seconds (at 1, 3, 5, ... s), so that shots taken
// at 2, 4, 6, ... s show the result of each:
//   2 start; 4 "Create New Style"; 6 VS2012Dark loaded, a colour in Details;
//   8 the "Color" dialog; 10 the colour changed; 12 a margin raised in the
//   margins view; 14 the save dialog; 16 saved; 18 another style; 20 the open
//   dialog; 22 the saved style reopened; 24 "Layer Dpi"; 26 "Options";
//   28 the close question; 30 the designer zoomed on a region.
//   shot --at 2,4,...,30 OUT -- build/bench/styleeditor/vantrel-look FOLDER
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <vector>

#include "styleeditor/LayerView.h"
#include "styleeditor/MainForm.h"
#include "styleeditor/MarginsView.h"
#include "styleeditor/NewStyleDialog.h"

using namespace ostro::styleeditor;

namespace {

// Returns the index of the inspector row with the given name, or 0 when no row matches, so an
// unknown name selects the first row.
int Row(TMainForm& w, const QString& name) {
  for (int i = 0; i < w.Inspector()->ItemCount(); ++i)
    if (w.Inspector()->Item(i)->Name() == name) return i;
  return 0;
}

// The row is looked up only after the element is selected, so Row searches the inspector rows of
// that element.
void Show(TMainForm& w, const QString& elem, const QString& prop) {
  w.SelectElements({elem});
  w.Inspector()->SetActiveRow(Row(w, prop));
  w.Inspector()->setFocus();
}

// Compares each button's text with its '&' mnemonic markers removed, so a button labelled "&Ok"
// matches "Ok"; returns null when no button matches.
QPushButton* Button(QWidget* dlg, const QString& text) {
  for (QPushButton* b : dlg->findChildren<QPushButton*>())
    if (b->text().remove('&') == text) return b;
  return nullptr;
}

// The dialog shown, also where no window manager makes it the active one.
QWidget* Modal() {
  // A visible modal QDialog is searched for first, then any visible message box, and only then
  // does it fall back to Qt's active modal widget.
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(t); d && d->isVisible() && d->isModal()) return d;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<QMessageBox*>(t); b && b->isVisible()) return b;
  return QApplication::activeModalWidget();
}

// Types a path into a file dialog's name field and presses Enter.
void Type(QFileDialog* dlg, const QString& path) {
  if (auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit")) {
    edit->setFocus();
    edit->setText(path);
    QTest::keyClick(edit, Qt::Key_Return);
  }
}

// Posts f to the event loop with no delay, so the current timer callback returns before f runs. If
// f opens a dialog with its own event loop, the step timer keeps firing inside that loop, and the
// next step finds the dialog through Modal().
void Later(std::function<void()> f) {
  QTimer::singleShot(0, qApp, std::move(f));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Without a folder argument the style is saved to and reopened from the temporary directory.
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
  const QString file = folder + "/mystyle.xml";
  TMainForm w;
  w.showMaximized();
  // Step k runs at 1 + 2k seconds: step 0 (at 1 s) does nothing, and the fifteenth step runs at 29
  // s, before the shot at 30 s.
  std::vector<std::function<void()>> steps = {
      [] {},
      [&] { Later([&] { w.Action("actNew")->trigger(); }); },
      [&] {
        if (auto* dlg = qobject_cast<TNewDialog*>(Modal())) {
          for (int i = 0; i < dlg->List()->count(); ++i)
            if (dlg->List()->item(i)->text() == "VS2012Dark") dlg->List()->setCurrentRow(i);
          Later([dlg] { Button(dlg, "Ok")->click(); });
        }
        // The 500 ms delay lets the posted Ok click and the loading of the chosen style run before
        // the colour row is shown.
        QTimer::singleShot(500, [&] { Show(w, "Panel", "ActiveTextColor"); });
      },
      [&] { Later([&] { w.Inspector()->ItemDialog(Row(w, "ActiveTextColor")); }); },
      [&] {
        QWidget* dlg = Modal();
        if (!dlg) return;
        if (auto* edit = dlg->findChild<QLineEdit*>("edtStr")) {
          edit->setFocus();
          edit->selectAll();
          // The text is selected first, so the typed value replaces the old one instead of being
          // appended; Return then applies it.
          QTest::keyClicks(edit, "$00FF0000");
          QTest::keyClick(edit, Qt::Key_Return);
        }
        if (QPushButton* b = Button(dlg, "Close")) b->click();
      },
      [&] {
        Show(w, "Panel", "CaptionContent");
        if (auto* v = w.findChild<TMarginsView*>()) {
          const QRect r = v->BaseRect();
          // The click goes to the child widget under the centre of the base rectangle, if there is
          // one, at a point 2 pixels inside its left edge. The point is mapped into that child's
          // coordinates.
          QWidget* target = v->childAt(r.center()) ? v->childAt(r.center()) : v;
          const QPoint p = target->mapFrom(v, QPoint(r.left() + 2, r.center().y()));
          QTest::mouseMove(target, p);
          QTest::mouseClick(target, Qt::LeftButton, {}, p);
          QTest::mouseMove(target, p);
        }
      },
      [&] { Later([&] { w.Action("actSaveAs")->trigger(); }); },
      [&] {
        if (auto* dlg = qobject_cast<QFileDialog*>(Modal())) Type(dlg, file);
      },
      [&] {
        Later([&] { w.Action("actNew")->trigger(); });
        // 300 ms later the new-style dialog is open, and its first style is chosen.
        QTimer::singleShot(300, [&] {
          if (auto* dlg = qobject_cast<TNewDialog*>(Modal())) {
            dlg->List()->setCurrentRow(0);
            Button(dlg, "Ok")->click();
          }
        });
      },
      [&] { Later([&] { w.Action("actOpen")->trigger(); }); },
      [&] {
        if (auto* dlg = qobject_cast<QFileDialog*>(Modal())) Type(dlg, file);
        QTimer::singleShot(300, [&] { Show(w, "Panel", "ActiveTextColor"); });
      },
      [&] {
        Show(w, "Panel", "ActiveCaption");
        Later([&] {
          if (TLayerView* v = w.LayerViewFrame()) {
            v->setFocus();
            w.Action("actLayerDpiDialog")->trigger();
          }
        });
      },
      [&] {
        // Closes the Layer Dpi dialog opened by the previous step before Options is opened.
        if (QWidget* dlg = Modal()) static_cast<QDialog*>(dlg)->reject();
        Later([&] { w.Action("actOptions")->trigger(); });
      },
      [&] {
        if (QWidget* dlg = Modal()) static_cast<QDialog*>(dlg)->reject();
        // Marking the document modified makes closing the window ask the question that the next
        // step cancels.
        w.Document().MarkModified();
        Later([&] { w.close(); });
      },
      [&] {
        // Cancel keeps the window open, so the designer can still be shown in the last shot.
        if (auto* box = qobject_cast<QMessageBox*>(Modal()))
          box->button(QMessageBox::Cancel)->click();
        Show(w, "Panel", "ActiveCaption");
        if (TLayerView* v = w.LayerViewFrame())
          for (int i = 0; i < v->ElemState().LayerCount(); ++i)
            if (auto* l = dynamic_cast<TZRKRegionLayerBase*>(v->ElemState().Layers(i))) {
              v->SelectIds({l->Id()});
              const auto& g = l->Region();
              w.Designer()->ShowRegion(QRect(g.Left(), g.Top(), g.Width(), g.Height()));
              break;
            }
      },
  };
  // The first step runs from the single shot at 1 s, which then starts the 2 s timer. Once next
  // reaches the end, the timer keeps firing but does nothing.
  size_t next = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (next < steps.size()) {
      // Logs which dialog is up as each step begins, which shows on stderr when a step finds no
      // dialog.
      QWidget* m = Modal();
      std::fprintf(stderr, "step %zu, dialog: %s\n", next,
                   m ? m->metaObject()->className() : "none");
      steps[next++]();
    }
  });
  QTimer::singleShot(1000, [&] {
    steps[next++]();
    timer.start(2000);
  });
  return app.exec();
}

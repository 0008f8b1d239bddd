// viewer-gallery [--select N] [--modules FOLDER]
// Sample messages on the left, the viewer panel on the right, as the console
// shows them; selecting a message shows it in viewer 0 of its subtype.
#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QSplitter>
#include <QStatusBar>

#include "plugins/console/ConsolePluginManager.h"
#include "plugins/console/IconImages.h"
#include "plugins/console/ViewerPanel.h"
#include "plugins/demo/SampleMessages.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int select = 0;
  std::vector<std::string> folders;
  // Each option consumes the next argument, so the loop stops one short of the end: a trailing
  // option without a value is ignored, and atoi turns a non-number after --select into 0.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--select")
      select = std::atoi(argv[++i]);
    else if (std::string(argv[i]) == "--modules")
      folders.push_back(argv[++i]);
  }
  QMainWindow window;
  window.setWindowTitle("Ostrolog viewer gallery");
  TZRKConsolePluginManager::Options options;
  options.ModuleFolders = folders;
  TZRKConsolePluginManager manager(&window, options);

  auto* split = new QSplitter(&window);
  auto* list = new QListWidget(split);
  auto* panel = new TZRKViewerPanel(split);
  panel->AttachForms(&manager);
  split->setStretchFactor(1, 1);
  split->setSizes({300, 900});
  window.setCentralWidget(split);

  const auto messages = SampleMessages();
  for (const auto& m : messages) {
    const TZRKConsoleSubType* s = manager.GetSubType(m->MessageSubType().AsGUID());
    const QString caption =
        s ? QString::fromStdU16String(s->Name()) : QStringLiteral("(no viewer)");
    auto* item = new QListWidgetItem(
        ZRKSubtypeIcon(manager.GetIconForSubType(m->MessageSubType().AsGUID())),
        caption + ": " + QString::fromStdU16String(m->Title()).section('\n', 0, 0).left(60), list);
    // Items keep raw pointers into messages, which lives until main returns.
    item->setData(Qt::UserRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(m.get())));
  }
  // Connected before the row is set below, so that first selection already fills the panel and the
  // status bar.
  QObject::connect(list, &QListWidget::currentItemChanged, panel, [&](QListWidgetItem* item) {
    panel->UpdateViewer(
        item ? reinterpret_cast<const TZRKLogMessage*>(item->data(Qt::UserRole).value<quintptr>())
             : nullptr);
    window.statusBar()->showMessage(QStringLiteral("%1 subtypes registered, %2 plug-ins")
                                        .arg(manager.SubTypeCount())
                                        .arg(manager.GetPluginsCount()));
  });
  // Clamping keeps the row inside the list: with the 20 sample messages, --select 99 picks row 19.
  list->setCurrentRow(std::clamp(select, 0, list->count() - 1));
  window.resize(1200, 700);
  window.show();
  const int rc = app.exec();
  // The manager, declared after window, is destroyed before it, while the panel lives on as the
  // window's child; detaching here happens while the manager still exists.
  panel->Detach();
  return rc;
}

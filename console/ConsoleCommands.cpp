// The commands' wiring: the actions' handlers and enabling rules, the menus,
// the toolbar and the pop-up menus, and running long work with progress.
// The commands themselves are in ConsoleCommandsFiles.cpp,
// ConsoleCommandsNavigation.cpp and ConsoleCommandsEdits.cpp.
#include "console/ConsoleCommands.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProgressDialog>
#include <QSocketNotifier>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <thread>

#include "console/CollectorPump.h"
#include "console/ConsoleActions.h"
#include "console/ErrorReporter.h"
#include "console/LogTree.h"
#include "console/MainLogConsole.h"
#include "console/MiscDataModule.h"
#include "console/QtText.h"
#include "console/commands/BackgroundColors.h"
#include "console/core/ConsoleSubtypes.h"
#include "console/forms/AutoViewDialogs.h"
#include "console/forms/ExportForm.h"
#include "console/forms/FindDialog.h"
#include "console/forms/GotoTimeDialog.h"
#include "console/forms/ProgressWorker.h"
#include "dockstyles/DockStyleChoice.h"
#include "export/ExportSettings.h"
#include "logmsg/Subtypes.h"
#include "plugins/core/BuiltInSubtypes.h"
#include "reception/LogCollector.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/MTreeItem.h"
#include "views/ViewCategory.h"

using ostro::console::Q;
using ostro::console::U;

namespace {

// Where the two Help commands lead.
const char kSiteUrl[] = "https://halvard.example.org/";
const char kWikiUrl[] = "https://halvard.example.org/wiki/Ostrolog_tutorial";

// Draws a 16x16 menu icon for a background colour packed with red in the low byte, green in the
// next and blue in the third. kNoColor gets a white box with grey diagonal hatching instead. Both
// kinds get a grey border.
QIcon ColorSwatch(uint32_t color) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const QRect box(0, 0, 15, 15);
  if (color == kNoColor) {
    painter.fillRect(box, Qt::white);
    painter.setPen(QColor(160, 160, 160));
    // Lines start every 4 pixels from k = -16 and each runs from (k, 16) up to (k + 16, 0), so
    // after clipping to the pixmap the diagonals cover the whole box.
    for (int k = -16; k < 16; k += 4) painter.drawLine(k, 16, k + 16, 0);
  } else {
    // Unpacks the low three bytes; for example 0x0000FF gives pure red and 0xFF0000 gives pure
    // blue, while the top byte is ignored.
    painter.fillRect(box, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
  }
  painter.setPen(QColor(128, 128, 128));
  // A stroked rectangle is one pen width larger than its size, so the 15x15 box with a 1-pixel pen
  // reaches pixel 15 and frames the whole pixmap.
  painter.drawRect(box);
  return QIcon(pixmap);
}

// Draws a bookmark badge: a blue rounded square with n in bold white, centred. It serves as the
// icon of the numbered bookmark actions and, through FrameCreated, as each tree's bookmark image.
QIcon BookmarkImage(int n) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0x2b, 0x6c, 0xd4));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  // n runs 0 to 9 everywhere in this file, so the text is a single digit that fits the 16-pixel
  // square.
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(n));
  return QIcon(pixmap);
}

}  // namespace

// Parented to the window so Qt deletes it with the window. The constructor installs the
// standard-dialog prompts, chains onto the log's new-message callback, builds actions, toolbar and
// menus, wires existing trees and sets the first enabled states.
TZRKConsoleCommands::TZRKConsoleCommands(TZRKMainLogConsole& window)
    : QObject(&window), FWindow(window) {
  setObjectName(QStringLiteral("ConsoleCommands"));
  QWidget* parent = &window;
  FPrompts.Question = [parent](const QString& title, const QString& text) {
    auto answer = QMessageBox::question(parent, title, text,
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Any result other than Yes or No, such as Escape, counts as Cancel.
    return answer == QMessageBox::Yes ? ansYes : answer == QMessageBox::No ? ansNo : ansCancel;
  };
  FPrompts.Text = [parent](const QString& title, const QString& prompt,
                           const QString& value) -> std::optional<QString> {
    bool ok = false;
    QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, value, &ok);
    // ok is false only when the dialog is cancelled; an accepted empty string is still returned as
    // a value, not as Cancel.
    if (!ok) return std::nullopt;
    return text;
  };
  // Save mode accepts a new name and appends .lgl when none is typed; open mode needs an existing
  // file. Cancel or no selection returns an empty string, which Prompts treats as Cancel.
  FPrompts.LogFileName = [parent](bool save) {
    const QString filter = QStringLiteral("ZRK Log file (*.lgl)");
    QFileDialog dialog(parent, save ? QStringLiteral("Save As") : QStringLiteral("Open"), {},
                       filter);
    dialog.setDefaultSuffix(QStringLiteral("lgl"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
  };
  // The find dialog reads and writes the window's settings storage, captured here by pointer once.
  TKwIniFile* settings = &window.FDataModule.IniStorage();
  FPrompts.Find = [parent, settings](const TZRKSeacrhFormResult& last) {
    return TZRKFindDialog::Execute(last, parent, settings);
  };
  // The dialog starts from the current colour (white for kNoColor), and the chosen QColor is
  // packed back as in ColorSwatch. For example, RGB (255, 128, 0) becomes 0x0080FF. An invalid
  // colour means the dialog was cancelled.
  FPrompts.Color = [parent](uint32_t current) -> std::optional<uint32_t> {
    QColor initial = current == kNoColor
                         ? QColor(Qt::white)
                         : QColor(current & 0xFF, (current >> 8) & 0xFF, (current >> 16) & 0xFF);
    QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid()) return std::nullopt;
    return uint32_t(chosen.red()) | uint32_t(chosen.green()) << 8 | uint32_t(chosen.blue()) << 16;
  };
  FPrompts.Export = [parent]() { return TZRKExportForm::Execute(parent); };
  FPrompts.Time = [parent](double current) { return TZRKGotoTimeDialog::Execute(current, parent); };

  // Every message taken in (live or from a file) changes the log.
  TZRKLogCollector& log = FWindow.Log();
  // Keeps the handler installed before and calls it after marking the log modified, so this hook
  // adds to the earlier one instead of replacing it.
  auto previous = log.OnNewMessage;
  log.OnNewMessage = [this, previous](TZRKLogCollector& sender, TZRKLogMessage& message) {
    FModified = true;
    if (previous) previous(sender, message);
  };

  // Order matters: BuildToolBar and BuildMenus look actions up by name and attach menus to them,
  // so binding comes first. UpdateStates last sees the finished toolbar, including FColorMenu.
  CreateActions();
  BuildToolBar();
  BuildMenus();
  // Wires up the trees the window already has at this point.
  for (TLogTree* frame : FWindow.LogTrees().Items()) FrameCreated(frame);
  UpdateStates();
}

TZRKConsoleCommands::~TZRKConsoleCommands() = default;

// Every action bound in CreateActions and every menu entry here runs its body through the window
// error reporter's Guard.
void TZRKConsoleCommands::Guard(const std::function<void()>& body) {
  FWindow.Errors().Guard(body);
}

// The active page's tree, or null when none is active; callers check it before use.
TLogTree* TZRKConsoleCommands::Frame() const {
  return FWindow.CurrentFrame();
}

// --- Actions -----------------------------------------------------------------------

void TZRKConsoleCommands::CreateActions() {
  // Bind returns the bound QAction; the bookmark loop below uses it to set the tag and icon.
  TZRKConsoleActions& a = FWindow.Actions();
  // Wraps each command in Guard before binding, so the handlers below need no error handling of
  // their own.
  auto bind = [&](const char* name, std::function<void()> body) {
    a.Bind(name, this, [this, body] { Guard(body); });
  };
  bind("actOpen", [this] { OpenWithDialog(); });
  bind("actSave", [this] { Save(); });
  bind("actSaveAs", [this] { SaveAs(); });
  bind("actExport", [this] { Export(); });
  bind("actEditTitle", [this] {
    TLogTree* frame = Frame();
    TZRKLogTreeItem* item = frame ? frame->FocusedItem() : nullptr;
    // Works on the focused item, not the selected one, and only when it carries a message. The
    // prompt is pre-filled with the current title, and Cancel leaves the title as it is.
    if (!item || !item->MessagePtr()) return;
    if (auto text = FPrompts.Text(QStringLiteral("Edit message title"),
                                  QStringLiteral("Message title:"), Q(item->MessagePtr()->Title())))
      EditTitle(*text);
  });
  bind("actAddComment", [this] {
    // Does nothing while the processes tree has no top-level items; otherwise Cancel in the prompt
    // adds nothing.
    if (FWindow.ProcessesTree()->topLevelItemCount() == 0) return;
    if (auto text = FPrompts.Text(QStringLiteral("Comment editor"),
                                  QStringLiteral("Please, type your comment"), QString()))
      AddComment(*text);
  });
  bind("actAddSeparator", [this] { AddSeparator(); });
  bind("actDeleteItem", [this] { DeleteSelection(); });
  bind("actClearThis", [this] {
    // Clearing changes which commands apply, so the enabled states are recomputed at once.
    FWindow.ClearLogTrees();
    UpdateStates();
  });
  bind("actCloseView", [this] {
    TZRKLogView* view = FWindow.CurrentView();
    // The root view is never closed, and nothing is closed when no trees are open.
    if (view && !view->Root() && FWindow.LogTrees().Count() > 0) FWindow.CloseView(view);
  });
  bind("actCloseOtherViews", [this] { CloseOtherViews(); });
  bind("actCloseAllViews", [this] { CloseAllViews(); });
  bind("actFirst", [this] { Navigate(stFirst); });
  bind("actPrev", [this] { Navigate(stPrevious); });
  bind("actNext", [this] { Navigate(stNext); });
  bind("actLast", [this] { Navigate(stLast); });
  bind("actFind", [this] { FindWithDialog(); });
  bind("actFindNext", [this] { FindAgain(false); });
  bind("actFindPrevious", [this] { FindAgain(true); });
  bind("actGotoToBeginOfMethod", [this] { GotoBeginOfMethod(); });
  bind("actGotoToEndOfMethod", [this] { GotoEndOfMethod(); });
  bind("actGotoMethod", [this] { ShowMethodBrowser(); });
  bind("actGotoTime", [this] {
    TLogTree* frame = Frame();
    TZRKLogTreeItem* item = frame ? frame->SelectedItem() : nullptr;
    // The dialog starts from the selected message's send time, or 0 when nothing with a message is
    // selected. A false GotoTime only means no message of this view is that late.
    const double current = item && item->MessagePtr() ? item->MessagePtr()->DateTimeSent() : 0;
    if (auto time = FPrompts.Time(current)) {
      if (!GotoTime(*time))
        FWindow.Errors().Report(
            QStringLiteral("No message of this view was sent at or after that time."));
    }
  });
  bind("actClearBookmarks", [this] { ClearBookmarks(); });
  // Makes ten numbered pairs, actToggleBookmark0..9 and actGotoBookmark0..9, each tagged with its
  // number and given its badge. n is copied into each lambda, so every action keeps its own slot.
  for (int n = 0; n < 10; ++n) {
    const std::string toggle = "actToggleBookmark" + std::to_string(n);
    const std::string go = "actGotoBookmark" + std::to_string(n);
    QAction* t = a.Bind(toggle.c_str(), this, [this, n] { Guard([&] { ToggleBookmark(n); }); });
    t->setProperty("tag", n);
    t->setIcon(BookmarkImage(n));
    QAction* g = a.Bind(go.c_str(), this, [this, n] { Guard([&] { GotoBookmark(n); }); });
    g->setProperty("tag", n);
    g->setIcon(BookmarkImage(n));
  }
  bind("actNewView", [this] { NewView(); });
  bind("actCloneView", [this] { CloneView(); });
  bind("actEditView", [this] { EditView(); });
  bind("actAddCategory", [this] {
    if (auto name = FPrompts.Text(QStringLiteral("Name for View Category"),
                                  QStringLiteral("Type here name for category"), QString()))
      AddCategory(*name);
  });
  bind("actEditCategory", [this] {
    TZRKMTreeItem* item = SelectedCategoryItem();
    if (!item) return;
    if (auto name = FPrompts.Text(QStringLiteral("Name for View Category"),
                                  QStringLiteral("Type here name for category"),
                                  Q(item->Category()->Caption())))
      RenameCategory(*name);
  });
  bind("actRemoveCategory", [this] {
    if (!SelectedCategoryItem()) return;
    const TZRKAnswer answer = FPrompts.Question(
        QStringLiteral("Confirmation"),
        QStringLiteral("Are you really want to delete Category? \r\nNOTE: This action will delete "
                       "all child categories and views."));
    if (answer == ansYes) RemoveCategory();
  });
  bind("actEditCutstomAutoViews", [this] {
    TZRKAutoViewList list(FWindow.AutoViews(), FWindow.ViewsTree(), &FWindow);
    list.exec();
  });
  bind("actDuration", [this] { ShowDurationReport(); });
  bind("actWatchGraphic", [this] { ShowWatchGraph(); });
  bind("actVisitSite", [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kSiteUrl))); });
  bind("actWiki", [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kWikiUrl))); });

  // Icons come from the current style, so they follow the platform; Find prefers the theme's
  // edit-find icon and falls back to a style icon.
  const QStyle* style = QApplication::style();
  a["actOpen"]->setIcon(style->standardIcon(QStyle::SP_DialogOpenButton));
  a["actSave"]->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
  a["actClearView"]->setIcon(style->standardIcon(QStyle::SP_DialogResetButton));
  a["actFind"]->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"),
                                         style->standardIcon(QStyle::SP_FileDialogContentsView)));
  a["actFirst"]->setIcon(style->standardIcon(QStyle::SP_MediaSkipBackward));
  a["actPrev"]->setIcon(style->standardIcon(QStyle::SP_MediaSeekBackward));
  a["actNext"]->setIcon(style->standardIcon(QStyle::SP_MediaSeekForward));
  a["actLast"]->setIcon(style->standardIcon(QStyle::SP_MediaSkipForward));
  a["actDeleteItem"]->setIcon(style->standardIcon(QStyle::SP_TrashIcon));
  a["actAddSeparator"]->setIcon(style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
  a["actAddComment"]->setIcon(style->standardIcon(QStyle::SP_FileDialogDetailedView));
  // The colour action's icon is the swatch of the fifth predefined background colour.
  a["actSetBgColor"]->setIcon(ColorSwatch(BackgroundColors()[4].Value));
  a["actAutoScroll"]->setIcon(style->standardIcon(QStyle::SP_ArrowDown));
  a["actExpanded"]->setIcon(style->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton));
  a["actSelectEntries"]->setIcon(style->standardIcon(QStyle::SP_FileDialogListView));
}

void TZRKConsoleCommands::FrameCreated(TLogTree* frame) {
  // Negative numbers get an empty icon instead of a badge.
  frame->SetBookmarkImageProvider([](int n) { return n >= 0 ? BookmarkImage(n) : QIcon(); });
  // The current node follows the user's clicks.
  connect(frame, &TLogTree::Clicked, this, [this, frame](TZRKLogTreeItem* item) {
    // A click on empty space gives a null item and leaves the current node as it was.
    if (item) FWindow.CurrentNode() = TZRKLogTreeItemRef(item);
    (void)frame;
  });
  // A new focused message can change many rules in UpdateStates, so all of them are recomputed.
  connect(frame, &TLogTree::FocusedMessageChanged, this,
          [this](TZRKLogMessage*) { UpdateStates(); });
}

// Recomputes every enabled and checked state from scratch, so it can be called after any change.
// While loading, most file, edit and view commands are off. The log counts as empty when either
// IsEmpty says so or its message list is empty.
void TZRKConsoleCommands::UpdateStates() {
  TZRKConsoleActions& a = FWindow.Actions();
  TLogTree* frame = Frame();
  const bool loading = FWindow.IsLoading();
  const bool empty = FWindow.Log().IsEmpty() || FWindow.Log().MessageList().empty();
  const bool selection = frame && frame->HasSelection();
  const bool focused = frame && frame->FocusedItem();
  a["actOpen"]->setEnabled(!loading);
  // Save needs a current file name; without one only Save As is offered.
  a["actSave"]->setEnabled(!loading && !FWindow.FileName().empty());
  a["actSaveAs"]->setEnabled(!loading);
  a["actExport"]->setEnabled(!loading && !empty);
  a["actDeleteItem"]->setEnabled(!loading && selection);
  a["actAddComment"]->setEnabled(!loading && !empty && selection);
  a["actAddSeparator"]->setEnabled(!loading && !empty && selection);
  a["actEditTitle"]->setEnabled(focused);
  a["actGotoMethod"]->setEnabled(!empty);
  bool anyBookmark = false;
  for (int n = 0; n < 10; ++n) {
    // A slot counts as set when the window's Bookmark(n) converts to true. Its toggle shows as
    // checked, its Goto is enabled only when set, and the parent Goto and Clear need at least one
    // set slot.
    const bool set = static_cast<bool>(FWindow.Bookmark(n));
    anyBookmark = anyBookmark || set;
    QAction* toggle = a[("actToggleBookmark" + std::to_string(n)).c_str()];
    toggle->setEnabled(focused);
    toggle->setChecked(set);
    a[("actGotoBookmark" + std::to_string(n)).c_str()]->setEnabled(set);
  }
  a["actToggleBookmark"]->setEnabled(focused);
  a["actGotobookmark"]->setEnabled(anyBookmark);
  a["actClearBookmarks"]->setEnabled(anyBookmark);
  a["actSetBgColor"]->setEnabled(selection);
  // FColorMenu is null until BuildToolBar has run.
  if (FColorMenu) FColorMenu->setEnabled(selection);
  TZRKLogView* view = FWindow.CurrentView();
  const int frames = FWindow.LogTrees().Count();
  a["actCloseView"]->setEnabled(!loading && view && !view->Root());
  // Close Others needs more than one open tree and a current view whose PersistView is true.
  a["actCloseOtherViews"]->setEnabled(!loading && frames > 1 && view && view->PersistView());
  a["actCloseAllViews"]->setEnabled(!loading && frames > 1);
  a["actClearThis"]->setEnabled(!loading);
  // The category commands follow the Views panel's selection, and BuildMenus calls this again
  // whenever that selection changes.
  const bool category = SelectedCategoryItem() != nullptr;
  a["actAddCategory"]->setEnabled(category);
  a["actEditCategory"]->setEnabled(category);
  a["actRemoveCategory"]->setEnabled(!loading && category);
  a["actEditView"]->setEnabled(!loading && view);
  a["actCloneView"]->setEnabled(!loading && view);
  a["actNewView"]->setEnabled(!loading);
}

// Frees the messages Delete took out of the log, together with the log itself. An emptied log has
// nothing left to save, so the modified flag drops too.
void TZRKConsoleCommands::LogCleared() {
  FDeleted.clear();
  FModified = false;
}

// --- Menus and toolbar -------------------------------------------------------------------

void TZRKConsoleCommands::FillBackgroundColors(QMenu* menu) {
  // Adds one entry per predefined colour, with its swatch. The value is copied into each lambda,
  // so every entry sets its own colour.
  for (const TZRKBackgroundColor& color : BackgroundColors()) {
    QAction* entry = menu->addAction(ColorSwatch(color.Value), Q(color.Caption));
    const uint32_t value = color.Value;
    connect(entry, &QAction::triggered, this,
            [this, value] { Guard([&] { SetBackgroundColor(value); }); });
  }
  menu->addSeparator();
  QAction* custom = menu->addAction(QStringLiteral("Custom..."));
  // Custom... opens the colour dialog at the selected message's colour. It does nothing when no
  // message is selected or the dialog is cancelled.
  connect(custom, &QAction::triggered, this, [this] {
    Guard([&] {
      TLogTree* frame = Frame();
      TZRKLogTreeItem* item = frame ? frame->SelectedItem() : nullptr;
      if (!item || !item->MessagePtr()) return;
      if (auto color = FPrompts.Color(item->MessagePtr()->BackgroundColor()))
        SetBackgroundColor(*color);
    });
  });
}

// Lists each built-in subtype once across all viewer kinds. seen drops a subtype an earlier kind
// already added, so the first kind's name and icon are kept. Empty filter (SubtypeNone) and Text
// navigation come last.
void TZRKConsoleCommands::FillNavigator(QMenu* menu) {
  std::vector<ostro::Guid> seen;
  // Casts the ints 0..List back to the enum, which needs the viewer kinds to be contiguous from 0
  // up to List.
  for (int v = 0; v <= static_cast<int>(TZRKBuiltInViewer::List); ++v)
    for (const TZRKBuiltInSubtype& s : BuiltInViewerSubtypes(static_cast<TZRKBuiltInViewer>(v))) {
      if (std::find(seen.begin(), seen.end(), s.SubType) != seen.end()) continue;
      seen.push_back(s.SubType);
      const QString caption = QString::fromUtf16(s.Name);
      // A negative image index means the entry has no icon.
      const QIcon icon =
          s.ImageIndex >= 0 ? FWindow.FDataModule.SubtypeImage(s.ImageIndex) : QIcon();
      const ostro::Guid subtype = s.SubType;
      QAction* entry = menu->addAction(icon, caption);
      connect(entry, &QAction::triggered, this,
              [this, subtype, caption, icon] { SelectSubTypeEntry(subtype, caption, icon); });
    }
  QAction* empty = menu->addAction(QStringLiteral("Empty filter"));
  connect(empty, &QAction::triggered, this,
          [this] { SelectSubTypeEntry(SubtypeNone, QStringLiteral("Empty filter"), QIcon()); });
  menu->addSeparator();
  QAction* text = menu->addAction(QStringLiteral("Text navigation"));
  connect(text, &QAction::triggered, this, [this] { SelectTextNavigation(); });
}

// The order of the add calls below is the order of the buttons on screen.
void TZRKConsoleCommands::BuildToolBar() {
  TZRKConsoleActions& a = FWindow.Actions();
  FToolBar = new QToolBar(QStringLiteral("Commands"), &FWindow);
  FToolBar->setObjectName(QStringLiteral("tbMain"));
  FToolBar->setMovable(false);
  FToolBar->setIconSize(QSize(16, 16));
  FWindow.addToolBar(Qt::TopToolBarArea, FToolBar);

  // Makes a button that shows the action and opens the menu. MenuButtonPopup keeps the main click
  // for the action and adds an arrow for the menu; InstantPopup opens the menu on any click.
  auto dropButton = [&](QAction* action, QMenu* menu, QToolButton::ToolButtonPopupMode mode) {
    auto* button = new QToolButton(FToolBar);
    button->setDefaultAction(action);
    button->setMenu(menu);
    button->setPopupMode(mode);
    button->setAutoRaise(true);
    FToolBar->addWidget(button);
    return button;
  };
  auto* recent = new QMenu(FToolBar);
  recent->setObjectName(QStringLiteral("mnuOpenRecent"));
  // Copies the window's reopen menu each time the list is about to open, so it shows the recent
  // files of that moment without a second list to keep in step.
  connect(recent, &QMenu::aboutToShow, this, [this, recent] {
    recent->clear();
    recent->addActions(FWindow.FReopenMenu->actions());
  });
  dropButton(a["actOpen"], recent, QToolButton::MenuButtonPopup)
      ->setObjectName(QStringLiteral("btnOpen"));
  FToolBar->addAction(a["actSave"]);
  FToolBar->addSeparator();
  FToolBar->addAction(a["actClearView"]);
  FToolBar->addAction(a["actAddSeparator"]);
  FToolBar->addAction(a["actAddComment"]);
  FColorMenu = new QMenu(QStringLiteral("Set background color"), &FWindow);
  FColorMenu->setObjectName(QStringLiteral("mnuBackgroundColors"));
  FillBackgroundColors(FColorMenu);
  // The menu is also set on the action, so the same colour list opens wherever actSetBgColor
  // appears in a menu.
  a["actSetBgColor"]->setMenu(FColorMenu);
  dropButton(a["actSetBgColor"], FColorMenu, QToolButton::InstantPopup);
  FToolBar->addSeparator();

  // "Auto view": the six built-in rules, each run over the stored log.
  FAutoViewMenu = new QMenu(QStringLiteral("Auto view"), &FWindow);
  FAutoViewMenu->setObjectName(QStringLiteral("mnuAutoView"));
  // A plain QAction owned by this object, not one of the window's named actions; it only carries
  // the icon and menu for its button.
  auto* autoView = new QAction(QStringLiteral("Auto view"), this);
  autoView->setObjectName(QStringLiteral("actAutoViewMenu"));
  autoView->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  autoView->setMenu(FAutoViewMenu);
  FillAutoViewMenu(FAutoViewMenu);
  dropButton(autoView, FAutoViewMenu, QToolButton::InstantPopup);
  FToolBar->addSeparator();

  // Created here but added to the toolbar only after the navigator button, so it sits between
  // Previous and Next.
  FNavigationText = new QLineEdit(FToolBar);
  FNavigationText->setObjectName(QStringLiteral("edtNavigationText"));
  FNavigationText->setPlaceholderText(QStringLiteral("Text to navigate"));
  FNavigationText->setClearButtonEnabled(true);
  FNavigationText->setFixedWidth(160);
  FToolBar->addAction(a["actFind"]);
  FToolBar->addAction(a["actFirst"]);
  FToolBar->addAction(a["actPrev"]);
  FNavigatorMenu = new QMenu(QStringLiteral("Empty filter"), &FWindow);
  FNavigatorMenu->setObjectName(QStringLiteral("mnuNavigator"));
  FillNavigator(FNavigatorMenu);
  a["actSelectEntries"]->setMenu(FNavigatorMenu);
  FNavigatorButton = dropButton(a["actSelectEntries"], FNavigatorMenu, QToolButton::InstantPopup);
  FNavigatorButton->setObjectName(QStringLiteral("btnNavigator"));
  FNavigatorButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // For a widget on a toolbar, visibility must go through the QAction that addWidget returns, so
  // that action is kept to show the box later.
  FNavigationTextAction = FToolBar->addWidget(FNavigationText);
  FNavigationTextAction->setVisible(false);
  // Enter in the box steps to the next match, as the Next button does.
  connect(FNavigationText, &QLineEdit::returnPressed, this,
          [this] { Guard([&] { Navigate(stNext); }); });
  FToolBar->addAction(a["actNext"]);
  FToolBar->addAction(a["actLast"]);
  FToolBar->addSeparator();
  FToolBar->addAction(a["actAutoScroll"]);
  FToolBar->addAction(a["actExpanded"]);
}

// Puts the ten numbered actions into two submenus and attaches them to the actToggleBookmark and
// actGotobookmark parents, so every menu that lists a parent shows the numbered list.
void TZRKConsoleCommands::FillBookmarkMenus() {
  TZRKConsoleActions& a = FWindow.Actions();
  FToggleBookmarkMenu = new QMenu(QStringLiteral("Toggle bookmark"), &FWindow);
  FGotoBookmarkMenu = new QMenu(QStringLiteral("Goto Bookmark"), &FWindow);
  for (int n = 0; n < 10; ++n) {
    FToggleBookmarkMenu->addAction(a[("actToggleBookmark" + std::to_string(n)).c_str()]);
    FGotoBookmarkMenu->addAction(a[("actGotoBookmark" + std::to_string(n)).c_str()]);
  }
  a["actToggleBookmark"]->setMenu(FToggleBookmarkMenu);
  a["actGotobookmark"]->setMenu(FGotoBookmarkMenu);
}

// The same QAction objects appear in the menu bar, the toolbar and the pop-ups, so one enabled
// state set in UpdateStates covers every place.
void TZRKConsoleCommands::BuildMenus() {
  TZRKConsoleActions& a = FWindow.Actions();
  FillBookmarkMenus();
  // Entries whose menu text differs from the command's caption.
  auto alias = [this](QAction* action, const QString& text) {
    auto* entry = new QAction(text, this);
    entry->setObjectName(action->objectName() + QStringLiteral("Menu"));
    connect(entry, &QAction::triggered, action, &QAction::trigger);
    connect(action, &QAction::changed, entry,
            [entry, action] { entry->setEnabled(action->isEnabled()); });
    entry->setEnabled(action->isEnabled());
    return entry;
  };

  QMenuBar* bar = FWindow.menuBar();
  // The bar is cleared first, so only the menus built here remain.
  bar->clear();
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  file->addAction(a["actOpen"]);
  file->addAction(a["actSave"]);
  file->addAction(a["actSaveAs"]);
  file->addAction(a["actMerge"]);
  file->addMenu(FWindow.FReopenMenu);
  file->addSeparator();
  file->addAction(a["actIgnoreMessages"]);
  file->addSeparator();
  file->addAction(a["actForwardLog"]);
  file->addAction(a["actSendViaEmail"]);
  file->addAction(a["actExport"]);
  file->addAction(a["actPrint"]);
  file->addSeparator();
  file->addAction(a["actExit"]);

  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("mnuEdit"));
  edit->addAction(a["actCopyItem"]);
  edit->addAction(a["actDeleteItem"]);
  edit->addAction(a["actEditTitle"]);
  edit->addSeparator();
  edit->addAction(a["actToggleAutoViews"]);
  edit->addAction(a["actEditCutstomAutoViews"]);
  edit->addSeparator();
  edit->addAction(a["actAddCategory"]);
  edit->addAction(a["actEditCategory"]);
  edit->addAction(a["actRemoveCategory"]);
  edit->addSeparator();
  edit->addAction(a["actOptions"]);
  edit->addSeparator();
  edit->addAction(a["actSetBgColor"]);

  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  view->setObjectName(QStringLiteral("mnuView"));
  for (const char* toggle : {"actToggleViews", "actToggleProcesses", "actToggleWatches",
                             "actToggleLocalWatches", "actToggleMessageDetails", "actToggleViewer"})
    view->addAction(a[toggle]);
  view->addSeparator();
  view->addAction(alias(a["actWatchGraphic"], QStringLiteral("Watch Graphic...")));
  view->addAction(alias(a["actDuration"], QStringLiteral("Duration of Methods...")));
  view->addSeparator();
  view->addAction(a["actNewView"]);
  view->addAction(a["actEditView"]);
  view->addAction(a["actCloneView"]);
  view->addAction(a["actCloseView"]);
  view->addAction(a["actCloseOtherViews"]);
  view->addSeparator();
  // The choice is written to the settings with the window's state.
  view->addMenu(ostro::dockstyles::CreateDockStyleMenu(QStringLiteral("Docking &Style"), &FWindow,
                                                       [](const QString&) {}));

  QMenu* nav = bar->addMenu(QStringLiteral("&Navigation"));
  nav->setObjectName(QStringLiteral("mnuNavigation"));
  nav->addAction(a["actFind"]);
  nav->addAction(a["actFindNext"]);
  nav->addAction(a["actFindPrevious"]);
  nav->addSeparator();
  nav->addAction(a["actFirst"]);
  nav->addAction(a["actPrev"]);
  nav->addAction(a["actNext"]);
  nav->addAction(a["actLast"]);
  nav->addAction(a["actSelectEntries"]);
  nav->addSeparator();
  nav->addAction(a["actGotoToBeginOfMethod"]);
  nav->addAction(a["actGotoToEndOfMethod"]);
  nav->addAction(a["actGotoMethod"]);
  nav->addAction(a["actGotoTime"]);
  nav->addSeparator();
  nav->addAction(a["actToggleBookmark"]);
  nav->addAction(a["actGotobookmark"]);
  nav->addAction(a["actClearBookmarks"]);

  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  help->addAction(a["actContent"]);
  help->addSeparator();
  help->addAction(a["actVisitSite"]);
  help->addAction(a["actWiki"]);
  help->addSeparator();
  help->addAction(a["actAbout"]);

  QMenu* popup = FWindow.FLogPopup;
  // The log pop-up is also cleared before filling.
  popup->clear();
  popup->addAction(a["actCopyItem"]);
  popup->addAction(a["actDeleteItem"]);
  popup->addAction(a["actEditTitle"]);
  popup->addSeparator();
  popup->addAction(a["actAddComment"]);
  popup->addAction(a["actAddSeparator"]);
  popup->addAction(a["actSetBgColor"]);
  popup->addSeparator();
  popup->addAction(a["actToggleBookmark"]);
  popup->addAction(a["actGotobookmark"]);
  popup->addAction(a["actClearBookmarks"]);
  popup->addSeparator();
  popup->addAction(a["actEditView"]);
  popup->addAction(a["actCloneView"]);
  popup->addAction(a["actCloseView"]);
  popup->addAction(a["actExpanded"]);
  popup->addAction(a["actAutoScroll"]);
  popup->addSeparator();
  popup->addAction(a["actClearThis"]);
  popup->addAction(a["actClearView"]);

  // The Views panel's pop-up: the category and view commands; the page
  // tabs' pop-up: the commands on pages.
  QTreeWidget* views = FWindow.ViewsPanelTree();
  // ActionsContextMenu turns the widget's own actions into its right-click menu, so adding the
  // actions is all the pop-up needs.
  views->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (const char* name : {"actAddCategory", "actEditCategory", "actRemoveCategory", "actNewView",
                           "actEditView", "actCloneView", "actCloseView"})
    views->addAction(a[name]);
  // A new selection in the Views panel changes which category commands apply.
  connect(views, &QTreeWidget::currentItemChanged, this, [this] { UpdateStates(); });
  QTabBar* tabs = FWindow.Pages()->tabBar();
  tabs->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (const char* name :
       {"actEditView", "actCloneView", "actCloseAllViews", "actCloseOtherViews", "actCloseView"})
    tabs->addAction(a[name]);

  // Shortcuts work wherever the focus is in the window.
  for (QAction* action : a.All()) FWindow.addAction(action);
}

// --- Long work ---------------------------------------------------------------------------

bool TZRKConsoleCommands::RunWithProgress(const QString& title,
                                          const std::function<void(TZRKProgressWorker&)>& work) {
  // The worker's atomics are the only link between the threads: the work writes Total and Current
  // and reads Cancel, while the GUI thread polls them every 50 ms.
  TZRKProgressWorker worker;
  // The range is per mille: Current 250 of Total 1000 shows 250, and 3 of 7 shows 3 * 1000 / 7 =
  // 428.
  QProgressDialog progress(title, QStringLiteral("Cancel"), 0, 1000, &FWindow);
  progress.setWindowTitle(title);
  progress.setWindowModality(Qt::WindowModal);
  // Work that ends within 200 ms never shows the dialog. With autoClose and autoReset off,
  // reaching the maximum neither hides nor resets the dialog while the thread is still finishing.
  progress.setMinimumDuration(200);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setValue(0);
  // New packets wait in the socket until the stored log may change again.
  QSocketNotifier* intake = FWindow.FPump ? FWindow.FPump->findChild<QSocketNotifier*>() : nullptr;
  // With no pump or no notifier found among the pump's children, nothing is paused.
  const bool intakeWasOn = intake && intake->isEnabled();
  if (intake) intake->setEnabled(false);
  // Restores the notifier on every way out, including a rethrown error, and only if it was on
  // before, so an intake already paused stays paused.
  struct Resume {
    QSocketNotifier* intake;
    bool on;
    ~Resume() {
      if (intake && on) intake->setEnabled(true);
    }
  } resume{intake, intakeWasOn};

  // A local event loop keeps the window painting and Cancel clickable while the thread works.
  QEventLoop loop;
  std::exception_ptr failure;
  // Exceptions cannot cross threads, so the work's error is stored and rethrown after join. quit
  // is queued to run on the loop's own thread rather than called from the worker.
  std::thread thread([&] {
    try {
      work(worker);
    } catch (...) {
      failure = std::current_exception();
    }
    worker.Done.store(true);
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  QTimer tick;
  connect(&tick, &QTimer::timeout, &loop, [&] {
    const int64_t total = worker.Total.load(), done = worker.Current.load();
    // A zero or unknown Total leaves the bar where it is instead of dividing by zero.
    if (total > 0)
      progress.setValue(static_cast<int>(std::min<int64_t>(1000, done * 1000 / total)));
    if (progress.wasCanceled()) worker.Cancel.store(true);
  });
  tick.start(50);
  // Skips the loop when the work is already done; otherwise the queued quit ends it.
  if (!worker.Done.load()) loop.exec();
  // By the time the loop quits, the worker has already set Done and posted quit, so join only
  // waits for the thread to return.
  thread.join();
  tick.stop();
  if (failure) std::rethrow_exception(failure);
  // Any Cancel click reports false, even when the work went on to finish.
  return !worker.Cancel.load();
}

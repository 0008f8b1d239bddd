/*
 * Builds the style editor's main window and routes its commands to the document, the designer and
 * the Details frame. The constructor creates the designer and the document, which calls back into
 * this window through TDocumentUi. It then fills the shared context, builds the dock sites and
 * actions, and loads a default style. Selecting elements in the structure tree fills the property
 * inspector, whose active item decides which Details frame is created; layer commands act on that
 * frame only when it is a TLayerView. Every command runs through Guard, so an exception becomes an
 * error box; menu openings and a 250 ms timer keep the actions' enabled state and captions
 * current.
 */
#include "styleeditor/MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "dockstyles/core/DockStyles.h"
#include "foundation/Trace.h"
#include "foundation/Utf.h"
#include "styleeditor/Art.h"
#include "styleeditor/LayerView.h"
#include "styleeditor/NewStyleDialog.h"
#include "styleeditor/PropEditors.h"
#include "styleeditor/core/EditorParams.h"

namespace ostro::styleeditor {

const QString TMainForm::kCaptionBase = QStringLiteral("ZRK-Tavrin Style Editor");

// Errors go to a modal critical box parented to the context's window and titled with the
// application's display name.
void TEditorContext::ShowError(const QString& message) const {
  QMessageBox::critical(Window, QApplication::applicationDisplayName(), message);
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(kCaptionBase);
  setWindowIcon(ArtIcon("app"));
  // FDesigner must exist before FCtx is filled and before BuildSites hands it to the dock sites.
  // FDoc takes this window as its TDocumentUi, so the document's questions, file names and errors
  // land in the private overrides below.
  FDesigner = new TDesigner;
  FDoc = std::make_unique<TStyleDocument>(*this);
  // Options are loaded before the context points at them, so anything reading them through FCtx
  // sees the saved values.
  FOptions.Load();
  FCtx = {FDoc.get(), FDesigner, &FClipboard, &FOptions, this};
  FDpiDialog = new TDpiDialog(this);
  BuildSites();
  BuildActions();
  // Trace text is appended to the log and repainted at once, so it shows even while a long
  // operation blocks the event loop; once the destructor nulls FLog, traces are dropped.
  SetTraceProc([this](std::u16string_view text) {
    if (!FLog) return;
    FLog->appendPlainText(QString::fromStdU16String(std::u16string(text)));
    FLog->repaint();
  });
  // A reload rebuilds the element tree, and with it the inspector and Details. A new bitmap goes
  // to the designer, and a refresh updates the caption and inspector values.
  FDoc->OnReloaded = [this] { RebuildTree(); };
  FDoc->OnBitmap = [this] { FDesigner->SetBitmap(FDoc->Style().Bitmap()); };
  FDoc->OnRefresh = [this] { Refresh(); };
  // Every 500 ms the document checks its bitmap for a reload, but only while Auto Reload is
  // checked. BuildActions has already run, so the lookup finds the action.
  FAutoReload.setInterval(500);
  connect(&FAutoReload, &QTimer::timeout, this, [this] {
    if (FActions["actAutoReload"]->isChecked()) FDoc->CheckAutoReload();
  });
  FAutoReload.start();
  // The default style is loaded through Guard, so a failure is shown as an error instead of
  // escaping the constructor.
  Guard([this] { FDoc->NewFromDefault(); });
  resize(1100, 720);
}

TMainForm::~TMainForm() {
  // The trace hook goes before the panel it writes to.
  SetTraceProc(nullptr);
  FLog = nullptr;
  ReleasePreviewPainter(FSites);
  // The Details frame is deleted while the document and context are still alive. Then whichever
  // clipboard handler is active is unregistered, options are saved, and the inspector's items and
  // the designer's tool are released before the members go.
  delete FDetails.data();
  FClipboard.Deactivate(FClipboard.ActiveId());
  FOptions.Save();
  FInspector->SetItems({});
  FDesigner->ResetTool();
}

// Runs a command and turns any std::exception into an error box; other exception types are not
// caught here and propagate.
void TMainForm::Guard(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    FCtx.ShowError(QString::fromUtf8(e.what()));
  }
}

// Creates the structure tree, inspector, Details parent and log, then hands them with the preview
// callbacks to BuildEditorSites, which lays out the dock sites.
void TMainForm::BuildSites() {
  FTree = new QTreeWidget;
  FTree->setObjectName("tvStructure");
  FTree->setHeaderHidden(true);
  FTree->setRootIsDecorated(false);
  FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FTree->installEventFilter(this);
  // Each tree item stores its element index in Qt::UserRole. A selection change maps items to
  // elements, drops indices that resolve to null, rebuilds the inspector for the rest, then
  // rebuilds Details. FUpdatingTree suppresses all this while RebuildTree clears and refills the
  // tree.
  connect(FTree, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (FUpdatingTree) return;
    std::vector<TZRKStyleElem*> elems;
    for (QTreeWidgetItem* it : FTree->selectedItems())
      elems.push_back(FDoc->Elems().Elem(it->data(0, Qt::UserRole).toInt()));
    std::erase(elems, nullptr);
    FInspector->SetItems(BuildPropertyItems(FCtx, elems, FDpiDialog));
    RebuildDetails();
  });
  FInspector = new TKwPropertyInspector;
  FInspector->setObjectName("piProperties");
  FInspector->OnError = [this](const QString& m) { FCtx.ShowError(m); };
  // Each inspector edit marks the document modified with the change that the edited item
  // describes.
  connect(FInspector, &TKwPropertyInspector::ItemEdited, this,
          [this](TKwPropertyItem* item) { FDoc->MarkModified(EditedChange(item)); });
  connect(FInspector, &TKwPropertyInspector::ActiveItemChanged, this, [this] { RebuildDetails(); });
  // While the inspector has focus, it registers a clipboard handler that forwards cut, copy and
  // paste to the active item if it is an IEditorCallback handling the clipboard. Otherwise the
  // operation reports false. Losing focus unregisters it by the saved id.
  connect(FInspector, &TKwPropertyInspector::FocusChanged, this, [this](bool in) {
    if (in)
      FInspectorClipboardId = FClipboard.Activate([this](TClipboardOp op) {
        auto* cb = dynamic_cast<IEditorCallback*>(FInspector->ActiveItem());
        return cb && cb->HandlesClipboard() ? cb->ClipboardOp(op) : false;
      });
    else
      FClipboard.Deactivate(FInspectorClipboardId);
  });
  // The Details parent holds at most one frame, in a zero-margin layout. Click focus plus the
  // event filter let a click on its empty area take focus from other panes.
  FDetailsParent = new QWidget;
  FDetailsParent->setObjectName("pnlDetailsParent");
  FDetailsParent->setLayout(new QVBoxLayout);
  FDetailsParent->layout()->setContentsMargins(0, 0, 0, 0);
  FDetailsParent->setFocusPolicy(Qt::ClickFocus);
  FDetailsParent->installEventFilter(this);
  FLog = new QPlainTextEdit;
  FLog->setObjectName("LogMemo");
  FLog->setReadOnly(true);
  // The preview callbacks set, clear and report the document's sDockingPreview state flag, and
  // give the pixels per inch of the current preview DPI step.
  TSiteContent content{FTree,
                       FInspector,
                       FDetailsParent,
                       FDesigner,
                       FLog,
                       [this](bool preview) { FDoc->SetStateFlag(sDockingPreview, preview); },
                       [this] { FDoc->SetStateFlag(sDockingPreview, false); },
                       [this] { return (FDoc->State() & sDockingPreview) != 0; },
                       [this] { return DpiPixelsPerInch(FPreviewDpi); },
                       &FDoc->Style()};
  FSites = BuildEditorSites(this, content);
  FPreviewSite = FSites.PreviewSite;
  FPreviewManager = FSites.PreviewManager;
}

// QHash::value returns null for an unknown name and, unlike operator[], adds no entry.
QAction* TMainForm::Action(const QString& name) const {
  return FActions.value(name);
}

void TMainForm::BuildActions() {
  // Creates, names and registers an action. Its status tip is the caption with '&' and "..."
  // removed, so "S&ave As..." gives "Save As". Triggering it runs f through Guard.
  auto add = [&](const char* name, const QString& caption, const QKeySequence& key,
                 const char* icon, std::function<void()> f) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    if (icon) a->setIcon(ArtIcon(icon));
    a->setStatusTip(QString(caption).remove('&').remove("..."));
    connect(a, &QAction::triggered, this, [this, f] { Guard(f); });
    FActions[name] = a;
    return a;
  };
  // Layer commands reach the current Details frame through this member pointer, and each does
  // nothing when that frame is not a TLayerView.
  TLayerView* (TMainForm::*lv)() const = &TMainForm::LayerViewFrame;
  add("actNew", "&New Style...", QKeySequence::New, "new", [this] { FDoc->New(); });
  add("actOpen", "&Open...", QKeySequence::Open, "open", [this] { FDoc->Open(); });
  add("ActSave", "&Save", QKeySequence::Save, "save", [this] { FDoc->Save(false, false); });
  add("actSaveAs", "S&ave As...", {}, nullptr, [this] { FDoc->Save(false, true); });
  add("actExit", "&Exit", {}, nullptr, [this] { close(); });
  add("actCut", "&Cut", QKeySequence::Cut, "cut", [this] { FClipboard.Cut(); });
  add("actCopy", "C&opy", QKeySequence::Copy, "copy", [this] { FClipboard.Copy(); });
  add("actPaste", "&Paste", QKeySequence::Paste, "paste", [this] { FClipboard.Paste(); });
  add("actSelectAll", "&Select All", QKeySequence::SelectAll, nullptr, [this, lv] {
    if (auto* v = (this->*lv)()) v->SelectAll();
  });
  add("actOpenBitmapEditor", "&Open Bitmap Editor", {}, nullptr, [this] { OpenBitmapEditor(); });
  add("actReloadBitmap", "&Reload Bitmap", Qt::Key_F5, "reload", [this] { FDoc->ReloadBitmap(); });
  add("actAutoReload", "&Auto Reload", {}, nullptr, [] {})->setCheckable(true);
  FActions["actAutoReload"]->setChecked(true);
  // One row per layer class: action name, caption, key, icon and the class a new layer gets. The
  // same table fills the Layers menu, the toolbar and the Details pop-up.
  struct NewLayer {
    const char* name;
    const char* caption;
    Qt::Key key;
    const char* icon;
    const TZRKLayerClass* cls;
  } layers[] = {
      {"actNewColorLayer", "New &Color Layer", Qt::Key_F6, "color-layer", &TZRKColorLayer::Class},
      {"actNewStretchLayer", "New &Stretch Layer", Qt::Key_F7, "stretch-layer",
       &TZRKStretchLayer::Class},
      {"actNewCenterLayer", "New Ce&nter Layer", Qt::Key_F8, "center-layer",
       &TZRKCenterLayer::Class},
      {"actNewTileLayer", "New &Tile Layer", Qt::Key_F9, "tile-layer", &TZRKTileLayer::Class}};
  for (const NewLayer& l : layers)
    add(l.name, l.caption, l.key, l.icon, [this, lv, cls = l.cls] {
      if (auto* v = (this->*lv)()) v->NewLayer(*cls);
    });
  add("actLayerDpiDialog", "S&et Dpi...", Qt::CTRL | Qt::Key_D, nullptr, [this, lv] {
    if (auto* v = (this->*lv)()) v->DpiDialog();
  });
  add("actLayerMarginsDialog", "&Margins...", Qt::CTRL | Qt::Key_M, nullptr, [this, lv] {
    if (auto* v = (this->*lv)()) v->MarginsDialog();
  });
  add("actLayerRecolorFrom", "&Recolor From...", {}, nullptr, [this, lv] {
    if (auto* v = (this->*lv)()) v->RecolorDialog(false);
  });
  add("actLayerRecolorTo", "Rec&olor To...", Qt::CTRL | Qt::Key_R, nullptr, [this, lv] {
    if (auto* v = (this->*lv)()) v->RecolorDialog(true);
  });
  add("actDeleteLayer", "&Delete Layer", {}, nullptr, [this, lv] {
    if (auto* v = (this->*lv)()) v->DeleteSelected();
  });
  add("actOptions", "&Options", {}, nullptr, [this] {
    if (FOptions.ShowDialog(this)) FInspector->RefreshValues();
  });
  // Zoom steps are powers of two: i from 0 to 6 gives factors 1 to 64, named actZoom100 to
  // actZoom6400. For example, i = 4 gives z = 16 and actZoom1600.
  const char* zoomCaptions[] = {"&100%", "&200%", "&400%", "&800%", "1&600%", "&3200%", "64&00%"};
  for (int i = 0; i < 7; ++i) {
    const int z = 1 << i;
    add(qPrintable(QString("actZoom%1").arg(z * 100)), zoomCaptions[i], {}, nullptr,
        [this, z] { FDesigner->SetZoom(z); });
  }
  add("actZoomFit", "&Fit Window", {}, nullptr, [this] { FDesigner->ShowAll(); });
  // Step d stands for 100 + 25·d percent, with Ctrl+1 onward as shortcuts; d = 2 gives actDpi150
  // on Ctrl+3.
  const char* dpiCaptions[] = {"1&00%", "1&25%", "1&50%", "1&75%", "200%"};
  for (int d = 0; d < DpiValueCount; ++d)
    add(qPrintable(QString("actDpi%1").arg(100 + 25 * d)), dpiCaptions[d],
        QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + d)), nullptr, [this, d] { SetPreviewDpi(d); });

  QMenu* file = menuBar()->addMenu("&File");
  for (const char* n : {"actNew", "actOpen", "ActSave", "actSaveAs"}) file->addAction(FActions[n]);
  file->addSeparator();
  file->addAction(FActions["actExit"]);
  QMenu* edit = menuBar()->addMenu("&Edit");
  for (const char* n : {"actCut", "actCopy", "actPaste", "actSelectAll"})
    edit->addAction(FActions[n]);
  QMenu* designer = menuBar()->addMenu("&Designer");
  for (const char* n : {"actOpenBitmapEditor", "actReloadBitmap", "actAutoReload"})
    designer->addAction(FActions[n]);
  QMenu* layersMenu = menuBar()->addMenu("&Layers");
  for (const NewLayer& l : layers) layersMenu->addAction(FActions[l.name]);
  layersMenu->addSeparator();
  for (const char* n : {"actLayerDpiDialog", "actLayerMarginsDialog", "actLayerRecolorFrom",
                        "actLayerRecolorTo", "actDeleteLayer"})
    layersMenu->addAction(FActions[n]);
  menuBar()->addAction(FActions["actOptions"]);

  QToolBar* tb = addToolBar("Toolbar");
  tb->setObjectName("ToolBar");
  tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (const char* n : {"actNew", "actOpen", "ActSave"}) tb->addAction(FActions[n]);
  tb->addSeparator();
  for (const char* n : {"actCut", "actCopy", "actPaste"}) tb->addAction(FActions[n]);
  tb->addSeparator();
  for (const NewLayer& l : layers) tb->addAction(FActions[l.name]);
  tb->addSeparator();
  // The zoom and DPI submenus sit on the toolbar as text-only buttons that pop up on any press.
  // Their menu actions are registered as actZoom and actDpi so UpdateActions can rewrite their
  // captions.
  auto* zoomMenu = new QMenu("&Zoom", this);
  for (int i = 0; i < 7; ++i)
    zoomMenu->addAction(FActions[QString("actZoom%1").arg((1 << i) * 100)]);
  zoomMenu->addAction(FActions["actZoomFit"]);
  auto* zoomAction = zoomMenu->menuAction();
  zoomAction->setObjectName("actZoom");
  tb->addAction(zoomAction);
  auto* dpiMenu = new QMenu("&Dpi", this);
  for (int d = 0; d < DpiValueCount; ++d)
    dpiMenu->addAction(FActions[QString("actDpi%1").arg(100 + 25 * d)]);
  auto* dpiAction = dpiMenu->menuAction();
  dpiAction->setObjectName("actDpi");
  tb->addAction(dpiAction);
  for (QAction* a : {zoomAction, dpiAction})
    if (auto* b = qobject_cast<QToolButton*>(tb->widgetForAction(a)))
      b->setPopupMode(QToolButton::InstantPopup);
  for (QAction* a : {zoomAction, dpiAction})
    if (auto* b = qobject_cast<QToolButton*>(tb->widgetForAction(a)))
      b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tb->addSeparator();
  tb->addAction(FActions["actReloadBitmap"]);
  FActions["actZoom"] = zoomAction;
  FActions["actDpi"] = dpiAction;

  // The Details panel's pop-up menu.
  FDetailsParent->setContextMenuPolicy(Qt::CustomContextMenu);
  // The pop-up is rebuilt on each request, and actions are updated before exec so their enabled
  // state matches the current selection. layers is captured by value because the table is local to
  // BuildActions.
  connect(FDetailsParent, &QWidget::customContextMenuRequested, this, [this, layers](QPoint p) {
    QMenu menu;
    QMenu* nl = menu.addMenu("NewLayer");
    for (const NewLayer& l : layers) nl->addAction(FActions[l.name]);
    menu.addAction(FActions["actDeleteLayer"]);
    menu.addSeparator();
    for (const char* n :
         {"actLayerDpiDialog", "actLayerMarginsDialog", "actLayerRecolorFrom", "actLayerRecolorTo"})
      menu.addAction(FActions[n]);
    menu.addSeparator();
    for (const char* n : {"actCut", "actCopy", "actPaste", "actSelectAll"})
      menu.addAction(FActions[n]);
    UpdateActions();
    menu.exec(FDetailsParent->mapToGlobal(p));
  });
  statusBar();
  // Menus refresh the actions as they open, and the 250 ms timer keeps toolbar buttons and
  // shortcuts in step between openings.
  for (QMenu* m : {file, edit, designer, layersMenu})
    connect(m, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, [this] { UpdateActions(); });
  idle->start(250);
}

// Null when there is no Details frame or it is of another kind; the QPointer also yields null once
// the frame has been deleted.
TLayerView* TMainForm::LayerViewFrame() const {
  return qobject_cast<TLayerView*>(FDetails.data());
}

// The clipboard commands follow the clipboard's current handler. Delete and Set Dpi need a
// selected layer, Margins needs exactly one, and the recolour commands defer to the view. Reload
// needs a bitmap file name. The zoom caption shows factor × 100, so zoom 4 reads "Zoom = 400%".
void TMainForm::UpdateActions() {
  TLayerView* v = LayerViewFrame();
  const bool hasBmp = !FDoc->BitmapFileName().empty();
  FActions["actCut"]->setEnabled(FClipboard.CanCut());
  FActions["actCopy"]->setEnabled(FClipboard.CanCopy());
  FActions["actPaste"]->setEnabled(FClipboard.CanPaste());
  for (const char* n : {"actSelectAll", "actNewColorLayer", "actNewStretchLayer",
                        "actNewCenterLayer", "actNewTileLayer"})
    FActions[n]->setEnabled(v != nullptr);
  FActions["actLayerDpiDialog"]->setEnabled(v && v->HasSelected());
  FActions["actDeleteLayer"]->setEnabled(v && v->HasSelected());
  FActions["actLayerMarginsDialog"]->setEnabled(v && v->CanExecuteMarginsDialog());
  FActions["actLayerRecolorFrom"]->setEnabled(v && v->CanExecuteRecolorDialog());
  FActions["actLayerRecolorTo"]->setEnabled(v && v->CanExecuteRecolorDialog());
  FActions["actReloadBitmap"]->setEnabled(hasBmp);
  FActions["actAutoReload"]->setEnabled(hasBmp);
  FActions["actZoom"]->setText(QString("Zoom = %1%").arg(FDesigner->Zoom() * 100));
  FActions["actDpi"]->setText(QString("Dpi = %1%").arg(100 + 25 * FPreviewDpi));
}

// The step is clamped into 0..DpiValueCount−1. The preview site's font is then rescaled from 8
// points at that step before the site is refreshed.
void TMainForm::SetPreviewDpi(int dpi) {
  FPreviewDpi = std::clamp(dpi, 0, DpiValueCount - 1);
  QWidget* site = SiteWidget(FPreviewSite);
  QFont f = site->font();
  f.setPointSize(ScaleAtDpi(8, FPreviewDpi));
  site->setFont(f);
  RefreshSite(FPreviewSite);
  Trace(u"TZRKDockSite.ChangeScale");
  UpdateActions();
}

// Empties the inspector and Details first, since they point into elements that may have been
// replaced. Then it adds one item per element-set property, storing its index. Selecting the first
// item after the FUpdatingTree guard is lifted fills them again.
void TMainForm::RebuildTree() {
  FUpdatingTree = true;
  FInspector->SetItems({});
  delete FDetails.data();
  FTree->clear();
  const auto props = FDoc->Elems().SetClass().Props();
  for (int i = 0; i < static_cast<int>(props.size()); ++i) {
    auto* it = new QTreeWidgetItem(FTree, {QString::fromUtf8(props[i].Name)});
    it->setIcon(0, ArtIcon("element"));
    it->setData(0, Qt::UserRole, i);
  }
  FUpdatingTree = false;
  if (FTree->topLevelItemCount()) FTree->setCurrentItem(FTree->topLevelItem(0));
}

// Selects every top-level item whose text is in names; names with no item are ignored. The first
// match becomes current without touching the selection (NoUpdate) and is scrolled into view.
void TMainForm::SelectElements(const QStringList& names) {
  FTree->clearSelection();
  bool first = true;
  for (int i = 0; i < FTree->topLevelItemCount(); ++i)
    if (QTreeWidgetItem* it = FTree->topLevelItem(i); names.contains(it->text(0))) {
      if (first) {
        FTree->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
        FTree->scrollToItem(it);
        first = false;
      }
      it->setSelected(true);
    }
}

// FDetails is cleared before the old frame is deleted, so code run during that deletion already
// sees no Details frame. A new frame is made only when the active item is an IEditorCallback whose
// CreateFrame returns one. If creation throws, Details stays empty.
void TMainForm::RebuildDetails() {
  QWidget* old = FDetails.data();
  FDetails = nullptr;
  delete old;
  auto* cb = dynamic_cast<IEditorCallback*>(FInspector->ActiveItem());
  if (!cb) return;
  Guard([&] {
    if (QWidget* w = cb->CreateFrame(FDetailsParent)) {
      FDetailsParent->layout()->addWidget(w);
      FDetails = w;
      w->show();
    }
  });
}

void TMainForm::Refresh() {
  setWindowTitle(QString::fromStdU16String(FDoc->Caption(kCaptionBase.toStdU16String())));
  FInspector->RefreshValues();
}

// Returns without opening when EnsureSaved reports false. With no editor configured, the bitmap
// opens in the desktop's program for its file type. Otherwise the configured program starts
// detached, with arguments built from the parameter template and the bitmap path. Failures throw
// and reach the user through Guard.
void TMainForm::OpenBitmapEditor() {
  if (!FDoc->EnsureSaved()) return;
  const std::string bmp = FDoc->BitmapFileName();
  if (FOptions.EditorExe.isEmpty()) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(bmp))))
      throw std::runtime_error("No program is set up to open " + bmp + ".");
    return;
  }
  QStringList args;
  for (const std::string& a : EditorArguments(FOptions.EditorParams.toStdString(), bmp))
    args << QString::fromStdString(a);
  if (!QProcess::startDetached(FOptions.EditorExe, args))
    throw std::runtime_error("Cannot start " + FOptions.EditorExe.toStdString() + ".");
}

// A test hook, when set, answers instead of the dialog. Any button other than Yes or No counts as
// Cancel.
TAnswer TMainForm::AskSave(const std::u16string& name) {
  if (AskSaveHook) return AskSaveHook();
  const auto r =
      QMessageBox::question(this, QApplication::applicationDisplayName(),
                            QString("Save changes in \"%1\"?").arg(QString::fromStdU16String(name)),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  return r == QMessageBox::Yes  ? TAnswer::Yes
         : r == QMessageBox::No ? TAnswer::No
                                : TAnswer::Cancel;
}

// The file dialogs start in the current file's folder; for an untitled
// style in the user's home rather than wherever the program was started.
static QString StartFolder(const std::string& folder) {
  return folder.empty() ? QDir::homePath() : QString::fromStdString(folder);
}

// Returns nullopt when cancelled. The default suffix turns a typed "dark" into "dark.xml".
std::optional<std::string> TMainForm::SaveFileName(const std::string& folder,
                                                   const std::string& name) {
  if (FileNameHook) return FileNameHook(true);
  QFileDialog dlg(this, "Save As", StartFolder(folder), "Docking styles (*.xml);;All files (*)");
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setDefaultSuffix("xml");
  if (!name.empty()) dlg.selectFile(QString::fromStdString(name));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().front().toStdString();
}

// Only an existing file can be chosen; a set test hook supplies the name instead of the dialog.
std::optional<std::string> TMainForm::OpenFileName(const std::string& folder,
                                                   const std::string& name) {
  if (FileNameHook) return FileNameHook(false);
  QFileDialog dlg(this, "Open", StartFolder(folder), "Docking styles (*.xml);;All files (*)");
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setDefaultSuffix("xml");
  if (!name.empty()) dlg.selectFile(QString::fromStdString(name));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().front().toStdString();
}

// The dialog fills source with the chosen starting style; nullopt means it was cancelled.
std::optional<int> TMainForm::ChooseNewStyle() {
  TNewDialog dlg(this);
  int source = -1;
  if (!dlg.Execute(source)) return std::nullopt;
  return source;
}

void TMainForm::ShowError(const std::string& message) {
  FCtx.ShowError(QString::fromUtf8(message));
}

void TMainForm::FitBitmap() {
  FDesigner->ShowAll();
}

// The window stays open whenever AskSaveIfModified returns false.
void TMainForm::closeEvent(QCloseEvent* e) {
  if (!FDoc->AskSaveIfModified()) {
    e->ignore();
    return;
  }
  e->accept();
}

// Return or Enter in the structure tree moves focus to the inspector and is consumed. A mouse
// press on the Details parent gives it focus but is still passed on.
bool TMainForm::eventFilter(QObject* o, QEvent* e) {
  if (o == FTree && e->type() == QEvent::KeyPress &&
      (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return ||
       static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter)) {
    FInspector->setFocus();
    return true;
  }
  if (o == FDetailsParent && e->type() == QEvent::MouseButtonPress) FDetailsParent->setFocus();
  return QMainWindow::eventFilter(o, e);
}

}  // namespace ostro::styleeditor

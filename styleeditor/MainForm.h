// Vantrel's main window: the editor's own dock site (structure, properties,
// details, designer, preview and the debug log), the commands, the document's
// questions and dialogs, the auto-reload timer and the trace panel.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "controls/PropertyInspector.h"
#include "styleeditor/EditorSites.h"
#include "styleeditor/Designer.h"
#include "styleeditor/EditorContext.h"
#include "styleeditor/MarginsView.h"
#include "styleeditor/Options.h"

class QTreeWidget;
class QPlainTextEdit;
class QAction;

namespace ostro::styleeditor {

class TLayerView;

// Main window that also serves as the document's TDocumentUi: the document calls the private
// overrides for save questions, file names, new-style choice, errors and fitting the bitmap.
class TMainForm : public QMainWindow, public TDocumentUi {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Base of the window title; Refresh passes it to the document to build the full caption.
  static const QString kCaptionBase;
  TStyleDocument& Document() const { return *FDoc; }
  TDesigner* Designer() const { return FDesigner; }
  TKwPropertyInspector* Inspector() const { return FInspector; }
  QTreeWidget* Structure() const { return FTree; }
  // Null when no Details frame is shown.
  QWidget* DetailsFrame() const { return FDetails; }
  TLayerView* LayerViewFrame() const;
  TZRKDockSite* PreviewSite() const { return FPreviewSite; }
  TZRKDockManager* PreviewManager() const { return FPreviewManager; }
  QPlainTextEdit* LogMemo() const { return FLog; }
  QAction* Action(const QString& name) const;
  TClipboardShare& Clipboard() { return FClipboard; }
  TOptions& Options() { return FOptions; }
  // Preview DPI step: 0 is 100%, and each step adds 25%.
  int PreviewDpi() const { return FPreviewDpi; }
  void SetPreviewDpi(int dpi);
  void SelectElements(const QStringList& names);
  void RebuildDetails();
  // Starts the external editor (or the desktop's program) for the bitmap.
  void OpenBitmapEditor();
  // Answers the questions of the next file command in tests.
  std::function<std::optional<std::string>(bool save)> FileNameHook;
  // When set, answers every save question instead of the message box.
  std::function<TAnswer()> AskSaveHook;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // TDocumentUi
  TAnswer AskSave(const std::u16string& name) override;
  // Both return nullopt when the user cancels the dialog.
  std::optional<std::string> SaveFileName(const std::string& folder, const std::string& name) override;
  std::optional<std::string> OpenFileName(const std::string& folder, const std::string& name) override;
  std::optional<int> ChooseNewStyle() override;
  void ShowError(const std::string& message) override;
  void FitBitmap() override;

  void BuildSites();
  void BuildActions();
  void RebuildTree();
  void Refresh();
  void UpdateActions();
  // Runs f and shows any std::exception as an error box.
  void Guard(const std::function<void()>& f);

  TOptions FOptions;
  TClipboardShare FClipboard;
  // Declared after FOptions and FClipboard, so the document is destroyed before them.
  std::unique_ptr<TStyleDocument> FDoc;
  // Filled in the constructor once FDoc and FDesigner exist; it holds pointers into this window.
  TEditorContext FCtx;
  TEditorSites FSites;
  TZRKDockManager* FPreviewManager = nullptr;
  TZRKDockSite* FPreviewSite = nullptr;
  TDesigner* FDesigner = nullptr;
  QTreeWidget* FTree = nullptr;
  TKwPropertyInspector* FInspector = nullptr;
  QWidget* FDetailsParent = nullptr;
  // Becomes null by itself when the frame is deleted, including by its parent.
  QPointer<QWidget> FDetails;
  QPlainTextEdit* FLog = nullptr;
  TDpiDialog* FDpiDialog = nullptr;
  QTimer FAutoReload;
  // Registration id of the inspector's clipboard handler while it has focus.
  int FInspectorClipboardId = 0;
  int FPreviewDpi = 0;
  // Set while RebuildTree refills the tree, so selection changes do not rebuild the inspector.
  bool FUpdatingTree = false;
  // Actions by object name. operator[] on a missing name inserts a null entry; Action() does not.
  QHash<QString, QAction*> FActions;
};

}  // namespace ostro::styleeditor

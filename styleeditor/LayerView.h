// The Details view of an element state: its layers, last-drawn first, each
// with its type, what it holds and a preview; new, delete, reorder by drag
// and drop, clipboard, DPI set, margins and recolouring; selecting one layer
// attaches the designer tool that edits it. Layers are kept by Id, never by
// address, so a layer deleted elsewhere is simply gone from the view.
#pragma once

#include <QListWidget>
#include <vector>

#include "styleeditor/EditorContext.h"

namespace ostro::styleeditor {

class TDpiDialog;

class TLayerView : public QListWidget {
  Q_OBJECT

 public:
  TLayerView(const TEditorContext& ctx, TZRKElemState& state, TDpiDialog* dpiDialog,
             QWidget* parent = nullptr);
  ~TLayerView() override;

  TZRKElemState& ElemState() const { return FState; }
  // Selected layer ids, in list order.
  const std::vector<int>& Selection() const { return FSelection; }
  bool HasSelected() const { return !FSelection.empty(); }
  void SelectAll();
  void SelectIds(std::vector<int> ids);
  void NewLayer(const TZRKLayerClass& cls);
  void DeleteSelected();
  void DpiDialog();
  bool CanExecuteMarginsDialog() const { return FSelection.size() == 1; }
  void MarginsDialog();
  bool CanExecuteRecolorDialog() const;
  void RecolorDialog(bool to);
  bool ClipboardOp(TClipboardOp op);
  // Moves the item at list index from onto the item at target (upper half
  // or not), as a drop does.
  void DropItem(int from, int target, bool upperHalf);
  // Drops the item at list index from at a point of the viewport: on the
  // upper or lower half of the item there, or below the last one.
  void DropAt(int from, QPoint p);
  // What a drag out of this list carries: the dragged layer, marked as this
  // view's (kLayerDragMime). Drops of anything else are refused.
  QMimeData* DragData(int layerId) const;
  // The list index of the layer a drag of this view carries; -1 for data
  // from elsewhere, malformed data or a layer that is gone.
  int DraggedItem(const QMimeData* data) const;
  // A drag of the list's items carries the pressed one.
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
  // The serial of the designer tool the view attached (0 for none).
  int ToolSerial() const { return FToolSerial; }

 protected:
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  class Delegate;
  void Refresh();
  TZRKStateLayer* Layer(int id) const { return FState.LayerById(id); }
  void ChooseTool();
  void DblClick(TZRKStateLayer* layer);

  const TEditorContext& FCtx;
  TZRKElemState& FState;
  TDpiDialog* FDpi;
  bool FStyleChanged = true, FSelectionChanged = true, FRefreshing = false;
  std::vector<int> FSelection;
  int FNotifier = 0, FClipboardId = 0, FToolSerial = 0;
  const int FSerial;  // tells this view's drags from another's
};

// The MIME type of a layer dragged inside a layer list.
inline constexpr const char* kLayerDragMime = "application/x-zrktavrin-styleeditor-layerdrag";

// The text a layer shows after its type (a colour, a recolouring).
std::u16string LayerInfo(const TZRKStateLayer& layer, TZRKColorFormat format);

}  // namespace ostro::styleeditor

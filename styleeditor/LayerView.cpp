/*
 * Shows an element state's layers as a list, topmost layer first, and keeps the list, the
 * selection and the designer's tool in step with the document. Each item stores its layer's id
 * under Qt::UserRole, and the selection is kept as ids in FSelection. Every document change calls
 * Refresh, which either rebuilds the items or only re-marks them. When exactly one colour or
 * region layer is selected, a designer tool is attached whose edits are written back to the layer
 * by id. Drags carry the process id and this view's serial, so only this view's own items can be
 * dropped. Clipboard operations are routed to the view while it has focus.
 */
#include "styleeditor/LayerView.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputDialog>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

#include "styleeditor/Art.h"
#include "styleeditor/ColorEditor.h"
#include "styleeditor/MarginsView.h"
#include "styleeditor/core/LayerClipboard.h"
#include "styleeditor/core/LayerListOps.h"

namespace ostro::styleeditor {

namespace {
// Each view gets its own serial, starting at 1. Drags carry it, so a drop from another view is
// refused.
int NextViewSerial() {
  static int serial = 0;
  return ++serial;
}

constexpr int kItemHeight = 50;

// Any layer derived from TZRKRegionLayerBase counts. A null layer gives false, because
// dynamic_cast of null yields null.
bool IsRegionLayer(const TZRKStateLayer* l) {
  return dynamic_cast<const TZRKRegionLayerBase*>(l) != nullptr;
}

// Any other type text gives an empty name, and the delegate then draws no icon.
QString IconNameOf(const TZRKStateLayer* l) {
  const QString t = QString::fromStdU16String(l->LayerClass().LayerTypeText());
  if (t == "Color") return "color-layer";
  if (t == "Stretch") return "stretch-layer";
  if (t == "Tile") return "tile-layer";
  if (t == "Center") return "center-layer";
  return {};
}

// The canvas lives only inside the block, so it is gone before the buffer's bytes are wrapped. The
// copy is needed because the wrapping QImage only points into buf, which dies when the function
// returns.
QImage LayerPreview(TZRKStateLayer* layer, QSize size) {
  TZRKBuffer buf(bf32bit, size.width(), size.height());
  {
    TZRKRasterCanvas canvas(buf);
    layer->State().DrawLayer(dv100, canvas, layer, {0, 0, size.width(), size.height()});
  }
  QImage img(reinterpret_cast<const uchar*>(buf.Data()), buf.Width(), buf.Height(), buf.Width() * 4,
             QImage::Format_ARGB32_Premultiplied);
  return img.copy();
}

}  // namespace

// A colour layer gives its colour followed by ", A = " and the alpha, e.g. "..., A = 128". A
// region layer gives an empty string when RecolorTo is the simple value clNone, and otherwise
// "Recolor: from -> to". Any other layer gives an empty string.
std::u16string LayerInfo(const TZRKStateLayer& layer, TZRKColorFormat format) {
  if (auto* c = dynamic_cast<const TZRKColorLayer*>(&layer))
    return c->Color().GetAsString(format) + u", A = " +
           std::u16string(QString::number(c->Alpha()).toStdU16String());
  if (auto* r = dynamic_cast<const TZRKRegionLayerBase*>(&layer)) {
    TZRKColorValue to;
    if (r->RecolorTo().IsSimple(to) && to == clNone) return {};
    return u"Recolor: " + r->RecolorFrom().GetAsString(format) + u" -> " +
           r->RecolorTo().GetAsString(format);
  }
  return {};
}

// Rows are a fixed 50 pixels. Each row has an icon at the left, two lines of text, and a live
// preview of the layer over a chequer at the right.
class TLayerView::Delegate : public QStyledItemDelegate {
 public:
  explicit Delegate(TLayerView* view) : QStyledItemDelegate(view), FView(view) {}
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(100, kItemHeight);
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    p->fillRect(r, selected ? QColor(0xCC, 0xCE, 0xDB) : FView->palette().color(QPalette::Base));
    TZRKStateLayer* layer = FView->Layer(index.data(Qt::UserRole).toInt());
    if (!layer) return;
    const QString icon = IconNameOf(layer);
    if (!icon.isEmpty()) ArtIcon(icon).paint(p, QRect(r.left() + 6, r.center().y() - 8, 16, 16));
    const QString text = QString::fromStdU16String(
        LayerItemText(*layer, LayerInfo(*layer, FView->FCtx.Options->ColorFormat())));
    // Text starts 28 pixels in and leaves 52 on the right for the preview box, so a 300-pixel row
    // gets 220 pixels of text.
    const QRect tr(r.left() + 28, r.top() + 4, r.width() - 28 - 52, r.height() - 8);
    p->setPen(selected ? QColor(Qt::black) : FView->palette().color(QPalette::Text));
    const QFontMetrics fm(option.font);
    QStringList lines = text.split('\n');
    // Each line is elided on its own, so a long line ends in an ellipsis and does not push the
    // others out.
    for (QString& l : lines) l = fm.elidedText(l, Qt::ElideRight, tr.width());
    p->drawText(tr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, lines.join('\n'));
    // For a 50-pixel row the box is 42 by 42, starting 45 pixels left of the row's right edge.
    const QRect box(r.right() - 49 + 4, r.top() + 4, 42, r.height() - 8);
    // Built once and shared by all delegates: an 8 by 8 tile with two grey 4 by 4 squares.
    static const QPixmap chequer = [] {
      QPixmap pm(8, 8);
      QPainter cp(&pm);
      cp.fillRect(0, 0, 8, 8, QColor(0xF8, 0xF8, 0xF8));
      cp.fillRect(4, 0, 4, 4, QColor(0xC0, 0xC0, 0xC0));
      cp.fillRect(0, 4, 4, 4, QColor(0xC0, 0xC0, 0xC0));
      return pm;
    }();
    p->save();
    // The brush origin is set at the box, so the chequer lines up the same in every row.
    p->setBrushOrigin(box.topLeft());
    p->fillRect(box, QBrush(chequer));
    p->drawImage(box.topLeft(), LayerPreview(layer, box.size()));
    p->restore();
  }

 private:
  TLayerView* FView;
};

TLayerView::TLayerView(const TEditorContext& ctx, TZRKElemState& state, TDpiDialog* dpi,
                       QWidget* parent)
    : QListWidget(parent), FCtx(ctx), FState(state), FDpi(dpi), FSerial(NextViewSerial()) {
  setFrameShape(QFrame::NoFrame);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setItemDelegate(new Delegate(this));
  // Drops are checked by what they carry (only this view's own drags are
  // taken), not by the view's internal-move mode, which would also move the
  // list's items behind the state's back.
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  setUniformItemSizes(true);
  // Any document change marks the style as changed and refreshes. The returned id is what the
  // destructor removes.
  FNotifier = ctx.Doc->AddNotifier([this] {
    FStyleChanged = true;
    Refresh();
  });
  // The initial selection is the last layer, which the list shows at the top.
  if (TZRKStateLayer* last = FState.Last()) FSelection = {last->Id()};
  // Ignored while Refresh itself sets the items' selection, so that it does not feed back.
  // Otherwise the selection is rebuilt in list order.
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (FRefreshing) return;
    FSelection.clear();
    for (int i = 0; i < count(); ++i)
      if (item(i)->isSelected()) FSelection.push_back(item(i)->data(Qt::UserRole).toInt());
    FSelectionChanged = true;
    Refresh();
  });
  Refresh();
}

// The designer's tool is freed only when it is still the one this view attached, so a tool
// attached later by another view stays.
TLayerView::~TLayerView() {
  FCtx.Doc->RemoveNotifier(FNotifier);
  FCtx.Clipboard->Deactivate(FClipboardId);
  FCtx.Designer->ResetToolIf(FToolSerial);
}

void TLayerView::Refresh() {
  FRefreshing = true;
  if (FStyleChanged) {
    const int n = FState.LayerCount();
    // The same layers in the same order (an edit of a layer's values, say a
    // region dragged in the designer): the items stay and are repainted.
    bool same = count() == n;
    // The list holds layers in reverse drawing order: item i is layer n-1-i. With n = 3, item 0 is
    // layer 2.
    for (int i = 0; same && i < n; ++i)
      same = item(i)->data(Qt::UserRole).toInt() == FState.Layers(n - 1 - i)->Id();
    if (!same) {
      // Entries whose layer is gone are dropped; the list order is the new one.
      std::vector<int> kept;
      clear();
      for (int i = n - 1; i >= 0; --i) {
        TZRKStateLayer* l = FState.Layers(i);
        auto* it = new QListWidgetItem(QString::fromStdU16String(l->LayerClass().LayerTypeText()));
        it->setData(Qt::UserRole, l->Id());
        addItem(it);
        if (std::find(FSelection.begin(), FSelection.end(), l->Id()) != FSelection.end()) {
          it->setSelected(true);
          kept.push_back(l->Id());
        }
      }
      // A shorter selection means a selected layer is gone, so the tool must be chosen again.
      if (kept.size() != FSelection.size()) FSelectionChanged = true;
      FSelection = kept;
    } else {
      // Selection entries follow the list order; the items show them.
      std::vector<int> kept;
      for (int i = 0; i < n; ++i) {
        const int id = item(i)->data(Qt::UserRole).toInt();
        const bool on = std::find(FSelection.begin(), FSelection.end(), id) != FSelection.end();
        if (item(i)->isSelected() != on) item(i)->setSelected(on);
        if (on) kept.push_back(id);
      }
      if (kept.size() != FSelection.size()) FSelectionChanged = true;
      FSelection = kept;
    }
  }
  // The tool is re-attached only when the selection changed, so a value edit made through the tool
  // keeps that same tool.
  if (FSelectionChanged) ChooseTool();
  FStyleChanged = FSelectionChanged = false;
  FRefreshing = false;
  // Repaints even when the items were kept, so previews and texts show the edited values.
  viewport()->update();
}

// A single selected colour layer gets the colour picker, and a single region layer gets the region
// tool. Anything else leaves the designer without a tool.
void TLayerView::ChooseTool() {
  int serial = 0;
  TZRKStateLayer* layer = FSelection.size() == 1 ? Layer(FSelection.front()) : nullptr;
  TDesigner* d = FCtx.Designer;
  TZRKElemState* state = &FState;
  const int id = layer ? layer->Id() : 0;
  if (auto* cl = dynamic_cast<TZRKColorLayer*>(layer)) {
    auto* tool = d->AttachTool<TPickColorTool>();
    TZRKColorValue c;
    // A simple colour is used as it is; any other colour is given as its RGB value.
    tool->Color = cl->Color().IsSimple(c) ? c : cl->Color().RgbValue();
    tool->Alpha = cl->Alpha();
    // The callback finds the layer by id each time rather than holding a pointer to it. If the
    // layer is gone, it does nothing.
    tool->OnChange = [this, tool, state, id] {
      if (auto* l = dynamic_cast<TZRKColorLayer*>(state->LayerById(id))) {
        l->Color().SetAs(tool->Color);
        l->SetAlpha(tool->Alpha);
        FCtx.Doc->MarkModified(TZRKStyleChange::Of(*state));
      }
    };
    serial = tool->Serial();
  } else if (auto* rl = dynamic_cast<TZRKRegionLayerBase*>(layer)) {
    auto* tool = d->AttachTool<TRegionTool>();
    const TZRKStyleRect& r = rl->Region().Rect();
    // Stretch margins are copied, and UseMargins is set, only for stretch layers.
    tool->Region.Region = {r.Left, r.Top, r.Right, r.Bottom};
    auto* sl = dynamic_cast<TZRKStretchLayer*>(rl);
    tool->UseMargins = sl != nullptr;
    if (sl) {
      const TZRKSides& m = sl->StretchMargins().Sides();
      tool->Region.LeftMargin = m.Left;
      tool->Region.TopMargin = m.Top;
      tool->Region.RightMargin = m.Right;
      tool->Region.BottomMargin = m.Bottom;
    }
    tool->OnChange = [this, tool, state, id] {
      auto* l = dynamic_cast<TZRKRegionLayerBase*>(state->LayerById(id));
      if (!l) return;
      const IRect& r = tool->Region.Region;
      l->Region().SetRect({r.Left, r.Top, r.Right, r.Bottom});
      if (auto* s = dynamic_cast<TZRKStretchLayer*>(l))
        s->StretchMargins().Set({tool->Region.LeftMargin, tool->Region.TopMargin,
                                 tool->Region.RightMargin, tool->Region.BottomMargin});
      FCtx.Doc->MarkModified(TZRKStyleChange::Of(*state));
    };
    serial = tool->Serial();
  }
  // Zero or several layers, or one without a tool: the designer has none.
  if (serial == 0) d->ResetTool();
  FToolSerial = serial;
}

// Both flags are set, so Refresh re-marks the items and chooses the tool again.
void TLayerView::SelectIds(std::vector<int> ids) {
  FSelection = std::move(ids);
  FStyleChanged = FSelectionChanged = true;
  Refresh();
}

void TLayerView::SelectAll() {
  std::vector<int> ids;
  // Ids are collected top-first to match the list order.
  for (int i = FState.LayerCount() - 1; i >= 0; --i) ids.push_back(FState.Layers(i)->Id());
  SelectIds(ids);
}

void TLayerView::NewLayer(const TZRKLayerClass& cls) {
  FSelection.clear();
  TZRKStateLayer* l = FState.Add(cls);
  // The selection is set before MarkModified, so the notifier's Refresh selects the new layer and
  // attaches its tool.
  FSelection = {l->Id()};
  FSelectionChanged = true;
  FCtx.Doc->MarkModified(TZRKStyleChange::Of(FState));
}

void TLayerView::DeleteSelected() {
  if (FSelection.empty()) return;
  // The layer to select next is found before anything is deleted, while the selected layers are
  // still in the state.
  const int next = LayerAfterDelete(FState, FSelection);
  // Indices shift with each deletion, so each id is searched for again.
  for (int id : FSelection)
    for (int i = 0; i < FState.LayerCount(); ++i)
      if (FState.Layers(i)->Id() == id) {
        FState.Delete(i);
        break;
      }
  FSelection.clear();
  // A next of 0 leaves nothing selected.
  if (next) FSelection = {next};
  FSelectionChanged = true;
  FCtx.Doc->MarkModified(TZRKStyleChange::Of(FState));
}

void TLayerView::DpiDialog() {
  if (FSelection.empty() || !FDpi) return;
  TZRKStateLayer* first = Layer(FSelection.front());
  if (!first) return;
  // The dialog starts from the first selected layer's dpi, and the result is applied to every
  // selected layer that still exists.
  FDpi->SetDpi(first->Dpi());
  if (FDpi->Execute())
    for (int id : FSelection)
      if (TZRKStateLayer* l = Layer(id)) l->SetDpi(FDpi->Dpi());
  FCtx.Doc->MarkModified(TZRKStyleChange::Of(FState));  // also when cancelled
}

void TLayerView::MarginsDialog() {
  if (!CanExecuteMarginsDialog()) return;
  const int id = FSelection.front();
  TZRKStateLayer* l = Layer(id);
  if (!l) return;
  QString text = QString::fromStdU16String(l->Margins().AsString());
  QString prompt = "Specify layer margins";
  // The dialog repeats, showing the error and the text last typed, until the text parses or the
  // user cancels. The layer is looked up again after each dialog, and nothing is done if it is
  // gone.
  for (;;) {
    bool ok = false;
    text =
        QInputDialog::getText(FCtx.Window, "Layer margins", prompt, QLineEdit::Normal, text, &ok);
    if (!ok) return;
    l = Layer(id);
    if (!l) return;
    try {
      l->Margins().SetAsString(text.toStdU16String());
      FCtx.Doc->MarkModified(TZRKStyleChange::Of(FState));
      return;
    } catch (const std::exception& e) {
      prompt = "Error: " + QString::fromUtf8(e.what());
    }
  }
}

bool TLayerView::CanExecuteRecolorDialog() const {
  return FSelection.size() == 1 && IsRegionLayer(Layer(FSelection.front()));
}

void TLayerView::RecolorDialog(bool to) {
  if (!CanExecuteRecolorDialog()) return;
  TZRKElemState* state = &FState;
  const int id = FSelection.front();
  TColorDialog dlg(FCtx, FCtx.Window);
  // The getter finds the layer by id on each call; `to` chooses RecolorTo over RecolorFrom.
  dlg.Execute(
      [state, id, to]() -> TZRKColor* {
        auto* l = dynamic_cast<TZRKRegionLayerBase*>(state->LayerById(id));
        return l ? &(to ? l->RecolorTo() : l->RecolorFrom()) : nullptr;
      },
      {}, true, false, TZRKStyleChange::Of(FState));
}

void TLayerView::DblClick(TZRKStateLayer* layer) {
  if (auto* cl = dynamic_cast<TZRKColorLayer*>(layer)) {
    TZRKElemState* state = &FState;
    const int id = cl->Id();
    auto get = [state, id] { return dynamic_cast<TZRKColorLayer*>(state->LayerById(id)); };
    TColorDialog dlg(FCtx, FCtx.Window);
    // The colour and the alpha are both read and written through get, so an edit made after the
    // layer is gone does nothing.
    dlg.Execute(
        [get]() -> TZRKColor* {
          auto* l = get();
          return l ? &l->Color() : nullptr;
        },
        {[get] {
           auto* l = get();
           return l ? l->Alpha() : uint8_t{255};
         },
         [get](uint8_t a) {
           if (auto* l = get()) l->SetAlpha(a);
         }},
        true, true, TZRKStyleChange::Of(FState));
  } else if (auto* rl = dynamic_cast<TZRKRegionLayerBase*>(layer)) {
    // The designer scrolls to the region only when a region tool is attached and the region is not
    // empty.
    if (dynamic_cast<TRegionTool*>(FCtx.Designer->Tool()) && !rl->Region().IsEmpty()) {
      const TZRKStyleRect& r = rl->Region().Rect();
      FCtx.Designer->ShowRegion(QRect(r.Left, r.Top, r.Width(), r.Height()));
    }
  }
}

void TLayerView::mouseDoubleClickEvent(QMouseEvent* e) {
  QListWidgetItem* it = itemAt(e->position().toPoint());
  if (!it) return;
  try {
    DblClick(Layer(it->data(Qt::UserRole).toInt()));
  } catch (const std::exception& ex) {
    FCtx.ShowError(QString::fromUtf8(ex.what()));
  }
}

void TLayerView::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Delete) {
    DeleteSelected();
    return;
  }
  QListWidget::keyPressEvent(e);
}

void TLayerView::DropItem(int from, int target, bool upperHalf) {
  const int n = FState.LayerCount();
  // A negative index means the drop moves nothing. List indices are turned into drawing indices
  // before the move.
  const int to = DropListIndex(from, target, upperHalf, n);
  if (to < 0) return;
  FState.MoveLayer(ListToDrawing(from, n), ListToDrawing(to, n));
  FCtx.Doc->MarkModified(TZRKStyleChange::Of(FState));
}

QStringList TLayerView::mimeTypes() const {
  return {QString::fromLatin1(kLayerDragMime)};
}

QMimeData* TLayerView::DragData(int layerId) const {
  auto* data = new QMimeData;
  // The payload is ASCII "pid serial id", e.g. "4242 3 17".
  data->setData(kLayerDragMime, QByteArray::number(QCoreApplication::applicationPid()) + ' ' +
                                    QByteArray::number(FSerial) + ' ' +
                                    QByteArray::number(layerId));
  return data;
}

QMimeData* TLayerView::mimeData(const QList<QListWidgetItem*>& items) const {
  // The item pressed is dragged, whatever else is selected.
  QListWidgetItem* it = items.contains(currentItem()) ? currentItem() : nullptr;
  if (!it && !items.isEmpty()) it = items.front();
  return it ? DragData(it->data(Qt::UserRole).toInt()) : nullptr;
}

// Returns the list row of the dragged layer, or -1. It rejects a payload over 64 bytes, one
// without exactly three numbers, one from another process or view, and an id that is not listed or
// whose layer is gone.
int TLayerView::DraggedItem(const QMimeData* data) const {
  if (!data || !data->hasFormat(kLayerDragMime)) return -1;
  const QByteArray bytes = data->data(kLayerDragMime);
  if (bytes.size() > 64) return -1;
  const QList<QByteArray> parts = bytes.split(' ');
  if (parts.size() != 3) return -1;
  bool ok[3] = {};
  const qint64 pid = parts[0].toLongLong(&ok[0]);
  const int serial = parts[1].toInt(&ok[1]);
  const int id = parts[2].toInt(&ok[2]);
  if (!ok[0] || !ok[1] || !ok[2]) return -1;
  if (pid != QCoreApplication::applicationPid() || serial != FSerial) return -1;
  for (int i = 0; i < count(); ++i)
    if (item(i)->data(Qt::UserRole).toInt() == id) return Layer(id) ? i : -1;
  return -1;
}

void TLayerView::dragEnterEvent(QDragEnterEvent* e) {
  if (DraggedItem(e->mimeData()) < 0) {
    e->ignore();
    return;
  }
  QListWidget::dragEnterEvent(e);
  e->setDropAction(Qt::MoveAction);
  e->accept();
}

void TLayerView::dragMoveEvent(QDragMoveEvent* e) {
  if (DraggedItem(e->mimeData()) < 0) {
    e->ignore();
    return;
  }
  QListWidget::dragMoveEvent(e);  // drop indicator, scrolling near the edges
  e->setDropAction(Qt::MoveAction);
  e->accept();
}

void TLayerView::dropEvent(QDropEvent* e) {
  const int from = DraggedItem(e->mimeData());
  if (from < 0) {
    e->ignore();
    return;
  }
  // Accepted, but not as a move: the list is rebuilt from the state, and a
  // move would make the drag remove the dragged item from the list as well.
  e->setDropAction(Qt::IgnoreAction);
  e->accept();
  // The base class's drop handling is not run, so auto-scroll and the drag state are ended here.
  stopAutoScroll();
  setState(NoState);
  viewport()->update();
  try {
    DropAt(from, e->position().toPoint());
  } catch (const std::exception& ex) {
    FCtx.ShowError(QString::fromUtf8(ex.what()));
  }
}

void TLayerView::DropAt(int from, QPoint p) {
  QListWidgetItem* target = itemAt(p);
  // A drop below the last item targets the last row, in its lower half. Otherwise a point above
  // the item's centre counts as the upper half.
  const int t = target ? row(target) : count() - 1;
  const bool upper = target ? p.y() < visualItemRect(target).center().y() : false;
  DropItem(from, t, upper);
}

void TLayerView::focusInEvent(QFocusEvent* e) {
  QListWidget::focusInEvent(e);
  // The id is kept so that focus-out and the destructor can deactivate it.
  FClipboardId = FCtx.Clipboard->Activate([this](TClipboardOp op) { return ClipboardOp(op); });
}

void TLayerView::focusOutEvent(QFocusEvent* e) {
  QListWidget::focusOutEvent(e);
  FCtx.Clipboard->Deactivate(FClipboardId);
}

bool TLayerView::ClipboardOp(TClipboardOp op) {
  QClipboard* cb = QApplication::clipboard();
  const QMimeData* md = cb->mimeData();
  switch (op) {
    case coCanCut:
    case coCanCopy:
      return HasSelected();
    case coCanPaste:
      return md && (md->hasFormat(kLayersMime) || md->hasText());
    case coCopy:
    case coCut: {
      if (!HasSelected()) return false;
      auto* data = new QMimeData;
      // The selected layers are stored in the layers format. For a single colour layer, its colour
      // is also put on the clipboard as text.
      const std::vector<uint8_t> doc = LayersDocument(FState, FSelection);
      data->setData(kLayersMime, QByteArray(reinterpret_cast<const char*>(doc.data()),
                                            static_cast<qsizetype>(doc.size())));
      if (FSelection.size() == 1)
        if (auto* c = dynamic_cast<TZRKColorLayer*>(Layer(FSelection.front())))
          data->setText(
              QString::fromStdU16String(c->Color().GetAsString(FCtx.Options->ColorFormat())));
      cb->setMimeData(data);
      // Cut is a copy followed by a delete of the selection.
      if (op == coCut) DeleteSelected();
      return true;
    }
    case coPaste: {
      if (!md) return false;
      try {
        // The layers format is preferred over text. Text becomes a new colour layer. If the text
        // does not parse, the added layer stays, the change is marked and the error is shown.
        if (md->hasFormat(kLayersMime)) {
          const QByteArray bytes = md->data(kLayersMime);
          PasteLayers(FState, std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                        static_cast<size_t>(bytes.size())));
        } else if (md->hasText()) {
          auto* l = FState.Add<TZRKColorLayer>();
          try {
            l->Color().SetAsString(FCtx.Options->ColorFormat(),
                                   md->text().trimmed().toStdU16String());
          } catch (const std::exception& e) {
            FCtx.Doc->MarkModified(TZRKStyleChange::Of(FState));
            FCtx.ShowError(QString::fromUtf8(e.what()));
            return true;
          }
        }
      } catch (const std::exception& e) {
        FCtx.ShowError(QString::fromUtf8(e.what()));
        return true;
      }
      FCtx.Doc->MarkModified(TZRKStyleChange::Of(FState));
      return true;
    }
  }
  // An operation not handled by any case gives false.
  return false;
}

}  // namespace ostro::styleeditor

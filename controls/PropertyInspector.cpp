/*
 * Shows properties in one of two modes over a single model: read-only categories of name/value
 * pairs set by SetContent, or a flat list of editable TKwPropertyItem rows set by SetItems. Each
 * of these calls resets the model and the view's edit and selection settings. Edits go from the
 * Delegate's editor through a queued EditItem into the item's SetValue. Dialog rows open through
 * ItemDialog from a painted "..." button, a double-click or Ctrl+Return. Failures thrown as
 * std::exception go to ReportError, and every edit ends with RefreshValues so the rows show what
 * the items now hold.
 */
#include "controls/PropertyInspector.h"

#include <QStyleOptionButton>

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QSet>
#include <QStyledItemDelegate>
#include <algorithm>
#include <exception>

// Top-level rows are categories (internal id 0); a property row carries its
// category's number plus one as internal id.
class TKwPropertyInspector::Model : public QAbstractItemModel {
 public:
  using QAbstractItemModel::QAbstractItemModel;

  // Clearing FItems is what switches the model to categories, since the mode is read from whether
  // items exist.
  void Set(std::vector<TKwPropertyCategory> content) {
    beginResetModel();
    FItems.clear();
    FContent = std::move(content);
    endResetModel();
  }
  // An empty list leaves the model in category mode with no content, so the view shows no rows.
  void SetItems(std::vector<std::unique_ptr<TKwPropertyItem>> items) {
    beginResetModel();
    FContent.clear();
    FItems = std::move(items);
    endResetModel();
  }
  bool ItemsMode() const { return !FItems.empty(); }
  int ItemCount() const { return static_cast<int>(FItems.size()); }
  TKwPropertyItem* Item(int row) const {
    return row >= 0 && row < ItemCount() ? FItems[row].get() : nullptr;
  }
  // Marks columns 0 and 1 of every item row as changed; in category mode nothing is emitted.
  void ValuesChanged() {
    if (ItemsMode()) emit dataChanged(index(0, 0, {}), index(ItemCount() - 1, 1, {}));
  }
  const std::vector<TKwPropertyCategory>& Content() const { return FContent; }

  // For example, row 5 of category 2 gets internal id 3, which parent() turns back into category
  // row 2.
  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    if (row < 0 || column < 0 || column > 1) return {};
    if (ItemsMode())
      return !parent.isValid() && row < ItemCount() ? createIndex(row, column, quintptr(0))
                                                    : QModelIndex();
    if (!parent.isValid())
      return row < static_cast<int>(FContent.size()) ? createIndex(row, column, quintptr(0))
                                                     : QModelIndex();
    // A property row, with internal id above 0, has no children.
    if (parent.internalId() != 0) return {};
    const auto& rows = FContent[parent.row()].Rows;
    if (row >= static_cast<int>(rows.size())) return {};
    return createIndex(row, column, quintptr(parent.row() + 1));
  }
  QModelIndex parent(const QModelIndex& child) const override {
    if (!child.isValid() || child.internalId() == 0) return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
  }
  int rowCount(const QModelIndex& parent) const override {
    if (ItemsMode()) return parent.isValid() ? 0 : ItemCount();
    if (!parent.isValid()) return static_cast<int>(FContent.size());
    // Only column 0 of a category holds its rows, the column that parent() gives back.
    if (parent.internalId() != 0 || parent.column() != 0) return 0;
    return static_cast<int>(FContent[parent.row()].Rows.size());
  }
  int columnCount(const QModelIndex&) const override { return 2; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    if (ItemsMode()) {
      const TKwPropertyItem* item = Item(index.row());
      if (!item) return {};
      // EditRole gives the same text as the display, so the editor starts from the shown value.
      if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::EditRole)
        return index.column() == 0 ? item->Name() : item->Value();
      if (role == Qt::ForegroundRole && index.column() == 0 && item->CaptionColor().isValid())
        return item->CaptionColor();
      return {};
    }
    if (index.internalId() == 0) {
      if (role == Qt::DisplayRole && index.column() == 0) return FContent[index.row()].Name;
      // Every column of a category row is bold, the empty value cell included.
      if (role == Qt::FontRole) {
        QFont font = QApplication::font();
        font.setBold(true);
        return font;
      }
      return {};
    }
    const auto& row = FContent[index.internalId() - 1].Rows[index.row()];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
      return index.column() == 0 ? row.first : row.second;
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
      return section == 0 ? QStringLiteral("Property") : QStringLiteral("Value");
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (ItemsMode() && index.column() == 1) {
      const TKwPropertyItem* item = Item(index.row());
      // A read-only item with choices is still editable, through the list.
      if (item && (!item->ReadOnly() || !item->Choices().isEmpty())) f |= Qt::ItemIsEditable;
    }
    return f;
  }

 private:
  std::vector<TKwPropertyCategory> FContent;
  std::vector<std::unique_ptr<TKwPropertyItem>> FItems;
};

// Editors of the value column: a list for items with choices, else a line.
// The text reaches the item through the inspector, which reports a refusal.
class TKwPropertyInspector::Delegate : public QStyledItemDelegate {
 public:
  explicit Delegate(TKwPropertyInspector* owner) : QStyledItemDelegate(owner), FOwner(owner) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    // Item() is null for any row outside items mode, so no editor is made for category rows.
    TKwPropertyItem* item = FOwner->Item(index.row());
    if (!item) return nullptr;
    const QStringList choices = item->Choices();
    if (!choices.isEmpty()) {
      auto* box = new QComboBox(parent);
      box->addItems(choices);
      box->setFrame(false);
      return box;
    }
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
  }
  // A row with a dialog keeps its "..." button beside the editor.
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override {
    QRect r = option.rect;
    // Keeps min(height + 4, half the width) free at the right, where drawRow paints the button: a
    // 20-pixel row 200 pixels wide leaves 24 pixels.
    if (TKwPropertyItem* item = FOwner->Item(index.row()); item && item->HasDialog())
      r.setRight(r.right() - std::min(r.height() + 4, r.width() / 2));
    editor->setGeometry(r);
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString value = index.data(Qt::EditRole).toString();
    // A value not among the choices selects the first one, since findText returns -1.
    if (auto* box = qobject_cast<QComboBox*>(editor))
      box->setCurrentIndex(std::max(0, box->findText(value)));
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
      edit->setText(value);
  }
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    QString text;
    if (auto* box = qobject_cast<QComboBox*>(editor))
      text = box->currentText();
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
      text = edit->text();
    // An unchanged text is not passed on, so closing an editor without a change never calls
    // SetValue.
    if (text == index.data(Qt::EditRole).toString()) return;
    // Reported after the editor has closed, outside the view's own handling.
    const int row = index.row();
    // The queued call runs EditItem from the event loop, so an error box and the refresh do not
    // happen while the view is still committing the editor.
    QMetaObject::invokeMethod(
        FOwner, [owner = FOwner, row, text] { owner->EditItem(row, text); }, Qt::QueuedConnection);
  }

 private:
  TKwPropertyInspector* FOwner;
};

TKwPropertyInspector::TKwPropertyInspector(QWidget* parent)
    : QTreeView(parent), FModel(new Model(this)) {
  // The delegate is owned by the inspector and edits only the value column.
  setItemDelegateForColumn(1, new Delegate(this));
  setModel(FModel);
  setUniformRowHeights(true);
  setRootIsDecorated(true);
  setAlternatingRowColors(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Editing stays off until SetItems turns it on; category content is never edited.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setIndentation(12);
  header()->setStretchLastSection(true);
  header()->setSectionsMovable(false);
  header()->resizeSection(0, 110);
  // The model stays for the inspector's life, and so does its selection model.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex&, const QModelIndex&) {
            // ActiveItemChanged fires only for item rows; in category mode, changes of the current
            // row are ignored.
            if (FModel->ItemsMode()) emit ActiveItemChanged(ActiveItem());
          });
}

TKwPropertyInspector::~TKwPropertyInspector() = default;

void TKwPropertyInspector::SetContent(std::vector<TKwPropertyCategory> content) {
  setRootIsDecorated(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Categories are remembered by name while collapsed, so after the reset a category with the same
  // name keeps its state and every new one opens expanded.
  QSet<QString> collapsed;
  for (int i = 0; i < FModel->rowCount({}); ++i)
    if (!isExpanded(FModel->index(i, 0, {}))) collapsed.insert(FModel->Content()[i].Name);
  FModel->Set(std::move(content));
  for (int i = 0; i < FModel->rowCount({}); ++i) {
    QModelIndex category = FModel->index(i, 0, {});
    // Category rows span both columns so their name is not clipped at the first column.
    setFirstColumnSpanned(i, {}, true);
    setExpanded(category, !collapsed.contains(FModel->Content()[i].Name));
  }
  // The names fit, unless they would take more than half of the width.
  int names = 0;
  const QFontMetrics metrics(font());
  for (const auto& c : FModel->Content())
    for (const auto& row : c.Rows) names = std::max(names, metrics.horizontalAdvance(row.first));
  if (names > 0) {
    // Rows sit one level below their category, behind the root decoration.
    const int depth = rootIsDecorated() ? 2 : 1;
    // For example, names 150 pixels wide, indentation 12 and an average character of 7 pixels give
    // 150 + 24 + 21 = 195; in a 300-pixel viewport the cap is max(60, 150), so the column gets
    // 150.
    const int wanted = names + depth * indentation() + 3 * metrics.averageCharWidth();
    header()->resizeSection(0, std::min(wanted, std::max(60, viewport()->width() / 2)));
  }
}

void TKwPropertyInspector::SetItems(std::vector<std::unique_ptr<TKwPropertyItem>> items) {
  // Only the active item's name is kept, because the reset destroys the old items and the pointer
  // with them.
  const TKwPropertyItem* active = ActiveItem();
  const QString activeName = active ? active->Name() : QString();
  FModel->SetItems(std::move(items));
  setRootIsDecorated(false);
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setSelectionMode(QAbstractItemView::SingleSelection);
  int names = 0;
  const QFontMetrics metrics(font());
  for (int i = 0; i < FModel->ItemCount(); ++i) {
    names = std::max(names, metrics.horizontalAdvance(FModel->Item(i)->Name()));
    // The new row with the same name becomes current; with several such names the last one wins,
    // and an empty name is never sought.
    if (!activeName.isEmpty() && FModel->Item(i)->Name() == activeName)
      setCurrentIndex(FModel->index(i, 0, {}));
  }
  // No indentation is added here, as item rows have no root decoration.
  if (names > 0)
    header()->resizeSection(
        0, std::min(names + 3 * metrics.averageCharWidth(), std::max(60, viewport()->width() / 2)));
}

int TKwPropertyInspector::ItemCount() const {
  return FModel->ItemCount();
}

TKwPropertyItem* TKwPropertyInspector::Item(int row) const {
  return FModel->Item(row);
}

TKwPropertyItem* TKwPropertyInspector::ActiveItem() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? FModel->Item(current.row()) : nullptr;
}

void TKwPropertyInspector::SetActiveRow(int row) {
  // A row out of range gives an invalid index, which clears the current row.
  setCurrentIndex(FModel->index(row, 0, {}));
}

void TKwPropertyInspector::RefreshValues() {
  // Also repaints in category mode, where ValuesChanged emits nothing.
  FModel->ValuesChanged();
  viewport()->update();
}

void TKwPropertyInspector::ReportError(const QString& message) {
  // OnError, when set, takes every message instead of the modal box.
  if (OnError)
    OnError(message);
  else
    QMessageBox::critical(this, QApplication::applicationDisplayName(), message);
}

bool TKwPropertyInspector::EditItem(int row, const QString& text) {
  TKwPropertyItem* item = FModel->Item(row);
  if (!item) return false;
  try {
    // When SetValue throws, the refresh shows the value the item still holds rather than the
    // refused text.
    item->SetValue(text);
  } catch (const std::exception& e) {
    ReportError(QString::fromUtf8(e.what()));
    RefreshValues();
    return false;
  }
  // ItemEdited is emitted only after a SetValue that returned.
  emit ItemEdited(item);
  RefreshValues();
  return true;
}

bool TKwPropertyInspector::ItemDialog(int row) {
  TKwPropertyItem* item = FModel->Item(row);
  if (!item || !item->HasDialog()) return false;
  bool changed = false;
  try {
    // A throw counts as no change: ItemEdited is not emitted, but the rows are refreshed either
    // way.
    changed = item->ExecuteDialog(this);
  } catch (const std::exception& e) {
    ReportError(QString::fromUtf8(e.what()));
  }
  if (changed) emit ItemEdited(item);
  RefreshValues();
  return changed;
}

void TKwPropertyInspector::focusInEvent(QFocusEvent* event) {
  QTreeView::focusInEvent(event);
  // Emitted after the base handling, so the view's own focus state is already updated.
  emit FocusChanged(true);
}

void TKwPropertyInspector::focusOutEvent(QFocusEvent* event) {
  QTreeView::focusOutEvent(event);
  emit FocusChanged(false);
}

void TKwPropertyInspector::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  // In items mode a double-click on a dialog row opens the dialog and skips the default handling;
  // any other row behaves as in a plain tree.
  if (FModel->ItemsMode() && index.isValid()) {
    TKwPropertyItem* item = FModel->Item(index.row());
    if (item && item->HasDialog()) {
      ItemDialog(index.row());
      return;
    }
  }
  QTreeView::mouseDoubleClickEvent(event);
}

const std::vector<TKwPropertyCategory>& TKwPropertyInspector::Content() const {
  return FModel->Content();
}

// The first category with that name and its first row with that name decide; no match gives an
// empty string, the same as an empty value.
QString TKwPropertyInspector::Value(const QString& category, const QString& name) const {
  for (const auto& c : FModel->Content())
    if (c.Name == category)
      for (const auto& row : c.Rows)
        if (row.first == name) return row.second;
  return {};
}

void TKwPropertyInspector::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  // Category rows get a Button-coloured band across the whole viewport, painted before the base
  // row so the text and branch marks lie on top.
  if (index.isValid() && index.internalId() == 0 && !FModel->ItemsMode()) {
    QColor shade = palette().color(QPalette::Button);
    painter->fillRect(QRect(0, option.rect.top(), viewport()->width(), option.rect.height()),
                      shade);
  }
  QTreeView::drawRow(painter, option, index);
  // The button is drawn only on the current row, after the base row so it covers the right end of
  // the value cell; a current row of -1 matches no row.
  if (FModel->ItemsMode() && index.row() == currentIndex().row() && !index.parent().isValid()) {
    const QRect button = DialogButtonRect();
    if (!button.isEmpty()) {
      QStyleOptionButton b;
      b.initFrom(this);
      b.rect = button;
      b.text = QStringLiteral("...");
      b.state |= QStyle::State_Raised;
      style()->drawControl(QStyle::CE_PushButton, &b, painter, this);
    }
  }
}

QRect TKwPropertyInspector::DialogButtonRect() const {
  if (!FModel->ItemsMode()) return {};
  const QModelIndex current = currentIndex();
  TKwPropertyItem* item = current.isValid() ? FModel->Item(current.row()) : nullptr;
  if (!item || !item->HasDialog()) return {};
  const QRect cell = visualRect(FModel->index(current.row(), 1, {}));
  // An empty cell rectangle, as visualRect gives for a row that is not laid out, hides the button.
  if (cell.isEmpty()) return {};
  // The width is the row height plus 4, capped at the cell width, and right-aligned: a 20-pixel
  // row in a 150-pixel cell gives a 24-pixel button starting at right - 23.
  const int w = std::min(cell.height() + 4, cell.width());
  return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

void TKwPropertyInspector::mousePressEvent(QMouseEvent* event) {
  // The button is painted rather than a widget, so its clicks are caught here before the tree's
  // own handling; an empty rectangle contains no point.
  const QRect button = DialogButtonRect();
  if (event->button() == Qt::LeftButton && button.contains(event->position().toPoint())) {
    ItemDialog(currentIndex().row());
    return;
  }
  QTreeView::mousePressEvent(event);
}

void TKwPropertyInspector::keyPressEvent(QKeyEvent* event) {
  // Ctrl+Return or Ctrl+Enter opens the current row's dialog, but only while the button is shown.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & Qt::ControlModifier) && !DialogButtonRect().isEmpty()) {
    ItemDialog(currentIndex().row());
    return;
  }
  if (event->matches(QKeySequence::Copy)) {
    QStringList lines;
    for (const QModelIndex& index : selectionModel()->selectedRows(0)) {
      // Rows with internal id 0 copy their first column only; the others copy name, a tab and the
      // value, one row per line.
      if (index.internalId() == 0)
        lines << index.data().toString();
      else
        lines << index.data().toString() + '\t' + index.siblingAtColumn(1).data().toString();
    }
    if (!lines.isEmpty()) QApplication::clipboard()->setText(lines.join('\n'));
    // Copy is consumed even when nothing is selected, so the base class never handles it.
    return;
  }
  QTreeView::keyPressEvent(event);
}

#include "controls/PropertyInspector.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSet>
#include <algorithm>

// Top-level rows are categories (internal id 0); a property row carries its
// category's number plus one as internal id.
class TKwPropertyInspector::Model : public QAbstractItemModel {
 public:
  using QAbstractItemModel::QAbstractItemModel;

  void Set(std::vector<TKwPropertyCategory> content) {
    beginResetModel();
    FContent = std::move(content);
    endResetModel();
  }
  const std::vector<TKwPropertyCategory>& Content() const { return FContent; }

  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    if (row < 0 || column < 0 || column > 1) return {};
    if (!parent.isValid())
      return row < static_cast<int>(FContent.size()) ? createIndex(row, column, quintptr(0))
                                                     : QModelIndex();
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
    if (!parent.isValid()) return static_cast<int>(FContent.size());
    if (parent.internalId() != 0 || parent.column() != 0) return 0;
    return static_cast<int>(FContent[parent.row()].Rows.size());
  }
  int columnCount(const QModelIndex&) const override { return 2; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    if (index.internalId() == 0) {
      if (role == Qt::DisplayRole && index.column() == 0) return FContent[index.row()].Name;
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
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

 private:
  std::vector<TKwPropertyCategory> FContent;
};

TKwPropertyInspector::TKwPropertyInspector(QWidget* parent)
    : QTreeView(parent), FModel(new Model(this)) {
  setModel(FModel);
  setUniformRowHeights(true);
  setRootIsDecorated(true);
  setAlternatingRowColors(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setIndentation(12);
  header()->setStretchLastSection(true);
  header()->setSectionsMovable(false);
  header()->resizeSection(0, 110);
}

TKwPropertyInspector::~TKwPropertyInspector() = default;

void TKwPropertyInspector::SetContent(std::vector<TKwPropertyCategory> content) {
  QSet<QString> collapsed;
  for (int i = 0; i < FModel->rowCount({}); ++i)
    if (!isExpanded(FModel->index(i, 0, {}))) collapsed.insert(FModel->Content()[i].Name);
  FModel->Set(std::move(content));
  for (int i = 0; i < FModel->rowCount({}); ++i) {
    QModelIndex category = FModel->index(i, 0, {});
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
    const int wanted = names + depth * indentation() + 3 * metrics.averageCharWidth();
    header()->resizeSection(0, std::min(wanted, std::max(60, viewport()->width() / 2)));
  }
}

const std::vector<TKwPropertyCategory>& TKwPropertyInspector::Content() const {
  return FModel->Content();
}

QString TKwPropertyInspector::Value(const QString& category, const QString& name) const {
  for (const auto& c : FModel->Content())
    if (c.Name == category)
      for (const auto& row : c.Rows)
        if (row.first == name) return row.second;
  return {};
}

void TKwPropertyInspector::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  if (index.isValid() && index.internalId() == 0) {
    QColor shade = palette().color(QPalette::Button);
    painter->fillRect(QRect(0, option.rect.top(), viewport()->width(), option.rect.height()),
                      shade);
  }
  QTreeView::drawRow(painter, option, index);
}

void TKwPropertyInspector::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QStringList lines;
    for (const QModelIndex& index : selectionModel()->selectedRows(0)) {
      if (index.internalId() == 0)
        lines << index.data().toString();
      else
        lines << index.data().toString() + '\t' + index.siblingAtColumn(1).data().toString();
    }
    if (!lines.isEmpty()) QApplication::clipboard()->setText(lines.join('\n'));
    return;
  }
  QTreeView::keyPressEvent(event);
}

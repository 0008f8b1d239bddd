/*
 * Shows a duration report as a four-column tree above a read-only text of the report's error
 * lines. ReportModel serves the report's node tree to the view without copying it: each index
 * carries the node whose child list holds it, so rows, parents and cell texts are found by walking
 * the nodes on demand. The form keeps the report in FReport for its whole life, because the model
 * points into its root.
 */
#include "console/reports/DurationReportForm.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "logmsg/RegionalFormats.h"

namespace {

class ReportModel : public QAbstractItemModel {
 public:
  explicit ReportModel(TZRKSimpleTreeNode* root, QObject* parent)
      : QAbstractItemModel(parent), FRoot(root) {}

  // Top-level indexes carry a null pointer and stand for the single root row; deeper ones carry
  // their parent's node, whose child at that row is the item.
  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    if (!hasIndex(row, column, parent)) return {};
    if (!parent.isValid()) return createIndex(row, column, nullptr);
    return createIndex(row, column, Item(parent));
  }
  // The internal pointer of an index is the node whose children hold it;
  // the root row's is null.
  QModelIndex parent(const QModelIndex& child) const override {
    // Rebuilds the holder's own index from holder->Index() and holder->Parent(); a null holder
    // means the root row, which has no parent.
    TZRKSimpleTreeNode* holder = Node(child);
    if (!holder) return {};
    return createIndex(holder->Index(), 0, holder->Parent());
  }
  int rowCount(const QModelIndex& parent) const override {
    // Exactly one top-level row: the report's root.
    if (!parent.isValid()) return 1;
    // Only column 0 has children, so the other columns never expand.
    if (parent.column() != 0) return 0;
    return Item(parent)->ChildsCount();
  }
  int columnCount(const QModelIndex&) const override { return 4; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const TZRKProfilerMethodInfo& info = Item(index)->ProfilerMethodInfo();
    // A time of zero shows as an empty cell instead of a formatted date.
    auto when = [](double t) {
      return t == 0 ? QString() : QString::fromStdU16String(ostro::regional::FormatDateTime(t));
    };
    switch (index.column()) {
      case 0:
        return QString::fromStdU16String(info.Name);
      case 1:
        return when(info.Start);
      case 2:
        return when(info.Finish);
      default:
        return QString::fromStdU16String(info.CalcDuration());
    }
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Indexed by section; columnCount keeps sections within these four names.
    static const char* names[] = {"Method Name", "Start", "Finish", "Duration"};
    return QString::fromLatin1(names[section]);
  }

 private:
  // The node whose child list holds index (null for the root row).
  TZRKSimpleTreeNode* Node(const QModelIndex& index) const {
    return static_cast<TZRKSimpleTreeNode*>(index.internalPointer());
  }
  TZRKSimpleTreeNode* Item(const QModelIndex& index) const {
    TZRKSimpleTreeNode* holder = Node(index);
    return holder ? holder->Child(index.row()) : FRoot;
  }

  TZRKSimpleTreeNode* FRoot;
};

}  // namespace

TZRKDurationReportForm::TZRKDurationReportForm(TZRKDurationReport report, QWidget* parent)
    : QDialog(parent), FReport(std::move(report)) {
  setObjectName(QStringLiteral("ZRKDurationReportForm"));
  setWindowTitle(QStringLiteral("Duration and Errors of Methods Report"));
  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  FTree = new QTreeView(splitter);
  FTree->setUniformRowHeights(true);
  FTree->setAlternatingRowColors(true);
  // The model is parented to the tree and deleted with it; it points into FReport, which lives as
  // long as the form.
  FTree->setModel(new ReportModel(FReport.Root.get(), FTree));
  // Expands the root row so its children show at once.
  FTree->expand(FTree->model()->index(0, 0, {}));
  FTree->header()->resizeSection(0, 260);
  FTree->header()->resizeSection(1, 150);
  FTree->header()->resizeSection(2, 150);
  FErrors = new QPlainTextEdit(splitter);
  FErrors->setReadOnly(true);
  QPalette palette = FErrors->palette();
  palette.setColor(QPalette::Text, QColor(0x80, 0, 0));  // maroon
  FErrors->setPalette(palette);
  QString errors;
  // Each error line ends with a newline, the last one included.
  for (const std::u16string& line : FReport.Errors)
    errors += QString::fromStdU16String(line) + u'\n';
  FErrors->setPlainText(errors);
  // The tree gets three parts of the height and the error text one.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter);
  resize(720, 480);
}

TZRKDurationReportForm::~TZRKDurationReportForm() = default;

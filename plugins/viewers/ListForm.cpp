/*
 * Splits the decoded message data into lines and lists them under a tool bar holding two copy
 * actions and a line count. The model keeps one UTF-16 string plus an (offset, length) pair per
 * line, and makes a QString only when the view asks for a row. ShowMessage decodes the storage,
 * resets the model and updates the count label. The copy actions read rows back through Line(),
 * either the selected ones or every one, and join them with newlines. The pairs point into the
 * model's own string, so they are rebuilt each time SetText replaces it.
 */
#include "plugins/viewers/ListForm.h"

#include <QApplication>
#include <QClipboard>
#include <QToolBar>
#include <algorithm>

#include "plugins/decode/TextLines.h"

void TZRKLinesModel::SetText(std::u16string text) {
  beginResetModel();
  FText = std::move(text);
  FLines.clear();
  // Offsets and lengths are stored as 32-bit values, so a text of UINT32_MAX units or more gets no
  // lines at all and the list stays empty.
  if (FText.size() < UINT32_MAX)
    ostro::viewers::ForEachLine(FText, [&](std::u16string_view l) {
      // The offset is the view's distance from the start of FText, so every view passed in must
      // point into FText itself.
      FLines.emplace_back(static_cast<uint32_t>(l.data() - FText.data()),
                          static_cast<uint32_t>(l.size()));
    });
  endResetModel();
}

int TZRKLinesModel::rowCount(const QModelIndex& parent) const {
  // Qt counts rows in int, so the count is capped at INT32_MAX. Any valid parent gets zero rows,
  // which keeps the list flat.
  return parent.isValid() ? 0 : static_cast<int>(std::min<size_t>(FLines.size(), INT32_MAX));
}

std::u16string_view TZRKLinesModel::Line(int row) const {
  // A row outside the range gives an empty view, so data() and CopyLines get an empty string
  // instead of reading past FLines.
  if (row < 0 || static_cast<size_t>(row) >= FLines.size()) return {};
  return std::u16string_view(FText).substr(FLines[row].first, FLines[row].second);
}

QVariant TZRKLinesModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  const std::u16string_view l = Line(index.row());
  // QChar and char16_t are both 16-bit UTF-16 units, which lets the view's data be used as QChar
  // input.
  return QString(reinterpret_cast<const QChar*>(l.data()), static_cast<qsizetype>(l.size()));
}

TListForm::TListForm(QWidget* parent) : TZRKViewerForm(parent) {
  auto* bar = new QToolBar(this);
  bar->setIconSize(QSize(16, 16));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->addAction(tr("Copy"), this, [this] { CopyLines(false); });
  bar->addAction(tr("Copy all"), this, [this] { CopyLines(true); });
  bar->addSeparator();
  FCount = new QLabel(this);
  FCount->setContentsMargins(6, 0, 6, 0);
  bar->addWidget(FCount);
  Content()->addWidget(bar);
  FList = new QListView(this);
  FModel = new TZRKLinesModel(this);
  FList->setModel(FModel);
  // Uniform sizes let the view skip measuring each row, which matters when the data has many
  // lines.
  FList->setUniformItemSizes(true);
  FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FList->setFrameShape(QFrame::NoFrame);
  Content()->addWidget(FList, 1);
}

void TListForm::ShowMessage(const TZRKLogMessage& message) {
  const auto& s = message.Storage();
  FModel->SetText(ostro::viewers::DecodeText(s.Data(), s.Length()));
  // %n with the row count selects the translated singular or plural form.
  FCount->setText(tr("%n line(s)", nullptr, FModel->rowCount()));
}

void TListForm::CopyLines(bool all) {
  QStringList lines;
  if (all) {
    for (int r = 0; r < FModel->rowCount(); ++r) lines << Q(FModel->Line(r));
  } else {
    QModelIndexList rows = FList->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& i : rows) lines << Q(FModel->Line(i.row()));
  }
  QApplication::clipboard()->setText(lines.join('\n'));
}

// A property inspector: named categories, each holding rows of a property
// name and its value, in two columns ("Property", "Value"). Categories are
// drawn as bold, shaded header rows spanning both columns and start
// expanded. Read-only for now: values are shown, selectable and copyable
// (Ctrl+C copies "name<TAB>value" of the selected rows), not edited.
//
//   inspector->SetContent({{"Title", {{"Name", "Value"}}},
//                          {"Information", {{"Computer", "host"}, ...}}});
#pragma once

#include <QString>
#include <QTreeView>
#include <utility>
#include <vector>

class QAbstractItemModel;

struct TKwPropertyCategory {
  QString Name;
  std::vector<std::pair<QString, QString>> Rows;
};

class TKwPropertyInspector : public QTreeView {
  Q_OBJECT

 public:
  explicit TKwPropertyInspector(QWidget* parent = nullptr);
  ~TKwPropertyInspector() override;

  // Replaces what is shown; categories stay expanded or collapsed by name.
  void SetContent(std::vector<TKwPropertyCategory> content);
  void Clear() { SetContent({}); }
  const std::vector<TKwPropertyCategory>& Content() const;
  // The value of a row, or a null string when there is none.
  QString Value(const QString& category, const QString& name) const;

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class Model;
  Model* FModel;
};

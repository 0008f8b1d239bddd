// A property inspector, in two columns ("Property", "Value"), in one of two
// forms:
// - read-only content: named categories, each holding rows of a property name
//   and its value; categories are drawn as bold, shaded header rows spanning
//   both columns and start expanded. Values are shown, selectable and
//   copyable (Ctrl+C copies "name<TAB>value" of the selected rows).
//
//     inspector->SetContent({{"Title", {{"Name", "Value"}}},
//                            {"Information", {{"Computer", "host"}, ...}}});
//
// - editable items: one row per TKwPropertyItem, which gives the value's
//   text, takes a typed text (or a choice from a list), may offer a dialog
//   (the value cell's button, or a double click) and may colour its caption.
//   A text the item turns down is reported through OnError (a message box by
//   default) and the value stays as it was.
//
//     inspector->SetItems(std::move(items));
//     connect(inspector, &TKwPropertyInspector::ItemEdited, ...);
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAbstractItemModel;

// One editable row. SetValue and ExecuteDialog throw (a std::exception with
// the message to show) to turn a value down.
class TKwPropertyItem {
 public:
  virtual ~TKwPropertyItem() = default;
  virtual QString Name() const = 0;
  virtual QString Value() const = 0;
  // Typed texts are taken (else the value is shown only).
  virtual bool ReadOnly() const { return true; }
  virtual void SetValue(const QString& text) {}
  // A fixed list of values to choose from (Booleans, enumerations).
  virtual QStringList Choices() const { return {}; }
  virtual bool HasDialog() const { return false; }
  // True when the value was changed.
  virtual bool ExecuteDialog(QWidget* parent) { return false; }
  // The caption's colour; invalid for the palette's text colour.
  virtual QColor CaptionColor() const { return {}; }
};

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

  // Editable items (replacing any content); the active row is kept by name.
  void SetItems(std::vector<std::unique_ptr<TKwPropertyItem>> items);
  int ItemCount() const;
  TKwPropertyItem* Item(int row) const;
  // The item of the current row, or none.
  TKwPropertyItem* ActiveItem() const;
  void SetActiveRow(int row);
  // Values read again (after the objects changed elsewhere).
  void RefreshValues();
  // Typed text or a choice for a row, as if entered by the user; false when
  // the item turned it down (the error is reported through OnError).
  bool EditItem(int row, const QString& text);
  bool ItemDialog(int row);
  // The "..." button shown at the right end of the active row's value when
  // its item has a dialog (Ctrl+Enter opens the dialog too); empty when
  // there is none.
  QRect DialogButtonRect() const;

  std::function<void(const QString& message)> OnError;

 signals:
  // A value was changed by the user (typed, chosen or through its dialog).
  void ItemEdited(TKwPropertyItem* item);
  // The current row changed (a click, the keyboard).
  void ActiveItemChanged(TKwPropertyItem* item);
  void FocusChanged(bool hasFocus);

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  class Model;
  class Delegate;
  friend class Delegate;
  void ReportError(const QString& message);
  Model* FModel;
};

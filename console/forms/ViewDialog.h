// The view dialog ("View %s"): a view's name, category, switches, filter
// chain and markers. The dialog edits copies: OK writes them into the view,
// Cancel leaves the view exactly as it was, markers included (a category
// added with the category button stays, as it belongs to the views tree).
#pragma once

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;
class QToolButton;
class TKwColorBox;
class TKwTreeComboBox;
class TZRKFilterController;
class TZRKLogView;
class TZRKMarkerList;
class TZRKMTree;
class TZRKMTreeItem;

class TZRKViewDialog : public QDialog {
  Q_OBJECT

 public:
  TZRKViewDialog(TZRKLogView& view, TZRKMTree& tree, QWidget* parent = nullptr);
  ~TZRKViewDialog() override;

  // The category chosen (its views-tree item; null for the top level).
  TZRKMTreeItem* SelectedCategory() const;
  void SelectCategory(TZRKMTreeItem* item);
  // Asks a name and adds a category under the selected one.
  void AddCategory(const QString& caption);
  // Opens the filter dialog on the local chain / a marker's chain; tests
  // replace how a chain is edited.
  std::function<bool(TZRKFilterController& chain)> EditChain;

  QLineEdit* NameBox() const { return FName; }
  QTableWidget* Markers() const { return FGrid; }
  // The colour drop-down of a marker row, and the category drop-down tree.
  TKwColorBox* MarkerColor(int row) const;
  TKwTreeComboBox* CategoryBox() const { return FCategory; }
  TZRKMarkerList& LocalMarkers() { return *FMarkers; }
  void AddMarker();
  void DeleteMarker(int row);
  void ConfigureMarker(int row);
  void ConfigureFilters();

  void accept() override;

 private:
  void FillCategories(TZRKMTreeItem* select);
  void FillGrid();
  void ReadGrid();

  TZRKLogView& FView;
  TZRKMTree& FTree;
  std::unique_ptr<TZRKFilterController> FChain;
  std::unique_ptr<TZRKMarkerList> FMarkers;
  QLineEdit* FName;
  TKwTreeComboBox* FCategory;
  QCheckBox* FAutoScroll;
  QCheckBox* FCollapse;
  QCheckBox* FHideSeparators;
  QCheckBox* FHideReset;
  QCheckBox* FFlat;
  QTableWidget* FGrid;
};

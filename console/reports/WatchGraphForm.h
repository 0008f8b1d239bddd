// "Watch Graphic": the history of numeric watches drawn as lines, one point
// per step of the chosen resolution. Watches are added to and removed from
// the chart with "Add" and "Remove"; their check boxes only show which are
// in it.
#pragma once

#include <QDialog>
#include <span>

#include "console/commands/WatchSeries.h"

class QChart;
class QChartView;
class QButtonGroup;
class QListWidget;
class QPushButton;
class QToolButton;

class TZRKWatchGraphForm : public QDialog {
  Q_OBJECT

 public:
  TZRKWatchGraphForm(std::vector<const TZRKLogMessage*> history, QWidget* parent = nullptr);
  QListWidget* Watches() const { return FList; }
  QChart* Chart() const { return FChart; }
  void SetColor(const QColor& color);
  void Add();
  void Remove();
  void ChangeColor();
  void SetResolution(TZRKGraphResolution resolution);

 private:
  void Fill(const QString& name, const QColor& color);
  void Rescale();

  std::vector<const TZRKLogMessage*> FHistory;
  TZRKGraphResolution FResolution = TZRKGraphResolution::Seconds;
  QColor FColor{Qt::blue};
  QListWidget* FList;
  QToolButton* FColorButton;
  QChart* FChart;
  QChartView* FView;
};

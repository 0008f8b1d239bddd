// The counters graph: one line series of a counter's totals, drawn with Qt
// Charts. The first series is created on demand (white, as the panel asks
// for), its points are the totals in order.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

class QChartView;
class QLineSeries;
class QValueAxis;

class TZRKCountersGraph : public QWidget {
  Q_OBJECT

 public:
  explicit TZRKCountersGraph(QWidget* parent = nullptr);
  ~TZRKCountersGraph() override;

  bool HasSeries() const { return FSeries != nullptr; }
  void AddSeries();
  // Replaces the first series' points by totals.
  void SetTotals(const std::vector<int32_t>& totals);
  void Append(int32_t total);
  // Empties the first series when it exists.
  void ClearSeries();
  void Repaint();
  int PointCount() const;
  // The points of the first series (tests).
  std::vector<int32_t> Points() const;

 private:
  void FitAxes();

  QChartView* FView;
  QLineSeries* FSeries = nullptr;
  QValueAxis* FX = nullptr;
  QValueAxis* FY = nullptr;
  std::vector<int32_t> FPoints;
};

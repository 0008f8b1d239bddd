/*
 * Draws a counter's totals as one white line in a dark Qt chart. The series and its two integer
 * axes are created lazily by AddSeries, either directly or by the first SetTotals. FPoints mirrors
 * the series' y values, so PointCount, Points and axis fitting never read the chart, and point i
 * is always plotted at x = i. Append does nothing until a series exists and does not refit the
 * axes; SetTotals, ClearSeries and Repaint do.
 */
#include "console/CountersGraph.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

TZRKCountersGraph::TZRKCountersGraph(QWidget* parent) : QWidget(parent), FView(new QChartView) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FView);
  FView->setRenderHint(QPainter::Antialiasing);
  QChart* chart = FView->chart();
  chart->legend()->hide();
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->setBackgroundRoundness(0);
  chart->setTheme(QChart::ChartThemeDark);
}

TZRKCountersGraph::~TZRKCountersGraph() = default;

// The early return keeps the chart at a single series and a single pair of axes, however often
// this is called.
void TZRKCountersGraph::AddSeries() {
  if (FSeries) return;
  QChart* chart = FView->chart();
  FSeries = new QLineSeries;
  FSeries->setColor(Qt::white);
  chart->addSeries(FSeries);
  FX = new QValueAxis;
  FY = new QValueAxis;
  FX->setLabelFormat("%d");
  FY->setLabelFormat("%d");
  chart->addAxis(FX, Qt::AlignBottom);
  chart->addAxis(FY, Qt::AlignLeft);
  FSeries->attachAxis(FX);
  FSeries->attachAxis(FY);
  FitAxes();
}

void TZRKCountersGraph::SetTotals(const std::vector<int32_t>& totals) {
  if (!FSeries) AddSeries();
  FPoints = totals;
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(totals.size()));
  for (size_t i = 0; i < totals.size(); ++i) points.append(QPointF(double(i), totals[i]));
  FSeries->replace(points);
  FitAxes();
}

void TZRKCountersGraph::Append(int32_t total) {
  if (!FSeries) return;
  FPoints.push_back(total);
  // The x value is the index of the new point: with three points already present, FPoints.size()
  // becomes 4, so the point goes to x = 3.
  FSeries->append(double(FPoints.size() - 1), total);
}

void TZRKCountersGraph::ClearSeries() {
  FPoints.clear();
  if (FSeries) FSeries->clear();
  FitAxes();
}

void TZRKCountersGraph::Repaint() {
  FitAxes();
  FView->update();
}

int TZRKCountersGraph::PointCount() const { return static_cast<int>(FPoints.size()); }

std::vector<int32_t> TZRKCountersGraph::Points() const { return FPoints; }

// FX and FY are created together in AddSeries, so testing FX alone covers both. X spans 0 to the
// last index but never less than 0 to 1; a single point gives max(1, 0) = 1. An empty series gets
// y from 0 to 1. A flat series is widened by one each way, so all totals at 5 give 4 to 6, before
// applyNiceNumbers rounds the ends.
void TZRKCountersGraph::FitAxes() {
  if (!FX) return;
  FX->setRange(0, std::max<double>(1, double(FPoints.size()) - 1));
  if (FPoints.empty()) {
    FY->setRange(0, 1);
    return;
  }
  auto [lo, hi] = std::minmax_element(FPoints.begin(), FPoints.end());
  double low = *lo, high = *hi;
  if (low == high) {
    low -= 1;
    high += 1;
  }
  FY->setRange(low, high);
  FY->applyNiceNumbers();
}

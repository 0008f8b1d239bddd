/*
 * Draws chosen numeric watch values from a message history as line series in a chart. A list picks
 * the watches, a colour applies to new or recoloured series, and a resolution choice sets how
 * values are built. The list's check boxes show which watches have a series; Add, Remove and
 * ChangeColor act on the current list item and match series by name. Every change to the set of
 * series ends in Rescale, which replaces the axes to fit all points; SetResolution rebuilds every
 * series from FHistory at the new resolution, keeping names and colours.
 */
#include "console/reports/WatchGraphForm.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace {
// A diamond in the series' colour, drawn at every point.
QImage Diamond(const QColor& color) {
  // 9 by 9 pixels to match the marker size set in Paint; the polygon joins the midpoints of the
  // four edges.
  QImage image(9, 9, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  const QPointF points[] = {{4.5, 0}, {9, 4.5}, {4.5, 9}, {0, 4.5}};
  painter.drawPolygon(points, 4);
  return image;
}

void Paint(QLineSeries* series, const QColor& color) {
  QPen pen(color);
  pen.setWidth(2);
  series->setPen(pen);
  series->setMarkerSize(9);
  series->setLightMarker(Diamond(color));
}

QIcon Swatch(const QColor& color) {
  QPixmap pixmap(16, 16);
  pixmap.fill(color);
  return QIcon(pixmap);
}
}  // namespace

TZRKWatchGraphForm::TZRKWatchGraphForm(std::vector<const TZRKLogMessage*> history, QWidget* parent)
    : QDialog(parent), FHistory(std::move(history)) {
  setObjectName(QStringLiteral("ZRKWatchGraphForm"));
  setWindowTitle(QStringLiteral("Watch Graphic"));
  auto* layout = new QHBoxLayout(this);
  auto* side = new QVBoxLayout;
  auto* available = new QGroupBox(QStringLiteral("Available Watch Values"), this);
  auto* a = new QVBoxLayout(available);
  FList = new QListWidget(available);
  a->addWidget(FList, 1);
  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(new QLabel(QStringLiteral("Color:"), available));
  FColorButton = new QToolButton(available);
  FColorButton->setIcon(Swatch(FColor));
  // A cancelled colour dialog returns an invalid colour, which leaves the current one unchanged.
  connect(FColorButton, &QToolButton::clicked, this, [this] {
    QColor chosen = QColorDialog::getColor(FColor, this);
    if (chosen.isValid()) SetColor(chosen);
  });
  colorRow->addWidget(FColorButton);
  colorRow->addStretch();
  a->addLayout(colorRow);
  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("Add"), available);
  auto* remove = new QPushButton(QStringLiteral("Remove"), available);
  auto* change = new QPushButton(QStringLiteral("Change color"), available);
  connect(add, &QPushButton::clicked, this, &TZRKWatchGraphForm::Add);
  connect(remove, &QPushButton::clicked, this, &TZRKWatchGraphForm::Remove);
  connect(change, &QPushButton::clicked, this, &TZRKWatchGraphForm::ChangeColor);
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addWidget(change);
  a->addLayout(buttons);
  side->addWidget(available, 1);

  auto* resolution = new QGroupBox(QStringLiteral("Graph Resolution"), this);
  auto* r = new QVBoxLayout(resolution);
  auto* group = new QButtonGroup(this);
  const char* names[] = {"Seconds", "Minutes", "Hours", "Days"};
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(names[i]), resolution);
    // Button ids 0 to 3 follow the order of the names and are cast to the resolution when clicked.
    group->addButton(radio, i);
    r->addWidget(radio);
  }
  // Seconds is checked at start.
  group->button(0)->setChecked(true);
  connect(group, &QButtonGroup::idClicked, this,
          [this](int id) { SetResolution(static_cast<TZRKGraphResolution>(id)); });
  side->addWidget(resolution);
  layout->addLayout(side);

  FChart = new QChart;
  FChart->setTitle(QString());
  FChart->legend()->setAlignment(Qt::AlignBottom);
  FView = new QChartView(FChart, this);
  FView->setRenderHint(QPainter::Antialiasing);
  layout->addWidget(FView, 1);

  // Every numeric watch once, in order of first occurrence, unchecked; the
  // box shows whether the watch is drawn, so a click on it changes nothing.
  for (const std::u16string& name : GraphableWatchNames(FHistory)) {
    auto* item = new QListWidgetItem(QString::fromStdU16String(name), FList);
    // Without ItemIsUserCheckable the user cannot toggle the box, so only Add and Remove change
    // it.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
  }
  // Selects the first watch so Add works without a click; an empty list leaves no current item,
  // and the buttons then do nothing.
  if (FList->count() > 0) FList->setCurrentRow(0);
  resize(900, 520);
}

void TZRKWatchGraphForm::SetColor(const QColor& color) {
  FColor = color;
  FColorButton->setIcon(Swatch(color));
}

void TZRKWatchGraphForm::Fill(const QString& name, const QColor& color) {
  auto* series = new QLineSeries;
  series->setName(name);
  Paint(series, color);
  // Each point's x is its position in the returned vector, not a time.
  const std::vector<double> values = BuildWatchSeries(FHistory, name.toStdU16String(), FResolution);
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(values.size()));
  for (size_t i = 0; i < values.size(); ++i)
    points.append(QPointF(static_cast<double>(i), values[i]));
  series->replace(points);
  FChart->addSeries(series);
}

void TZRKWatchGraphForm::Rescale() {
  // A chart gives up its ownership of an axis it removes.
  for (QAbstractAxis* axis : FChart->axes()) {
    FChart->removeAxis(axis);
    delete axis;
  }
  // With no series, no axes are made and the chart stays empty.
  if (FChart->series().isEmpty()) return;
  // maxX starts at 1 so the x range is never zero wide; the y bounds take the first point's value
  // and then widen.
  double maxX = 1, minY = 0, maxY = 1;
  bool first = true;
  for (QAbstractSeries* s : FChart->series())
    for (const QPointF& p : static_cast<QLineSeries*>(s)->points()) {
      maxX = std::max(maxX, p.x());
      minY = first ? p.y() : std::min(minY, p.y());
      maxY = first ? p.y() : std::max(maxY, p.y());
      first = false;
    }
  // A flat series, for example all values 5, gets the range 5 to 6 before padding.
  if (maxY <= minY) maxY = minY + 1;
  auto* x = new QValueAxis;
  x->setRange(0, maxX);
  x->setLabelFormat(QStringLiteral("%d"));
  auto* y = new QValueAxis;
  // Adds a five percent margin above and below: values from 0 to 100 give an axis from -5 to 105.
  const double pad = (maxY - minY) * 0.05;
  y->setRange(minY - pad, maxY + pad);
  FChart->addAxis(x, Qt::AlignBottom);
  FChart->addAxis(y, Qt::AlignLeft);
  // The new axes are attached to every series, including earlier ones, because the old axes were
  // deleted above.
  for (QAbstractSeries* s : FChart->series()) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
}

void TZRKWatchGraphForm::Add() {
  QListWidgetItem* item = FList->currentItem();
  // Ignores a watch that is already drawn, so each list item has at most one series.
  if (!item || item->checkState() == Qt::Checked) return;
  item->setCheckState(Qt::Checked);
  Fill(item->text(), FColor);
  Rescale();
}

void TZRKWatchGraphForm::Remove() {
  QListWidgetItem* item = FList->currentItem();
  if (!item || item->checkState() != Qt::Checked) return;
  item->setCheckState(Qt::Unchecked);
  // Removes the first series with the item's name, then stops.
  for (QAbstractSeries* s : FChart->series())
    if (s->name() == item->text()) {
      FChart->removeSeries(s);
      delete s;
      break;
    }
  Rescale();
}

// Repaints the current watch's series in the chosen colour; a watch without a series is left
// alone, and FColor itself is not changed.
void TZRKWatchGraphForm::ChangeColor() {
  QListWidgetItem* item = FList->currentItem();
  if (!item) return;
  for (QAbstractSeries* s : FChart->series())
    if (s->name() == item->text()) {
      Paint(static_cast<QLineSeries*>(s), FColor);
      break;
    }
}

void TZRKWatchGraphForm::SetResolution(TZRKGraphResolution resolution) {
  FResolution = resolution;
  std::vector<std::pair<QString, QColor>> shown;
  // Names and pen colours are collected first, because removeAllSeries deletes the series objects.
  for (QAbstractSeries* s : FChart->series())
    shown.emplace_back(s->name(), static_cast<QLineSeries*>(s)->pen().color());
  FChart->removeAllSeries();
  // Rebuilt in the same order, so the legend order stays.
  for (const auto& [name, color] : shown) Fill(name, color);
  Rescale();
}

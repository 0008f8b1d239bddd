// The Details view of DPI margins: the four margins around a sample
// rectangle, each raised or lowered by one with a click beside its edge; and
// the "Layer Dpi" dialog choosing the DPI values a layer is used at.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>

#include "styleeditor/EditorContext.h"
#include "styleeditor/core/LayerListOps.h"

class QCheckBox;

namespace ostro::styleeditor {

class TMarginsView : public QWidget {
  Q_OBJECT

 public:
  // The margins are reached through a function each time (none when gone);
  // edits are announced as change (what holds the margins).
  TMarginsView(const TEditorContext& ctx, std::function<TZRKDpiMargins*()> margins,
               QWidget* parent = nullptr, TZRKStyleChange change = TZRKStyleChange::Whole());
  ~TMarginsView() override;
  QRect BaseRect() const;
  TNearestSide Arrow() const { return FArrow; }
  // A click at p (released), with Ctrl for all four sides.
  void ClickAt(QPoint p, bool allSides);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  TNearestSide Nearest(QPoint p) const;
  const TEditorContext& FCtx;
  std::function<TZRKDpiMargins*()> FMargins;
  TZRKStyleChange FChange;
  TNearestSide FArrow;
  int FNotifier = 0;
};

class TDpiDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TDpiDialog(QWidget* parent);
  TZRKDpiValues Dpi() const;
  void SetDpi(TZRKDpiValues dpi);
  bool Execute();
  QCheckBox* Box(int dpi) const { return FBoxes[dpi]; }

 private:
  QCheckBox* FBoxes[DpiValueCount];
};

}  // namespace ostro::styleeditor

// Colour editing: the colour editor frame (hue bar, saturation/brightness
// field, alpha bar, swatch, R/G/B/A fields and a colour text), the "Color"
// dialog that hosts it, and the compact colour view of the Details panel,
// which also lets the designer pick the colour from the bitmap.
//
// The edited colour is reached through a function each time, so that a
// frame never keeps a colour whose layer or element has gone.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "styleeditor/EditorContext.h"
#include "styleeditor/core/ColorMath.h"

class QLabel;

namespace ostro::styleeditor {

struct TColorAlpha {
  std::function<uint8_t()> Get;
  std::function<void(uint8_t)> Set;
};

class TColorEditorFrame : public QWidget {
  Q_OBJECT

 public:
  TColorEditorFrame(const TEditorContext& ctx, QWidget* parent = nullptr);
  void SetColor(std::function<TZRKColor*()> color);
  void SetAlpha(TColorAlpha alpha);
  void SetSplitColor(bool v);
  void SetUseAlpha(bool v);
  void SetUseEdits(bool v);
  void SetUseColorStr(bool v);
  void SetMaxColorWidth(int w);
  void SetReferenceColor(TZRKColorValue c, uint8_t alpha);
  void SetReferenceColor();  // from the current colour and alpha
  void UpdateView();
  // Applies the field holding an unapplied change; false when there was none.
  bool ApplyPendingEdit();
  bool HasPendingEdit() const { return FChanged != nullptr; }
  void DropPendingEdit();
  std::function<void()> OnChange;
  std::function<void()> OnColorDblClick;

  HSBF Hsb() const { return FHsb; }
  double AlphaValue() const { return FAlpha; }
  QLineEdit* Field(int tag) const;
  QWidget* HueBar() const { return FHue; }
  QWidget* Field2D() const { return FSB; }
  QWidget* AlphaBar() const { return FAlphaBar; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  enum class Kind { Color, Text, Alpha };
  void Apply(Kind kind);
  void ApplyField(QLineEdit* edit);
  void MouseAt(QWidget* w, QPoint p);
  void PaintHue(QWidget* w);
  void PaintSB(QWidget* w);
  void PaintAlpha(QWidget* w);
  void PaintSwatch(QWidget* w);
  void Relayout();

  const TEditorContext& FCtx;
  bool FUpdating = false;
  QLineEdit* FChanged = nullptr;
  std::function<TZRKColor*()> FColor;
  TColorAlpha FAlphaIo;
  HSBF FHsb{0, 0, 1};
  QString FText;
  double FAlpha = 1;
  HSBF FRefHsb{0, 0, 1};
  double FRefAlpha = 1;
  bool FSplit = true, FUseAlpha = true, FUseEdits = true, FUseStr = true;
  int FMaxColorWidth = 10000;
  QImage FSBImage;
  double FSBHue = -1;
  QWidget *FHue, *FSB, *FAlphaBar, *FSwatch, *FEdits;
  QLineEdit* FEdit[5];  // R, G, B, A, text (tags 0 ... 4)
  QLabel* FLabels[4];
  // The mouse mode on a bar: the widget pressed and what to restore.
  QWidget* FDragging = nullptr;
  QString FDragText;
  double FDragAlpha = 1;
};

class TColorDialog : public QDialog {
  Q_OBJECT

 public:
  TColorDialog(const TEditorContext& ctx, QWidget* parent);
  ~TColorDialog() override;
  // Closed with "Close": true. Otherwise changes made are taken back. Every
  // change is announced as change (what holds the colour).
  bool Execute(std::function<TZRKColor*()> color, TColorAlpha alpha, bool split, bool useAlpha,
               TZRKStyleChange change = TZRKStyleChange::Whole());
  TColorEditorFrame* Frame() const { return FFrame; }

 private:
  const TEditorContext& FCtx;
  TColorEditorFrame* FFrame;
  int FNotifier = 0;
  bool FChanged = false;
  TZRKStyleChange FChange;
};

// The Details view of a colour property.
class TColorView : public QWidget {
  Q_OBJECT

 public:
  // Edits are announced as change (what holds the colour).
  TColorView(const TEditorContext& ctx, std::function<TZRKColor*()> color, QWidget* parent,
             TZRKStyleChange change = TZRKStyleChange::Whole());
  ~TColorView() override;
  TColorEditorFrame* Frame() const { return FFrame; }
  bool ClipboardOp(TClipboardOp op);

 protected:
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  const TEditorContext& FCtx;
  std::function<TZRKColor*()> FColor;
  TZRKStyleChange FChange;
  TColorEditorFrame* FFrame;
  int FNotifier = 0, FClipboardId = 0, FToolSerial = 0;
};

}  // namespace ostro::styleeditor

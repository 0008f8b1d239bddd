/*
 * Provides a colour picker frame bound to a colour through a getter callback, and a modal dialog
 * and a compact view built around it. The frame keeps its own HSB and alpha. UpdateView reloads
 * them from the colour; Apply writes them back and then calls OnChange. A typed edit stays pending
 * in FChanged until Return or focus loss applies it, or Escape drops it. The dialog and view
 * register document notifiers so outside changes refresh the frame, and they remove them in their
 * destructors.
 */
#include "styleeditor/ColorEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "dockstyles/core/StyleTypes.h"

namespace ostro::styleeditor {

namespace {

// An 8 x 8 tile with two grey quarters. Used as a brush it repeats into a chequer, so translucent
// colours drawn over it show their transparency.
QPixmap SmallChequer() {
  QPixmap pm(8, 8);
  QPainter p(&pm);
  p.fillRect(0, 0, 8, 8, QColor(0xF8, 0xF8, 0xF8));
  p.fillRect(4, 0, 4, 4, QColor(0xC0, 0xC0, 0xC0));
  p.fillRect(0, 4, 4, 4, QColor(0xC0, 0xC0, 0xC0));
  return pm;
}

// Alpha runs from 0 to 1 and is rounded to 0..255: 0.5 gives lround(127.5) = 128.
QColor ToQColor(TZRKColorValue c, double alpha = 1) {
  return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c),
                static_cast<int>(std::lround(alpha * 255)));
}

// A painted strip or field that hands its painting and mouse to the frame.
class TPaintBox : public QWidget {
 public:
  // The frame passes the paint callback; mouse events reach the frame through the event filter it
  // installs on each box.
  TPaintBox(QWidget* parent, std::function<void(QWidget*)> paint)
      : QWidget(parent), FPaint(paint) {}

 protected:
  void paintEvent(QPaintEvent*) override { FPaint(this); }

 private:
  std::function<void(QWidget*)> FPaint;
};

}  // namespace

TColorEditorFrame::TColorEditorFrame(const TEditorContext& ctx, QWidget* parent)
    : QWidget(parent), FCtx(ctx) {
  // Strong focus lets clicks on the strips move focus here, which commits a pending field edit
  // through its focus-out.
  setFocusPolicy(Qt::StrongFocus);
  FHue = new TPaintBox(this, [this](QWidget* w) { PaintHue(w); });
  FSB = new TPaintBox(this, [this](QWidget* w) { PaintSB(w); });
  FAlphaBar = new TPaintBox(this, [this](QWidget* w) { PaintAlpha(w); });
  FSwatch = new TPaintBox(this, [this](QWidget* w) { PaintSwatch(w); });
  FEdits = new QWidget(this);
  auto* grid = new QGridLayout(FEdits);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  const char* labels[4] = {"R:", "G:", "B:", "A:"};
  // Edits 0 to 3 (R, G, B, A) go into the grid. Edit 4, the colour text, is a direct child of the
  // frame and is placed by Relayout. The "tag" property tells ApplyField which one it is.
  for (int i = 0; i < 5; ++i) {
    FEdit[i] = new QLineEdit(i < 4 ? FEdits : this);
    FEdit[i]->setProperty("tag", i);
    FEdit[i]->installEventFilter(this);
    // textEdited fires only for user typing, not for setText in UpdateView, so only real typing
    // marks an edit pending. It also clears the grey style.
    connect(FEdit[i], &QLineEdit::textEdited, this, [this, i] {
      FChanged = FEdit[i];
      FEdit[i]->setStyleSheet({});
    });
    if (i < 4) {
      FLabels[i] = new QLabel(labels[i], FEdits);
      grid->addWidget(FLabels[i], i, 0);
      grid->addWidget(FEdit[i], i, 1);
    }
  }
  FEdit[4]->setObjectName("edtStr");
  for (QWidget* w : {FHue, FSB, FAlphaBar, FSwatch}) w->installEventFilter(this);
  // No colour getter is set yet, so this shows white: H 0, S 0, B 1.
  UpdateView();
}

QLineEdit* TColorEditorFrame::Field(int tag) const {
  // Tags outside 0 to 4 give null.
  return tag >= 0 && tag < 5 ? FEdit[tag] : nullptr;
}

void TColorEditorFrame::SetColor(std::function<TZRKColor*()> color) {
  // The getter is called on each refresh and apply, so the frame follows whatever object it
  // returns at that moment.
  FColor = std::move(color);
  UpdateView();
}
void TColorEditorFrame::SetAlpha(TColorAlpha alpha) {
  FAlphaIo = std::move(alpha);
  UpdateView();
}
void TColorEditorFrame::SetSplitColor(bool v) {
  FSplit = v;
  UpdateView();
}
void TColorEditorFrame::SetUseAlpha(bool v) {
  FUseAlpha = v;
  Relayout();
  UpdateView();
}
void TColorEditorFrame::SetUseEdits(bool v) {
  FUseEdits = v;
  Relayout();
  UpdateView();
}
void TColorEditorFrame::SetUseColorStr(bool v) {
  FUseStr = v;
  Relayout();
  UpdateView();
}
void TColorEditorFrame::SetMaxColorWidth(int w) {
  FMaxColorWidth = w;
  Relayout();
}

void TColorEditorFrame::SetReferenceColor(TZRKColorValue c, uint8_t alpha) {
  // The reference fills the lower half of the swatch when the split view is on; alpha is turned
  // into a 0 to 1 fraction.
  FRefHsb = RgbToHsb(ColorToRgb(c));
  FRefAlpha = alpha / 255.0;
  FSwatch->update();
}

void TColorEditorFrame::SetReferenceColor() {
  // Makes the current colour the reference, so the split swatch compares edits against where they
  // started.
  FRefHsb = FHsb;
  FRefAlpha = FAlpha;
  FSwatch->update();
}

void TColorEditorFrame::resizeEvent(QResizeEvent*) {
  Relayout();
}

void TColorEditorFrame::Relayout() {
  const int w = width(), h = height();
  // Example: w = 300, h = 200, no text field, alpha on, FMaxColorWidth at least 100. Then right =
  // 100 and leftW = 196. The hue strip spans y 0 to 14, the field starts at 18 with height 200 -
  // 18 - 18 = 164, and the alpha bar sits at 186.
  const int strH = FUseStr ? FEdit[4]->sizeHint().height() : 0;
  FEdit[4]->setVisible(FUseStr);
  FEdit[4]->setGeometry(0, 0, w, strH);
  const int top = strH ? strH + 4 : 0;
  const int right = std::min(w / 3, FMaxColorWidth);
  const int leftW = std::max(1, w - right - 4);
  const int alphaH = FUseAlpha ? 14 : 0;
  FHue->setGeometry(0, top, leftW, 14);
  FAlphaBar->setVisible(FUseAlpha);
  FAlphaBar->setGeometry(0, h - alphaH, leftW, alphaH);
  FSB->setGeometry(0, top + 18, leftW, std::max(1, h - top - 18 - (alphaH ? alphaH + 4 : 0)));
  FEdits->setVisible(FUseEdits);
  const int editsH = FUseEdits ? FEdits->sizeHint().height() : 0;
  FSwatch->setGeometry(w - right, top, right, std::max(1, h - top - (editsH ? editsH + 4 : 0)));
  FEdits->setGeometry(w - right, h - editsH, right, editsH);
  FEdit[3]->setVisible(FUseAlpha);
  FLabels[3]->setVisible(FUseAlpha);
}

void TColorEditorFrame::UpdateView() {
  // FUpdating blocks reentry while the widgets are being refilled.
  if (FUpdating) return;
  FUpdating = true;
  TZRKColor* color = FColor ? FColor() : nullptr;
  bool plain = true;
  if (color) {
    const TZRKColorValue v = color->RgbValue();
    // The HSB is re-derived only when it no longer maps to the stored RGB. This keeps the hue and
    // saturation of greys and black, which a round trip through RGB would reset.
    if (HsbToColor(FHsb) != v) FHsb = RgbToHsb(ColorToRgb(v));  // grey keeps its hue
    FText = QString::fromStdU16String(color->GetAsString(FCtx.Options->ColorFormat()));
    TZRKColorValue dummy;
    // If IsSimple is false, the RGB fields are greyed and the text field is shown normally; if it
    // is true, the text field is greyed instead.
    plain = color->IsSimple(dummy);
  } else {
    FHsb = {0, 0, 1};
    FText.clear();
  }
  // Without an alpha getter the colour is taken as fully opaque.
  FAlpha = FAlphaIo.Get ? FAlphaIo.Get() / 255.0 : 1;
  const TZRKColorValue c = HsbToColor(FHsb);
  const int channels[3] = {ColorRed(c), ColorGreen(c), ColorBlue(c)};
  const QString grey =
      "color: " + palette().color(QPalette::Disabled, QPalette::WindowText).name() + ";";
  for (int i = 0; i < 3; ++i) {
    FEdit[i]->setText(QString::number(channels[i]));
    FEdit[i]->setStyleSheet(plain ? QString() : grey);
  }
  FEdit[3]->setText(QString::number(std::lround(FAlpha * 255)));
  FEdit[4]->setText(FText);
  FEdit[4]->setStyleSheet(plain ? grey : QString());
  // A refresh overwrites every field, so any pending edit is discarded.
  FChanged = nullptr;
  for (QWidget* w : {FHue, FSB, FAlphaBar, FSwatch}) w->update();
  FUpdating = false;
}

void TColorEditorFrame::Apply(Kind kind) {
  TZRKColor* color = FColor ? FColor() : nullptr;
  switch (kind) {
    case Kind::Color:
      if (color) color->SetAs(HsbToColor(FHsb));
      break;
    case Kind::Text:
      if (color) color->SetAsString(FCtx.Options->ColorFormat(), FEdit[4]->text().toStdU16String());
      break;
    case Kind::Alpha:
      if (FAlphaIo.Set) FAlphaIo.Set(static_cast<uint8_t>(std::lround(FAlpha * 255)));
      break;
  }
  // The view shows what was applied even before the style's refresh.
  const HSBF keep = FHsb;
  UpdateView();
  if (kind == Kind::Color) {
    FHsb = keep;
    for (QWidget* w : {FHue, FSB, FAlphaBar, FSwatch}) w->update();
  }
  if (OnChange) OnChange();
}

void TColorEditorFrame::ApplyField(QLineEdit* edit) {
  // Tag 4 is the text field, 3 is alpha, and 0 to 2 are the R, G and B channels.
  const int tag = edit->property("tag").toInt();
  try {
    if (tag == 4) {
      Apply(Kind::Text);
      return;
    }
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    // Non-numbers and values outside 0 to 255 are refused; the field stays selected and nothing is
    // applied.
    if (!ok || v < 0 || v > 255) {
      QMessageBox::critical(window(), QApplication::applicationDisplayName(),
                            "Invalid field value.\nNumeric value in the range from 0 to 255 is "
                            "required.");
      edit->selectAll();
      edit->setFocus();
      return;
    }
    if (tag == 3) {
      FAlpha = v / 255.0;
      Apply(Kind::Alpha);
      return;
    }
    // One channel is replaced in RGB and the result converted back. Example: typing 128 into G
    // sets rgb.G to about 0.502, leaving R and B as they were.
    RGBF rgb = HsbToRgb(FHsb);
    (tag == 0 ? rgb.R : tag == 1 ? rgb.G : rgb.B) = v / 255.0;
    FHsb = RgbToHsb(rgb);
    Apply(Kind::Color);
  } catch (const std::exception& e) {
    FCtx.ShowError(QString::fromUtf8(e.what()));
    edit->selectAll();
    edit->setFocus();
  }
}

// Returns true if an edit was pending. The dialog's Close uses this so the first press applies the
// edit and a second press closes.
bool TColorEditorFrame::ApplyPendingEdit() {
  if (!FChanged) return false;
  QLineEdit* e = FChanged;
  FChanged = nullptr;
  ApplyField(e);
  return true;
}

void TColorEditorFrame::DropPendingEdit() {
  FChanged = nullptr;
  UpdateView();
}

void TColorEditorFrame::MouseAt(QWidget* w, QPoint p) {
  if (w == FHue) {
    // The hue runs right to left. A position at fraction 0 gives H 1, which is folded to 0 so H
    // stays in [0, 1).
    FHsb.H = 1 - PosToFraction(p.x(), w->width());
    if (FHsb.H >= 1) FHsb.H = 0;
    Apply(Kind::Color);
  } else if (w == FSB) {
    FHsb.S = PosToFraction(p.x(), w->width());
    // Brightness is inverted so the top of the field is brightest.
    FHsb.B = 1 - PosToFraction(p.y(), w->height());
    Apply(Kind::Color);
  } else if (w == FAlphaBar) {
    FAlpha = PosToFraction(p.x(), w->width());
    Apply(Kind::Alpha);
  }
}

bool TColorEditorFrame::eventFilter(QObject* o, QEvent* e) {
  auto* w = qobject_cast<QWidget*>(o);
  if (auto* edit = qobject_cast<QLineEdit*>(o)) {
    if (e->type() == QEvent::KeyPress) {
      auto* ke = static_cast<QKeyEvent*>(e);
      // Return or Enter is consumed only when this edit has a pending change, so it applies the
      // edit instead of triggering the dialog's default button.
      if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && FChanged == edit) {
        FChanged = nullptr;
        ApplyField(edit);
        return true;
      }
      // Escape is consumed while an edit is pending, so it restores the field rather than
      // rejecting the dialog.
      if (ke->key() == Qt::Key_Escape && FChanged == edit) {
        DropPendingEdit();
        return true;
      }
    } else if (e->type() == QEvent::FocusOut && FChanged == edit) {
      FChanged = nullptr;
      ApplyField(edit);
    }
    return false;
  }
  if (w == FSwatch) {
    // A press on the swatch takes focus, committing any pending field edit through its focus-out.
    if (e->type() == QEvent::MouseButtonPress) setFocus();
    if (e->type() == QEvent::MouseButtonDblClick && OnColorDblClick) OnColorDblClick();
    return false;
  }
  if (w != FHue && w != FSB && w != FAlphaBar) return false;
  try {
    switch (e->type()) {
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton) return false;
        setFocus();
        // FDragging ties later move events to the strip the press started on.
        FDragging = w;
        FDragText = FText;
        FDragAlpha = FAlpha;
        MouseAt(w, me->position().toPoint());
        return true;
      }
      case QEvent::MouseMove:
        if (FDragging == w) MouseAt(w, static_cast<QMouseEvent*>(e)->position().toPoint());
        // Moves are consumed only while dragging this strip.
        return FDragging == w;
      case QEvent::MouseButtonRelease:
        FDragging = nullptr;
        return true;
      default:
        return false;
    }
  } catch (const std::exception& ex) {
    // An error ends the drag, so later moves no longer apply.
    FDragging = nullptr;
    FCtx.ShowError(QString::fromUtf8(ex.what()));
    return true;
  }
}

void TColorEditorFrame::PaintHue(QWidget* w) {
  QPainter p(w);
  const int n = w->width();
  // One 1-pixel column per x, with the hue reversed the same way as in MouseAt.
  for (int x = 0; x < n; ++x) {
    const double h = 1 - PosToFraction(x, n);
    p.setPen(ToQColor(HsbToColor({h, 1, 1})));
    p.drawLine(x, 0, x, w->height());
  }
  p.setPen(Qt::black);
  // fmod maps H 0 to position 0, the left edge, matching MouseAt's fold of 1 to 0.
  const int lx = FractionToPos(std::fmod(1 - FHsb.H, 1.0), n);
  p.drawLine(lx, 0, lx, w->height());
}

void TColorEditorFrame::PaintSB(QWidget* w) {
  const int W = w->width(), H = w->height();
  // The gradient image is rebuilt only when the size or the hue changes; moving the marker just
  // repaints the cached image.
  if (FSBImage.size() != w->size() || FSBHue != FHsb.H) {
    FSBImage = QImage(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
      auto* row = reinterpret_cast<QRgb*>(FSBImage.scanLine(y));
      const double b = 1 - PosToFraction(y, H);
      for (int x = 0; x < W; ++x) {
        const TZRKColorValue c = HsbToColor({FHsb.H, PosToFraction(x, W), b});
        row[x] = qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c));
      }
    }
    FSBHue = FHsb.H;
  }
  QPainter p(w);
  p.drawImage(0, 0, FSBImage);
  // The y position is flipped to match the top-bright layout.
  const int mx = FractionToPos(FHsb.S, W), my = (H - 1) - FractionToPos(FHsb.B, H);
  // Black marks light, low-saturation areas and white marks the rest, so the square stays visible.
  p.setPen(FHsb.B >= 0.6 && FHsb.S <= 0.4 ? Qt::black : Qt::white);
  p.setBrush(Qt::NoBrush);
  p.drawRect(mx - 4, my - 4, 8, 8);
}

void TColorEditorFrame::PaintAlpha(QWidget* w) {
  QPainter p(w);
  p.fillRect(w->rect(), QBrush(SmallChequer()));
  // A gradient from transparent to opaque in the current colour, over the chequer, so the bar
  // shows what each alpha looks like.
  QLinearGradient g(0, 0, w->width(), 0);
  const TZRKColorValue c = HsbToColor(FHsb);
  g.setColorAt(0, ToQColor(c, 0));
  g.setColorAt(1, ToQColor(c, 1));
  p.fillRect(w->rect(), g);
  p.setPen(Qt::black);
  const int x = FractionToPos(FAlpha, w->width());
  p.drawLine(x, 0, x, w->height());
}

void TColorEditorFrame::PaintSwatch(QWidget* w) {
  QPainter p(w);
  p.fillRect(w->rect(), QBrush(SmallChequer()));
  const QColor cur = ToQColor(HsbToColor(FHsb), FAlpha);
  if (FSplit) {
    // The top half shows the current colour and the bottom half the reference colour.
    const int half = w->height() / 2;
    p.fillRect(QRect(0, 0, w->width(), half), cur);
    p.fillRect(QRect(0, half, w->width(), w->height() - half),
               ToQColor(HsbToColor(FRefHsb), FRefAlpha));
  } else {
    p.fillRect(w->rect(), cur);
  }
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(w->rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------

TColorDialog::TColorDialog(const TEditorContext& ctx, QWidget* parent)
    : QDialog(parent), FCtx(ctx) {
  setWindowTitle("Color");
  FFrame = new TColorEditorFrame(ctx, this);
  FFrame->setMinimumSize(360, 240);
  auto* close = new QPushButton("Close", this);
  auto* cancel = new QPushButton("Cancel", this);
  // Close is the default button but autoDefault is off, so pressing either button doesn't shift
  // the default to it.
  close->setDefault(true);
  close->setAutoDefault(false);
  cancel->setAutoDefault(false);
  auto* grid = new QGridLayout(this);
  grid->addWidget(FFrame, 0, 0, 1, 3);
  grid->setColumnStretch(0, 1);
  grid->addWidget(close, 1, 1);
  grid->addWidget(cancel, 1, 2);
  // The notifier refreshes the frame when the document changes elsewhere; the destructor removes
  // it.
  FNotifier = ctx.Doc->AddNotifier([this] { FFrame->UpdateView(); });
  FFrame->OnChange = [this] {
    // FChanged records that something was written, so Execute knows to restore on cancel.
    FChanged = true;
    FCtx.Doc->MarkModified(FChange);
  };
  connect(close, &QPushButton::clicked, this, [this] {
    // With a pending edit the first click only applies it; the next click accepts.
    if (!FFrame->ApplyPendingEdit()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    // With a pending edit the first click only drops it; the next click rejects.
    if (FFrame->HasPendingEdit())
      FFrame->DropPendingEdit();
    else
      reject();
  });
}

TColorDialog::~TColorDialog() {
  FCtx.Doc->RemoveNotifier(FNotifier);
}

bool TColorDialog::Execute(std::function<TZRKColor*()> color, TColorAlpha alpha, bool split,
                           bool useAlpha, TZRKStyleChange change) {
  TZRKColor* c = color();
  // A null colour returns false without showing the dialog.
  if (!c) return false;
  FChange = std::move(change);
  // The starting text and alpha are saved before editing so a cancel can put them back. With no
  // alpha getter, 255 is assumed.
  const std::u16string oldText = c->GetAsString(FCtx.Options->ColorFormat());
  const uint8_t oldAlpha = alpha.Get ? alpha.Get() : 255;
  FFrame->SetColor(color);
  FFrame->SetAlpha(alpha);
  FFrame->SetSplitColor(split);
  FFrame->SetUseAlpha(useAlpha);
  FFrame->SetReferenceColor();
  FChanged = false;
  const bool ok = exec() == QDialog::Accepted;
  if (!ok && FChanged) {
    // The colour is fetched again, because the getter may now return another object or none.
    if (TZRKColor* now = color()) now->SetAsString(FCtx.Options->ColorFormat(), oldText);
    if (alpha.Set) alpha.Set(oldAlpha);
    FCtx.Doc->MarkModified(FChange);
  }
  return ok;
}

// ---------------------------------------------------------------------------

TColorView::TColorView(const TEditorContext& ctx, std::function<TZRKColor*()> color,
                       QWidget* parent, TZRKStyleChange change)
    : QWidget(parent), FCtx(ctx), FColor(std::move(color)), FChange(std::move(change)) {
  setFocusPolicy(Qt::StrongFocus);
  FFrame = new TColorEditorFrame(ctx, this);
  // A compact form: no alpha, no edits, no text field, no split swatch, and a swatch at most 45
  // pixels wide.
  FFrame->SetUseAlpha(false);
  FFrame->SetUseEdits(false);
  FFrame->SetUseColorStr(false);
  FFrame->SetSplitColor(false);
  FFrame->SetMaxColorWidth(45);
  FFrame->SetColor(FColor);
  // The filter lets the view see focus changes on the frame and turn its clipboard handling on or
  // off.
  FFrame->installEventFilter(this);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->addWidget(FFrame);
  FNotifier = ctx.Doc->AddNotifier([this] { FFrame->UpdateView(); });
  FFrame->OnChange = [this] { FCtx.Doc->MarkModified(FChange); };
  FFrame->OnColorDblClick = [this] {
    TColorDialog dlg(FCtx, FCtx.Window);
    // Double-clicking the swatch opens the full dialog with a split swatch and no alpha.
    dlg.Execute(FColor, {}, true, false, FChange);
  };
  auto* tool = ctx.Designer->AttachTool<TPickColorTool>();
  // The serial lets the destructor reset the designer's tool only if it is still this one.
  FToolSerial = tool->Serial();
  tool->OnChange = [this, tool] {
    if (TZRKColor* c = FColor()) {
      c->SetAs(tool->Color);  // the picked alpha is not a colour's
      FCtx.Doc->MarkModified(FChange);
    }
  };
}

TColorView::~TColorView() {
  FCtx.Doc->RemoveNotifier(FNotifier);
  FCtx.Clipboard->Deactivate(FClipboardId);
  FCtx.Designer->ResetToolIf(FToolSerial);
}

bool TColorView::eventFilter(QObject* o, QEvent* e) {
  // Focus on the frame is forwarded to the view's own handlers. Returning false lets the frame
  // handle the event as well.
  if (e->type() == QEvent::FocusIn) focusInEvent(static_cast<QFocusEvent*>(e));
  if (e->type() == QEvent::FocusOut) focusOutEvent(static_cast<QFocusEvent*>(e));
  return false;
}

void TColorView::focusInEvent(QFocusEvent*) {
  // Clipboard commands go to this view while it has focus; the returned id is what Deactivate
  // takes.
  FClipboardId = FCtx.Clipboard->Activate([this](TClipboardOp op) { return ClipboardOp(op); });
}

void TColorView::focusOutEvent(QFocusEvent*) {
  FCtx.Clipboard->Deactivate(FClipboardId);
}

// Cut is never offered. Copy writes the colour as text in the options' format. Paste parses the
// trimmed clipboard text and shows any error. Copy and paste return true when the operation was
// handled.
bool TColorView::ClipboardOp(TClipboardOp op) {
  QClipboard* cb = QApplication::clipboard();
  TZRKColor* c = FColor();
  switch (op) {
    case coCanCut:
      return false;
    case coCanCopy:
      return c != nullptr;
    case coCanPaste:
      return c && cb->mimeData() && cb->mimeData()->hasText();
    case coCopy:
      if (c) cb->setText(QString::fromStdU16String(c->GetAsString(FCtx.Options->ColorFormat())));
      return true;
    case coPaste:
      if (!c) return false;
      try {
        c->SetAsString(FCtx.Options->ColorFormat(), cb->text().trimmed().toStdU16String());
        FCtx.Doc->MarkModified(FChange);
      } catch (const std::exception& e) {
        FCtx.ShowError(QString::fromUtf8(e.what()));
      }
      return true;
    default:
      return false;
  }
}

}  // namespace ostro::styleeditor

/*
 * Implements the docking painter by drawing each part with a state taken from the bound style's
 * elements. A Paint call picks the state from the site's flags, converts the Qt rectangle to the
 * style's rectangle type, and has the state draw through a canvas wrapped round the QPainter, at
 * the step DpiStep derives from the site's pixels per inch. Metrics and TabWidth read their sizes
 * from the same elements, so layout and painting agree. Every public call first checks Ready().
 * When the style is not ready, PaintTabSpacer, PaintFloatForm and PaintFloatGlow draw nothing and
 * all the others hand the call to the default painter.
 */
#include "dockstyles/StyleDockPainter.h"

#include <QFontMetrics>
#include <QPainter>

#include "docksite/DefaultDockPainter.h"
#include "dockstyles/PainterCanvas.h"
#include "dockstyles/QtStyleServices.h"
#include "dockstyles/core/DockStyles.h"

namespace {

// Converts by origin and size rather than by corners, because QRect's right() and bottom() are
// inclusive; ToQ goes back the same way through Width() and Height().
TZRKStyleRect FromQ(const QRect& r) {
  return TZRKStyleRect::FromSize(r.left(), r.top(), r.width(), r.height());
}
QRect ToQ(const TZRKStyleRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// A null state (an element that has no such state) or an empty rectangle draws nothing, so callers
// can pass optional states and degenerate rectangles without checking them first. Each call wraps
// p in a fresh canvas.
void DrawState(QPainter& p, TZRKElemState* state, int step, const QRect& r) {
  if (!state || r.isEmpty()) return;
  TZRKPainterCanvas canvas(p);
  state->Draw(step, canvas, FromQ(r));
}

// sdBottom, and any value outside the four listed cases, falls through to ssBottom.
TZRKSiteSide SiteSide(TZRKSide side) {
  switch (side) {
    case TZRKSide::sdLeft:
      return TZRKSiteSide::ssLeft;
    case TZRKSide::sdTop:
      return TZRKSiteSide::ssTop;
    case TZRKSide::sdRight:
      return TZRKSiteSide::ssRight;
    case TZRKSide::sdBottom:
      break;
  }
  return TZRKSiteSide::ssBottom;
}

// The built-in painter that every public method falls back to while the style is not ready.
const TZRKDefaultDockPainter& Plain() {
  return TZRKDefaultDockPainter::Instance();
}

}  // namespace

// The painter owns its element set. The lambda captures this, which is why the destructor clears
// OnChange before FElems is destroyed: a notification raised during teardown would otherwise reach
// a painter that is being destroyed.
TZRKStyleDockPainter::TZRKStyleDockPainter(TZRKDockStyle* style)
    : FElems(std::make_unique<TZRKDockElems>(style)) {
  FElems->OnChange = [this](TZRKElemSet&, TZRKElemSetChanges) {
    if (OnChanged) OnChanged();
  };
}

// Rectangles with no width or height return before the pen is touched. The pen colour stays set on
// p afterwards, so callers that need it back must save and restore the painter themselves.
void TZRKStyleDockPainter::DrawText(QPainter& p, const QRect& r, const QString& text,
                                    TZRKColorValue color) const {
  if (r.width() <= 0 || r.height() <= 0) return;
  p.setPen(ToQColor(color));
  FTexts.Draw(p, r, text);
}

TZRKStyleDockPainter::~TZRKStyleDockPainter() {
  FElems->OnChange = nullptr;
}

void TZRKStyleDockPainter::SetStyle(TZRKDockStyle* style) {
  FElems->SetStyle(style);
}

// The value returned here is the d that every element call in this file receives.
int TZRKStyleDockPainter::DpiStep(int dpi) {
  return DpiFromPixelsPerInch(dpi);
}

bool TZRKStyleDockPainter::Ready() const {
  return FElems->Ready();
}

// Never less than 16, so small fonts do not shrink captions, tabs or pin strips below that height.
int TZRKStyleDockPainter::TextHeight(const QFont& font) const {
  return std::max(16, QFontMetrics(font).height());
}

// For example, with a 16x16 panel button and zero margins at the unscaled step, ButtonSize is 16
// and CaptionHeight is at least 16. PinAreaThickness is the largest of the four sides and is never
// less than 1.
TZRKDockMetrics TZRKStyleDockPainter::Metrics(int dpi, const QFont& font) const {
  if (!Ready()) return Plain().Metrics(dpi, font);
  const int d = DpiStep(dpi);
  const int text = TextHeight(font);
  const TZRKDockElems& e = *FElems;
  TZRKDockMetrics m;
  const TZRKPanelButtonElem* pb = e.PanelButton();
  // UnadjustRect turns the button's own width and height into the box that its margins need;
  // ButtonSize is that box's longer side.
  const TZRKStyleRect box = pb->Margins()->UnadjustRect(
      d, TZRKStyleRect::FromSize(0, 0, pb->Width()->Value(d), pb->Height()->Value(d)));
  m.ButtonSize = std::max(1, std::max(box.Width(), box.Height()));
  m.ButtonSpacing = std::max(0, pb->SpacerWidth()->Value(d));
  TZRKStyleRect caption, content;
  // The 1000x1000 rectangle only serves as a probe: content is discarded and only the caption's
  // height is kept. The text height passed is the larger of the font's height and the button
  // area's height, so the caption fits both.
  e.Panel()->GetAreas(d, TZRKStyleRect::FromSize(0, 0, 1000, 1000), true,
                      std::max(text, pb->GetAreaHeight(d)), caption, content);
  m.CaptionHeight = std::max(m.ButtonSize, caption.Height());
  m.TabHeight = TabHeight(d, text);
  // One width serves both directions: the larger of the two sequence zones' splitter sizes, and at
  // least 1.
  m.SplitterWidth =
      std::max({1, e.HorzZone()->GetSplitterSize(d), e.VertZone()->GetSplitterSize(d)});
  m.PinAreaThickness = 1;
  for (TZRKSiteSide s :
       {TZRKSiteSide::ssLeft, TZRKSiteSide::ssTop, TZRKSiteSide::ssRight, TZRKSiteSide::ssBottom})
    m.PinAreaThickness = std::max(m.PinAreaThickness, e.GetPinArea(s)->GetSize(d, text));
  m.HotSpotSize = std::max(8, e.LeftHotspot()->Width()->Value(d));
  // Three pixels scaled to the step; PaintDragRect derives its pen width the same way, so the drag
  // frame and its border match.
  m.DragFrameWidth = std::max(1, ScaleAtDpi(3, d));
  m.SlideSplitterWidth = std::max(1, e.LeftPinPanel()->GetSplitterSize(d));
  const TZRKDocsZoneButtonElem* db = e.DocsZoneButton();
  m.TabCloseSize = TabCloseSize(d, text);
  // Four scaled pixels are added to the document button's own width; the result is at least 1.
  m.TabButtonWidth = std::max(1, db->Width()->Value(d) + ScaleAtDpi(4, d));
  m.TabSpacing = std::max(0, e.DocsZone()->SpacerWidth()->Value(d));
  return m;
}

// The larger of the tool strip's and the document strip's tab-area heights, so both kinds of strip
// share one tab height.
int TZRKStyleDockPainter::TabHeight(int d, int text) const {
  return std::max(FElems->TabZone()->GetTabAreaHeight(d, text),
                  FElems->DocsZone()->GetTabAreaHeight(d, text));
}

// The close area never exceeds the tab height; for example, a close area of 18 in a tab 16 high
// gives 16.
int TZRKStyleDockPainter::TabCloseSize(int d, int text) const {
  return std::min(FElems->DocsZoneButton()->GetCloseAreaHeight(d), TabHeight(d, text));
}

// Text advance plus the strip's tab-content left and right margins. For example, a text advance of
// 50 with margins of 8 and 6 gives 50 + 8 + 6 + 2 = 66.
int TZRKStyleDockPainter::TabWidth(int dpi, const QFont& font, const QString& text,
                                   bool document) const {
  if (!Ready()) return Plain().TabWidth(dpi, font, text, document);
  const int d = DpiStep(dpi);
  const TZRKDpiMargins* content = FElems->GetTabedArea(document)->TabContent();
  // A pixel either side for the rounding of text widths, so that a tab of
  // its natural width never elides its text.
  return QFontMetrics(font).horizontalAdvance(text) + content->GetLeft(d) + content->GetRight(d) +
         2;
}

void TZRKStyleDockPainter::PaintSiteBackground(QPainter& p, const QRect& r, int dpi) const {
  if (!Ready()) return Plain().PaintSiteBackground(p, r, dpi);
  // The back used when not floating and not a document site.
  DrawState(p, FElems->SiteBack()->GetBack(false, false), DpiStep(dpi), r);
}

// Draws in this order: the caption back over all of r, the text cut off left of the buttons, the
// filler from the text's end to the buttons, and then the button group's back with the spacers
// between its buttons.
void TZRKStyleDockPainter::PaintCaption(QPainter& p, const QRect& r, const QRect& buttons,
                                        const QString& text, bool active, int dpi) const {
  if (!Ready()) return Plain().PaintCaption(p, r, buttons, text, active, dpi);
  const int d = DpiStep(dpi);
  const TZRKPanelElem* panel = FElems->Panel();
  DrawState(p, panel->GetCaption(active), d, r);
  const TZRKStyleRect inner = panel->CaptionContent()->AdjustRect(d, FromQ(r));
  QRect tr = ToQ(inner);
  // The text stops one pixel before the first button. For example, buttons.left() = 250 limits
  // tr.right() to 249.
  if (buttons.isValid()) tr.setRight(std::min(tr.right(), buttons.left() - 1));
  DrawText(p, tr, text, panel->GetTextColor(active));
  // This is the advance of the text as elided to tr's width, so the filler starts where the
  // visible text ends. When tr is empty, the filler starts at tr.left().
  const int textRight = tr.left() + (tr.width() > 0 ? FTexts.Get(p, text, tr.width()).Advance : 0);
  const TZRKStyleRect filler = panel->GetFillerArea(
      d, FromQ(r), textRight, buttons.isValid() ? buttons.left() : r.right() + 1);
  DrawState(p, panel->GetFiller(active), d, ToQ(filler));
  if (!buttons.isValid()) return;
  // The button group's back, and the gaps between its buttons.
  const TZRKPanelButtonElem* pb = FElems->PanelButton();
  DrawState(p, pb->GroupBack(), d, buttons);
  // Metrics is recomputed with the painter's own font, only to get the button size and spacing the
  // site laid the group out with.
  const TZRKDockMetrics m = Metrics(dpi, p.font());
  if (m.ButtonSpacing <= 0) return;
  // For example, with buttons.left() = 100, right() = 149, size 16 and spacing 1, spacers go at
  // 116 and 133 (the gaps after the first and second buttons). At x = 150 the condition 151 <= 149
  // fails and the loop ends.
  for (int x = buttons.left() + m.ButtonSize; x + m.ButtonSpacing <= buttons.right();
       x += m.ButtonSize + m.ButtonSpacing)
    DrawState(p, pb->Spacer(), d, QRect(x, buttons.top(), m.ButtonSpacing, buttons.height()));
}

// Builds button data for this single button: Kinds holds only its own bit, Hot is set to the
// kind's index only while it is hovered, and HotDown needs both hot and down.
void TZRKStyleDockPainter::PaintCaptionButton(QPainter& p, const QRect& r, TZRKPanelBtnKind kind,
                                              const TZRKButtonState& s, int dpi) const {
  if (!Ready()) return Plain().PaintCaptionButton(p, r, kind, s, dpi);
  const int d = DpiStep(dpi);
  const TZRKPanelButtonElem* pb = FElems->PanelButton();
  TZRKFrameBtnData data;
  data.Kinds = KindBit(kind);
  if (s.Hot) data.Hot = static_cast<int>(kind);
  data.HotDown = s.Hot && s.Down;
  TZRKFrameBtnState flags = 0;
  if (s.Active) flags |= fbsActive;
  if (s.Pinned) flags |= fbsPinned;
  if (s.Maximized) flags |= fbsMaximized;
  // The button is drawn inside its box's margins, centred in the rectangle
  // the site gives.
  const int w = pb->Width()->Value(d), h = pb->Height()->Value(d);
  // Negative widths and heights count as 0. The box is then centred in r; for example, a 16x16 box
  // in a 20x24 r starts 2 right and 4 down. The margins are then taken off again, so the state
  // draws in the button's own area.
  const TZRKStyleRect box =
      pb->Margins()->UnadjustRect(d, TZRKStyleRect::FromSize(0, 0, std::max(0, w), std::max(0, h)));
  const QRect boxRect(r.left() + (r.width() - box.Width()) / 2,
                      r.top() + (r.height() - box.Height()) / 2, box.Width(), box.Height());
  DrawState(p, pb->GetStates(kind, data, flags), d,
            ToQ(pb->Margins()->AdjustRect(d, FromQ(boxRect))));
}

void TZRKStyleDockPainter::PaintTabStrip(QPainter& p, const QRect& r, bool document, bool active,
                                         int dpi) const {
  if (!Ready()) return Plain().PaintTabStrip(p, r, document, active, dpi);
  const int d = DpiStep(dpi);
  const TZRKTabedAreaBase* area = FElems->GetTabedArea(document);
  // Both layers cover the whole strip: the back first, then the tab area over it.
  DrawState(p, area->GetBack(active), d, r);
  DrawState(p, area->GetTabArea(active), d, r);
}

void TZRKStyleDockPainter::PaintTab(QPainter& p, const QRect& r, const QString& text,
                                    const TZRKTabState& s, int dpi) const {
  if (!Ready()) return Plain().PaintTab(p, r, text, s, dpi);
  const int d = DpiStep(dpi);
  const TZRKTabedAreaBase* area = FElems->GetTabedArea(s.Document);
  // Selected takes precedence over hot, and hot over normal.
  const TZRKZoneTabState st = s.Selected ? TZRKZoneTabState::ztsSelected
                              : s.Hot    ? TZRKZoneTabState::ztsHot
                                         : TZRKZoneTabState::ztsNormal;
  TZRKStyleRect tab = FromQ(r);
  // A selected tab may reach over the strip's edge (negative margins).
  if (s.Selected) tab = area->SelectedMargins()->AdjustRect(d, tab);
  DrawState(p, area->GetTab(s.Active, st), d, ToQ(tab));
  // The text box comes from the tab's original r, not from the grown selected rectangle, so the
  // text does not move when a tab becomes selected.
  QRect tr = ToQ(area->TabContent()->AdjustRect(d, FromQ(r)));
  if (s.HasClose) {
    const int close = TabCloseSize(d, TextHeight(p.font()));
    // This reserves room for the close box at the tab's right end. For example, r.right() = 199
    // with a close size of 14 keeps the text's right edge at or below 185.
    tr.setRight(std::min(tr.right(), r.right() - close));
  }
  DrawText(p, tr, text, area->GetTextColor(s.Active, st));
}

void TZRKStyleDockPainter::PaintTabButton(QPainter& p, const QRect& r, TZRKTabBtnKind kind,
                                          bool document, const TZRKTabButtonState& s,
                                          int dpi) const {
  if (!Ready()) return Plain().PaintTabButton(p, r, kind, document, s, dpi);
  const int d = DpiStep(dpi);
  const TZRKTabedAreaBtnBase* b = FElems->GetTabedAreaButton(document);
  // Hot and pressed only count for enabled buttons. The tab-related flags are passed whether or
  // not the button is enabled.
  TZRKTabedAreaBtnState flags = 0;
  if (s.AreaActive) flags |= tbsAreaActive;
  if (s.TabSelected) flags |= tbsTabSelected;
  if (s.TabHot) flags |= tbsTabHot;
  if (s.Hot && s.Enabled) flags |= tbsHot;
  if (s.Hot && s.Down && s.Enabled) flags |= tbsHotDown;
  TZRKElemState* state = b->GetStates(kind, flags);
  if (!state) {
    // Tool strips have no scroll or list buttons of their own.
    if (kind != TZRKTabBtnKind::tbClose) Plain().PaintTabButton(p, r, kind, document, s, dpi);
    return;
  }
  QRect button;
  // A close box is r inset by CloseMargins. Other kinds get the element's fixed size, limited to r
  // and centred; for example, a width of 14 in an r 20 wide starts 3 in.
  if (kind == TZRKTabBtnKind::tbClose) {
    button = ToQ(b->CloseMargins()->AdjustRect(d, FromQ(r)));
  } else {
    const int w = std::min(r.width(), b->Width()->Value(d));
    const int h = std::min(r.height(), b->Height()->Value(d));
    button = QRect(r.left() + (r.width() - w) / 2, r.top() + (r.height() - h) / 2, w, h);
  }
  // Opacity is restored to the value read here, so a disabled button draws at 35% of whatever
  // opacity the caller had set and leaves no trace afterwards.
  const double opacity = p.opacity();
  if (!s.Enabled) p.setOpacity(opacity * 0.35);
  DrawState(p, state, d, button);
  p.setOpacity(opacity);
}

void TZRKStyleDockPainter::PaintTabSpacer(QPainter& p, const QRect& r, bool document, bool active,
                                          int dpi) const {
  if (!Ready()) return;
  DrawState(p, FElems->GetTabedArea(document)->GetSpacer(active), DpiStep(dpi), r);
}

void TZRKStyleDockPainter::PaintSplitter(QPainter& p, const QRect& r, bool vertical, bool hot,
                                         int dpi) const {
  if (!Ready()) return Plain().PaintSplitter(p, r, vertical, hot, dpi);
  // A vertical bar divides a row of zones (HorzZone), a horizontal one a
  // column (VertZone).
  DrawState(p, FElems->GetSeqZone(!vertical)->Splitter(), DpiStep(dpi), r);
}

void TZRKStyleDockPainter::PaintPinArea(QPainter& p, const QRect& r, TZRKSide side, int dpi) const {
  if (!Ready()) return Plain().PaintPinArea(p, r, side, dpi);
  // SiteSide turns the site's edge into the matching pin area; any unlisted edge becomes the
  // bottom area.
  DrawState(p, FElems->GetPinArea(SiteSide(side))->Background(), DpiStep(dpi), r);
}

void TZRKStyleDockPainter::PaintPinTab(QPainter& p, const QRect& r, const QString& text,
                                       TZRKSide side, bool hot, int dpi) const {
  if (!Ready()) return Plain().PaintPinTab(p, r, text, side, hot, dpi);
  const int d = DpiStep(dpi);
  const TZRKPinAreaBase* area = FElems->GetPinArea(SiteSide(side));
  DrawState(p, area->GetTab(hot), d, r);
  TZRKStyleRect inner = area->TabContent()->AdjustRect(d, FromQ(r));
  // The site sizes pin tabs like tool tabs: along the strip the text keeps
  // its margins only as far as the tab has room for them.
  const int advance = p.fontMetrics().horizontalAdvance(text);
  const TZRKDpiMargins* m = area->TabContent();
  if (area->IsVertical()) {
    const int room = std::max(0, (r.height() - advance) / 2);
    inner.Top = r.top() + std::min(m->GetTop(d), room);
    // Bottom is exclusive here (r.bottom() + 1), as FromSize rectangles are.
    inner.Bottom = r.bottom() + 1 - std::min(m->GetBottom(d), room);
  } else {
    const int room = std::max(0, (r.width() - advance) / 2);
    inner.Left = r.left() + std::min(m->GetLeft(d), room);
    inner.Right = r.right() + 1 - std::min(m->GetRight(d), room);
  }
  p.save();
  if (area->IsVertical()) {
    // Text runs down the strip, read with the head turned right.
    const QRect ir = ToQ(inner);
    // The painter's origin moves to the text box's centre and turns 90 degrees. The text box is
    // then redrawn with its width and height swapped and centred on that origin; restore() undoes
    // the transform.
    p.translate(ir.center().x() + 1, ir.center().y() + 1);
    p.rotate(90);
    DrawText(p, QRect(-ir.height() / 2, -ir.width() / 2, ir.height(), ir.width()), text,
             area->GetTextColor(hot));
  } else {
    DrawText(p, ToQ(inner), text, area->GetTextColor(hot));
  }
  p.restore();
}

void TZRKStyleDockPainter::PaintPanelFrame(QPainter& p, const QRect& r, bool active,
                                           int dpi) const {
  if (!Ready()) return Plain().PaintPanelFrame(p, r, active, dpi);
  // Only the ring outside the panel's content shows: the content widget
  // covers the middle.
  const int d = DpiStep(dpi);
  const TZRKPanelZoneElem* zone = FElems->PanelZone();
  // The ring is r minus the content rectangle, intersected with any clip already set. The whole
  // background state is drawn, but only the ring is painted.
  const QRect inner = ToQ(zone->Content()->AdjustRect(d, FromQ(r)));
  p.save();
  QRegion ring(r);
  ring -= QRegion(inner);
  p.setClipRegion(ring, Qt::IntersectClip);
  DrawState(p, zone->Background(), d, r);
  p.restore();
}

void TZRKStyleDockPainter::PaintFloatingFrame(QPainter& p, const QRect& r, bool active,
                                              int dpi) const {
  if (!Ready()) return Plain().PaintFloatingFrame(p, r, active, dpi);
  const int d = DpiStep(dpi);
  const TZRKFloatFrameBase* form = FElems->GetForm(TZRKFloatFormKind::ffGroup);
  // The floating back covers all of r first. The group form's frame is then drawn only on the ring
  // outside its FrameContent.
  DrawState(p, FElems->SiteBack()->GetBack(true, false), d, r);
  const QRect inner = ToQ(form->FrameContent()->AdjustRect(d, FromQ(r)));
  p.save();
  QRegion ring(r);
  ring -= QRegion(inner);
  p.setClipRegion(ring, Qt::IntersectClip);
  DrawState(p, form->GetFrame(active), d, r);
  p.restore();
}

void TZRKStyleDockPainter::PaintHotSpot(QPainter& p, const QRect& r, TZRKHotSpotKind kind, bool hot,
                                        int dpi) const {
  if (!Ready()) return Plain().PaintHotSpot(p, r, kind, hot, dpi);
  const int d = DpiStep(dpi);
  // The site shows a spot per side and one in the middle; the middle one is
  // the cross's tab cell on a side spot's back.
  const bool centre = kind == TZRKHotSpotKind::hsCenter;
  const auto* spot = static_cast<const TZRKSideHotspotBase*>(
      FElems->GetHotSpot(centre ? TZRKHotSpotKind::hsLeft : kind, false));
  // For the centre spot, the left spot's back and content margins are used. Its cell shows the
  // small cross's tab cell, so all five spots share one size and layout.
  DrawState(p, spot->Background(), d, r);
  const QRect cell = ToQ(spot->Content()->AdjustRect(d, FromQ(r)));
  TZRKElemState* state =
      centre ? FElems->SmallCross()->EnabledPart(TZRKCrossHotspotBase::cpTabs) : spot->Enabled();
  DrawState(p, state, d, cell);
  if (hot) {
    // The hot highlight is the drag-rectangle colour at alpha 90, laid over the cell only.
    QColor glow = ToQColor(FElems->SiteBack()->DragRectBack()->RgbValue());
    glow.setAlpha(90);
    p.fillRect(cell, glow);
  }
}

void TZRKStyleDockPainter::PaintDragRect(QPainter& p, const QRect& r, int dpi) const {
  if (!Ready()) return Plain().PaintDragRect(p, r, dpi);
  const TZRKSiteBackElem* back = FElems->SiteBack();
  QColor fill = ToQColor(back->DragRectBack()->RgbValue());
  // The fill at alpha 96 lets the site show through. The border uses the full colour.
  fill.setAlpha(96);
  p.fillRect(r, fill);
  const int w = std::max(1, ScaleAtDpi(3, DpiStep(dpi)));
  QPen pen(ToQColor(back->DragRectBorder()->RgbValue()));
  pen.setWidth(w);
  pen.setJoinStyle(Qt::MiterJoin);
  p.save();
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // A pen of width w straddles its path, so the rectangle is inset by w/2 at the top left and
  // (w+1)/2 at the bottom right. For w = 3 that is 1 and 2, which keeps the stroke inside r.
  p.drawRect(r.adjusted(w / 2, w / 2, -(w + 1) / 2, -(w + 1) / 2));
  p.restore();
}

// --- Floating windows ---------------------------------------------------------

TZRKFloatFrame TZRKStyleDockPainter::FloatFrame(const QRect& r, TZRKFloatFormKind kind,
                                                TZRKPanelBtnKinds buttons, int dpi,
                                                const QFont& font) const {
  // Without a custom border kind, Frame and Content are both r and Custom is not set, so
  // PaintFloatForm draws nothing. With a custom border, the caption, content, button group and
  // each requested button's box (kinds 0 to 3) come from the form's elements. Glow margins are the
  // negated negative glow-content values; a GlowContent of -9 gives 9 on each side, and positive
  // values give 0.
  if (!Ready()) return Plain().FloatFrame(r, kind, buttons, dpi, font);
  const int d = DpiStep(dpi);
  const TZRKFloatFrameBase* form = FElems->GetForm(kind);
  TZRKFloatFrame f;
  f.Frame = f.Content = r;
  if (form->BorderKind() != TZRKFloatBorderKind::fbCustom) return f;
  f.Custom = true;
  const TZRKFrameBtnBase* btn = form->HasCaption() ? FElems->GetFormButton(kind) : nullptr;
  // The caption is sized for the larger of the font's height and the buttons' area height. A form
  // without a caption has no buttons element here, so its button height counts as 0.
  const int text = std::max(TextHeight(font), btn ? btn->GetAreaHeight(d) : 0);
  TZRKStyleRect caption, content;
  form->GetAreas(d, FromQ(r), text, caption, content);
  f.Content = ToQ(content);
  if (form->HasCaption()) {
    f.Caption = ToQ(caption);
    if (btn && buttons) {
      TZRKFrameBtnData data;
      btn->GetAreas(d, caption, buttons, data);
      f.Group = ToQ(data.Group);
      for (int i = 0; i < 4; ++i)
        if (buttons & KindBit(static_cast<TZRKPanelBtnKind>(i))) f.Buttons[i] = ToQ(data.Boxes[i]);
    }
  }
  // Negative glow margins reach out beyond the window.
  const TZRKSides g = form->GlowContent()->At(d);
  f.Glow = QMargins(std::max(0, -g.Left), std::max(0, -g.Top), std::max(0, -g.Right),
                    std::max(0, -g.Bottom));
  return f;
}

// Expects a frame computed by FloatFrame: it returns at once unless Custom is set. It draws, in
// order: the back inside FrameContent, the frame on the ring outside it, the caption, the text up
// to the button group, the filler, and finally the buttons.
void TZRKStyleDockPainter::PaintFloatForm(QPainter& p, const TZRKFloatFrame& f,
                                          TZRKFloatFormKind kind, const QString& text,
                                          const TZRKFloatFrameState& s, int dpi) const {
  if (!Ready() || !f.Custom) return;
  const int d = DpiStep(dpi);
  const TZRKFloatFrameBase* form = FElems->GetForm(kind);
  // The frame is the ring outside FrameContent; inside it the floating
  // site's back shows wherever the site leaves room (the resize margins).
  const QRect inner = ToQ(form->FrameContent()->AdjustRect(d, FromQ(f.Frame)));
  DrawState(p, FElems->SiteBack()->GetBack(true, kind == TZRKFloatFormKind::ffDoc), d, inner);
  p.save();
  QRegion ring(f.Frame);
  ring -= QRegion(inner);
  p.setClipRegion(ring, Qt::IntersectClip);
  DrawState(p, form->GetFrame(s.Active), d, f.Frame);
  p.restore();
  if (f.Caption.isEmpty()) return;
  DrawState(p, form->GetCaption(s.Active), d, f.Caption);
  // The cast relies on f.Caption being non-empty only when FloatFrame found that the form has a
  // caption.
  const auto* captioned = static_cast<const TZRKCaptionFrameBase*>(form);
  const QRect tr =
      ToQ(captioned->CaptionContent()->AdjustRect(d, FromQ(f.Caption)))
          .adjusted(0, 0, f.Group.isValid() ? -(f.Caption.right() + 1 - f.Group.left()) : 0, 0);
  DrawText(p, tr, text, form->GetTextColor(s.Active));
  // The filler runs from the text's end to the buttons, inside its margins.
  const int textRight = tr.left() + (tr.width() > 0 ? FTexts.Get(p, text, tr.width()).Advance : 0);
  QRect filler(textRight, f.Caption.top(),
               (f.Group.isValid() ? f.Group.left() : f.Caption.right() + 1) - textRight,
               f.Caption.height());
  filler = ToQ(captioned->FillerMargins()->AdjustRect(d, FromQ(filler)));
  if (filler.width() > 0 && filler.height() > 0) DrawState(p, form->GetFiller(s.Active), d, filler);
  const TZRKFrameBtnBase* btn = FElems->GetFormButton(kind);
  if (!btn || !f.Group.isValid()) return;
  TZRKFrameBtnData data;
  // The button kinds are rebuilt from the boxes FloatFrame filled, so the buttons are laid out
  // again exactly as they were measured. A negative s.Hot means no button is hovered, so HotDown
  // is set only when one is.
  TZRKPanelBtnKinds kinds = 0;
  for (int i = 0; i < 4; ++i)
    if (!f.Buttons[i].isEmpty()) kinds |= KindBit(static_cast<TZRKPanelBtnKind>(i));
  data.Hot = s.Hot;
  data.HotDown = s.Hot >= 0 && s.Down;
  btn->GetAreas(d, FromQ(f.Caption), kinds, data);
  TZRKFrameBtnState flags = 0;
  if (s.Active) flags |= fbsActive;
  if (s.Maximized) flags |= fbsMaximized;
  TZRKPainterCanvas canvas(p);
  btn->Draw(d, canvas, data, flags);
}

void TZRKStyleDockPainter::PaintFloatGlow(QPainter& p, const QRect& glow, const QRect& frame,
                                          TZRKFloatFormKind kind, bool active, int dpi) const {
  // The glow is clipped to the ring between the glow rectangle and the frame, so it never paints
  // over the window itself.
  if (!Ready()) return;
  p.save();
  QRegion ring(glow);
  ring -= QRegion(frame);
  p.setClipRegion(ring, Qt::IntersectClip);
  DrawState(p, FElems->GetForm(kind)->GetGlow(active), DpiStep(dpi), glow);
  p.restore();
}

// Authors the elements of one built-in style from its palette.

#include "dockstyles/builtin/BuildStyle.h"

#include <string>

#include "dockstyles/builtin/Shapes.h"
#include "dockstyles/core/DockElems.h"
#include "dockstyles/core/DockStyles.h"
#include "dockstyles/core/StyleServices.h"

namespace stylegen {
namespace {

using S = TZRKSiteSide;

// Writes every element of one style from a palette. Each part is either a plain palette colour, a
// palette-tinted image drawn by a lambda of the scale k, or a margin or size string.
class TStyleAuthor {
 public:
  TStyleAuthor(TZRKDockStyle& style, const TPalette& p, TAtlas& atlas)
      : FStyle(style), P(p), B(style, atlas) {}

  // Each step writes only its own elements and none writes another's, so the element values do not
  // depend on this order.
  void Build() {
    SiteBack();
    PinAreas();
    PinPanels();
    Zones();
    TabZone();
    DocsZone();
    Panel();
    Buttons(FStyle.GetElem<TZRKPanelButtonElem>());
    Buttons(FStyle.GetElem<TZRKGroupFormButtonElem>());
    Buttons(FStyle.GetElem<TZRKDocFormButtonElem>());
    Forms();
    Hotspots();
  }

 private:
  bool Flat() const { return P.Flavour == flFlat; }

  // A plain colour of the palette (the classic flavours draw with them).
  uint32_t Rgb(TColorText text, uint8_t alpha = 255) const {
    // The palette text is parsed in the XML colour format; its RGB value is combined with the
    // given alpha, which is opaque by default.
    TZRKColor c;
    c.SetAsString(XmlColorFormat, text);
    return Argb(c.RgbValue(), alpha);
  }

  void SiteBack() {
    auto* e = FStyle.GetElem<TZRKSiteBackElem>();
    for (TZRKElemState* s : {e->Normal(), e->Floating(), e->Doc()}) {
      // The gradient flavour tiles a texture made from both back colours. The other flavours use
      // the plain back colour.
      if (P.Flavour == flGradient) {
        B.Image(s, TZRKTileLayer::Class, [&](double k) {
          return TDrawn{TextureImage(k, Rgb(P.Back), Rgb(P.Back2)), {}};
        });
      } else {
        B.Color(s, P.Back);
      }
    }
    Set(e->NormalContent(), Flat() ? u"noscale(4)" : u"noscale(2)");
    Set(e->FloatingContent(), u"0");
    Set(e->DocContent(), Flat() ? u"noscale(4)" : u"noscale(2)");
    e->SetDragContent(true);
    e->SetAnimateDragRect(true);
    e->SetAnimateHotSpots(true);
    Set(e->DragRectBack(), P.DragBack);
    Set(e->DragRectBorder(), P.DragBorder);
  }

  void PinAreas() {
    struct TSide {
      TZRKPinAreaBase* Elem;
      S BarEdge;  // the side of a tab that faces the site
      const char16_t* TabContent;
    };
    // Margins read left, top, right, bottom, as cell() in Cross builds them. Each side's larger
    // margin, 7, lies on the edge that faces the site, where the 5-pixel bar is drawn.
    const TSide sides[] = {
        {FStyle.GetElem<TZRKLeftPinAreaElem>(), S::ssRight, u"3,8,7,8"},
        {FStyle.GetElem<TZRKTopPinAreaElem>(), S::ssBottom, u"8,3,8,7"},
        {FStyle.GetElem<TZRKRightPinAreaElem>(), S::ssLeft, u"7,8,3,8"},
        {FStyle.GetElem<TZRKBottomPinAreaElem>(), S::ssTop, u"8,7,8,3"},
    };
    for (const TSide& side : sides) {
      TZRKPinAreaBase* e = side.Elem;
      B.Color(e->Background(), P.Back);
      Set(e->Content(), u"0");
      const S edge = side.BarEdge;
      B.Empty(e->NormalTab());
      B.Image(
          e->NormalTab(), TZRKStretchLayer::Class,
          [edge](double k) { return BarImage(edge, Px(k, 5)); }, P.PinBar);
      // Outside the flat flavour, a hot tab gets a translucent hot fill under its bar.
      if (!Flat()) B.Color(e->HotTab(), P.ToolHot, 160);
      B.Image(
          e->HotTab(), TZRKStretchLayer::Class,
          [edge](double k) { return BarImage(edge, Px(k, 5)); }, P.PinBarHot);
      Set(e->NormalTextColor(), P.PinText);
      Set(e->HotTextColor(), P.PinTextHot);
      Set(e->TabContent(), side.TabContent);
      e->SetShowTabImage(false);
      B.Empty(e->Spacer());
      // The value goes to whichever property the class info lists last, so declaring a new
      // property after the spacer size would redirect this write.
      const TZRKPropInfo* spacer = e->ClassInfo().Props().back();
      Set(e->ValueProp(*spacer), u"10");
    }
  }

  void PinPanels() {
    TZRKPinPanelBase* panels[] = {
        FStyle.GetElem<TZRKLeftPinPanelElem>(), FStyle.GetElem<TZRKTopPinPanelElem>(),
        FStyle.GetElem<TZRKRightPinPanelElem>(), FStyle.GetElem<TZRKBottomPinPanelElem>()};
    for (TZRKPinPanelBase* e : panels) {
      B.Color(e->Background(), P.Border);
      B.Color(e->Splitter(), P.Back);
      Set(e->Content(), u"1");
      // As in PinAreas, this writes the class's last listed property; here it is set to 5 for
      // every pin panel.
      Set(e->ValueProp(*e->ClassInfo().Props().back()), u"5");
    }
  }

  void Zones() {
    TZRKSeqZoneBase* seq[] = {FStyle.GetElem<TZRKHorzZoneElem>(),
                              FStyle.GetElem<TZRKVertZoneElem>()};
    for (TZRKSeqZoneBase* e : seq) {
      B.Color(e->Background(), P.Back);
      Set(e->Content(), u"0");
      B.Color(e->Splitter(), P.Back);
      // The same last-property write, set to 5 for both sequence zones. Their splitters use the
      // back colour, so they blend into the site.
      Set(e->ValueProp(*e->ClassInfo().Props().back()), u"5");
    }
    auto* pz = FStyle.GetElem<TZRKPanelZoneElem>();
    B.Color(pz->Background(), P.Border);
    // A one-pixel content margin leaves a ring of border colour around each panel. PaintPanelFrame
    // paints only that ring.
    Set(pz->Content(), u"1");
    B.Color(FStyle.GetElem<TZRKEmptyZoneElem>()->Background(), P.Back);
  }

  // A tab of the classic flavours: rounded on its open side's opposite.
  void TabShape(TZRKElemState* s, bool roundTop, TColorText border, TColorText top,
                TColorText bottom) {
    // Three colours: the tab's outline, its top and its bottom. The corner radius is 3 scaled by
    // k.
    const uint32_t b = Rgb(border), t = Rgb(top), m = Rgb(bottom);
    B.Image(s, TZRKStretchLayer::Class,
            [=](double k) { return TabImage(roundTop, 3 * k, Px(k, 1), b, t, m); });
  }

  void CloseGlyphStates(TZRKElemState* hot, TZRKElemState* down) {
    ButtonBack(hot, P.BtnHot, P.BtnHotBorder);
    B.Glyph(hot, gClose, P.BtnHotGlyph);
    ButtonBack(down, P.BtnDown, P.BtnDownBorder);
    B.Glyph(down, gClose, P.BtnDownGlyph);
  }

  void TabZone() {
    auto* e = FStyle.GetElem<TZRKTabZoneElem>();
    Set(e->Content(), u"0");
    Set(e->ContentClip(), u"0");
    Set(e->TabAreaContent(), Flat() ? u"0" : u"2,0,2,2");
    Set(e->TabContent(), u"7,3,7,4");
    e->SetShowTabImage(false);
    // PaintTab grows a selected tab by these margins, so in the classic flavours a top margin of
    // -1 lifts the tab one pixel over the strip's top line.
    Set(e->SelectedMargins(), Flat() ? u"0" : u"0,-1,0,0");
    Set(e->SpacerWidth(), Flat() ? u"1" : u"0");
    B.Color(e->Background(), P.Back);
    B.Color(e->TabArea(), P.ToolStrip);
    B.Empty(e->NormalTab());
    Set(e->NormalTextColor(), P.ToolText);
    Set(e->HotTextColor(), P.ToolHotText);
    Set(e->SelectedTextColor(), P.ToolSelText);
    if (Flat()) {
      B.Color(e->HotTab(), P.ToolHot);
      B.Color(e->SelectedTab(), P.ToolSel);
      B.Empty(e->Spacer());
    } else {
      // A line along the top of the strip that the selected tab covers.
      B.Image(
          e->TabArea(), TZRKStretchLayer::Class,
          [](double k) { return BarImage(S::ssTop, Px(k, 1)); }, P.ToolBorder);
      TabShape(e->HotTab(), false, P.ToolBorder, P.ToolHot, P.ToolHot);
      TabShape(e->SelectedTab(), false, P.ToolBorder, P.ToolSel, P.ToolSel);
      B.Empty(e->Spacer());
    }

    auto* b = FStyle.GetElem<TZRKTabZoneButtonElem>();
    // The button's size is written even though the close box is hidden, as are its glyph states
    // for normal, selected, tab-hot, hot and pressed.
    Set(b->Width(), u"12");
    Set(b->Height(), u"12");
    b->SetShowClose(false);
    B.Glyph(b->NormalClose(), gClose, P.ToolText);
    B.Glyph(b->SelectedClose(), gClose, P.ToolSelText);
    B.Glyph(b->TabHotClose(), gClose, P.ToolHotText);
    CloseGlyphStates(b->HotClose(), b->DownClose());
    Set(b->CloseMargins(), u"2");
  }

  void DocsZone() {
    auto* e = FStyle.GetElem<TZRKDocsZoneElem>();
    Set(e->Content(), u"0");
    Set(e->ContentClip(), u"0");
    Set(e->TabAreaContent(), Flat() ? u"0,0,0,2" : u"2,2,2,2");
    Set(e->TabContent(), u"8,3,6,3");
    e->SetShowTabImage(false);
    // A margin of -2 at the top and bottom lets the selected classic tab reach over the 2-pixel
    // bar drawn along the bottom of the tab area.
    Set(e->SelectedMargins(), Flat() ? u"0" : u"0,-2,0,-2");
    Set(e->SpacerWidth(), Flat() ? u"1" : u"2");
    // Both the active and the inactive tab area get the same back, plus a 2-pixel bottom bar. Only
    // the bar's colour differs.
    for (bool active : {false, true}) {
      B.Color(active ? e->ActiveBack() : e->InactiveBack(), P.DocBack);
      TZRKElemState* area = active ? e->ActiveTabArea() : e->InactiveTabArea();
      B.Color(area, P.DocBack);
      B.Image(
          area, TZRKStretchLayer::Class, [](double k) { return BarImage(S::ssBottom, Px(k, 2)); },
          active ? P.DocBarActive : P.DocBarInactive);
    }
    B.Empty(e->NormalTab());
    Set(e->NormalTextColor(), P.DocText);
    Set(e->HotTextColor(), P.DocHotText);
    Set(e->InactiveSelectedTextColor(), P.DocSelInactiveText);
    Set(e->ActiveSelectedTextColor(), P.DocSelActiveText);
    if (Flat()) {
      B.Color(e->HotTab(), P.DocHot);
      B.Color(e->InactiveSelectedTab(), P.DocSelInactive);
      B.Color(e->ActiveSelectedTab(), P.DocSelActive);
    } else {
      // Tabs apart from the selected one are separated by a short line.
      B.Image(
          e->NormalTab(), TZRKStretchLayer::Class,
          [](double k) { return BarImage(S::ssRight, Px(k, 1)); }, P.DocBorder, u"0,4,-1,4");
      TabShape(e->HotTab(), true, P.DocBorder, P.DocHot, P.DocHot);
      TabShape(e->InactiveSelectedTab(), true, P.DocBorder, P.DocSelInactive, P.DocSelInactive);
      TabShape(e->ActiveSelectedTab(), true, P.DocBorder, P.DocSelActive, P.DocSelActive2);
    }
    B.Empty(e->Spacer());

    auto* b = FStyle.GetElem<TZRKDocsZoneButtonElem>();
    Set(b->Width(), u"14");
    Set(b->Height(), u"14");
    b->SetShowClose(true);
    // Normal tabs show no close box until the mouse is over them.
    B.Empty(b->InactiveClose());
    B.Empty(b->ActiveClose());
    B.Glyph(b->InactiveSelectedClose(), gClose, P.DocSelInactiveText);
    B.Glyph(b->ActiveSelectedClose(), gClose, P.DocSelActiveText);
    B.Glyph(b->TabHotClose(), gClose, P.DocHotText);
    CloseGlyphStates(b->HotClose(), b->DownClose());
    // A close box sits 3 in from the tab's content on the left and 2 in on its other sides.
    // PaintTabButton applies these through CloseMargins.
    Set(b->CloseMargins(), u"3,2,2,2");
    const struct {
      TZRKElemState *Inactive, *Active, *Hot, *Down;
      TGlyph Glyph;
    } kinds[] = {
        {b->InactiveLeft(), b->ActiveLeft(), b->HotLeft(), b->DownLeft(), gLeft},
        {b->InactiveRight(), b->ActiveRight(), b->HotRight(), b->DownRight(), gRight},
        {b->InactiveMenu(), b->ActiveMenu(), b->HotMenu(), b->DownMenu(), gDocMenu},
    };
    // The scroll-left, scroll-right and menu buttons each get four states. The inactive and active
    // states share the same glyph colour; the hot and pressed states also get a framed back.
    for (const auto& k : kinds) {
      B.Glyph(k.Inactive, k.Glyph, P.DocGlyph);
      B.Glyph(k.Active, k.Glyph, P.DocGlyph);
      ButtonBack(k.Hot, P.BtnHot, P.BtnHotBorder);
      B.Glyph(k.Hot, k.Glyph, P.BtnHotGlyph);
      ButtonBack(k.Down, P.BtnDown, P.BtnDownBorder);
      B.Glyph(k.Down, k.Glyph, P.BtnDownGlyph);
    }
    Set(b->GroupContent(), u"2,0,2,0");
  }

  void Caption(TZRKElemState* s, bool active) {
    // The flat flavour uses a solid caption colour. The others stretch a 22-pixel gradient from
    // the first caption colour to the second.
    if (Flat()) {
      B.Color(s, active ? P.CapActive : P.CapInactive);
      return;
    }
    const uint32_t top = Rgb(active ? P.CapActive : P.CapInactive);
    const uint32_t bottom = Rgb(active ? P.CapActive2 : P.CapInactive2);
    B.Image(s, TZRKStretchLayer::Class,
            [=](double k) { return GradientImage(Px(k, 22), top, bottom); });
  }

  void Filler(TZRKElemState* s, bool active) {
    // The dots are tiled, not stretched, so they keep their pitch however wide the filler area is.
    B.Image(
        s, TZRKTileLayer::Class,
        [](double k) {
          return TDrawn{DotsImage(k), {}};
        },
        active ? P.DotsActive : P.Dots);
  }

  void Panel() {
    auto* e = FStyle.GetElem<TZRKPanelElem>();
    Caption(e->InactiveCaption(), false);
    Set(e->InactiveTextColor(), P.CapInactiveText);
    Filler(e->InactiveFiller(), false);
    Caption(e->ActiveCaption(), true);
    Set(e->ActiveTextColor(), P.CapActiveText);
    Filler(e->ActiveFiller(), true);
    // PaintCaption insets the caption by CaptionContent to place the text and asks the panel for
    // the filler area between the text and the buttons.
    Set(e->CaptionContent(), u"6,3,4,3");
    Set(e->FillerMargins(), u"8,8,6,8");
    e->SetShowHeaderImage(false);
    Set(e->DefaultColor(), P.Content);
    Set(e->DefaultFontColor(), P.ContentText);
  }

  void ButtonBack(TZRKElemState* s, TColorText fill, TColorText border) {
    if (Flat()) {
      B.Color(s, fill);
      return;
    }
    const uint32_t f = Rgb(fill), b = Rgb(border);
    // The gradient flavour rounds corners with a radius of 2 scaled by k; the classic flavour
    // draws square corners.
    const double radius = P.Flavour == flGradient ? 2 : 0;
    B.Image(s, TZRKStretchLayer::Class,
            [=](double k) { return FramedBoxImage(radius * k, Px(k, 1), f, b); });
  }

  void Buttons(TZRKFrameBtnBase* e) {
    B.Empty(e->GroupBack());
    e->SetGroupVertAlign(TZRKVertAlign::vaCenter);
    Set(e->GroupContent(), u"0,0,2,0");
    // The glyphs are listed in the order of the frame-button kinds, because the loop uses the
    // kind's number as the index into this table.
    const TGlyph glyphs[] = {gMenu, gPin, gUnpin, gMaximize, gRestore, gClose};
    for (int kind = 0; kind < 6; ++kind) {
      const auto k = static_cast<TZRKFrameBtnBase::TBtnKind>(kind);
      B.Glyph(e->ButtonState(k, TZRKFrameBtnBase::bsInactive), glyphs[kind], P.Glyph);
      B.Glyph(e->ButtonState(k, TZRKFrameBtnBase::bsActive), glyphs[kind], P.GlyphActive);
      TZRKElemState* hot = e->ButtonState(k, TZRKFrameBtnBase::bsHot);
      ButtonBack(hot, P.BtnHot, P.BtnHotBorder);
      B.Glyph(hot, glyphs[kind], P.BtnHotGlyph);
      TZRKElemState* down = e->ButtonState(k, TZRKFrameBtnBase::bsDown);
      ButtonBack(down, P.BtnDown, P.BtnDownBorder);
      B.Glyph(down, glyphs[kind], P.BtnDownGlyph);
    }
    // With zero margins, Metrics turns this into a ButtonSize of 16 at the unscaled step.
    Set(e->Width(), u"16");
    Set(e->Height(), u"16");
    Set(e->Margins(), u"0");
    B.Empty(e->Spacer());
    Set(e->SpacerWidth(), u"1");
  }

  void Frame(TZRKFloatFrameBase* e) {
    B.Color(e->InactiveFrame(), P.Border);
    B.Color(e->ActiveFrame(), P.FrameActive);
    Set(e->FrameContent(), u"1");
    B.Image(
        e->InactiveGlow(), TZRKStretchLayer::Class, [](double k) { return GlowImage(Px(k, 8)); },
        P.GlowInactive);
    B.Image(
        e->ActiveGlow(), TZRKStretchLayer::Class, [](double k) { return GlowImage(Px(k, 8)); },
        P.Glow);
    // FloatFrame turns this -9 into a glow margin of 9 on every side outside the window.
    Set(e->GlowContent(), u"-9");
    // The classic flavour gets a tool border, for which FloatFrame reports no custom frame. The
    // other flavours draw their own frame.
    e->SetBorderKind(P.Flavour == flClassic ? TZRKFloatBorderKind::fbTool
                                            : TZRKFloatBorderKind::fbCustom);
    B.Empty(e->WindowRegion());
  }

  void Forms() {
    // The panel form has only a frame. The group and document forms also get a caption, a filler
    // and their text colours.
    Frame(FStyle.GetElem<TZRKPanelFormElem>());
    for (TZRKCaptionFrameBase* e :
         {static_cast<TZRKCaptionFrameBase*>(FStyle.GetElem<TZRKGroupFormElem>()),
          static_cast<TZRKCaptionFrameBase*>(FStyle.GetElem<TZRKDocFormElem>())}) {
      Frame(e);
      Set(e->CaptionMargins(), u"0");
      Caption(e->InactiveCaption(), false);
      Set(e->InactiveTextColor(), P.CapInactiveText);
      Filler(e->InactiveFiller(), false);
      Caption(e->ActiveCaption(), true);
      Set(e->ActiveTextColor(), P.CapActiveText);
      Filler(e->ActiveFiller(), true);
      Set(e->CaptionContent(), u"6,3,4,3");
      Set(e->FillerMargins(), u"8,8,6,8");
      e->SetShowHeaderImage(false);
    }
  }

  // One cell of a hot spot: a box with a small window in it, the part where
  // the panel would go in the accent colour (grey when disabled).
  void Cell(TZRKElemState* s, const char16_t* part, bool enabled) {
    // The box: its fill in the key colour, its outline drawn in (a grey that
    // suits light and dark alike where the palette follows the platform).
    const uint32_t border = Literal(P.SpotBorder) ? Rgb(P.SpotBorder) : 0x90808080u;
    B.Image(
        s, TZRKStretchLayer::Class,
        [=](double k) {
          return FramedBoxImage(3 * DecorScale(k), Px(DecorScale(k), 1), KeyInk, border);
        },
        P.SpotFill);
    // The window glyph is inset by 7 inside the cell. The part margins then select where the
    // accent or disabled colour goes.
    B.Image(
        s, TZRKStretchLayer::Class,
        [](double k) { return WindowImage(Px(DecorScale(k), 1), Px(DecorScale(k), 3)); },
        P.SpotGlyph, u"7");
    B.Color(s, enabled ? P.SpotAccent : P.SpotDisabled, 255, part);
  }

  static bool Literal(TColorText text) {
    TZRKColor c;
    c.SetAsString(XmlColorFormat, text);
    TZRKColorValue v;
    // True only when the text parses to a simple colour whose top byte is zero.
    return c.IsSimple(v) && (v >> 24) == 0;
  }

  void Hotspots() {
    const struct {
      TZRKSideHotspotBase* Elem;
      const char16_t* Part;
    } sides[] = {
        {FStyle.GetElem<TZRKLeftHotspotElem>(), u"8,10,16,8"},
        {FStyle.GetElem<TZRKTopHotspotElem>(), u"8,10,8,15"},
        {FStyle.GetElem<TZRKRightHotspotElem>(), u"16,10,8,8"},
        {FStyle.GetElem<TZRKBottomHotspotElem>(), u"8,17,8,8"},
    };
    for (const auto& side : sides) {
      TZRKSideHotspotBase* e = side.Elem;
      Set(e->Width(), u"40");
      Set(e->Height(), u"40");
      B.Image(
          e->Background(), TZRKStretchLayer::Class,
          [](double k) { return RoundBoxImage(5 * DecorScale(k), 0xE0000000u); }, P.SpotBack);
      // The cell is the spot inside Content; its states paint the cell.
      Cell(e->Enabled(), side.Part, true);
      Cell(e->Disabled(), side.Part, false);
      // PaintHotSpot draws a spot's state inside the content area: 40 minus 4 on each side leaves
      // the 32-pixel cell that Cross also uses.
      Set(e->Content(), u"4");
    }
    Cross(FStyle.GetElem<TZRKSmallCrossElem>(), 112, false);
    Cross(FStyle.GetElem<TZRKBigCrossElem>(), 184, true);
  }

  void Cross(TZRKCrossHotspotBase* e, int size, bool big) {
    Set(e->Width(), std::u16string(u"") + Num(size));
    Set(e->Height(), Num(size));
    // A plus of two rounded bars, each through the middle cell.
    const int arm = (size - 40) / 2;
    B.Image(
        e->Background(), TZRKStretchLayer::Class,
        [](double k) { return RoundBoxImage(5 * DecorScale(k), 0xE8000000u); }, P.SpotBack,
        u"0," + Num(arm) + u",0," + Num(arm));
    B.Image(
        e->Background(), TZRKStretchLayer::Class,
        [](double k) { return RoundBoxImage(5 * DecorScale(k), 0xE8000000u); }, P.SpotBack,
        Num(arm) + u",0," + Num(arm) + u",0");
    // Cells of 32 at a pitch of 36, 4 from the edge.
    auto cell = [&](int col, int row) {
      const int l = 4 + 36 * col, t = 4 + 36 * row;
      // For example, the small cross's middle cell (1, 1) has l = t = 40, giving "40,40,40,40". In
      // the big cross, column 4 has l = 148 and a right margin of 184 - 148 - 32 = 4.
      return Num(l) + u"," + Num(t) + u"," + Num(size - l - 32) + u"," + Num(size - t - 32);
    };
    // The middle index is 1 in a 3x3 grid and 2 in a 5x5 grid; the document cells need the big
    // cross's outer ring.
    const int mid = big ? 2 : 1;
    using P_ = TZRKCrossHotspotBase;
    const struct {
      P_::TPart Part;
      std::u16string Margins;
      const char16_t* Accent;
    } parts[] = {
        {P_::cpLeft, cell(mid - 1, mid), u"8,10,16,8"},
        {P_::cpTop, cell(mid, mid - 1), u"8,10,8,15"},
        {P_::cpRight, cell(mid + 1, mid), u"16,10,8,8"},
        {P_::cpBottom, cell(mid, mid + 1), u"8,17,8,8"},
        {P_::cpLeftDoc, big ? cell(0, mid) : u"56", u"8,10,19,8"},
        {P_::cpTopDoc, big ? cell(mid, 0) : u"56", u"8,10,8,18"},
        {P_::cpRightDoc, big ? cell(4, mid) : u"56", u"19,10,8,8"},
        {P_::cpBottomDoc, big ? cell(mid, 4) : u"56", u"8,20,8,8"},
        {P_::cpTabs, cell(mid, mid), u"8,10,8,8"},
    };
    // The small cross's document parts get 56 on every side, and 56 + 56 = 112 leaves them no
    // area.
    for (const auto& p : parts) {
      Set(e->PartMargins(p.Part), p.Margins);
      Cell(e->EnabledPart(p.Part), p.Accent, true);
      Cell(e->DisabledPart(p.Part), p.Accent, false);
    }
  }

  static std::u16string Num(int v) {
    const std::string s = std::to_string(v);
    // Each character is widened one by one, which only works because std::to_string produces ASCII
    // digits and a sign.
    return std::u16string(s.begin(), s.end());
  }

  TZRKDockStyle& FStyle;
  const TPalette& P;
  TBuilder B;
};

}  // namespace

void BuildStyle(TZRKDockStyle& style, const TPalette& palette) {
  // The atlas is 256 pixels wide. The style's bitmap is taken only after Build, so every image
  // placed while the elements were written ends up in it.
  TAtlas atlas(256);
  TStyleAuthor(style, palette, atlas).Build();
  style.SetBitmap(atlas.Bitmap());
}

}  // namespace stylegen

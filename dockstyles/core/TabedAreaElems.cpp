/*
 * Defines the published property tables of the tabbed-area elements and of their button elements,
 * and computes their layout and state choices. Each kProps table lists one class's own properties;
 * the leaf classes are built on either the area base or the button base. Layout methods work at
 * one DPI step and read margins and metrics at that step. Sums go through 64 bits and are clamped
 * back to 32. GetTab, GetTextColor and GetStates map a tab or button state onto one of the
 * element's state properties. The docs-zone versions also tell active areas from inactive ones.
 */
#include "dockstyles/core/TabedAreaElems.h"

#include "dockstyles/core/internal/PropTable.h"

namespace tabed_area {
using E = TZRKTabedAreaBase;
// Entries are saved in this order, and Index is a position in the full list. Reordering or
// inserting here moves every property of the leaf classes built on this table as well.
const TZRKPropInfo kProps[] = {
    ZRK_P_MARGINS(Content),    ZRK_P_MARGINS(ContentClip), ZRK_P_MARGINS(TabAreaContent),
    ZRK_P_MARGINS(TabContent), ZRK_P_BOOL(ShowTabImage),   ZRK_P_MARGINS(SelectedMargins),
    ZRK_P_INT(SpacerWidth),
};
}  // namespace tabed_area
namespace tab_zone {
using E = TZRKTabZoneElem;
// Appended after the base's seven properties, so Background sits at position 7 of the full list.
const TZRKPropInfo kProps[] = {
    ZRK_P_STATE(Background),  ZRK_P_STATE(TabArea),
    ZRK_P_STATE(NormalTab),   ZRK_P_COLOR(NormalTextColor),
    ZRK_P_STATE(HotTab),      ZRK_P_COLOR(HotTextColor),
    ZRK_P_STATE(SelectedTab), ZRK_P_COLOR(SelectedTextColor),
    ZRK_P_STATE(Spacer),
};
}  // namespace tab_zone
namespace docs_zone {
using E = TZRKDocsZoneElem;
const TZRKPropInfo kProps[] = {
    ZRK_P_STATE(InactiveBack),
    ZRK_P_STATE(ActiveBack),
    ZRK_P_STATE(InactiveTabArea),
    ZRK_P_STATE(ActiveTabArea),
    ZRK_P_STATE(NormalTab),
    ZRK_P_COLOR(NormalTextColor),
    ZRK_P_STATE(HotTab),
    ZRK_P_COLOR(HotTextColor),
    ZRK_P_STATE(InactiveSelectedTab),
    ZRK_P_COLOR(InactiveSelectedTextColor),
    ZRK_P_STATE(ActiveSelectedTab),
    ZRK_P_COLOR(ActiveSelectedTextColor),
    ZRK_P_STATE(Spacer),
};
}  // namespace docs_zone
namespace tabed_btn {
using E = TZRKTabedAreaBtnBase;
// Base of both button elements. Width and Height are read per DPI step by the layout methods
// below.
const TZRKPropInfo kProps[] = {ZRK_P_INT(Width), ZRK_P_INT(Height), ZRK_P_BOOL(ShowClose)};
}  // namespace tabed_btn
namespace tab_zone_btn {
using E = TZRKTabZoneButtonElem;
const TZRKPropInfo kProps[] = {
    ZRK_P_STATE(NormalClose), ZRK_P_STATE(SelectedClose), ZRK_P_STATE(TabHotClose),
    ZRK_P_STATE(HotClose),    ZRK_P_STATE(DownClose),     ZRK_P_MARGINS(CloseMargins),
};
}  // namespace tab_zone_btn
namespace docs_zone_btn {
using E = TZRKDocsZoneButtonElem;
const TZRKPropInfo kProps[] = {
    ZRK_P_STATE(InactiveClose),  ZRK_P_STATE(InactiveSelectedClose),
    ZRK_P_STATE(ActiveClose),    ZRK_P_STATE(ActiveSelectedClose),
    ZRK_P_STATE(TabHotClose),    ZRK_P_STATE(HotClose),
    ZRK_P_STATE(DownClose),      ZRK_P_MARGINS(CloseMargins),
    ZRK_P_STATE(InactiveLeft),   ZRK_P_STATE(ActiveLeft),
    ZRK_P_STATE(HotLeft),        ZRK_P_STATE(DownLeft),
    ZRK_P_STATE(InactiveRight),  ZRK_P_STATE(ActiveRight),
    ZRK_P_STATE(HotRight),       ZRK_P_STATE(DownRight),
    ZRK_P_STATE(InactiveMenu),   ZRK_P_STATE(ActiveMenu),
    ZRK_P_STATE(HotMenu),        ZRK_P_STATE(DownMenu),
    ZRK_P_MARGINS(GroupContent),
};
}  // namespace docs_zone_btn

// Both bases pass nullptr as parent, so InheritsFrom keeps the zone hierarchy and the button
// hierarchy apart.
const TZRKClassInfo TZRKTabedAreaBase::Info("TZRKTabedAreaBase", nullptr, tabed_area::kProps);
ZRK_DEFINE_LEAF(TZRKTabZoneElem, &TZRKTabedAreaBase::Info, tab_zone::kProps)
ZRK_DEFINE_LEAF(TZRKDocsZoneElem, &TZRKTabedAreaBase::Info, docs_zone::kProps)
const TZRKClassInfo TZRKTabedAreaBtnBase::Info("TZRKTabedAreaBtnBase", nullptr, tabed_btn::kProps);
ZRK_DEFINE_LEAF(TZRKTabZoneButtonElem, &TZRKTabedAreaBtnBase::Info, tab_zone_btn::kProps)
ZRK_DEFINE_LEAF(TZRKDocsZoneButtonElem, &TZRKTabedAreaBtnBase::Info, docs_zone_btn::kProps)

// TZRKTabedAreaBase

int32_t TZRKTabedAreaBase::GetTabAreaHeight(int dpi, int32_t contentHeight) const {
  // The content height is raised to at least 16 before the tab and area margins are added. For
  // example, contentHeight 12 with tab margins 3 and 3 and area margins 2 and 0 gives 16 + 8 = 24.
  // Margin sums that drive the total below 0 give 0.
  const TZRKSides tab = TabContent()->At(dpi), area = TabAreaContent()->At(dpi);
  const int64_t h =
      int64_t{std::max(contentHeight, 16)} + tab.Top + tab.Bottom + area.Top + area.Bottom;
  return ClampInt32(std::max<int64_t>(0, h));
}

void TZRKTabedAreaBase::GetAreas(int dpi, const TZRKStyleRect& r, int32_t contentHeight,
                                 TZRKStyleRect& content, TZRKStyleRect& tabArea) const {
  // The strip is never taller than r, so rest can shrink to empty but never invert.
  const int32_t h = std::min(GetTabAreaHeight(dpi, contentHeight), r.Height());
  TZRKStyleRect rest = r;
  tabArea = r;
  // For example, r = (0, 0, 200, 100) and h 24 with tabs at the top give a tabArea of (0, 0, 200,
  // 24) and a rest starting at Top 24. The Content margins then turn rest into content.
  if (TabsAtTop()) {
    tabArea.Bottom = ClampInt32(int64_t{r.Top} + h);
    rest.Top = tabArea.Bottom;
  } else {
    tabArea.Top = ClampInt32(int64_t{r.Bottom} - h);
    rest.Bottom = tabArea.Top;
  }
  content = Content()->AdjustRect(dpi, rest);
}

// The active flag is unused: a tab-zone tab looks the same in active and inactive areas. Any state
// other than selected or hot takes the normal tab.
TZRKElemState* TZRKTabZoneElem::GetTab(bool, TZRKZoneTabState state) const {
  switch (state) {
    case TZRKZoneTabState::ztsSelected:
      return SelectedTab();
    case TZRKZoneTabState::ztsHot:
      return HotTab();
    default:
      return NormalTab();
  }
}

TZRKColorValue TZRKTabZoneElem::GetTextColor(bool, TZRKZoneTabState state) const {
  switch (state) {
    case TZRKZoneTabState::ztsSelected:
      return SelectedTextColor()->RgbValue();
    case TZRKZoneTabState::ztsHot:
      return HotTextColor()->RgbValue();
    default:
      return NormalTextColor()->RgbValue();
  }
}

// Only the selected tab depends on whether the area is active; hot and normal tabs share one look.
TZRKElemState* TZRKDocsZoneElem::GetTab(bool isActive, TZRKZoneTabState state) const {
  switch (state) {
    case TZRKZoneTabState::ztsSelected:
      return isActive ? ActiveSelectedTab() : InactiveSelectedTab();
    case TZRKZoneTabState::ztsHot:
      return HotTab();
    default:
      return NormalTab();
  }
}

TZRKColorValue TZRKDocsZoneElem::GetTextColor(bool isActive, TZRKZoneTabState state) const {
  switch (state) {
    case TZRKZoneTabState::ztsSelected:
      return (isActive ? ActiveSelectedTextColor() : InactiveSelectedTextColor())->RgbValue();
    case TZRKZoneTabState::ztsHot:
      return HotTextColor()->RgbValue();
    default:
      return NormalTextColor()->RgbValue();
  }
}

// TZRKTabedAreaBtnBase

int32_t TZRKTabedAreaBtnBase::GetCloseAreaHeight(int dpi) const {
  // A negative Height counts as 0, so the result is the close margins' vertical sum at this step.
  return CloseMargins()->UnadjustSize(dpi, {0, std::max(0, Height()->Value(dpi))}).Height;
}

TZRKStyleRect TZRKTabedAreaBtnBase::GetCloseArea(int dpi, const TZRKStyleRect& parent,
                                                 TZRKStyleRect& button) const {
  // The box is the button size plus the close margins. It sits flush with parent's right edge and
  // is centred vertically; button is the box minus the margins. For example, parent (0, 0, 100,
  // 30) and box 20 by 16 give top 7 and area (80, 7, 100, 23).
  const TZRKStyleSize box = CloseMargins()->UnadjustSize(
      dpi, {std::max(0, Width()->Value(dpi)), std::max(0, Height()->Value(dpi))});
  const int64_t top = int64_t{parent.Top} + (int64_t{parent.Height()} - box.Height) / 2;
  TZRKStyleRect area{ClampInt32(int64_t{parent.Right} - box.Width), ClampInt32(top), parent.Right,
                     ClampInt32(top + box.Height)};
  button = CloseMargins()->AdjustRect(dpi, area);
  return area;
}

// The base has no group buttons. Both outputs become empty rectangles, so callers can test them
// with IsEmpty.
void TZRKTabedAreaBtnBase::GetGroupAreas(int, const TZRKStyleRect&, TZRKTabBtnKinds,
                                         std::array<TZRKStyleRect, 4>& buttons,
                                         TZRKStyleRect& group) const {
  buttons = {};
  group = {};
}

TZRKElemState* TZRKTabZoneButtonElem::GetStates(TZRKTabBtnKind kind,
                                                TZRKTabedAreaBtnState state) const {
  // Kinds other than close give no state. The checks run from most to least specific: hot and
  // pressed beats hot, hot beats the tab being hot, and that beats selection.
  if (kind != TZRKTabBtnKind::tbClose) return nullptr;
  if ((state & tbsHot) && (state & tbsHotDown)) return DownClose();
  if (state & tbsHot) return HotClose();
  if (state & tbsTabHot) return TabHotClose();
  if (state & tbsTabSelected) return SelectedClose();
  return NormalClose();
}

void TZRKDocsZoneButtonElem::GetGroupAreas(int dpi, const TZRKStyleRect& parent,
                                           TZRKTabBtnKinds kinds,
                                           std::array<TZRKStyleRect, 4>& buttons,
                                           TZRKStyleRect& group) const {
  buttons = {};
  const int32_t w = std::max(0, Width()->Value(dpi)), h = std::max(0, Height()->Value(dpi));
  // n counts only the requested left, right and menu buttons; the close bit does not widen the
  // group.
  int n = 0;
  for (TZRKTabBtnKind k : {TZRKTabBtnKind::tbLeft, TZRKTabBtnKind::tbRight, TZRKTabBtnKind::tbMenu})
    n += (kinds & KindBit(k)) ? 1 : 0;
  // With no buttons the row is 0 by 0, so the group is only as large as the GroupContent margins
  // make it.
  const TZRKStyleSize row =
      GroupContent()->UnadjustSize(dpi, {ClampInt32(int64_t{w} * n), n ? h : 0});
  const int64_t top = int64_t{parent.Top} + (int64_t{parent.Height()} - row.Height) / 2;
  group = {ClampInt32(int64_t{parent.Right} - row.Width), ClampInt32(top), parent.Right,
           ClampInt32(top + row.Height)};
  const TZRKStyleRect inner = GroupContent()->AdjustRect(dpi, group);
  int32_t x = inner.Left;
  // Buttons are placed left to right in the fixed order left, right, menu, each w wide from
  // inner.Left. Each is stored at its kind's ordinal, and slots of unrequested kinds stay empty.
  // For example, left and menu with w 16 put menu at inner.Left + 16.
  for (TZRKTabBtnKind k :
       {TZRKTabBtnKind::tbLeft, TZRKTabBtnKind::tbRight, TZRKTabBtnKind::tbMenu}) {
    if (!(kinds & KindBit(k))) continue;
    buttons[static_cast<int>(k)] = TZRKStyleRect::FromSize(x, inner.Top, w, h);
    x = ClampInt32(int64_t{x} + w);
  }
}

TZRKElemState* TZRKDocsZoneButtonElem::GetStates(TZRKTabBtnKind kind,
                                                 TZRKTabedAreaBtnState state) const {
  const bool active = state & tbsAreaActive;
  // down counts only together with hot: tbsHotDown alone falls through to the active or inactive
  // look.
  const bool hot = state & tbsHot, down = hot && (state & tbsHotDown);
  switch (kind) {
    case TZRKTabBtnKind::tbClose:
      if (down) return DownClose();
      if (hot) return HotClose();
      if (state & tbsTabHot) return TabHotClose();
      if (state & tbsTabSelected) return active ? ActiveSelectedClose() : InactiveSelectedClose();
      return active ? ActiveClose() : InactiveClose();
    case TZRKTabBtnKind::tbLeft:
      // Left, right and menu buttons have no tab-hot or selected looks. They go pressed, then hot,
      // then active or inactive.
      return down ? DownLeft() : hot ? HotLeft() : active ? ActiveLeft() : InactiveLeft();
    case TZRKTabBtnKind::tbRight:
      return down ? DownRight() : hot ? HotRight() : active ? ActiveRight() : InactiveRight();
    case TZRKTabBtnKind::tbMenu:
      return down ? DownMenu() : hot ? HotMenu() : active ? ActiveMenu() : InactiveMenu();
  }
  // Reached only for a kind that no case names.
  return nullptr;
}

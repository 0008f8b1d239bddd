/*
 * Registers the pin area and pin panel tables. Each base table is shared by four sides: left and
 * right leaves add SpacerHeight or SplitterWidth, and top and bottom add SpacerWidth or
 * SplitterHeight. That extra int sits at the base's pCount, so GetSpacerSize and GetSplitterSize
 * read it with IntAt(pCount) whatever the side. GetSize gives a strip's thickness, and GetAreas
 * splits a slid-out panel into splitter and content.
 */
#include "dockstyles/core/PinElems.h"

#include "dockstyles/core/internal/PropTable.h"

namespace pin_area {
using E = TZRKPinAreaBase;
const TZRKPropInfo kProps[] = {
    ZRK_P_STATE(Background),      ZRK_P_MARGINS(Content),   ZRK_P_STATE(NormalTab),
    ZRK_P_COLOR(NormalTextColor), ZRK_P_STATE(HotTab),      ZRK_P_COLOR(HotTextColor),
    ZRK_P_MARGINS(TabContent),    ZRK_P_BOOL(ShowTabImage), ZRK_P_STATE(Spacer),
};
}  // namespace pin_area
namespace pin_area_vert {
using E = TZRKLeftPinAreaElem;
// Left and right areas share this table, so both find SpacerHeight at the same index.
const TZRKPropInfo kProps[] = {ZRK_P_INT(SpacerHeight)};
}  // namespace pin_area_vert
namespace pin_area_horz {
using E = TZRKTopPinAreaElem;
const TZRKPropInfo kProps[] = {ZRK_P_INT(SpacerWidth)};
}  // namespace pin_area_horz

const TZRKClassInfo TZRKPinAreaBase::Info("TZRKPinAreaBase", nullptr, pin_area::kProps);
ZRK_DEFINE_LEAF(TZRKLeftPinAreaElem, &TZRKPinAreaBase::Info, pin_area_vert::kProps)
ZRK_DEFINE_LEAF(TZRKTopPinAreaElem, &TZRKPinAreaBase::Info, pin_area_horz::kProps)
ZRK_DEFINE_LEAF(TZRKRightPinAreaElem, &TZRKPinAreaBase::Info, pin_area_vert::kProps)
ZRK_DEFINE_LEAF(TZRKBottomPinAreaElem, &TZRKPinAreaBase::Info, pin_area_horz::kProps)

namespace pin_panel {
using E = TZRKPinPanelBase;
const TZRKPropInfo kProps[] = {ZRK_P_STATE(Background), ZRK_P_STATE(Splitter),
                               ZRK_P_MARGINS(Content)};
}  // namespace pin_panel
namespace pin_panel_vert {
using E = TZRKLeftPinPanelElem;
const TZRKPropInfo kProps[] = {ZRK_P_INT(SplitterWidth)};
}  // namespace pin_panel_vert
namespace pin_panel_horz {
using E = TZRKTopPinPanelElem;
const TZRKPropInfo kProps[] = {ZRK_P_INT(SplitterHeight)};
}  // namespace pin_panel_horz

const TZRKClassInfo TZRKPinPanelBase::Info("TZRKPinPanelBase", nullptr, pin_panel::kProps);
ZRK_DEFINE_LEAF(TZRKLeftPinPanelElem, &TZRKPinPanelBase::Info, pin_panel_vert::kProps)
ZRK_DEFINE_LEAF(TZRKTopPinPanelElem, &TZRKPinPanelBase::Info, pin_panel_horz::kProps)
ZRK_DEFINE_LEAF(TZRKRightPinPanelElem, &TZRKPinPanelBase::Info, pin_panel_vert::kProps)
ZRK_DEFINE_LEAF(TZRKBottomPinPanelElem, &TZRKPinPanelBase::Info, pin_panel_horz::kProps)

int32_t TZRKPinAreaBase::GetSize(int dpi, int32_t contentSize) const {
  const TZRKSides tab = TabContent()->At(dpi), content = Content()->At(dpi);
  // For example, a vertical strip with contentSize 10, TabContent left and right of 2, and Content
  // left and right of 1 gives 16 + 2 + 2 + 1 + 1 = 22.
  int64_t size = std::max(contentSize, 16);
  if (IsVertical())
    size += int64_t{tab.Left} + tab.Right + content.Left + content.Right;
  else
    size += int64_t{tab.Top} + tab.Bottom + content.Top + content.Bottom;
  return ClampInt32(std::max<int64_t>(0, size));
}

void TZRKPinPanelBase::GetAreas(int dpi, const TZRKStyleRect& r, TZRKStyleRect& splitter,
                                TZRKStyleRect& content) const {
  // A negative size counts as zero. The splitter is clamped inside r: with r from 0 to 200 and s =
  // 4, a left panel gets a splitter from 196 to 200 and the rest from 0 to 196. If s is wider than
  // r, the splitter takes all of r and the rest is empty.
  const int32_t s = std::max(0, GetSplitterSize(dpi));
  TZRKStyleRect rest = r;
  splitter = r;
  switch (Side()) {
    case TZRKSiteSide::ssLeft:
      splitter.Left = std::max(r.Left, ClampInt32(int64_t{r.Right} - s));
      rest.Right = splitter.Left;
      break;
    case TZRKSiteSide::ssRight:
      splitter.Right = std::min(r.Right, ClampInt32(int64_t{r.Left} + s));
      rest.Left = splitter.Right;
      break;
    case TZRKSiteSide::ssTop:
      splitter.Top = std::max(r.Top, ClampInt32(int64_t{r.Bottom} - s));
      rest.Bottom = splitter.Top;
      break;
    case TZRKSiteSide::ssBottom:
      splitter.Bottom = std::min(r.Bottom, ClampInt32(int64_t{r.Top} + s));
      rest.Top = splitter.Bottom;
      break;
  }
  // Only the part outside the splitter is inset by Content.
  content = Content()->AdjustRect(dpi, rest);
}

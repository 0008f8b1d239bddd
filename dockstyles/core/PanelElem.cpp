/*
 * Registers the docked-panel properties (no parent class info). It also splits a panel into
 * caption and content and finds the filler room in the caption. GetFillerArea takes the caption
 * rect that GetAreas produced.
 */
#include "dockstyles/core/PanelElem.h"

#include "dockstyles/core/internal/PropTable.h"

namespace {
using E = TZRKPanelElem;
const TZRKPropInfo kProps[] = {
    ZRK_P_STATE(InactiveCaption),  ZRK_P_COLOR(InactiveTextColor), ZRK_P_STATE(InactiveFiller),
    ZRK_P_STATE(ActiveCaption),    ZRK_P_COLOR(ActiveTextColor),   ZRK_P_STATE(ActiveFiller),
    ZRK_P_MARGINS(CaptionContent), ZRK_P_MARGINS(FillerMargins),   ZRK_P_BOOL(ShowHeaderImage),
    ZRK_P_COLOR(DefaultColor),     ZRK_P_COLOR(DefaultFontColor),
};
}  // namespace

ZRK_DEFINE_LEAF(TZRKPanelElem, nullptr, kProps)

void TZRKPanelElem::GetAreas(int dpi, const TZRKStyleRect& r, bool showCaption,
                             int32_t captionHeight, TZRKStyleRect& caption,
                             TZRKStyleRect& content) const {
  content = r;
  caption = {};
  if (!showCaption) return;
  const TZRKSides m = CaptionContent()->At(dpi);
  // For example, captionHeight 12 with CaptionContent top and bottom of 3 gives max(12, 16) + 6 =
  // 22. The caption is capped at r.Bottom, so a shorter R goes wholly to the caption and the
  // content is empty.
  const int64_t h = std::max<int64_t>(0, int64_t{std::max(captionHeight, 16)} + m.Top + m.Bottom);
  caption = r;
  caption.Bottom = ClampInt32(std::min<int64_t>(r.Bottom, int64_t{r.Top} + h));
  content.Top = caption.Bottom;
}

TZRKStyleRect TZRKPanelElem::GetFillerArea(int dpi, const TZRKStyleRect& caption, int32_t textRight,
                                           int32_t buttonsLeft) const {
  TZRKStyleRect r{std::max(caption.Left, textRight), caption.Top,
                  std::min(caption.Right, buttonsLeft), caption.Bottom};
  // Empty when the text reaches the buttons, or when FillerMargins consume the rest; both cases
  // return a default rect.
  if (r.IsEmpty()) return {};
  r = FillerMargins()->AdjustRect(dpi, r);
  return r.IsEmpty() ? TZRKStyleRect{} : r;
}

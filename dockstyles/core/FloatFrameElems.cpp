/*
 * Declares the published properties of floating frame elements in tables and computes their
 * caption and content areas. TZRKCaptionFrameBase inherits the frame properties and adds caption
 * ones; the panel, group and doc form elements are leaves that add none. GetAreas takes the frame
 * content area from the rectangle, and captioned frames also cut a caption band from its top.
 */
#include "dockstyles/core/FloatFrameElems.h"

#include "dockstyles/core/internal/PropTable.h"

namespace {
// Listed in the order of TZRKFloatBorderKind, and this order must match it.
constexpr const char* kBorderNames[] = {"fbNormal", "fbTool", "fbCustom"};
const TZRKEnumInfo kBorderKindEnum{"TZRKFloatBorderKind", kBorderNames};
}  // namespace

namespace float_frame {
using E = TZRKFloatFrameBase;
const TZRKPropInfo kProps[] = {
    ZRK_P_STATE(InactiveFrame),
    ZRK_P_STATE(ActiveFrame),
    ZRK_P_MARGINS(FrameContent),
    ZRK_P_STATE(InactiveGlow),
    ZRK_P_STATE(ActiveGlow),
    ZRK_P_MARGINS(GlowContent),
    ZRK_P_ENUM(BorderKind, kBorderKindEnum),
    ZRK_P_STATE(WindowRegion),
};
}  // namespace float_frame
namespace caption_frame {
using E = TZRKCaptionFrameBase;
const TZRKPropInfo kProps[] = {
    ZRK_P_MARGINS(CaptionMargins), ZRK_P_STATE(InactiveCaption),  ZRK_P_COLOR(InactiveTextColor),
    ZRK_P_STATE(InactiveFiller),   ZRK_P_STATE(ActiveCaption),    ZRK_P_COLOR(ActiveTextColor),
    ZRK_P_STATE(ActiveFiller),     ZRK_P_MARGINS(CaptionContent), ZRK_P_MARGINS(FillerMargins),
    ZRK_P_BOOL(ShowHeaderImage),
};
}  // namespace caption_frame

const TZRKClassInfo TZRKFloatFrameBase::Info("TZRKFloatFrameBase", nullptr, float_frame::kProps);
ZRK_DEFINE_LEAF(TZRKPanelFormElem, &TZRKFloatFrameBase::Info, std::span<const TZRKPropInfo>())
const TZRKClassInfo TZRKCaptionFrameBase::Info("TZRKCaptionFrameBase", &TZRKFloatFrameBase::Info,
                                               caption_frame::kProps);
ZRK_DEFINE_LEAF(TZRKGroupFormElem, &TZRKCaptionFrameBase::Info, std::span<const TZRKPropInfo>())
ZRK_DEFINE_LEAF(TZRKDocFormElem, &TZRKCaptionFrameBase::Info, std::span<const TZRKPropInfo>())

void TZRKFloatFrameBase::GetAreas(int dpi, const TZRKStyleRect& r, int32_t, TZRKStyleRect& caption,
                                  TZRKStyleRect& frameContent) const {
  // Without a caption the caption rectangle is empty, and captionHeight is ignored.
  caption = {};
  frameContent = FrameContent()->AdjustRect(dpi, r);
}

// For example, r = (0,0,200,300) with frame content margins insetting by 4 gives (4,4,196,296).
// With caption margins 0 apart from bottom 2, caption content top and bottom 3, and captionHeight
// 10 (raised to 16), h is 22, caption.Bottom is 26 and frameContent.Top is 28.
void TZRKCaptionFrameBase::GetAreas(int dpi, const TZRKStyleRect& r, int32_t captionHeight,
                                    TZRKStyleRect& caption, TZRKStyleRect& frameContent) const {
  frameContent = FrameContent()->AdjustRect(dpi, r);
  const TZRKSides cm = CaptionMargins()->At(dpi);
  caption = cm.AdjustRect(frameContent);
  const TZRKSides cc = CaptionContent()->At(dpi);
  // A captionHeight below 16 counts as 16, and a negative total clamps to 0; 64-bit sums keep
  // large margins from overflowing before ClampInt32.
  const int64_t h = std::max<int64_t>(0, int64_t{std::max(captionHeight, 16)} + cc.Top + cc.Bottom);
  caption.Bottom = ClampInt32(std::min<int64_t>(caption.Bottom, int64_t{caption.Top} + h));
  // The content starts below the caption and the margin under it.
  frameContent.Top = ClampInt32(
      std::min<int64_t>(frameContent.Bottom, int64_t{caption.Bottom} + std::max(0, cm.Bottom)));
}

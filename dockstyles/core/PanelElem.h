// A docked panel: its caption (active or not), the caption's filler and the
// default colours of panel content.
#pragma once

#include "dockstyles/core/StyleElem.h"

class TZRKPanelElem : public TZRKStyleElem {
  ZRK_ELEM_LEAF(TZRKPanelElem, TZRKStyleElem)
  enum : int {
    pInactiveCaption,
    pInactiveTextColor,
    pInactiveFiller,
    pActiveCaption,
    pActiveTextColor,
    pActiveFiller,
    pCaptionContent,
    pFillerMargins,
    pShowHeaderImage,
    pDefaultColor,
    pDefaultFontColor,
    pCount
  };
  ZRK_STATE(InactiveCaption, pInactiveCaption)
  ZRK_COLOR(InactiveTextColor, pInactiveTextColor)
  ZRK_STATE(InactiveFiller, pInactiveFiller)
  ZRK_STATE(ActiveCaption, pActiveCaption)
  ZRK_COLOR(ActiveTextColor, pActiveTextColor)
  ZRK_STATE(ActiveFiller, pActiveFiller)
  ZRK_MARGINS(CaptionContent, pCaptionContent)
  ZRK_MARGINS(FillerMargins, pFillerMargins)
  ZRK_BOOL(ShowHeaderImage, pShowHeaderImage)
  ZRK_COLOR(DefaultColor, pDefaultColor)
  ZRK_COLOR(DefaultFontColor, pDefaultFontColor)

  // The caption at the top of R, the text height (at least 16) plus
  // CaptionContent top and bottom high; the content is the rest. Without a
  // caption the content is R.
  void GetAreas(int dpi, const TZRKStyleRect& r, bool showCaption, int32_t captionHeight,
                TZRKStyleRect& caption, TZRKStyleRect& content) const;
  TZRKElemState* GetCaption(bool isActive) const {
    return isActive ? ActiveCaption() : InactiveCaption();
  }
  TZRKColorValue GetTextColor(bool isActive) const {
    return (isActive ? ActiveTextColor() : InactiveTextColor())->RgbValue();
  }
  TZRKElemState* GetFiller(bool isActive) const {
    return isActive ? ActiveFiller() : InactiveFiller();
  }
  // The room between a caption's text and its buttons, inside FillerMargins.
  TZRKStyleRect GetFillerArea(int dpi, const TZRKStyleRect& caption, int32_t textRight,
                              int32_t buttonsLeft) const;
};

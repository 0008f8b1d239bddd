// Floating frames: the frame of a floating single panel (no caption of its
// own) and of floating groups and documents (with a caption).
#pragma once

#include "dockstyles/core/StyleElem.h"

// The base of the floating frames: frame and glow states by activity, the margins of each, the
// border kind and the window region. The caption getters below return null, or clBlack for the
// text colour, until a derived class overrides them.
class TZRKFloatFrameBase : public TZRKStyleElem {
  ZRK_ELEM_BASE(TZRKFloatFrameBase, TZRKStyleElem)
  enum : int {
    // Property indexes. TZRKCaptionFrameBase continues numbering from pCount, so adding or moving
    // an entry here shifts every caption property index as well.
    pInactiveFrame,
    pActiveFrame,
    pFrameContent,
    pInactiveGlow,
    pActiveGlow,
    pGlowContent,
    pBorderKind,
    pWindowRegion,
    pCount
  };
  ZRK_STATE(InactiveFrame, pInactiveFrame)
  ZRK_STATE(ActiveFrame, pActiveFrame)
  ZRK_MARGINS(FrameContent, pFrameContent)
  ZRK_STATE(InactiveGlow, pInactiveGlow)
  ZRK_STATE(ActiveGlow, pActiveGlow)
  ZRK_MARGINS(GlowContent, pGlowContent)
  ZRK_ENUM(TZRKFloatBorderKind, BorderKind, pBorderKind)
  ZRK_STATE(WindowRegion, pWindowRegion)

  virtual bool HasCaption() const { return false; }
  // The frame content is R inside FrameContent; a frame with a caption has
  // its caption inside CaptionMargins of that, the text height (at least 16)
  // plus CaptionContent top and bottom high, and the content below it.
  virtual void GetAreas(int dpi, const TZRKStyleRect& r, int32_t captionHeight,
                        TZRKStyleRect& caption, TZRKStyleRect& frameContent) const;
  // The active or inactive frame state, picked by the caller's activity flag; GetGlow picks the
  // glow the same way.
  TZRKElemState* GetFrame(bool isActive) const {
    return isActive ? ActiveFrame() : InactiveFrame();
  }
  TZRKElemState* GetGlow(bool isActive) const { return isActive ? ActiveGlow() : InactiveGlow(); }
  // For a frame without a caption, such as TZRKPanelFormElem, these give null states and clBlack,
  // so a caller drawing through them must allow for null when HasCaption is false.
  virtual TZRKElemState* GetCaption(bool) const { return nullptr; }
  virtual TZRKColorValue GetTextColor(bool) const { return clBlack; }
  virtual TZRKElemState* GetFiller(bool) const { return nullptr; }
};

// The frame of a floating single panel: it adds no properties and keeps the base's caption-less
// defaults.
class TZRKPanelFormElem : public TZRKFloatFrameBase {
  ZRK_ELEM_LEAF(TZRKPanelFormElem, TZRKFloatFrameBase)
};

class TZRKCaptionFrameBase : public TZRKFloatFrameBase {
  ZRK_ELEM_BASE(TZRKCaptionFrameBase, TZRKFloatFrameBase)
  enum : int {
    // Starting at the base's pCount keeps the frame and caption properties in one index space with
    // no overlap.
    pCaptionMargins = TZRKFloatFrameBase::pCount,
    pInactiveCaption,
    pInactiveTextColor,
    pInactiveFiller,
    pActiveCaption,
    pActiveTextColor,
    pActiveFiller,
    pCaptionContent,
    pFillerMargins,
    pShowHeaderImage,
    pCount
  };
  ZRK_MARGINS(CaptionMargins, pCaptionMargins)
  ZRK_STATE(InactiveCaption, pInactiveCaption)
  ZRK_COLOR(InactiveTextColor, pInactiveTextColor)
  ZRK_STATE(InactiveFiller, pInactiveFiller)
  ZRK_STATE(ActiveCaption, pActiveCaption)
  ZRK_COLOR(ActiveTextColor, pActiveTextColor)
  ZRK_STATE(ActiveFiller, pActiveFiller)
  ZRK_MARGINS(CaptionContent, pCaptionContent)
  ZRK_MARGINS(FillerMargins, pFillerMargins)
  ZRK_BOOL(ShowHeaderImage, pShowHeaderImage)

  bool HasCaption() const override { return true; }
  void GetAreas(int dpi, const TZRKStyleRect& r, int32_t captionHeight, TZRKStyleRect& caption,
                TZRKStyleRect& frameContent) const override;
  TZRKElemState* GetCaption(bool isActive) const override {
    return isActive ? ActiveCaption() : InactiveCaption();
  }
  TZRKColorValue GetTextColor(bool isActive) const override {
    // Picks the active or inactive colour property, then returns its RgbValue.
    return (isActive ? ActiveTextColor() : InactiveTextColor())->RgbValue();
  }
  TZRKElemState* GetFiller(bool isActive) const override {
    return isActive ? ActiveFiller() : InactiveFiller();
  }
};

// The group and document forms add no properties; they differ from each other only by their class
// identity.
class TZRKGroupFormElem : public TZRKCaptionFrameBase {
  ZRK_ELEM_LEAF(TZRKGroupFormElem, TZRKCaptionFrameBase)
};
class TZRKDocFormElem : public TZRKCaptionFrameBase {
  ZRK_ELEM_LEAF(TZRKDocFormElem, TZRKCaptionFrameBase)
};

// Pin areas (the strips of tabs of auto-hidden panels along a site's sides)
// and pin panels (an auto-hidden panel slid out over the site).
#pragma once

#include "dockstyles/core/StyleElem.h"

class TZRKPinAreaBase : public TZRKStyleElem {
  ZRK_ELEM_BASE(TZRKPinAreaBase, TZRKStyleElem)
  enum : int {
    pBackground,
    pContent,
    pNormalTab,
    pNormalTextColor,
    pHotTab,
    pHotTextColor,
    pTabContent,
    pShowTabImage,
    pSpacer,
    pCount
  };
  ZRK_STATE(Background, pBackground)
  ZRK_MARGINS(Content, pContent)
  ZRK_STATE(NormalTab, pNormalTab)
  ZRK_COLOR(NormalTextColor, pNormalTextColor)
  ZRK_STATE(HotTab, pHotTab)
  ZRK_COLOR(HotTextColor, pHotTextColor)
  ZRK_MARGINS(TabContent, pTabContent)
  ZRK_BOOL(ShowTabImage, pShowTabImage)
  ZRK_STATE(Spacer, pSpacer)

  virtual TZRKSiteSide Side() const = 0;
  // Left and right strips run from top to bottom.
  bool IsVertical() const {
    return Side() == TZRKSiteSide::ssLeft || Side() == TZRKSiteSide::ssRight;
  }

  // The strip's thickness for a text height (at least 16): grown by
  // TabContent, then Content, across the strip.
  int32_t GetSize(int dpi, int32_t contentSize) const;
  // The gap between tabs (SpacerHeight or SpacerWidth).
  int32_t GetSpacerSize(int dpi) const { return IntAt(pCount)->Value(dpi); }
  TZRKElemState* GetTab(bool isHot) const { return isHot ? HotTab() : NormalTab(); }
  // The colour to paint with (system colours resolved).
  TZRKColorValue GetTextColor(bool isHot) const {
    return (isHot ? HotTextColor() : NormalTextColor())->RgbValue();
  }
};

class TZRKLeftPinAreaElem : public TZRKPinAreaBase {
  ZRK_ELEM_LEAF(TZRKLeftPinAreaElem, TZRKPinAreaBase)
  enum : int { pSpacerHeight = TZRKPinAreaBase::pCount, pCount };
  ZRK_INT(SpacerHeight, pSpacerHeight)
  TZRKSiteSide Side() const override { return TZRKSiteSide::ssLeft; }
};

class TZRKTopPinAreaElem : public TZRKPinAreaBase {
  ZRK_ELEM_LEAF(TZRKTopPinAreaElem, TZRKPinAreaBase)
  enum : int { pSpacerWidth = TZRKPinAreaBase::pCount, pCount };
  ZRK_INT(SpacerWidth, pSpacerWidth)
  TZRKSiteSide Side() const override { return TZRKSiteSide::ssTop; }
};

class TZRKRightPinAreaElem : public TZRKPinAreaBase {
  ZRK_ELEM_LEAF(TZRKRightPinAreaElem, TZRKPinAreaBase)
  enum : int { pSpacerHeight = TZRKPinAreaBase::pCount, pCount };
  ZRK_INT(SpacerHeight, pSpacerHeight)
  TZRKSiteSide Side() const override { return TZRKSiteSide::ssRight; }
};

class TZRKBottomPinAreaElem : public TZRKPinAreaBase {
  ZRK_ELEM_LEAF(TZRKBottomPinAreaElem, TZRKPinAreaBase)
  enum : int { pSpacerWidth = TZRKPinAreaBase::pCount, pCount };
  ZRK_INT(SpacerWidth, pSpacerWidth)
  TZRKSiteSide Side() const override { return TZRKSiteSide::ssBottom; }
};

class TZRKPinPanelBase : public TZRKStyleElem {
  ZRK_ELEM_BASE(TZRKPinPanelBase, TZRKStyleElem)
  enum : int { pBackground, pSplitter, pContent, pCount };
  ZRK_STATE(Background, pBackground)
  ZRK_STATE(Splitter, pSplitter)
  ZRK_MARGINS(Content, pContent)

  virtual TZRKSiteSide Side() const = 0;
  int32_t GetSplitterSize(int dpi) const { return IntAt(pCount)->Value(dpi); }
  // The splitter lies along the side facing the site (the right edge of a
  // left panel, and so on); the content is the rest, inside Content.
  void GetAreas(int dpi, const TZRKStyleRect& r, TZRKStyleRect& splitter,
                TZRKStyleRect& content) const;
};

class TZRKLeftPinPanelElem : public TZRKPinPanelBase {
  ZRK_ELEM_LEAF(TZRKLeftPinPanelElem, TZRKPinPanelBase)
  enum : int { pSplitterWidth = TZRKPinPanelBase::pCount, pCount };
  ZRK_INT(SplitterWidth, pSplitterWidth)
  TZRKSiteSide Side() const override { return TZRKSiteSide::ssLeft; }
};

class TZRKTopPinPanelElem : public TZRKPinPanelBase {
  ZRK_ELEM_LEAF(TZRKTopPinPanelElem, TZRKPinPanelBase)
  enum : int { pSplitterHeight = TZRKPinPanelBase::pCount, pCount };
  ZRK_INT(SplitterHeight, pSplitterHeight)
  TZRKSiteSide Side() const override { return TZRKSiteSide::ssTop; }
};

class TZRKRightPinPanelElem : public TZRKPinPanelBase {
  ZRK_ELEM_LEAF(TZRKRightPinPanelElem, TZRKPinPanelBase)
  enum : int { pSplitterWidth = TZRKPinPanelBase::pCount, pCount };
  ZRK_INT(SplitterWidth, pSplitterWidth)
  TZRKSiteSide Side() const override { return TZRKSiteSide::ssRight; }
};

class TZRKBottomPinPanelElem : public TZRKPinPanelBase {
  ZRK_ELEM_LEAF(TZRKBottomPinPanelElem, TZRKPinPanelBase)
  enum : int { pSplitterHeight = TZRKPinPanelBase::pCount, pCount };
  ZRK_INT(SplitterHeight, pSplitterHeight)
  TZRKSiteSide Side() const override { return TZRKSiteSide::ssBottom; }
};

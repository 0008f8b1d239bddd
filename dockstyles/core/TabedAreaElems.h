// Tabbed zones: tool zones (tabs at the bottom) and document zones (tabs at
// the top), and the buttons of their tab strips (tab close boxes; the scroll
// and tab-list buttons of document strips).
#pragma once

#include <array>

#include "dockstyles/core/StyleElem.h"

class TZRKTabedAreaBase : public TZRKStyleElem {
  ZRK_ELEM_BASE(TZRKTabedAreaBase, TZRKStyleElem)
  enum : int {
    pContent,
    pContentClip,
    pTabAreaContent,
    pTabContent,
    pShowTabImage,
    pSelectedMargins,
    pSpacerWidth,
    pCount
  };
  ZRK_MARGINS(Content, pContent)
  ZRK_MARGINS(ContentClip, pContentClip)
  ZRK_MARGINS(TabAreaContent, pTabAreaContent)
  ZRK_MARGINS(TabContent, pTabContent)
  ZRK_BOOL(ShowTabImage, pShowTabImage)
  ZRK_MARGINS(SelectedMargins, pSelectedMargins)
  ZRK_INT(SpacerWidth, pSpacerWidth)

  // Document zones have their strip at the top, tool zones at the bottom.
  virtual bool TabsAtTop() const = 0;
  virtual TZRKElemState* GetBack(bool isActive) const = 0;
  virtual TZRKElemState* GetTabArea(bool isActive) const = 0;
  virtual TZRKElemState* GetTab(bool isActive, TZRKZoneTabState state) const = 0;
  // The colour to paint with (system colours resolved).
  virtual TZRKColorValue GetTextColor(bool isActive, TZRKZoneTabState state) const = 0;
  virtual TZRKElemState* GetSpacer(bool isActive) const = 0;

  // The strip's height for a text height (at least 16): grown by TabContent,
  // then TabAreaContent, vertically.
  int32_t GetTabAreaHeight(int dpi, int32_t contentHeight) const;
  // The strip at the top or bottom of R; the content is the rest, inside
  // Content.
  void GetAreas(int dpi, const TZRKStyleRect& r, int32_t contentHeight, TZRKStyleRect& content,
                TZRKStyleRect& tabArea) const;
};

class TZRKTabZoneElem : public TZRKTabedAreaBase {
  ZRK_ELEM_LEAF(TZRKTabZoneElem, TZRKTabedAreaBase)
  enum : int {
    pBackground = TZRKTabedAreaBase::pCount,
    pTabArea,
    pNormalTab,
    pNormalTextColor,
    pHotTab,
    pHotTextColor,
    pSelectedTab,
    pSelectedTextColor,
    pSpacer,
    pCount
  };
  ZRK_STATE(Background, pBackground)
  ZRK_STATE(TabArea, pTabArea)
  ZRK_STATE(NormalTab, pNormalTab)
  ZRK_COLOR(NormalTextColor, pNormalTextColor)
  ZRK_STATE(HotTab, pHotTab)
  ZRK_COLOR(HotTextColor, pHotTextColor)
  ZRK_STATE(SelectedTab, pSelectedTab)
  ZRK_COLOR(SelectedTextColor, pSelectedTextColor)
  ZRK_STATE(Spacer, pSpacer)

  bool TabsAtTop() const override { return false; }
  TZRKElemState* GetBack(bool) const override { return Background(); }
  TZRKElemState* GetTabArea(bool) const override { return TabArea(); }
  TZRKElemState* GetTab(bool isActive, TZRKZoneTabState state) const override;
  TZRKColorValue GetTextColor(bool isActive, TZRKZoneTabState state) const override;
  TZRKElemState* GetSpacer(bool) const override { return Spacer(); }
};

class TZRKDocsZoneElem : public TZRKTabedAreaBase {
  ZRK_ELEM_LEAF(TZRKDocsZoneElem, TZRKTabedAreaBase)
  enum : int {
    pInactiveBack = TZRKTabedAreaBase::pCount,
    pActiveBack,
    pInactiveTabArea,
    pActiveTabArea,
    pNormalTab,
    pNormalTextColor,
    pHotTab,
    pHotTextColor,
    pInactiveSelectedTab,
    pInactiveSelectedTextColor,
    pActiveSelectedTab,
    pActiveSelectedTextColor,
    pSpacer,
    pCount
  };
  ZRK_STATE(InactiveBack, pInactiveBack)
  ZRK_STATE(ActiveBack, pActiveBack)
  ZRK_STATE(InactiveTabArea, pInactiveTabArea)
  ZRK_STATE(ActiveTabArea, pActiveTabArea)
  ZRK_STATE(NormalTab, pNormalTab)
  ZRK_COLOR(NormalTextColor, pNormalTextColor)
  ZRK_STATE(HotTab, pHotTab)
  ZRK_COLOR(HotTextColor, pHotTextColor)
  ZRK_STATE(InactiveSelectedTab, pInactiveSelectedTab)
  ZRK_COLOR(InactiveSelectedTextColor, pInactiveSelectedTextColor)
  ZRK_STATE(ActiveSelectedTab, pActiveSelectedTab)
  ZRK_COLOR(ActiveSelectedTextColor, pActiveSelectedTextColor)
  ZRK_STATE(Spacer, pSpacer)

  bool TabsAtTop() const override { return true; }
  TZRKElemState* GetBack(bool isActive) const override {
    return isActive ? ActiveBack() : InactiveBack();
  }
  TZRKElemState* GetTabArea(bool isActive) const override {
    return isActive ? ActiveTabArea() : InactiveTabArea();
  }
  TZRKElemState* GetTab(bool isActive, TZRKZoneTabState state) const override;
  TZRKColorValue GetTextColor(bool isActive, TZRKZoneTabState state) const override;
  TZRKElemState* GetSpacer(bool) const override { return Spacer(); }
};

class TZRKTabedAreaBtnBase : public TZRKStyleElem {
  ZRK_ELEM_BASE(TZRKTabedAreaBtnBase, TZRKStyleElem)
  enum : int { pWidth, pHeight, pShowClose, pCount };
  ZRK_INT(Width, pWidth)
  ZRK_INT(Height, pHeight)
  ZRK_BOOL(ShowClose, pShowClose)

  // Tool strips show their close boxes only when ShowClose; document strips
  // always show their scroll and list buttons.
  virtual bool ShowButtons() const = 0;
  virtual TZRKDpiMargins* CloseMargins() const = 0;
  // The box of a close button: Width x Height grown by CloseMargins.
  int32_t GetCloseAreaHeight(int dpi) const;
  // The box at the right end of a tab, vertically centred; button is the box
  // inside CloseMargins.
  TZRKStyleRect GetCloseArea(int dpi, const TZRKStyleRect& parent, TZRKStyleRect& button) const;
  // The strip buttons of kinds (left, right, menu; the close kind is not a
  // strip button) side by side, grown by GroupContent, at the right end of
  // the strip and vertically centred. buttons is indexed by kind; absent
  // kinds get an empty rectangle. Tool strips have no such group.
  virtual void GetGroupAreas(int dpi, const TZRKStyleRect& parent, TZRKTabBtnKinds kinds,
                             std::array<TZRKStyleRect, 4>& buttons, TZRKStyleRect& group) const;
  // The state that paints a button of that kind in that situation; none
  // when the element has no such button.
  virtual TZRKElemState* GetStates(TZRKTabBtnKind kind, TZRKTabedAreaBtnState state) const = 0;
};

class TZRKTabZoneButtonElem : public TZRKTabedAreaBtnBase {
  ZRK_ELEM_LEAF(TZRKTabZoneButtonElem, TZRKTabedAreaBtnBase)
  enum : int {
    pNormalClose = TZRKTabedAreaBtnBase::pCount,
    pSelectedClose,
    pTabHotClose,
    pHotClose,
    pDownClose,
    pCloseMargins,
    pCount
  };
  ZRK_STATE(NormalClose, pNormalClose)
  ZRK_STATE(SelectedClose, pSelectedClose)
  ZRK_STATE(TabHotClose, pTabHotClose)
  ZRK_STATE(HotClose, pHotClose)
  ZRK_STATE(DownClose, pDownClose)
  TZRKDpiMargins* CloseMargins() const override { return MarginsAt(pCloseMargins); }

  bool ShowButtons() const override { return ShowClose(); }
  TZRKElemState* GetStates(TZRKTabBtnKind kind, TZRKTabedAreaBtnState state) const override;
};

class TZRKDocsZoneButtonElem : public TZRKTabedAreaBtnBase {
  ZRK_ELEM_LEAF(TZRKDocsZoneButtonElem, TZRKTabedAreaBtnBase)
  enum : int {
    pInactiveClose = TZRKTabedAreaBtnBase::pCount,
    pInactiveSelectedClose,
    pActiveClose,
    pActiveSelectedClose,
    pTabHotClose,
    pHotClose,
    pDownClose,
    pCloseMargins,
    pInactiveLeft,
    pActiveLeft,
    pHotLeft,
    pDownLeft,
    pInactiveRight,
    pActiveRight,
    pHotRight,
    pDownRight,
    pInactiveMenu,
    pActiveMenu,
    pHotMenu,
    pDownMenu,
    pGroupContent,
    pCount
  };
  ZRK_STATE(InactiveClose, pInactiveClose)
  ZRK_STATE(InactiveSelectedClose, pInactiveSelectedClose)
  ZRK_STATE(ActiveClose, pActiveClose)
  ZRK_STATE(ActiveSelectedClose, pActiveSelectedClose)
  ZRK_STATE(TabHotClose, pTabHotClose)
  ZRK_STATE(HotClose, pHotClose)
  ZRK_STATE(DownClose, pDownClose)
  TZRKDpiMargins* CloseMargins() const override { return MarginsAt(pCloseMargins); }
  ZRK_STATE(InactiveLeft, pInactiveLeft)
  ZRK_STATE(ActiveLeft, pActiveLeft)
  ZRK_STATE(HotLeft, pHotLeft)
  ZRK_STATE(DownLeft, pDownLeft)
  ZRK_STATE(InactiveRight, pInactiveRight)
  ZRK_STATE(ActiveRight, pActiveRight)
  ZRK_STATE(HotRight, pHotRight)
  ZRK_STATE(DownRight, pDownRight)
  ZRK_STATE(InactiveMenu, pInactiveMenu)
  ZRK_STATE(ActiveMenu, pActiveMenu)
  ZRK_STATE(HotMenu, pHotMenu)
  ZRK_STATE(DownMenu, pDownMenu)
  ZRK_MARGINS(GroupContent, pGroupContent)

  bool ShowButtons() const override { return true; }
  void GetGroupAreas(int dpi, const TZRKStyleRect& parent, TZRKTabBtnKinds kinds,
                     std::array<TZRKStyleRect, 4>& buttons, TZRKStyleRect& group) const override;
  TZRKElemState* GetStates(TZRKTabBtnKind kind, TZRKTabedAreaBtnState state) const override;
};

// Drop hot spots shown while a panel is dragged: one spot at the middle of
// each side of a site, and a cross (small over tool zones, big over document
// zones) over the zone under the mouse.
#pragma once

#include <array>

#include "dockstyles/core/StyleElem.h"

using TZRKHotspotLayout = std::array<TZRKStyleRect, ActiveAreaCount>;

class TZRKHotspotBase : public TZRKStyleElem {
  ZRK_ELEM_BASE(TZRKHotspotBase, TZRKStyleElem)
  enum : int { pWidth, pHeight, pBackground, pCount };
  ZRK_INT(Width, pWidth)
  ZRK_INT(Height, pHeight)
  ZRK_STATE(Background, pBackground)

  // The whole image, Width x Height at the origin; Background paints it.
  TZRKStyleRect GetBounds(int dpi) const {
    return TZRKStyleRect::FromSize(0, 0, std::max(0, Width()->Value(dpi)),
                                   std::max(0, Height()->Value(dpi)));
  }
  // The areas of the image the mouse can be over, relative to its origin;
  // areas the image does not have are empty.
  virtual void GetAreas(int dpi, TZRKHotspotLayout& layout) const = 0;
  // The state that paints an area, enabled (the panel may drop there) or
  // not; none for an area the image does not have.
  virtual TZRKElemState* GetActiveArea(bool enabled, TZRKActiveArea area) const = 0;
};

class TZRKSideHotspotBase : public TZRKHotspotBase {
  ZRK_ELEM_BASE(TZRKSideHotspotBase, TZRKHotspotBase)
  enum : int { pEnabled = TZRKHotspotBase::pCount, pDisabled, pContent, pCount };
  ZRK_STATE(Enabled, pEnabled)
  ZRK_STATE(Disabled, pDisabled)
  ZRK_MARGINS(Content, pContent)

  // hsaSiteLeft ... hsaSiteBottom.
  virtual TZRKActiveArea Slot() const = 0;
  void GetAreas(int dpi, TZRKHotspotLayout& layout) const override;
  TZRKElemState* GetActiveArea(bool enabled, TZRKActiveArea area) const override;
};

class TZRKLeftHotspotElem : public TZRKSideHotspotBase {
  ZRK_ELEM_LEAF(TZRKLeftHotspotElem, TZRKSideHotspotBase)
  TZRKActiveArea Slot() const override { return TZRKActiveArea::hsaSiteLeft; }
};
class TZRKTopHotspotElem : public TZRKSideHotspotBase {
  ZRK_ELEM_LEAF(TZRKTopHotspotElem, TZRKSideHotspotBase)
  TZRKActiveArea Slot() const override { return TZRKActiveArea::hsaSiteTop; }
};
class TZRKRightHotspotElem : public TZRKSideHotspotBase {
  ZRK_ELEM_LEAF(TZRKRightHotspotElem, TZRKSideHotspotBase)
  TZRKActiveArea Slot() const override { return TZRKActiveArea::hsaSiteRight; }
};
class TZRKBottomHotspotElem : public TZRKSideHotspotBase {
  ZRK_ELEM_LEAF(TZRKBottomHotspotElem, TZRKSideHotspotBase)
  TZRKActiveArea Slot() const override { return TZRKActiveArea::hsaSiteBottom; }
};

class TZRKCrossHotspotBase : public TZRKHotspotBase {
  ZRK_ELEM_BASE(TZRKCrossHotspotBase, TZRKHotspotBase)
  // The nine parts of a cross, each with Enabled, Disabled and Margins
  // properties in this order: Left, Top, Right, Bottom, LeftDoc, TopDoc,
  // RightDoc, BottomDoc, Tabs.
  enum TPart : int {
    cpLeft,
    cpTop,
    cpRight,
    cpBottom,
    cpLeftDoc,
    cpTopDoc,
    cpRightDoc,
    cpBottomDoc,
    cpTabs
  };
  enum : int { pFirstPart = TZRKHotspotBase::pCount, pCount = pFirstPart + 27 };
  TZRKElemState* EnabledPart(TPart part) const { return StateAt(pFirstPart + part * 3); }
  TZRKElemState* DisabledPart(TPart part) const { return StateAt(pFirstPart + part * 3 + 1); }
  TZRKDpiMargins* PartMargins(TPart part) const { return MarginsAt(pFirstPart + part * 3 + 2); }

  // The cross inside the part's margins for the zone, document and tab
  // areas; sides of the site, splitters and tab areas have none.
  void GetAreas(int dpi, TZRKHotspotLayout& layout) const override;
  TZRKElemState* GetActiveArea(bool enabled, TZRKActiveArea area) const override;
};

class TZRKSmallCrossElem : public TZRKCrossHotspotBase {
  ZRK_ELEM_LEAF(TZRKSmallCrossElem, TZRKCrossHotspotBase)
};
class TZRKBigCrossElem : public TZRKCrossHotspotBase {
  ZRK_ELEM_LEAF(TZRKBigCrossElem, TZRKCrossHotspotBase)
};

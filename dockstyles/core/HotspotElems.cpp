/*
 * Registers the hot spot property tables and maps each image's parts to mouse areas. The side and
 * cross bases chain to the base Info, and the base supplies Width, Height and Background. A side
 * spot fills only its own Slot in the layout, and a cross fills the areas from hsaZoneLeft to
 * hsaTabs, one TPart each by offset. GetActiveArea uses the same mapping, so it returns a state
 * exactly for the areas that GetAreas gives a rectangle.
 */
#include "dockstyles/core/HotspotElems.h"

#include "dockstyles/core/internal/PropTable.h"

namespace hotspot {
using E = TZRKHotspotBase;
const TZRKPropInfo kProps[] = {ZRK_P_INT(Width), ZRK_P_INT(Height), ZRK_P_STATE(Background)};
}  // namespace hotspot
namespace side_hotspot {
using E = TZRKSideHotspotBase;
const TZRKPropInfo kProps[] = {ZRK_P_STATE(Enabled), ZRK_P_STATE(Disabled), ZRK_P_MARGINS(Content)};
}  // namespace side_hotspot
namespace cross_hotspot {
using E = TZRKCrossHotspotBase;
// Three entries per part at pFirstPart + part * 3, then +1 for Disabled and +2 for Margins. For
// example, TabsMargins (cpTabs = 8) is pFirstPart + 26, the last of the 27.
#define ZRK_P_PART(Part, part)                                        \
  {"Enabled" #Part, pkState, E::pFirstPart + E::part * 3},            \
      {"Disabled" #Part, pkState, E::pFirstPart + E::part * 3 + 1}, { \
#Part "Margins", pkDpiMargins, E::pFirstPart + E::part * 3 + 2    \
  }
const TZRKPropInfo kProps[] = {
    ZRK_P_PART(Left, cpLeft),         ZRK_P_PART(Top, cpTop),
    ZRK_P_PART(Right, cpRight),       ZRK_P_PART(Bottom, cpBottom),
    ZRK_P_PART(LeftDoc, cpLeftDoc),   ZRK_P_PART(TopDoc, cpTopDoc),
    ZRK_P_PART(RightDoc, cpRightDoc), ZRK_P_PART(BottomDoc, cpBottomDoc),
    ZRK_P_PART(Tabs, cpTabs),
};
#undef ZRK_P_PART
}  // namespace cross_hotspot

const TZRKClassInfo TZRKHotspotBase::Info("TZRKHotspotBase", nullptr, hotspot::kProps);
const TZRKClassInfo TZRKSideHotspotBase::Info("TZRKSideHotspotBase", &TZRKHotspotBase::Info,
                                              side_hotspot::kProps);
ZRK_DEFINE_LEAF(TZRKLeftHotspotElem, &TZRKSideHotspotBase::Info, std::span<const TZRKPropInfo>())
ZRK_DEFINE_LEAF(TZRKTopHotspotElem, &TZRKSideHotspotBase::Info, std::span<const TZRKPropInfo>())
ZRK_DEFINE_LEAF(TZRKRightHotspotElem, &TZRKSideHotspotBase::Info, std::span<const TZRKPropInfo>())
ZRK_DEFINE_LEAF(TZRKBottomHotspotElem, &TZRKSideHotspotBase::Info, std::span<const TZRKPropInfo>())
const TZRKClassInfo TZRKCrossHotspotBase::Info("TZRKCrossHotspotBase", &TZRKHotspotBase::Info,
                                               cross_hotspot::kProps);
ZRK_DEFINE_LEAF(TZRKSmallCrossElem, &TZRKCrossHotspotBase::Info, std::span<const TZRKPropInfo>())
ZRK_DEFINE_LEAF(TZRKBigCrossElem, &TZRKCrossHotspotBase::Info, std::span<const TZRKPropInfo>())

void TZRKSideHotspotBase::GetAreas(int dpi, TZRKHotspotLayout& layout) const {
  layout = {};
  // Resetting the layout leaves every other area empty; only this spot's Slot gets the bounds
  // inside Content.
  layout[static_cast<int>(Slot())] = Content()->AdjustRect(dpi, GetBounds(dpi));
}

TZRKElemState* TZRKSideHotspotBase::GetActiveArea(bool enabled, TZRKActiveArea area) const {
  if (area != Slot()) return nullptr;
  return enabled ? Enabled() : Disabled();
}

namespace {
// The part of the cross behind an area, or -1.
int CrossPart(TZRKActiveArea area) {
  // The mapping works by offset, so the areas from hsaZoneLeft to hsaTabs must stay contiguous and
  // in TPart order. For example, hsaZoneLeft + 2 maps to part 2, cpRight.
  const int a = static_cast<int>(area);
  if (a >= static_cast<int>(TZRKActiveArea::hsaZoneLeft) &&
      a <= static_cast<int>(TZRKActiveArea::hsaTabs))
    return a - static_cast<int>(TZRKActiveArea::hsaZoneLeft);
  return -1;
}
}  // namespace

void TZRKCrossHotspotBase::GetAreas(int dpi, TZRKHotspotLayout& layout) const {
  layout = {};
  const TZRKStyleRect bounds = GetBounds(dpi);
  // Each part's rect is the whole image bounds shrunk by that part's own margins, relative to the
  // image origin.
  for (int a = 0; a < ActiveAreaCount; ++a) {
    const int part = CrossPart(static_cast<TZRKActiveArea>(a));
    if (part >= 0) layout[a] = PartMargins(static_cast<TPart>(part))->AdjustRect(dpi, bounds);
  }
}

TZRKElemState* TZRKCrossHotspotBase::GetActiveArea(bool enabled, TZRKActiveArea area) const {
  const int part = CrossPart(area);
  // An area outside the cross's range, such as a site side, has no state and returns null.
  if (part < 0) return nullptr;
  return enabled ? EnabledPart(static_cast<TPart>(part)) : DisabledPart(static_cast<TPart>(part));
}

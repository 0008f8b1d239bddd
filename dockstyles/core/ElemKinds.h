// The kinds and flags the docking site passes when it asks a style's
// elements where things go and which state paints them. Header-only, so that
// the docking framework's painter interface can share the same types.
#pragma once

#include <cstdint>

// The sides of a site, for pin areas and pin panels.
enum class TZRKSiteSide : uint8_t { ssLeft, ssTop, ssRight, ssBottom };

// Caption buttons of panels and floating frames.
enum class TZRKPanelBtnKind : uint8_t { pbMenu, pbPin, pbMaximize, pbClose };
// Buttons of a tab strip: a tab's close box; scroll left, right and the list
// of tabs at the strip's end.
enum class TZRKTabBtnKind : uint8_t { tbClose, tbLeft, tbRight, tbMenu };
// Drop hot spots: the four side spots and the cross.
enum class TZRKHotSpotKind : uint8_t { hsLeft, hsTop, hsRight, hsBottom, hsCenter };
enum class TZRKFloatFormKind : uint8_t { ffPanel, ffGroup, ffDoc };
enum class TZRKZoneTabState : uint8_t { ztsNormal, ztsSelected, ztsHot };

// The parts of a hot spot image the mouse can be over.
enum class TZRKActiveArea : uint8_t {
  hsaSiteLeft,
  hsaSiteTop,
  hsaSiteRight,
  hsaSiteBottom,
  hsaZoneLeft,
  hsaZoneTop,
  hsaZoneRight,
  hsaZoneBottom,
  hsaDocsLeft,
  hsaDocsTop,
  hsaDocsRight,
  hsaDocsBottom,
  hsaTabs,
  hsaSplitters,
  hsaTabAreas,
};
inline constexpr int ActiveAreaCount = 15;

enum class TZRKVertAlign : uint8_t { vaTop, vaCenter, vaBottom };
enum class TZRKFloatBorderKind : uint8_t { fbNormal, fbTool, fbCustom };

// Tab-strip button state flags.
using TZRKTabedAreaBtnState = uint8_t;
inline constexpr TZRKTabedAreaBtnState tbsAreaActive = 1, tbsTabSelected = 2, tbsTabHot = 4,
                                       tbsHot = 8, tbsHotDown = 16;

// Caption-button state flags (of the caption, not of one button).
using TZRKFrameBtnState = uint8_t;
inline constexpr TZRKFrameBtnState fbsActive = 1, fbsPinned = 2, fbsMaximized = 4;

// Kinds of tab-strip and caption buttons as bit sets.
using TZRKTabBtnKinds = uint8_t;
using TZRKPanelBtnKinds = uint8_t;
inline constexpr uint8_t KindBit(TZRKTabBtnKind k) {
  return uint8_t(1u << static_cast<int>(k));
}
inline constexpr uint8_t KindBit(TZRKPanelBtnKind k) {
  return uint8_t(1u << static_cast<int>(k));
}

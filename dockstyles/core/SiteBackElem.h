// The site background: what lies behind every zone of a site, in a normal,
// floating or document-hosting site, and the drag rectangle's colours.
#pragma once

#include "dockstyles/core/StyleElem.h"

class TZRKSiteBackElem : public TZRKStyleElem {
  ZRK_ELEM_LEAF(TZRKSiteBackElem, TZRKStyleElem)
  enum : int {
    pNormal,
    pNormalContent,
    pFloating,
    pFloatingContent,
    pDoc,
    pDocContent,
    pDragContent,
    pAnimateDragRect,
    pAnimateHotSpots,
    pDragRectBack,
    pDragRectBorder,
    pCount
  };
  ZRK_STATE(Normal, pNormal)
  ZRK_MARGINS(NormalContent, pNormalContent)
  ZRK_STATE(Floating, pFloating)
  ZRK_MARGINS(FloatingContent, pFloatingContent)
  ZRK_STATE(Doc, pDoc)
  ZRK_MARGINS(DocContent, pDocContent)
  ZRK_BOOL(DragContent, pDragContent)
  ZRK_BOOL(AnimateDragRect, pAnimateDragRect)
  ZRK_BOOL(AnimateHotSpots, pAnimateHotSpots)
  ZRK_COLOR(DragRectBack, pDragRectBack)
  ZRK_COLOR(DragRectBorder, pDragRectBorder)

  // Doc for a document host, else Floating for a floating site, else Normal.
  TZRKElemState* GetBack(bool isFloating, bool isDoc) const;
  // R inside DocContent, FloatingContent or NormalContent, chosen the same way.
  TZRKStyleRect GetAreas(int dpi, const TZRKStyleRect& r, bool isFloating, bool isDoc) const;
};

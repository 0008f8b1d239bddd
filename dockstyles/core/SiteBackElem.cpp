/*
 * Registers the site background's property table and picks its state and content margins by site
 * kind. A site that is both document-hosting and floating takes the document entries.
 */
#include "dockstyles/core/SiteBackElem.h"

#include "dockstyles/core/internal/PropTable.h"

namespace {
using E = TZRKSiteBackElem;
const TZRKPropInfo kProps[] = {
    ZRK_P_STATE(Normal),
    ZRK_P_MARGINS(NormalContent),
    ZRK_P_STATE(Floating),
    ZRK_P_MARGINS(FloatingContent),
    ZRK_P_STATE(Doc),
    ZRK_P_MARGINS(DocContent),
    ZRK_P_BOOL(DragContent),
    ZRK_P_BOOL(AnimateDragRect),
    ZRK_P_BOOL(AnimateHotSpots),
    ZRK_P_COLOR(DragRectBack),
    ZRK_P_COLOR(DragRectBorder),
};
}  // namespace

ZRK_DEFINE_LEAF(TZRKSiteBackElem, nullptr, kProps)

TZRKElemState* TZRKSiteBackElem::GetBack(bool isFloating, bool isDoc) const {
  if (isDoc) return Doc();
  return isFloating ? Floating() : Normal();
}

TZRKStyleRect TZRKSiteBackElem::GetAreas(int dpi, const TZRKStyleRect& r, bool isFloating,
                                         bool isDoc) const {
  // The same priority as GetBack: isDoc wins over isFloating, so a floating document host uses
  // DocContent, not FloatingContent.
  const TZRKDpiMargins* m = isDoc ? DocContent() : isFloating ? FloatingContent() : NormalContent();
  return m->AdjustRect(dpi, r);
}

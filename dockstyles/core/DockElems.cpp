/*
 * Describes the 30 docking elements to the element-set base and answers the dock site's lookups by
 * side, orientation, host kind, hotspot kind and float-form kind. The table gives each element its
 * name text and its class. The accessors in the header fetch an element by its enum position
 * through Elem and cast it to that class. Ready reports whether the set can be painted with, and
 * each Get method is a switch over those accessors that returns null for a value outside the
 * enumerators it handles.
 */
#include "dockstyles/core/DockElems.h"

#include <algorithm>

#include "dockstyles/core/DockStyle.h"

namespace {
// Stringizes the element name and pairs it with the address of that element class's Class
// descriptor.
#define ZRK_E(cls, name) \
  { #name, &cls::Class }
// Entries follow the order of the enum in the header, whose values the accessors pass to Elem; the
// static_assert below checks only the count, so the order has to be kept in step by hand.
const TZRKElemRef kElems[] = {
    ZRK_E(TZRKSiteBackElem, SiteBack),
    ZRK_E(TZRKLeftPinAreaElem, LeftPinArea),
    ZRK_E(TZRKTopPinAreaElem, TopPinArea),
    ZRK_E(TZRKRightPinAreaElem, RightPinArea),
    ZRK_E(TZRKBottomPinAreaElem, BottomPinArea),
    ZRK_E(TZRKLeftPinPanelElem, LeftPinPanel),
    ZRK_E(TZRKTopPinPanelElem, TopPinPanel),
    ZRK_E(TZRKRightPinPanelElem, RightPinPanel),
    ZRK_E(TZRKBottomPinPanelElem, BottomPinPanel),
    ZRK_E(TZRKHorzZoneElem, HorzZone),
    ZRK_E(TZRKVertZoneElem, VertZone),
    ZRK_E(TZRKTabZoneElem, TabZone),
    ZRK_E(TZRKTabZoneButtonElem, TabZoneButton),
    ZRK_E(TZRKDocsZoneElem, DocsZone),
    ZRK_E(TZRKDocsZoneButtonElem, DocsZoneButton),
    ZRK_E(TZRKPanelZoneElem, PanelZone),
    ZRK_E(TZRKEmptyZoneElem, EmptyZone),
    ZRK_E(TZRKPanelElem, Panel),
    ZRK_E(TZRKPanelButtonElem, PanelButton),
    ZRK_E(TZRKPanelFormElem, PanelForm),
    ZRK_E(TZRKGroupFormElem, GroupForm),
    ZRK_E(TZRKGroupFormButtonElem, GroupFormButton),
    ZRK_E(TZRKDocFormElem, DocForm),
    ZRK_E(TZRKDocFormButtonElem, DocFormButton),
    ZRK_E(TZRKLeftHotspotElem, LeftHotspot),
    ZRK_E(TZRKTopHotspotElem, TopHotspot),
    ZRK_E(TZRKRightHotspotElem, RightHotspot),
    ZRK_E(TZRKBottomHotspotElem, BottomHotspot),
    ZRK_E(TZRKSmallCrossElem, SmallCross),
    ZRK_E(TZRKBigCrossElem, BigCross),
};
#undef ZRK_E
static_assert(std::size(kElems) == TZRKDockElems::eCount);
}  // namespace

const TZRKElemSetClass TZRKDockElems::Class{"TZRKDockElems", nullptr, kElems};

bool TZRKDockElems::Ready() const {
  // A missing style, or one not marked valid, such as before any successful load, fails at once
  // whatever elements the set holds.
  if (!Style() || !Style()->IsValid()) return false;
  for (int i = 0; i < ElemCount(); ++i) {
    if (!Elem(i)) return false;
  }
  return true;
}

TZRKPinAreaBase* TZRKDockElems::GetPinArea(TZRKSiteSide side) const {
  switch (side) {
    case TZRKSiteSide::ssLeft:
      return LeftPinArea();
    case TZRKSiteSide::ssTop:
      return TopPinArea();
    case TZRKSiteSide::ssRight:
      return RightPinArea();
    case TZRKSiteSide::ssBottom:
      return BottomPinArea();
  }
  return nullptr;
}

TZRKPinPanelBase* TZRKDockElems::GetPinPanel(TZRKSiteSide side) const {
  switch (side) {
    case TZRKSiteSide::ssLeft:
      return LeftPinPanel();
    case TZRKSiteSide::ssTop:
      return TopPinPanel();
    case TZRKSiteSide::ssRight:
      return RightPinPanel();
    case TZRKSiteSide::ssBottom:
      return BottomPinPanel();
  }
  return nullptr;
}

TZRKSeqZoneBase* TZRKDockElems::GetSeqZone(bool isVert) const {
  // The cast gives both branches of the conditional one base pointer type, so the two element
  // classes can be returned from one expression.
  return isVert ? static_cast<TZRKSeqZoneBase*>(VertZone()) : HorzZone();
}

TZRKTabedAreaBase* TZRKDockElems::GetTabedArea(bool isDocHost) const {
  return isDocHost ? static_cast<TZRKTabedAreaBase*>(DocsZone()) : TabZone();
}

TZRKTabedAreaBtnBase* TZRKDockElems::GetTabedAreaButton(bool isDocHost) const {
  return isDocHost ? static_cast<TZRKTabedAreaBtnBase*>(DocsZoneButton()) : TabZoneButton();
}

TZRKHotspotBase* TZRKDockElems::GetHotSpot(TZRKHotSpotKind kind, bool needBigCross) const {
  switch (kind) {
    case TZRKHotSpotKind::hsLeft:
      return LeftHotspot();
    case TZRKHotSpotKind::hsTop:
      return TopHotspot();
    case TZRKHotSpotKind::hsRight:
      return RightHotspot();
    case TZRKHotSpotKind::hsBottom:
      return BottomHotspot();
    case TZRKHotSpotKind::hsCenter:
      // Only the centre kind looks at needBigCross.
      return needBigCross ? static_cast<TZRKHotspotBase*>(BigCross()) : SmallCross();
  }
  return nullptr;
}

TZRKFloatFrameBase* TZRKDockElems::GetForm(TZRKFloatFormKind kind) const {
  switch (kind) {
    case TZRKFloatFormKind::ffPanel:
      return PanelForm();
    case TZRKFloatFormKind::ffGroup:
      return GroupForm();
    case TZRKFloatFormKind::ffDoc:
      return DocForm();
  }
  return nullptr;
}

TZRKFrameBtnBase* TZRKDockElems::GetFormButton(TZRKFloatFormKind kind) const {
  switch (kind) {
    case TZRKFloatFormKind::ffGroup:
      return GroupFormButton();
    case TZRKFloatFormKind::ffDoc:
      return DocFormButton();
    // Panel forms, and any other kind, get no frame button.
    default:
      return nullptr;
  }
}

// The element set of the docking framework: the 30 elements a dock site is
// painted with, and the questions the site asks to find the right one.
#pragma once

#include "dockstyles/core/ElemSet.h"
#include "dockstyles/core/FloatFrameElems.h"
#include "dockstyles/core/FrameBtnElems.h"
#include "dockstyles/core/HotspotElems.h"
#include "dockstyles/core/PanelElem.h"
#include "dockstyles/core/PinElems.h"
#include "dockstyles/core/SiteBackElem.h"
#include "dockstyles/core/TabedAreaElems.h"
#include "dockstyles/core/ZoneElems.h"

class TZRKDockElems : public TZRKElemSet {
 public:
  static const TZRKElemSetClass Class;
  explicit TZRKDockElems(TZRKDockStyle* style = nullptr) : TZRKElemSet(Class, style) {}

  enum : int {
    eSiteBack,
    eLeftPinArea,
    eTopPinArea,
    eRightPinArea,
    eBottomPinArea,
    eLeftPinPanel,
    eTopPinPanel,
    eRightPinPanel,
    eBottomPinPanel,
    eHorzZone,
    eVertZone,
    eTabZone,
    eTabZoneButton,
    eDocsZone,
    eDocsZoneButton,
    ePanelZone,
    eEmptyZone,
    ePanel,
    ePanelButton,
    ePanelForm,
    eGroupForm,
    eGroupFormButton,
    eDocForm,
    eDocFormButton,
    eLeftHotspot,
    eTopHotspot,
    eRightHotspot,
    eBottomHotspot,
    eSmallCross,
    eBigCross,
    eCount
  };

#define ZRK_ELEM_PROP(cls, name)             \
  cls* name() const {                        \
    return static_cast<cls*>(Elem(e##name)); \
  }
  ZRK_ELEM_PROP(TZRKSiteBackElem, SiteBack)
  ZRK_ELEM_PROP(TZRKLeftPinAreaElem, LeftPinArea)
  ZRK_ELEM_PROP(TZRKTopPinAreaElem, TopPinArea)
  ZRK_ELEM_PROP(TZRKRightPinAreaElem, RightPinArea)
  ZRK_ELEM_PROP(TZRKBottomPinAreaElem, BottomPinArea)
  ZRK_ELEM_PROP(TZRKLeftPinPanelElem, LeftPinPanel)
  ZRK_ELEM_PROP(TZRKTopPinPanelElem, TopPinPanel)
  ZRK_ELEM_PROP(TZRKRightPinPanelElem, RightPinPanel)
  ZRK_ELEM_PROP(TZRKBottomPinPanelElem, BottomPinPanel)
  ZRK_ELEM_PROP(TZRKHorzZoneElem, HorzZone)
  ZRK_ELEM_PROP(TZRKVertZoneElem, VertZone)
  ZRK_ELEM_PROP(TZRKTabZoneElem, TabZone)
  ZRK_ELEM_PROP(TZRKTabZoneButtonElem, TabZoneButton)
  ZRK_ELEM_PROP(TZRKDocsZoneElem, DocsZone)
  ZRK_ELEM_PROP(TZRKDocsZoneButtonElem, DocsZoneButton)
  ZRK_ELEM_PROP(TZRKPanelZoneElem, PanelZone)
  ZRK_ELEM_PROP(TZRKEmptyZoneElem, EmptyZone)
  ZRK_ELEM_PROP(TZRKPanelElem, Panel)
  ZRK_ELEM_PROP(TZRKPanelButtonElem, PanelButton)
  ZRK_ELEM_PROP(TZRKPanelFormElem, PanelForm)
  ZRK_ELEM_PROP(TZRKGroupFormElem, GroupForm)
  ZRK_ELEM_PROP(TZRKGroupFormButtonElem, GroupFormButton)
  ZRK_ELEM_PROP(TZRKDocFormElem, DocForm)
  ZRK_ELEM_PROP(TZRKDocFormButtonElem, DocFormButton)
  ZRK_ELEM_PROP(TZRKLeftHotspotElem, LeftHotspot)
  ZRK_ELEM_PROP(TZRKTopHotspotElem, TopHotspot)
  ZRK_ELEM_PROP(TZRKRightHotspotElem, RightHotspot)
  ZRK_ELEM_PROP(TZRKBottomHotspotElem, BottomHotspot)
  ZRK_ELEM_PROP(TZRKSmallCrossElem, SmallCross)
  ZRK_ELEM_PROP(TZRKBigCrossElem, BigCross)
#undef ZRK_ELEM_PROP

  // True while the bound style is valid and every element is there.
  bool Ready() const;

  TZRKPinAreaBase* GetPinArea(TZRKSiteSide side) const;
  TZRKPinPanelBase* GetPinPanel(TZRKSiteSide side) const;
  // VertZone when vertical, else HorzZone.
  TZRKSeqZoneBase* GetSeqZone(bool isVert) const;
  // DocsZone for a document host, else TabZone.
  TZRKTabedAreaBase* GetTabedArea(bool isDocHost) const;
  TZRKTabedAreaBtnBase* GetTabedAreaButton(bool isDocHost) const;
  // The side spots; for the centre the big cross when asked, else the small.
  TZRKHotspotBase* GetHotSpot(TZRKHotSpotKind kind, bool needBigCross) const;
  TZRKFloatFrameBase* GetForm(TZRKFloatFormKind kind) const;
  // Group and document forms only; none for a panel form.
  TZRKFrameBtnBase* GetFormButton(TZRKFloatFormKind kind) const;
};

/*
 * Builds the property tables and class infos of the zone elements. Rows and columns share the base
 * table of Background, Content and Splitter, and each adds one integer at the base's pCount index,
 * which is where GetSplitterSize reads. Panel and empty zones have no parent info and list their
 * own properties.
 */
#include "dockstyles/core/ZoneElems.h"

#include "dockstyles/core/internal/PropTable.h"

namespace seq_zone {
using E = TZRKSeqZoneBase;
const TZRKPropInfo kProps[] = {ZRK_P_STATE(Background), ZRK_P_MARGINS(Content),
                               ZRK_P_STATE(Splitter)};
}  // namespace seq_zone
namespace horz_zone {
using E = TZRKHorzZoneElem;
const TZRKPropInfo kProps[] = {ZRK_P_INT(SplitterWidth)};
}  // namespace horz_zone
namespace vert_zone {
using E = TZRKVertZoneElem;
const TZRKPropInfo kProps[] = {ZRK_P_INT(SplitterHeight)};
}  // namespace vert_zone
namespace panel_zone {
using E = TZRKPanelZoneElem;
const TZRKPropInfo kProps[] = {ZRK_P_STATE(Background), ZRK_P_MARGINS(Content)};
}  // namespace panel_zone
namespace empty_zone {
using E = TZRKEmptyZoneElem;
const TZRKPropInfo kProps[] = {ZRK_P_STATE(Background)};
}  // namespace empty_zone

// The shared base gets only class info and no class object, so it cannot be created as an element
// itself.
const TZRKClassInfo TZRKSeqZoneBase::Info("TZRKSeqZoneBase", nullptr, seq_zone::kProps);
ZRK_DEFINE_LEAF(TZRKHorzZoneElem, &TZRKSeqZoneBase::Info, horz_zone::kProps)
ZRK_DEFINE_LEAF(TZRKVertZoneElem, &TZRKSeqZoneBase::Info, vert_zone::kProps)
ZRK_DEFINE_LEAF(TZRKPanelZoneElem, nullptr, panel_zone::kProps)
ZRK_DEFINE_LEAF(TZRKEmptyZoneElem, nullptr, empty_zone::kProps)

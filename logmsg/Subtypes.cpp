/*
 * Publishes a fixed table pairing each predefined subtype's name with its constant, for listing or
 * lookup by name.
 */
#include "logmsg/Subtypes.h"

namespace {
// Static storage, so the pointer PredefinedSubtypes returns stays valid for the whole program, and
// entries keep this order.
const ZRKNamedSubtype kSubtypes[] = {
    {"SubtypeNumber", SubtypeNumber},
    {"SubtypeDateTime", SubtypeDateTime},
    {"SubtypeObject", SubtypeObject},
    {"SubtypeString", SubtypeString},
    {"SubtypeSourceCode", SubtypeSourceCode},
    {"SubtypeReserved", SubtypeReserved},
    {"SubtypeGraphic", SubtypeGraphic},
    {"SubtypeWarning", SubtypeWarning},
    {"SubtypeError", SubtypeError},
    {"SubtypeFatal", SubtypeFatal},
    {"SubtypeInformation", SubtypeInformation},
    {"SubtypeException", SubtypeException},
    {"SubtypeBinary", SubtypeBinary},
    {"SubtypeControl", SubtypeControl},
    {"SubtypeFlow", SubtypeFlow},
    {"SubtypeTimeMark", SubtypeTimeMark},
    {"SubtypeCurrency", SubtypeCurrency},
    {"SubtypeWindowMessage", SubtypeWindowMessage},
    {"SubtypeComment", SubtypeComment},
    {"SubtypePoint", SubtypePoint},
    {"SubtypeRect", SubtypeRect},
    {"SubtypePointer", SubtypePointer},
    {"SubtypeBoolean", SubtypeBoolean},
    {"SubtypeCounter", SubtypeCounter},
    {"SubtypeCounterInc", SubtypeCounterInc},
    {"SubtypeCounterDec", SubtypeCounterDec},
    {"SubtypeTableData", SubtypeTableData},
    {"SubtypeDataSetStructure", SubtypeDataSetStructure},
    {"SubtypeImageList", SubtypeImageList},
    {"SubtypeComponent", SubtypeComponent},
    {"SubtypeEnumeration", SubtypeEnumeration},
    {"SubtypeSet", SubtypeSet},
    {"SubtypeHtml", SubtypeHtml},
    {"SubtypeStringList", SubtypeStringList},
    {"SubtypeNone", SubtypeNone},
};
}  // namespace

const ZRKNamedSubtype* PredefinedSubtypes(size_t* count) {
  // The count comes from the array itself, 35 entries here. A null count pointer is allowed when
  // only the table is wanted.
  if (count) *count = sizeof kSubtypes / sizeof kSubtypes[0];
  return kSubtypes;
}

// Shorthands for the property tables of elements: the table entry of a
// property named N takes its index from the enumerator E::pN, E being an
// alias of the class in the scope of the table.
#pragma once

#include "dockstyles/core/StyleObject.h"

#define ZRK_P_STATE(N) \
  { #N, pkState, E::p##N }
#define ZRK_P_MARGINS(N) \
  { #N, pkDpiMargins, E::p##N }
#define ZRK_P_COLOR(N) \
  { #N, pkColor, E::p##N }
#define ZRK_P_INT(N) \
  { #N, pkDpiInt, E::p##N }
#define ZRK_P_BOOL(N) \
  { #N, pkBool, E::p##N, &BooleanEnum }
#define ZRK_P_ENUM(N, Enum) \
  { #N, pkEnum, E::p##N, &Enum }

// The class info and class object of a concrete element.
#define ZRK_DEFINE_LEAF(cls, parentInfo, props)           \
  const TZRKClassInfo cls::Info(#cls, parentInfo, props); \
  const TZRKElemClass cls::Class{cls::Info, ostro::dockstyles::CreateElem<cls>};

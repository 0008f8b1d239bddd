/*
 * Picks a condition class from a property's type information and builds a new condition from it.
 * FilterClassFor maps a type to a condition class. CreateFilter looks the property up by name in
 * the tested class, passes its type through FilterClassFor and calls that class's factory. Each
 * step that finds nothing returns nullptr, so callers get null rather than an exception.
 */
#include "views/FiltersFactory.h"

#include "views/EnumFilter.h"
#include "views/IntegerFilter.h"
#include "views/LogMessageSubTypeFilter.h"
#include "views/RealFilter.h"
#include "views/StringFilter.h"

TZRKFilterClass TZRKFiltersFactory::FilterClassFor(const TZRKTypeInfo& type) {
  // The subtype holder is matched by type name before the kind switch, so it gets its own
  // condition whatever its Kind is.
  if (type.Name == TypeInfoLogMessageSubtype().Name) return TZRKLogMessageSubTypeFilter::Class();
  switch (type.Kind) {
    case tkInteger:
      return TZRKIntegerFilter::Class();
    case tkFloat:
      return TZRKRealFilter::Class();
    case tkEnumeration:
      return TZRKEnumFilter::Class();
    case tkChar:
    case tkWChar:
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
      return TZRKStringFilter::Class();
    default:
      return nullptr;
  }
}

std::unique_ptr<TZRKFilter> TZRKFiltersFactory::CreateFilter(std::u16string_view fieldName) const {
  // A factory made with a null class finds no property, so every name gives nullptr.
  const TZRKPublishedProp* prop = FClass ? FClass->FindProperty(fieldName) : nullptr;
  if (!prop || !prop->TypeInfo) return nullptr;
  TZRKFilterClass cls = FilterClassFor(*prop->TypeInfo);
  return cls ? cls->Create() : nullptr;
}

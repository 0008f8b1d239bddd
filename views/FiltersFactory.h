#pragma once

#include <memory>
#include <string_view>

#include "views/Filter.h"
#include "views/PropertyInfo.h"

// Creates the condition object for a property of its class.
class TZRKFiltersFactory {
 public:
  explicit TZRKFiltersFactory(TZRKClass cls) : FClass(cls) {}

  TZRKClass TestedClass() const { return FClass; }
  // A new condition of the kind for the property (Field not yet set), or
  // nullptr when the class has no such property or its kind has no condition.
  std::unique_ptr<TZRKFilter> CreateFilter(std::u16string_view fieldName) const;

  // The condition class for a property type: integer kinds give the integer
  // condition, floats the real one, enumerations the enumeration one, every
  // text kind the text one, and the subtype holder the subtype one; nullptr for
  // every other kind.
  static TZRKFilterClass FilterClassFor(const TZRKTypeInfo& type);

 private:
  TZRKClass FClass;
};

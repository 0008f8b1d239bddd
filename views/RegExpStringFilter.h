#pragma once

#include <memory>

#include "views/StringFilter.h"

// A text condition that always applies the regular-expression test, whatever
// its Operation. No operation is available to Add for it; it comes only from
// code that creates it directly.
class TZRKRegExpStringFilter : public TZRKStringFilter {
 public:
  TZRKRegExpStringFilter();
  static TZRKFilterClass Class();
  TZRKFilterClass ClassType() const override { return Class(); }
  TZRKLogFilterOperations GetAvailableOpertaions() const override { return 0; }

  bool Accept(std::u16string_view value) { return MatchesRegExp(value); }

 private:
  // Kept for compatibility with the class's documented state: a second engine
  // owned from creation. The test itself uses the inherited one.
  std::unique_ptr<TZRKRegExp> FRegExp2;
};

// Unicode data of the Basic Multilingual Plane for the regular-expression
// engine: general categories as sorted code-unit ranges, and the simple case
// folding (each code unit and the one it folds to, where they differ).
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostro::regexp {

struct CategoryRanges {
  const char* Name;        // two letters: "Lu", "Nd", ...
  const uint16_t* Ranges;  // pairs lo, hi (inclusive), ascending
  size_t Count;            // number of pairs
};

extern const CategoryRanges kCategories[];
extern const size_t kCategoryCount;
extern const uint16_t* const kFoldPairs;  // pairs code, folded; ascending by code
extern const size_t kFoldPairCount;

}  // namespace ostro::regexp

// Scans over UTF-16 text that the search runs before any matching: a code
// unit (one of two) and a literal, folded or exact, found SIMD-fast.
#pragma once

#include <cstddef>

#include "views/regexp/Program.h"

namespace ostro::regexp {

// The first position in [from, n) holding a or b; n when none does.
size_t FindUnit(const char16_t* s, size_t n, size_t from, char16_t a, char16_t b);

// The first position in [from, n) holding one of the four units; n when none
// does.
size_t FindUnit4(const char16_t* s, size_t n, size_t from, const char16_t* units);

// The first position in [from, n) holding a unit in [lo, hi]; n when none does.
size_t FindInRange(const char16_t* s, size_t n, size_t from, char16_t lo, char16_t hi);

// Chooses the unit of `lit` that FindLiteral looks for first: the rarest one
// whose variants (when folded) are at most two. False when none qualifies.
bool PlanLiteral(Literal& lit);

// The first position >= from where `lit` occurs in s[0, n); n when it does not.
size_t FindLiteral(const char16_t* s, size_t n, size_t from, const Literal& lit);

}  // namespace ostro::regexp

// Building character classes: a 65536-bit set filled from literals, ranges,
// the \d \s \w classes and Unicode categories, closed under case folding when
// asked, and turned into a CharClass.
#pragma once

#include <string_view>
#include <vector>

#include "views/regexp/Program.h"

namespace ostro::regexp {

class ClassBuilder {
 public:
  ClassBuilder() : FBits(1024, 0) {}

  void AddRange(char16_t lo, char16_t hi);
  void Add(char16_t c) { FBits[c >> 6] |= uint64_t{1} << (c & 63); }
  void AddDigits() { AddRange(u'0', u'9'); }
  void AddSpaces();
  void AddWord();
  // A category name of one or two letters ("L", "Lu"); false when unknown.
  bool AddCategory(std::u16string_view name, bool negated);
  // Adds every code unit that folds to the same unit as one already in.
  void CloseUnderFolding();
  void Negate();
  void Merge(const ClassBuilder& other);
  bool Has(char16_t c) const { return (FBits[c >> 6] >> (c & 63)) & 1; }
  CharClass Build() const;

 private:
  std::vector<uint64_t> FBits;
};

// Whether an ASCII code unit has a non-ASCII unit folding to the same unit
// (k and the Kelvin sign, s and the long s).
bool HasWideFoldVariant(char16_t ascii);

// The code units that fold to the folded unit `folded` (itself included), at
// most `max` of them written to `out`; returns how many there are in all.
size_t FoldVariants(char16_t folded, char16_t* out, size_t max);

}  // namespace ostro::regexp

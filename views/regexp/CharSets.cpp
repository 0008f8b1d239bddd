/*
 * Case folding, the \w and \s tests and class building all rest on one folding map over every
 * UTF-16 code unit and on ClassBuilder's bit set of 1024 words, one bit per unit. The map and the
 * word and space classes are built once, on first use, through function-local statics. A category
 * name is matched against kCategories and its ranges are filled into a fresh builder, which may be
 * negated and is then merged in. Build turns the bits into the CharClass form: two ASCII words,
 * sorted pairs of wide ranges, and up to two units missing from an almost full set.
 */
#include "views/regexp/CharSets.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "views/regexp/UnicodeData.h"

namespace ostro::regexp {

namespace {

// Map starts as the identity and each fold pair then overwrites its source entry with its target;
// WideVariant marks each ASCII unit that some unit at or above 128 maps to.
struct FoldTable {
  std::array<char16_t, 65536> Map;
  std::array<bool, 128> WideVariant{};
  FoldTable() {
    for (size_t i = 0; i < Map.size(); ++i) Map[i] = static_cast<char16_t>(i);
    for (size_t i = 0; i < kFoldPairCount; ++i) Map[kFoldPairs[2 * i]] = kFoldPairs[2 * i + 1];
    for (size_t i = 128; i < Map.size(); ++i)
      if (Map[i] < 128) WideVariant[Map[i]] = true;
  }
};

const FoldTable& Folds() {
  static const FoldTable table;
  return table;
}

// Only exact two-letter names match here; a one-letter name always fails the size check.
const CategoryRanges* FindCategory(std::u16string_view name) {
  for (size_t i = 0; i < kCategoryCount; ++i) {
    const char* n = kCategories[i].Name;
    if (name.size() == 2 && name[0] == n[0] && name[1] == n[1]) return &kCategories[i];
  }
  return nullptr;
}

const CharClass& WordClass() {
  static const CharClass cls = [] {
    ClassBuilder b;
    b.AddWord();
    return b.Build();
  }();
  return cls;
}

const CharClass& SpaceClass() {
  static const CharClass cls = [] {
    ClassBuilder b;
    b.AddSpaces();
    return b.Build();
  }();
  return cls;
}

}  // namespace

char16_t FoldWide(char16_t c) {
  return Folds().Map[c];
}

// Units at or above 128 answer false without reading the table.
bool HasWideFoldVariant(char16_t ascii) {
  return ascii < 128 && Folds().WideVariant[ascii];
}

bool IsWordChar(char16_t c) {
  return WordClass().Has(c);
}

bool IsSpaceChar(char16_t c) {
  return SpaceClass().Has(c);
}

// The count keeps growing past `max`, so the caller learns the full number even when `out` is too
// small. The folded unit itself is listed only when Fold leaves it unchanged.
size_t FoldVariants(char16_t folded, char16_t* out, size_t max) {
  size_t count = 0;
  auto add = [&](char16_t u) {
    if (count < max) out[count] = u;
    ++count;
  };
  if (Fold(folded) == folded) add(folded);
  for (size_t i = 0; i < kFoldPairCount; ++i)
    if (kFoldPairs[2 * i + 1] == folded && kFoldPairs[2 * i] != folded) add(kFoldPairs[2 * i]);
  return count;
}

bool CharClass::HasWide(char16_t c) const {
  // The last range whose lo <= c.
  size_t lo = 0, hi = Wide.size() / 2;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (Wide[2 * mid] <= c)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo > 0 && c <= Wide[2 * (lo - 1) + 1];
}

void ClassBuilder::AddRange(char16_t lo, char16_t hi) {
  // c is 32-bit, so a range ending at 0xFFFF still ends the loop instead of wrapping.
  for (uint32_t c = lo; c <= hi; ++c) {
    // A whole 64-aligned word inside the range is set at once; adding 63 plus the loop's ++c lands
    // on the next word's first unit.
    if ((c & 63) == 0 && c + 63 <= hi) {
      FBits[c >> 6] = ~uint64_t{0};
      c += 63;
      continue;
    }
    Add(static_cast<char16_t>(c));
  }
}

void ClassBuilder::AddSpaces() {
  for (char16_t c : {u'\t', u'\n', u'\v', u'\f', u'\r', char16_t{0x85}}) Add(c);
  AddCategory(u"Z", false);
}

void ClassBuilder::AddWord() {
  AddCategory(u"L", false);
  AddCategory(u"Nd", false);
  Add(u'_');
}

bool ClassBuilder::AddCategory(std::u16string_view name, bool negated) {
  ClassBuilder part;
  bool found = false;
  if (name.size() == 1) {
    for (size_t i = 0; i < kCategoryCount; ++i) {
      if (kCategories[i].Name[0] != name[0]) continue;
      found = true;
      for (size_t k = 0; k < kCategories[i].Count; ++k)
        part.AddRange(kCategories[i].Ranges[2 * k], kCategories[i].Ranges[2 * k + 1]);
    }
  } else if (const CategoryRanges* cat = FindCategory(name)) {
    found = true;
    for (size_t k = 0; k < cat->Count; ++k)
      part.AddRange(cat->Ranges[2 * k], cat->Ranges[2 * k + 1]);
  } else if (name == u"Cn") {
    // Unassigned code points below U+10000 are all the code units no other
    // category takes.
    found = true;
    for (size_t i = 0; i < kCategoryCount; ++i)
      for (size_t k = 0; k < kCategories[i].Count; ++k)
        part.AddRange(kCategories[i].Ranges[2 * k], kCategories[i].Ranges[2 * k + 1]);
    // Negate flips every bit, so Cn is the complement of the union of all categories; a negated Cn
    // is flipped back afterwards.
    part.Negate();
  }
  if (!found) return false;
  if (negated) part.Negate();
  Merge(part);
  return true;
}

void ClassBuilder::CloseUnderFolding() {
  // Which folded units the set reaches, then every unit that folds to one.
  std::vector<uint64_t> folded(1024, 0);
  for (uint32_t c = 0; c < 65536; ++c) {
    // An empty word is skipped whole: c |= 63 followed by the loop's ++c moves to the next word.
    if (!FBits[c >> 6]) {
      c |= 63;
      continue;
    }
    if (Has(static_cast<char16_t>(c))) {
      char16_t f = Fold(static_cast<char16_t>(c));
      folded[f >> 6] |= uint64_t{1} << (f & 63);
    }
  }
  // Scans every unit, because any unit, present or not, may fold to a reached unit.
  for (uint32_t c = 0; c < 65536; ++c) {
    char16_t f = Fold(static_cast<char16_t>(c));
    if ((folded[f >> 6] >> (f & 63)) & 1) Add(static_cast<char16_t>(c));
  }
}

void ClassBuilder::Negate() {
  for (uint64_t& w : FBits) w = ~w;
}

void ClassBuilder::Merge(const ClassBuilder& other) {
  for (size_t i = 0; i < FBits.size(); ++i) FBits[i] |= other.FBits[i];
}

CharClass ClassBuilder::Build() const {
  CharClass cls;
  cls.Ascii[0] = FBits[0];
  cls.Ascii[1] = FBits[1];
  uint32_t c = 128;
  while (c < 65536) {
    uint64_t w = FBits[c >> 6];
    // An empty aligned word is skipped in one step, and inside a range a full aligned word extends
    // it by 64 at once.
    if (w == 0 && (c & 63) == 0) {
      c += 64;
      continue;
    }
    if (!Has(static_cast<char16_t>(c))) {
      ++c;
      continue;
    }
    uint32_t e = c;
    while (e + 1 < 65536) {
      if (((e + 1) & 63) == 0 && FBits[(e + 1) >> 6] == ~uint64_t{0}) {
        e += 64;
        continue;
      }
      if (!Has(static_cast<char16_t>(e + 1))) break;
      ++e;
    }
    cls.Wide.push_back(static_cast<char16_t>(c));
    cls.Wide.push_back(static_cast<char16_t>(e));
    c = e + 1;
  }
  size_t outside = 0;
  for (uint64_t w : FBits) outside += 64 - static_cast<size_t>(__builtin_popcountll(w));
  // With one or two units missing, Outside lists them; a single one is copied into both entries so
  // both always hold a missing unit.
  if (outside == 1 || outside == 2) {
    for (uint32_t u = 0; u < 65536; ++u)
      if (!Has(static_cast<char16_t>(u)))
        cls.Outside[cls.OutsideCount++] = static_cast<char16_t>(u);
    if (cls.OutsideCount == 1) cls.Outside[1] = cls.Outside[0];
  }
  return cls;
}

}  // namespace ostro::regexp

// What one instruction asks of the input at a position, shared by every
// engine: whether a consuming instruction takes a code unit, whether an
// anchor holds. Positions are 0..len; s[pos] is the unit after position pos.
#pragma once

#include <cstdint>

#include "views/regexp/Program.h"

namespace ostro::regexp {

// Whether the consuming instruction `op` with argument `arg` (kChar, kCharI,
// kAny, kAnyNL, kClass) takes the unit c.
inline bool TakesUnit(const Program& prog, uint8_t op, uint32_t arg, char16_t c) {
  switch (op) {
    case kChar:
      return c == arg;
    case kCharI:
      return Fold(c) == arg;
    case kAny:
      return true;
    case kAnyNL:
      return !IsLineSep(c);
    default:
      return prog.Classes[arg].Has(c);
  }
}

// How many units from pos (at most `limit` of them) the item takes.
size_t RunLength(const Program& prog, uint8_t op, uint32_t arg, const char16_t* s, size_t pos,
                 size_t limit);

inline bool IsConsuming(Op op) {
  return op == kChar || op == kCharI || op == kAny || op == kAnyNL || op == kClass;
}

inline bool BolM(const char16_t* s, int32_t len, int32_t pos) {
  if (pos == 0) return true;
  if (!IsLineSep(s[pos - 1])) return false;
  return !(s[pos - 1] == u'\r' && pos < len && s[pos] == u'\n');
}

inline bool EolM(const char16_t* s, int32_t len, int32_t pos) {
  if (pos == len) return true;
  if (!IsLineSep(s[pos])) return false;
  return !(s[pos] == u'\n' && pos > 0 && s[pos - 1] == u'\r');
}

// Whether the anchor `op` (kBol .. kNotWordB) holds at pos.
inline bool AnchorHolds(Op op, const char16_t* s, int32_t len, int32_t pos) {
  switch (op) {
    case kBol:
      return pos == 0;
    case kEol:
      return pos == len;
    case kBolM:
      return BolM(s, len, pos);
    case kEolM:
      return EolM(s, len, pos);
    default: {
      const bool before = pos > 0 && IsWordChar(s[pos - 1]);
      const bool after = pos < len && IsWordChar(s[pos]);
      return (before != after) == (op == kWordB);
    }
  }
}

inline bool IsAnchor(Op op) {
  return op == kBol || op == kEol || op == kBolM || op == kEolM || op == kWordB || op == kNotWordB;
}

}  // namespace ostro::regexp

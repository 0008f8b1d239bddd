/*
 * Scans a UTF-16 buffer for one of two or four code units, a unit in a range, a literal, or the
 * length of a run of one repeated item. Each scan returns n when nothing is found. With SSE2 the
 * unit scans test eight units per step, and a plain loop handles the last fewer-than-eight units.
 * FindLiteral builds on FindUnit by first locating the literal's anchor unit and then comparing
 * the rest, while RunLength uses FindUnit for classes defined by the one or two units they
 * exclude.
 */
#include "views/regexp/Search.h"

#include "views/regexp/Units.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ostro::regexp {

size_t FindUnit(const char16_t* s, size_t n, size_t from, char16_t a, char16_t b) {
  size_t i = from;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi16(static_cast<short>(a));
  const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
  for (; i + 8 <= n; i += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i m = _mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb));
    int mask = _mm_movemask_epi8(m);
    // movemask gives two bits per 16-bit lane, so halving the lowest set bit's index gives the
    // lane: mask 0x30 has ctz 4, which is lane 2.
    if (mask) return i + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
  }
#endif
  for (; i < n; ++i)
    if (s[i] == a || s[i] == b) return i;
  return n;
}

size_t FindUnit4(const char16_t* s, size_t n, size_t from, const char16_t* units) {
  size_t i = from;
#if defined(__SSE2__)
  const __m128i v0 = _mm_set1_epi16(static_cast<short>(units[0]));
  const __m128i v1 = _mm_set1_epi16(static_cast<short>(units[1]));
  const __m128i v2 = _mm_set1_epi16(static_cast<short>(units[2]));
  const __m128i v3 = _mm_set1_epi16(static_cast<short>(units[3]));
  for (; i + 8 <= n; i += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, v0), _mm_cmpeq_epi16(v, v1)),
                             _mm_or_si128(_mm_cmpeq_epi16(v, v2), _mm_cmpeq_epi16(v, v3)));
    int mask = _mm_movemask_epi8(m);
    if (mask) return i + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
  }
#endif
  for (; i < n; ++i)
    if (s[i] == units[0] || s[i] == units[1] || s[i] == units[2] || s[i] == units[3]) return i;
  return n;
}

size_t FindInRange(const char16_t* s, size_t n, size_t from, char16_t lo, char16_t hi) {
  size_t i = from;
  const uint16_t span = static_cast<uint16_t>(hi - lo);
#if defined(__SSE2__)
  // Unsigned (c - lo) <= span, as a signed comparison of values shifted by
  // 0x8000.
  const __m128i vlo = _mm_set1_epi16(static_cast<short>(lo));
  const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
  // With lo 'a' and hi 'z', span is 25 and limit is 0x801A (-32742 as signed); 'c' gives 0x8002
  // (-32766), which is below limit and taken; '`' wraps to 0xFFFF, biased to 0x7FFF, which is not
  // taken.
  const __m128i limit = _mm_set1_epi16(static_cast<short>((span + 1) ^ 0x8000));
  for (; i + 8 <= n; i += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i d = _mm_xor_si128(_mm_sub_epi16(v, vlo), bias);
    int mask = _mm_movemask_epi8(_mm_cmplt_epi16(d, limit));
    if (mask) return i + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
  }
#endif
  for (; i < n; ++i)
    if (static_cast<uint16_t>(s[i] - lo) <= span) return i;
  return n;
}

size_t RunLength(const Program& prog, uint8_t op, uint32_t arg, const char16_t* s, size_t pos,
                 size_t limit) {
  size_t n = 0;
  switch (op) {
    case kAny:
      // kAny takes every unit, so the run is the whole limit without reading the input.
      return limit;
    case kChar:
      while (n < limit && s[pos + n] == arg) ++n;
      return n;
    case kClass: {
      const CharClass& cls = prog.Classes[arg];
      if (cls.OutsideCount)
        return FindUnit(s, pos + limit, pos, cls.Outside[0], cls.Outside[1]) - pos;
      while (n < limit && cls.Has(s[pos + n])) ++n;
      return n;
    }
    default:
      while (n < limit && TakesUnit(prog, op, arg, s[pos + n])) ++n;
      return n;
  }
}

size_t FindLiteral(const char16_t* s, size_t n, size_t from, const Literal& lit) {
  const size_t m = lit.Text.size();
  // An empty literal occurs at from itself, clamped to n.
  if (m == 0) return from <= n ? from : n;
  if (from > n || n - from < m) return n;
  const size_t last = n - m;  // the last position the literal can start at
  const char16_t* t = lit.Text.data();
  // i walks candidate positions of the anchor unit, so the literal would start at i - Anchor;
  // capping the scan at last + Anchor keeps the whole literal inside s: n 10, length 3 and Anchor
  // 1 give last 7, so anchors are sought in [from + 1, 9).
  for (size_t i = from + lit.Anchor; i <= last + lit.Anchor;) {
    i = FindUnit(s, last + lit.Anchor + 1, i, lit.Unit1, lit.Unit2);
    if (i > last + lit.Anchor) break;
    // The anchor unit is known to match.
    const char16_t* at = s + (i - lit.Anchor);
    size_t k = 0;
    if (lit.Fold)
      while (k < m && (k == lit.Anchor || Fold(at[k]) == t[k])) ++k;
    else
      while (k < m && at[k] == t[k]) ++k;
    if (k == m) return i - lit.Anchor;
    // After a mismatch, the search for the next anchor resumes one unit further on.
    ++i;
  }
  return n;
}

}  // namespace ostro::regexp

/*
 * Turns style metrics, margins and regions to and from their attribute text, and does the
 * rectangle and size arithmetic of margins. Each SetAsString builds a TZRKValueParser over the
 * text and reads it token by token with Expect calls, which throw EZRKValueSyntax on a mismatch.
 * Set, or the assignment, comes only after the last token is checked. WriteValue always gives the
 * AsString text and returns false, and ReadText always calls SetAsString and returns true, so
 * these values have only a text form.
 */
#include "dockstyles/core/ValueObjects.h"

#include "dockstyles/core/ValueParser.h"
#include "foundation/Utf.h"

using ostro::U16;

namespace {

std::u16string Num(int32_t v) {
  return U16(std::to_string(v));
}

// Scaled values are written bare and unscaled ones wrapped, so DpiIntText(12, false) gives
// noscale(12); ReadDpiIntForm reads both forms back.
std::u16string DpiIntText(int32_t base, bool scaled) {
  return scaled ? Num(base) : u"noscale(" + Num(base) + u")";
}

// An integer (scaled) or noscale "(" integer ")" (not scaled).
void ReadDpiIntForm(TZRKValueParser& p, int32_t& base, bool& scaled) {
  // A leading integer token (decimal or $ hex) means the scaled form; anything else must be the
  // identifier noscale, matched ignoring ASCII case.
  if (p.Token() == vtInteger) {
    base = p.ExpectInteger();
    scaled = true;
    return;
  }
  if (!p.IdentIs("noscale")) TZRKValueParser::Fail();
  p.Next();
  p.Expect(vtOpenRound);
  base = p.ExpectInteger();
  p.Expect(vtCloseRound);
  scaled = false;
}

// If the text ends after the first integer, all four sides get that value, so "3" yields 3,3,3,3;
// otherwise exactly three more comma-separated integers must follow, so two or three values fail.
TZRKSides ReadFourOrOne(TZRKValueParser& p) {
  TZRKSides s;
  s.Left = p.ExpectInteger();
  if (p.Token() == vtEof) return {s.Left, s.Left, s.Left, s.Left};
  p.Expect(vtComma);
  s.Top = p.ExpectInteger();
  p.Expect(vtComma);
  s.Right = p.ExpectInteger();
  p.Expect(vtComma);
  s.Bottom = p.ExpectInteger();
  p.ExpectEof();
  return s;
}

}  // namespace

TZRKStyleRect TZRKSides::AdjustRect(const TZRKStyleRect& r) const {
  // Sums are widened to 64 bits before clamping, so a side near the int32 limit saturates instead
  // of wrapping.
  TZRKStyleRect o{ClampInt32(int64_t{r.Left} + Left), ClampInt32(int64_t{r.Top} + Top),
                  ClampInt32(int64_t{r.Right} - Right), ClampInt32(int64_t{r.Bottom} - Bottom)};
  // A shrink larger than the rectangle collapses it: Left 0, Right 10 with side margins 6 and 6
  // gives Left 6, Right 4, which is raised to 6, width 0.
  if (o.Right < o.Left) o.Right = o.Left;
  if (o.Bottom < o.Top) o.Bottom = o.Top;
  return o;
}

TZRKStyleRect TZRKSides::UnadjustRect(const TZRKStyleRect& r) const {
  TZRKStyleRect o{ClampInt32(int64_t{r.Left} - Left), ClampInt32(int64_t{r.Top} - Top),
                  ClampInt32(int64_t{r.Right} + Right), ClampInt32(int64_t{r.Bottom} + Bottom)};
  // Negative margins can shrink here too, so the same collapse applies.
  if (o.Right < o.Left) o.Right = o.Left;
  if (o.Bottom < o.Top) o.Bottom = o.Top;
  return o;
}

TZRKStyleSize TZRKSides::AdjustSize(TZRKStyleSize s) const {
  // Width 10 with Left 3 and Right 9 gives max(0, -2) = 0.
  return {ClampInt32(std::max<int64_t>(0, int64_t{s.Width} - Left - Right)),
          ClampInt32(std::max<int64_t>(0, int64_t{s.Height} - Top - Bottom))};
}

TZRKStyleSize TZRKSides::UnadjustSize(TZRKStyleSize s) const {
  return {ClampInt32(std::max<int64_t>(0, int64_t{s.Width} + Left + Right)),
          ClampInt32(std::max<int64_t>(0, int64_t{s.Height} + Top + Bottom))};
}

// TZRKDpiInt

std::u16string TZRKDpiInt::AsString() const {
  return DpiIntText(FBase, FScaled);
}

void TZRKDpiInt::SetAsString(std::u16string_view text) {
  TZRKValueParser p(text);
  int32_t base;
  bool scaled;
  ReadDpiIntForm(p, base, scaled);
  p.ExpectEof();
  Set(base, scaled);
}

bool TZRKDpiInt::WriteValue(IZRKXmlNode&, std::u16string_view, std::u16string& text) const {
  text = AsString();
  return false;
}

bool TZRKDpiInt::ReadText(std::u16string_view text) {
  SetAsString(text);
  return true;
}

// TZRKDpiMargins

std::u16string TZRKDpiMargins::AsString() const {
  const TZRKSides& b = FBase;
  // Equal bases with mixed flags still take the four-form branch, since one form cannot carry
  // per-side flags; bases 2 with only rsLeft write 2,noscale(2),noscale(2),noscale(2).
  if (b.Left == b.Top && b.Left == b.Right && b.Left == b.Bottom &&
      (FScaling == AllSidesScale || FScaling == 0))
    return DpiIntText(b.Left, FScaling != 0);
  return DpiIntText(b.Left, FScaling & rsLeft) + u"," + DpiIntText(b.Top, FScaling & rsTop) + u"," +
         DpiIntText(b.Right, FScaling & rsRight) + u"," + DpiIntText(b.Bottom, FScaling & rsBottom);
}

void TZRKDpiMargins::SetAsString(std::u16string_view text) {
  TZRKValueParser p(text);
  int32_t v[4];
  bool scaled[4];
  ReadDpiIntForm(p, v[0], scaled[0]);
  // A single form sets all four sides with one scaling, so noscale(5) gives bases 5 and scaling 0.
  if (p.Token() == vtEof) {
    Set(v[0], scaled[0]);
    return;
  }
  for (int i = 1; i < 4; ++i) {
    p.Expect(vtComma);
    ReadDpiIntForm(p, v[i], scaled[i]);
  }
  p.ExpectEof();
  // Each side's flag comes from its own form; 1,noscale(2),3,4 gives rsLeft|rsRight|rsBottom.
  Set({v[0], v[1], v[2], v[3]},
      static_cast<TZRKDpiRectScalings>((scaled[0] ? rsLeft : 0) | (scaled[1] ? rsTop : 0) |
                                       (scaled[2] ? rsRight : 0) | (scaled[3] ? rsBottom : 0)));
}

bool TZRKDpiMargins::WriteValue(IZRKXmlNode&, std::u16string_view, std::u16string& text) const {
  text = AsString();
  return false;
}

bool TZRKDpiMargins::ReadText(std::u16string_view text) {
  SetAsString(text);
  return true;
}

// TZRKMargins

std::u16string TZRKMargins::AsString() const {
  const TZRKSides& s = FSides;
  if (s.Left == s.Top && s.Left == s.Right && s.Left == s.Bottom) return Num(s.Left);
  return Num(s.Left) + u"," + Num(s.Top) + u"," + Num(s.Right) + u"," + Num(s.Bottom);
}

void TZRKMargins::SetAsString(std::u16string_view text) {
  TZRKValueParser p(text);
  // Unlike DPI margins, only bare integers are accepted here; a noscale form fails.
  FSides = ReadFourOrOne(p);
}

bool TZRKMargins::WriteValue(IZRKXmlNode&, std::u16string_view, std::u16string& text) const {
  text = AsString();
  return false;
}

bool TZRKMargins::ReadText(std::u16string_view text) {
  SetAsString(text);
  return true;
}

// TZRKRegion

std::u16string TZRKRegion::AsString() const {
  // Always four numbers, even when they are equal, because SetAsString has no one-value form.
  return Num(FRect.Left) + u"," + Num(FRect.Top) + u"," + Num(FRect.Right) + u"," +
         Num(FRect.Bottom);
}

void TZRKRegion::SetAsString(std::u16string_view text) {
  TZRKValueParser p(text);
  TZRKStyleRect r;
  r.Left = p.ExpectInteger();
  p.Expect(vtComma);
  r.Top = p.ExpectInteger();
  p.Expect(vtComma);
  r.Right = p.ExpectInteger();
  p.Expect(vtComma);
  r.Bottom = p.ExpectInteger();
  p.ExpectEof();
  FRect = r;
}

bool TZRKRegion::WriteValue(IZRKXmlNode&, std::u16string_view, std::u16string& text) const {
  text = AsString();
  return false;
}

bool TZRKRegion::ReadText(std::u16string_view text) {
  SetAsString(text);
  return true;
}

/*
 * Stores a chain's text form as the content of a "filters" child element and reads it back. The
 * text goes in as a CDATA section when FitsCData allows it, and as plain text otherwise. Reading
 * takes the element's text either way, and a missing element empties the chain.
 */
#include "views/internal/ChainXml.h"

#include <algorithm>
#include <array>

namespace zrk_views {

namespace {

// The characters of windows-1251 at 0x80..0xBF (0x98 is unassigned); 0xC0..0xFF
// are U+0410..U+044F.
constexpr std::array<char16_t, 63> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E,
    0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC,
    0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// True for ASCII, for the contiguous block U+0410..U+044F, and otherwise only for a code unit
// listed in kCp1251High.
bool InCp1251(char16_t c) {
  if (c < 0x80) return true;
  if (c >= 0x0410 && c <= 0x044F) return true;
  return std::find(kCp1251High.begin(), kCp1251High.end(), c) != kCp1251High.end();
}

}  // namespace

bool FitsCData(std::u16string_view text) {
  // A "]]>" inside the text would end the CDATA section early.
  if (text.find(u"]]>") != std::u16string_view::npos) return false;
  return std::all_of(text.begin(), text.end(), InCp1251);
}

void WriteChain(IZRKXmlNode& owner, const TZRKFilterController& chain) {
  IZRKXmlElementPtr filters = owner.AppendElement(u"filters");
  const std::u16string text = chain.AsString();
  if (FitsCData(text))
    filters->AppendCDATA(text);
  else
    filters->AppendText(text);
}

void ReadChain(const IZRKXmlNode& owner, TZRKFilterController& chain) {
  IZRKXmlElementPtr filters = owner.SelectSingleNode(u"filters");
  if (filters)
    chain.SetAsString(filters->Text());
  else
    chain.Clear();
}

}  // namespace zrk_views

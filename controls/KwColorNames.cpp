/*
 * Maps colour values to names and back through two fixed tables, the basic RGB colours and the
 * system references built by Sys, with clNone handled apart. NameOf is the one lookup by value,
 * and KwColorToString and KwColorCaption share it. KwStringToColor tries names first, then a "$"
 * hexadecimal form, then a decimal number.
 */
#include "controls/KwColorNames.h"

#include "controls/KwColors.h"

#include <cctype>
#include <cstdint>

namespace {

constexpr TKwNamedColor kBasic[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},   {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF}};

// Sets the high byte to 0xFF above the index: Sys(15) is 0xFF00000F.
constexpr uint32_t Sys(uint32_t index) {
  return 0xFF000000u | index;
}
constexpr TKwNamedColor kSystem[] = {
    {"clScrollBar", Sys(0)},
    {"clBackground", Sys(1)},
    {"clActiveCaption", Sys(2)},
    {"clInactiveCaption", Sys(3)},
    {"clMenu", Sys(4)},
    {"clWindow", Sys(5)},
    {"clWindowFrame", Sys(6)},
    {"clMenuText", Sys(7)},
    {"clWindowText", Sys(8)},
    {"clCaptionText", Sys(9)},
    {"clActiveBorder", Sys(10)},
    {"clInactiveBorder", Sys(11)},
    {"clAppWorkSpace", Sys(12)},
    {"clHighlight", Sys(13)},
    {"clHighlightText", Sys(14)},
    {"clBtnFace", Sys(15)},
    {"clBtnShadow", Sys(16)},
    {"clGrayText", Sys(17)},
    {"clBtnText", Sys(18)},
    {"clInactiveCaptionText", Sys(19)},
    {"clBtnHighlight", Sys(20)},
    {"cl3DDkShadow", Sys(21)},
    {"cl3DLight", Sys(22)},
    {"clInfoText", Sys(23)},
    {"clInfoBk", Sys(24)},
    {"clHotLight", Sys(26)},
    {"clGradientActiveCaption", Sys(27)},
    {"clGradientInactiveCaption", Sys(28)},
    {"clMenuHighlight", Sys(29)},
    {"clMenuBar", Sys(30)},
};

// Linear search with clNone checked first; null for a value in neither table.
const char* NameOf(uint32_t value) {
  if (value == kKwNoColor) return "clNone";
  for (const TKwNamedColor& c : kBasic)
    if (c.Value == value) return c.Name;
  for (const TKwNamedColor& c : kSystem)
    if (c.Value == value) return c.Name;
  return nullptr;
}

}  // namespace

std::span<const TKwNamedColor> KwBasicColors() {
  return kBasic;
}
std::span<const TKwNamedColor> KwSystemColors() {
  return kSystem;
}

QString KwColorToString(uint32_t value) {
  if (const char* name = NameOf(value)) return QString::fromLatin1(name);
  // A value without a name, such as 0x123456, becomes "$00123456": eight zero-padded digits,
  // upper-cased.
  return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QString KwColorCaption(uint32_t value) {
  // Skips the two characters of "cl": "clBtnFace" gives "BtnFace".
  if (const char* name = NameOf(value)) return QString::fromLatin1(name + 2);
  return KwColorToString(value);
}

bool KwStringToColor(const QString& text, uint32_t& value) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  // A name matches in full or without its first two characters, in any case, so "RED", "clred" and
  // "Red" all give 0x0000FF.
  auto matches = [&t](const char* name) {
    const QString full = QString::fromLatin1(name);
    return t.compare(full, Qt::CaseInsensitive) == 0 ||
           t.compare(full.mid(2), Qt::CaseInsensitive) == 0;
  };
  if (matches("clNone")) {
    value = kKwNoColor;
    return true;
  }
  for (auto list : {KwBasicColors(), KwSystemColors()})
    for (const TKwNamedColor& c : list)
      if (matches(c.Name)) {
        value = c.Value;
        return true;
      }
  bool ok = false;
  if (t.startsWith(u'$')) {
    const QStringView digits = QStringView(t).mid(1);
    // At most eight characters, each a hexadecimal digit, so a sign, a space or an "x" after the
    // "$" is refused before toUInt sees it.
    if (digits.isEmpty() || digits.size() > 8) return false;
    for (QChar c : digits)
      if (!isxdigit(c.toLatin1())) return false;
    const uint32_t read = digits.toUInt(&ok, 16);
    if (!ok) return false;
    value = read;
    return true;
  }
  const qlonglong number = t.toLongLong(&ok, 10);
  // Negative numbers down to INT32_MIN are kept as their 32-bit pattern: "-1" gives 0xFFFFFFFF.
  if (!ok || number < INT32_MIN || number > UINT32_MAX) return false;
  value = static_cast<uint32_t>(number);
  return true;
}

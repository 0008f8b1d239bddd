// Colour values by name, as the platform writes a colour as text: "clRed",
// "clNone", "clBtnFace" for the named values, "$00BBGGRR" for any other.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

struct TKwNamedColor {
  const char* Name;  // with its "cl" prefix
  uint32_t Value;
};

// The sixteen basic colours, black to white, in the platform's order.
std::span<const TKwNamedColor> KwBasicColors();
// The system colours (values $FF0000nn, nn the system colour index), in
// index order.
std::span<const TKwNamedColor> KwSystemColors();

// The name of a value ("clNone", "clRed", "clBtnFace"), or "$" and eight
// upper-case hexadecimal digits for a value without a name.
QString KwColorToString(uint32_t value);
// Reads what KwColorToString writes; names are compared without regard to
// case and may come without their "cl". Also takes a decimal number. False
// for anything else (value is then unchanged).
bool KwStringToColor(const QString& text, uint32_t& value);
// A name for people: the name without its leading "cl" ("Red", "BtnFace",
// "None"), the hexadecimal form for a value without a name.
QString KwColorCaption(uint32_t value);

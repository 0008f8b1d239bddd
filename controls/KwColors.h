// Colour values as the log and the views store them (0x00BBGGRR, a system
// colour reference with 0xFF in the high byte, or clNone) turned into Qt
// colours that follow the running palette.
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

// The colour value that means "no colour".
inline constexpr uint32_t kKwNoColor = 0x1FFFFFFF;

// The colour a value stands for: RGB values as they are, system colour
// references as the palette's matching role (the classic defaults where the
// palette has none); kKwNoColor gives an invalid QColor.
QColor KwColorFromValue(uint32_t value, const QPalette& palette);
// 0x00BBGGRR for a colour.
uint32_t KwValueFromColor(const QColor& color);
// Black or white, whichever reads better on background.
QColor KwReadableTextOn(const QColor& background);

// System colours: a colour value whose high byte is 0xFF names a system colour
// by the index in its low byte. This platform has no live colour scheme, so
// the classic defaults stand for the current values.
#pragma once

#include <cstdint>

namespace ostro::platform {

// The RGB value (0x00BBGGRR) a colour stands for: system colour references
// become their RGB value, every other value is returned unchanged.
uint32_t ResolveColor(uint32_t color);

}  // namespace ostro::platform

// Process and thread identity.
#pragma once

#include <cstdint>

namespace ostro::platform {

uint32_t CurrentProcessId();
// The kernel's id of the calling thread (as ps -L shows it).
uint32_t CurrentThreadId();

}  // namespace ostro::platform

// Symbolic names of the standard window-message identifiers, for
// SendWindowMessage.
#pragma once

#include <cstdint>
#include <string>

namespace ostro::logmsg {

// The identifier's name, or "Unknown or Custom Message (" number ")".
std::u16string WindowMessageName(uint32_t message);

}  // namespace ostro::logmsg

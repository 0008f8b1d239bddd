// The name of this machine, as a producer stamps it into each message.
#pragma once

#include <string>
#include <string_view>

namespace ostro::platform {

// The machine's short name: the host name up to its first dot, cut to 15
// characters (the name is read into a buffer of 16 characters, the
// terminator included; cutting rather than failing keeps a long host name
// recognisable, as the short machine name of other systems is formed).
// "(Unknown)" when the host name cannot be read or is empty.
std::u16string CurrentComputerName();

// The rule above applied to a host name.
std::u16string ShortComputerName(std::string_view hostName);

}  // namespace ostro::platform

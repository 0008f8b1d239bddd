// The name of the user running this process, as a producer stamps it into
// each message.
#pragma once

#include <string>
#include <string_view>

namespace ostro::platform {

// The text used when a name cannot be read.
inline constexpr char16_t kUnknownName[] = u"(Unknown)";

// The account name of the effective user. A name is read into a buffer of 63
// characters, the terminator included: a longer name, or a user with no
// account entry, gives "(Unknown)".
std::u16string CurrentUserName();

// The buffer rule above: the name when it and its terminator fit into
// bufferChars characters and it is not empty, else "(Unknown)".
std::u16string NameThatFits(std::string_view utf8Name, size_t bufferChars);

}  // namespace ostro::platform

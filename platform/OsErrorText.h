// Message texts for system error codes: the C library's text for an errno
// value, and a table of the common HRESULT codes.
#pragma once

#include <cstdint>
#include <string>

namespace ostro::platform {

// strerror text for the code ("Unknown error N" for codes the C library does
// not know). Never fails.
std::string OsErrorText(int code);

// The text of a common HRESULT; a Win32 error wrapped in an HRESULT
// (facility 7) is described through the matching errno text where there is
// one; anything else reads "Unknown error 0x" and eight hex digits.
std::string HResultText(uint32_t hresult);

}  // namespace ostro::platform

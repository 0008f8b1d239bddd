/*
 * Reads the host name and shortens it to the machine's short name, falling back to kUnknownName on
 * failure or an empty result.
 */
#include "platform/ComputerName.h"

#include <unistd.h>

#include <climits>
#include <cstring>

#include "foundation/Utf.h"
#include "platform/UserName.h"

namespace ostro::platform {

std::u16string ShortComputerName(std::string_view hostName) {
  constexpr size_t kBufferChars = 16;
  hostName = hostName.substr(0, hostName.find('.'));
  std::u16string name = Utf8ToUtf16Lossy(hostName);
  // The name is cut to 15 UTF-16 units. Dropping a trailing high surrogate can leave 14.
  if (name.size() > kBufferChars - 1) {
    name.resize(kBufferChars - 1);
    // Never leave half of a surrogate pair.
    if (name.back() >= 0xD800 && name.back() <= 0xDBFF) name.pop_back();
  }
  if (name.empty()) return kUnknownName;
  return name;
}

std::u16string CurrentComputerName() {
  char host[HOST_NAME_MAX + 1] = {};
  // Passing one byte less than the buffer keeps a final zero even when the name is cut, and
  // strnlen stays within the buffer.
  if (::gethostname(host, sizeof host - 1) != 0) return kUnknownName;
  return ShortComputerName(std::string_view(host, ::strnlen(host, sizeof host)));
}

}  // namespace ostro::platform

/*
 * Reads the effective user's account name and converts it to UTF-16, with "(Unknown)" standing in
 * when it cannot be read or does not fit.
 */
#include "platform/UserName.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "foundation/Utf.h"

namespace ostro::platform {

std::u16string NameThatFits(std::string_view utf8Name, size_t bufferChars) {
  std::u16string name = Utf8ToUtf16Lossy(utf8Name);
  // Length is counted in UTF-16 units after conversion: with 63, a 62-unit name fits and a 63-unit
  // one does not.
  if (name.empty() || name.size() + 1 > bufferChars) return kUnknownName;
  return name;
}

std::u16string CurrentUserName() {
  constexpr size_t kBufferChars = 63;
  std::vector<char> buffer(1024);
  for (;;) {
    passwd entry;
    passwd* found = nullptr;
    int rc = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
    // On ERANGE the buffer doubles, up to 1 MiB, and the lookup is repeated.
    if (rc == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (rc != 0 || !found || !found->pw_name) return kUnknownName;
    return NameThatFits(found->pw_name, kBufferChars);
  }
}

}  // namespace ostro::platform

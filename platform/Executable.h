// The running program's file.
#pragma once

#include <string>

namespace ostro::platform {

// The full path of the running executable (UTF-8); empty when it cannot be
// read.
std::string ExecutablePath();

// The file-name part of that path ("ostrolog-record"), the name a producer
// uses as its application name; the program's invocation name when the path
// cannot be read.
std::u16string ExecutableFileName();

}  // namespace ostro::platform

// The log stream reader: any bytes must give messages and then, at most, one
// EZRKLogException; never a crash or a hang.
#include <cstdint>
#include <cstdlib>

#include "foundation/Stream.h"
#include "logmsg/LogStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ostro::ViewStream in(data, size);
  try {
    TZRKLogStreamReader reader(in);
    int32_t read = 0;
    while (!reader.AtEnd()) {
      auto m = reader.Next();
      if (!m) std::abort();
      ++read;
    }
    if (read != reader.Count()) std::abort();
  } catch (const EZRKLogException&) {
  }
  return 0;
}

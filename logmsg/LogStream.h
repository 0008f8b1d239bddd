// Writing the log stream: the whole content of a ".lgl" file, and of a saved
// log. Reading it is logmsg/logfile/LogStreamReader.h.
//
//   offset 0   6 bytes  "ZRKLOG"
//   offset 6   int32    number of messages
//   offset 10  8 bytes  reserved, written as zeros, skipped when reading
//   offset 18  rest     one zlib stream (default level) that inflates to the
//                       encoded messages one after another, in list order
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "foundation/Stream.h"
#include "logmsg/LogMessage.h"

inline constexpr size_t kLogStreamHeaderSize = 18;

// Writes the header and the compressed encodings of count messages, message(i)
// giving the i-th, at the stream's position. A stream that refuses bytes fails
// with "Message write error".
void SaveLogStream(ostro::Stream& out, size_t count,
                   const std::function<const TZRKLogMessage&(size_t)>& message);

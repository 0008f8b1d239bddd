// The log stream: the whole content of a ".lgl" file, and of a saved log.
//
//   offset 0   6 bytes  "ZRKLOG"
//   offset 6   int32    number of messages
//   offset 10  8 bytes  reserved, written as zeros, skipped when reading
//   offset 18  rest     one zlib stream (default level) that inflates to the
//                       encoded messages one after another, in list order
//
// Failures are EZRKLogException with the texts a user sees: "Corrupted log
// stream" for a stream that is not a log stream at all, the decompressor's own
// text for a broken body, "Message read error" / "Message write error" for a
// message that cannot be read or written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/Stream.h"
#include "logmsg/LogMessage.h"

inline constexpr size_t kLogStreamHeaderSize = 18;

// Bytes from malloc, uninitialised when allocated: an inflated body can be
// hundreds of megabytes and need not be zeroed first.
struct ZRKFreeDeleter {
  void operator()(uint8_t* p) const;
};
using ZRKByteBuffer = std::unique_ptr<uint8_t, ZRKFreeDeleter>;

// Writes the header and the compressed encodings of count messages, message(i)
// giving the i-th, at the stream's position. A stream that refuses bytes fails
// with "Message write error".
void SaveLogStream(ostro::Stream& out, size_t count,
                   const std::function<const TZRKLogMessage&(size_t)>& message);

// Reads a log stream. The constructor checks the header and inflates the whole
// body before any message is decoded, so a broken body fails before a caller
// has changed anything; Next() then decodes the messages one by one straight
// from the inflated bytes.
class TZRKLogStreamReader {
 public:
  // Reads from the stream's position to its end. Throws "Corrupted log stream"
  // when the header is not one (wrong magic, cut short, negative count), the
  // decompressor's text when the body does not inflate.
  explicit TZRKLogStreamReader(ostro::Stream& in);
  ~TZRKLogStreamReader();
  TZRKLogStreamReader(const TZRKLogStreamReader&) = delete;
  TZRKLogStreamReader& operator=(const TZRKLogStreamReader&) = delete;

  // The count the header announces.
  int32_t Count() const { return FCount; }
  // How many messages Next() has returned.
  int32_t Index() const { return FIndex; }
  bool AtEnd() const { return FIndex >= FCount; }
  // The size of the inflated body.
  size_t BodySize() const { return FBodySize; }

  // Decodes the next message. Throws "Message read error" when it cannot be
  // read, including a body that ends before Count() messages; the reader is
  // then at its end. Calling it at the end is the same failure.
  std::unique_ptr<TZRKLogMessage> Next();

 private:
  ZRKByteBuffer FBody;
  size_t FBodySize = 0;
  size_t FPos = 0;
  int32_t FCount = 0;
  int32_t FIndex = 0;
  TZRKLogMessage::IdentityPool FPool;
};

// Inflates one zlib stream held in memory; the pieces the reader and the
// benchmarks share. Throws EZRKLogException with the decompressor's text.
ZRKByteBuffer InflateLogBody(const uint8_t* data, size_t size, size_t* inflatedSize);

// Reads a log stream: the "ZRKLOG" header (magic, message count, reserved
// bytes), then the body in one of two forms, told apart by its first bytes:
//
//   compressed  one zlib stream that inflates to the message encodings, one
//               after another (what the console saves as a ".lgl" file)
//   plain       the message encodings as they are, not compressed (what a
//               producer's binary file layout writes; its header counts 0)
//
// The body is read as it arrives: a worker thread inflates (or reads) it into
// a few fixed buffers while the calling thread decodes messages out of them,
// so memory is the messages plus a fixed window, never the whole body. Before
// bytes are gathered for a message, the sizes it declares are checked against
// what the rest of the input can still inflate to.
//
// A damaged body gives every message before the damage, then the error:
// Next() returns null, Damaged() is true, Error() holds the text and Index()
// the number of messages read. Damage is: broken compressed data or a bad
// checksum (the decompressor's text), a body that stops early
// ("unexpected end of compressed data"), bytes that are not a message or a
// message cut short ("Message read error"), a body that ends before the count
// of the header ("Message read error") or holds more messages than it
// (kMoreMessagesText), data after the compressed stream (kDataAfterBodyText).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Stream.h"
#include "logmsg/LogMessage.h"

namespace ostro::logfile {
class BodyInput;
class ChunkPipe;
class WholeBody;
}  // namespace ostro::logfile

inline constexpr char kCorruptedLogStreamText[] = "Corrupted log stream";
inline constexpr char kMessageReadErrorText[] = "Message read error";
inline constexpr char kUnexpectedEndText[] = "unexpected end of compressed data";
inline constexpr char kMoreMessagesText[] = "The log holds more messages than its header announces";
inline constexpr char kDataAfterBodyText[] = "Unexpected data after the compressed messages";

struct TZRKLogReadOptions {
  // Lets ReadAll() inflate a compressed body of at most this many bytes whole
  // with libdeflate (when the program has it) and decode it on two threads.
  // libdeflate inflates in about a third of zlib's time, but the whole body
  // takes fresh memory (given back as it is decoded), which costs more than
  // that where page faults are dear; the stream needs none. 0, the default,
  // keeps every body on the stream.
  uint64_t WholeInflateLimit = 0;
};

class TZRKLogStreamReader {
 public:
  using TZRKMessageList = std::vector<std::unique_ptr<TZRKLogMessage>>;

  // Reads and checks the header at the stream's position: a stream that is not
  // a log stream (other magic, header cut short, negative count) throws
  // EZRKLogException "Corrupted log stream". The body is read from there to
  // the stream's end; the stream must outlive the reader and is not to be
  // touched while it reads.
  explicit TZRKLogStreamReader(ostro::Stream& in, TZRKLogReadOptions options = {});
  ~TZRKLogStreamReader();
  TZRKLogStreamReader(const TZRKLogStreamReader&) = delete;
  TZRKLogStreamReader& operator=(const TZRKLogStreamReader&) = delete;

  // The count the header announces (0 in the plain form, which has none).
  int32_t Count() const { return FCount; }
  bool Plain() const { return FPlain; }

  // The next message, or null at the end of the body or at damage.
  std::unique_ptr<TZRKLogMessage> Next();
  // Appends every message still to come to out; ends like Next().
  void ReadAll(TZRKMessageList& out);

  // No message follows (the body ended, or damage was found).
  bool AtEnd() const { return FDone; }
  bool Damaged() const { return !FError.empty(); }
  const std::string& Error() const { return FError; }
  // How many messages have been read: at damage, the index of the message at
  // which reading stopped.
  int64_t Index() const { return FIndex; }

 private:
  bool RefusedAtOnce();
  void Start();
  void StopWorker();
  bool NextChunk();
  void Advance(size_t n);
  bool Pull(std::vector<uint8_t>& to, size_t most);
  std::unique_ptr<TZRKLogMessage> Decode(const uint8_t* data, size_t size);
  std::unique_ptr<TZRKLogMessage> Assemble();
  std::unique_ptr<TZRKLogMessage> AssembleLarge(size_t headLength, uint32_t dataLength);
  std::unique_ptr<TZRKLogMessage> AtBodyEnd(bool insideMessage);
  std::unique_ptr<TZRKLogMessage> Damage(std::string text);
  void Conclude(const std::string& bodyError);
  bool ReadWhole(TZRKMessageList& out);
  void DecodeWhole(ostro::logfile::WholeBody& body, TZRKMessageList& out);

  ostro::Stream& FIn;
  TZRKLogReadOptions FOptions;
  int32_t FCount = 0;
  bool FPlain = false;
  bool FStarted = false;
  bool FDone = false;
  std::string FError;
  int64_t FIndex = 0;

  // The body: in memory (memory streams), or read from the stream after the
  // bytes in FPrefix.
  const uint8_t* FMemory = nullptr;
  int64_t FBodySize = -1;  // -1: unknown
  std::vector<uint8_t> FPrefix;
  std::vector<uint8_t> FCompressedCopy;  // a body read whole for libdeflate
  // The most bytes the body can inflate to.
  uint64_t FBodyLimit = UINT64_MAX;

  std::unique_ptr<ostro::logfile::BodyInput> FInput;
  std::unique_ptr<ostro::logfile::ChunkPipe> FPipe;
  std::thread FWorker;
  const uint8_t* FHeld = nullptr;  // the pipe buffer being decoded
  const uint8_t* FCur = nullptr;
  const uint8_t* FEnd = nullptr;
  uint64_t FBodyPos = 0;  // the body offset of FCur
  std::string FPipeError;
  std::vector<uint8_t> FAssembly;  // a message that spans buffers
  TZRKLogMessage::IdentityPool FPool;
};

#include "logmsg/logfile/LogStreamReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "logmsg/logfile/internal/BodyInput.h"
#include "logmsg/logfile/internal/BodyProducers.h"
#include "logmsg/logfile/internal/ChunkPipe.h"
#include "logmsg/logfile/internal/EncodingScan.h"
#include "logmsg/logfile/internal/WholeBody.h"

using ostro::logfile::BodyInput;
using ostro::logfile::ChunkPipe;
using ostro::logfile::EncodingScan;
using ostro::logfile::ScanEncoding;
using ostro::logfile::WholeBody;

namespace {

constexpr uint8_t kMagic[6] = {'Z', 'R', 'K', 'L', 'O', 'G'};
constexpr uint8_t kMarker[4] = {'Z', 'R', 'K', 'L'};
constexpr size_t kHeaderSize = 18;
// The window: this many buffers of this size between the two threads. Big
// enough that handing buffers over costs nothing next to filling them.
constexpr size_t kChunkSize = 512 * 1024;
constexpr size_t kChunkCount = 4;
// Deflate turns one byte into at most 1032: what a compressed body of n bytes
// can inflate to, with room to spare.
constexpr uint64_t kMaxInflation = 1040;
// Messages with at least this much data that span buffers have their data
// gathered straight into their storage, not copied twice.
constexpr uint32_t kLargeData = 64 * 1024;
// A data part is reserved whole up to this size; beyond it grows with the
// bytes that really arrive, so a declared size alone never sizes memory.
constexpr size_t kDataReserveLimit = 1024 * 1024;
// The output room given to libdeflate: this many times the compressed size,
// at least kWholeMinRoom. A body that needs more (or a crafted one that
// inflates to zeros) goes the streaming way instead.
constexpr uint64_t kWholeRatio = 64;
constexpr uint64_t kWholeMinRoom = 16 * 1024 * 1024;
// What is read of a stream's body before anything else: enough to tell the
// form and to see that a compressed body starts with a message.
constexpr size_t kPrefixSize = 64 * 1024;
// Decoders give the inflated pages they are done with back in steps of this
// (a huge page, which is then given back whole).
constexpr size_t kReleaseStep = 2 * 1024 * 1024;

[[noreturn]] void Corrupted() {
  throw EZRKLogException(kCorruptedLogStreamText);
}

size_t ReadFully(ostro::Stream& in, uint8_t* to, size_t n) {
  size_t got = 0;
  while (got < n) {
    size_t k = in.Read(to + got, n - got);
    if (k == 0) break;
    got += k;
  }
  return got;
}

// What the first bytes of a compressed body inflate to.
enum class BodyStart { Message, NotAMessage, Unknown };

// Inflates the first four bytes of the body from its first compressed bytes:
// a body of zeros, or any other that does not start with a message, is told
// before a thread or a buffer is made. Unknown when zlib gives fewer bytes
// (broken or short data, an empty log): the stream then tells what is wrong.
BodyStart FirstBytes(const uint8_t* data, size_t size) {
  z_stream z;
  std::memset(&z, 0, sizeof z);
  if (inflateInit(&z) != Z_OK) return BodyStart::Unknown;
  uint8_t out[4];
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
  z.next_out = out;
  z.avail_out = sizeof out;
  int rc = Z_OK;
  while (z.avail_out > 0 && rc == Z_OK) rc = inflate(&z, Z_NO_FLUSH);
  const size_t got = sizeof out - z.avail_out;
  inflateEnd(&z);
  if (got < sizeof out) return BodyStart::Unknown;
  return std::memcmp(out, kMarker, sizeof out) == 0 ? BodyStart::Message : BodyStart::NotAMessage;
}

}  // namespace

TZRKLogStreamReader::TZRKLogStreamReader(ostro::Stream& in, TZRKLogReadOptions options)
    : FIn(in), FOptions(options) {
  uint8_t header[kHeaderSize];
  const size_t got = ReadFully(in, header, sizeof header);
  if (got < sizeof header || std::memcmp(header, kMagic, sizeof kMagic) != 0) Corrupted();
  FCount = static_cast<int32_t>(uint32_t{header[6]} | uint32_t{header[7]} << 8 |
                                uint32_t{header[8]} << 16 | uint32_t{header[9]} << 24);
  if (FCount < 0) Corrupted();

  // Memory streams are read in place; other streams from where they stand.
  const uint8_t* base = nullptr;
  if (auto* mem = dynamic_cast<ostro::MemoryStream*>(&in))
    base = mem->Data();
  else if (auto* view = dynamic_cast<ostro::ViewStream*>(&in))
    base = view->Data();
  int64_t pos = -1, end = -1;
  try {
    pos = in.Position();
    end = in.Size();
  } catch (const ostro::StreamError&) {
    pos = end = -1;  // not seekable: read to the end, size unknown
  }
  if (pos >= 0 && end >= 0) FBodySize = end > pos ? end - pos : 0;
  uint8_t first[4] = {};
  size_t firstSize = 0;
  if (base && FBodySize >= 0) {
    FMemory = base + pos;
    in.SetPosition(pos + FBodySize);
    firstSize = static_cast<size_t>(std::min<int64_t>(4, FBodySize));
    std::memcpy(first, FMemory, firstSize);
  } else {
    FPrefix.resize(kPrefixSize);
    FPrefix.resize(ReadFully(in, FPrefix.data(), kPrefixSize));
    firstSize = std::min<size_t>(4, FPrefix.size());
    std::memcpy(first, FPrefix.data(), firstSize);
  }
  // The plain form starts with a message's marker, which can never begin a
  // zlib stream; a body of nothing at all under a count of 0 is a plain file
  // that has no message yet.
  FPlain =
      (firstSize == 4 && std::memcmp(first, kMarker, 4) == 0) || (firstSize == 0 && FCount == 0);
  if (FBodySize >= 0) {
    const uint64_t size = static_cast<uint64_t>(FBodySize);
    FBodyLimit = FPlain ? size : size * kMaxInflation + 1024;
  }
}

TZRKLogStreamReader::~TZRKLogStreamReader() {
  StopWorker();
}

void TZRKLogStreamReader::StopWorker() {
  if (FPipe) {
    if (FHeld) FPipe->Release(FHeld);
    FHeld = nullptr;
    FPipe->Stop();
  }
  if (FWorker.joinable()) FWorker.join();
}

// A compressed body that does not start with a message is damaged at its
// first message; that is told from the first bytes alone.
bool TZRKLogStreamReader::RefusedAtOnce() {
  if (FPlain) return false;
  const uint8_t* first = FMemory ? FMemory : FPrefix.data();
  const size_t size =
      FMemory ? static_cast<size_t>(std::min<int64_t>(FBodySize, kPrefixSize)) : FPrefix.size();
  if (FirstBytes(first, size) != BodyStart::NotAMessage) return false;
  FStarted = true;
  Damage(kMessageReadErrorText);
  return true;
}

void TZRKLogStreamReader::Start() {
  FStarted = true;
  if (FPlain && FMemory) {
    // Decoded in place: the whole body is the one buffer.
    FCur = FMemory;
    FEnd = FMemory + FBodySize;
    return;
  }
  if (!FInput) {
    if (FMemory)
      FInput = std::make_unique<BodyInput>(FMemory, static_cast<size_t>(FBodySize));
    else
      FInput = std::make_unique<BodyInput>(FIn, std::move(FPrefix), FBodySize);
  }
  FPipe = std::make_unique<ChunkPipe>(kChunkSize, kChunkCount);
  BodyInput* input = FInput.get();
  ChunkPipe* pipe = FPipe.get();
  if (FPlain)
    FWorker = std::thread([input, pipe] { ostro::logfile::CopyBody(*input, *pipe); });
  else
    FWorker = std::thread([input, pipe] { ostro::logfile::InflateBody(*input, *pipe); });
}

bool TZRKLogStreamReader::NextChunk() {
  if (!FPipe) return false;
  if (FHeld) FPipe->Release(FHeld);
  FHeld = nullptr;
  const uint8_t* data;
  size_t size;
  if (!FPipe->Take(data, size)) {
    FPipeError = FPipe->Error();
    return false;
  }
  FHeld = FCur = data;
  FEnd = data + size;
  return true;
}

void TZRKLogStreamReader::Advance(size_t n) {
  FCur += n;
  FBodyPos += n;
}

bool TZRKLogStreamReader::Pull(std::vector<uint8_t>& to, size_t most) {
  while (FCur == FEnd)
    if (!NextChunk()) return false;
  const size_t n = std::min(most, static_cast<size_t>(FEnd - FCur));
  to.insert(to.end(), FCur, FCur + n);
  Advance(n);
  return true;
}

std::unique_ptr<TZRKLogMessage> TZRKLogStreamReader::Decode(const uint8_t* data, size_t size) {
  auto m = std::make_unique<TZRKLogMessage>(TZRKLogMessage::BlankTag{});
  // The scan found the encoding complete, so the decoder takes all of it.
  if (m->DecodeFrom(data, size, &FPool) != size) return nullptr;
  return m;
}

std::unique_ptr<TZRKLogMessage> TZRKLogStreamReader::Damage(std::string text) {
  FError = std::move(text);
  FDone = true;
  StopWorker();
  return nullptr;
}

void TZRKLogStreamReader::Conclude(const std::string& bodyError) {
  if (!bodyError.empty()) {
    Damage(bodyError);
  } else if (FIndex < FCount) {
    Damage(kMessageReadErrorText);  // the body ended before the count
  } else if (FIndex > FCount && !(FPlain && FCount == 0)) {
    Damage(kMoreMessagesText);
  } else {
    FDone = true;
    StopWorker();
  }
}

std::unique_ptr<TZRKLogMessage> TZRKLogStreamReader::AtBodyEnd(bool insideMessage) {
  // A message cut short by the end of a sound zlib stream is the message's
  // damage, whatever follows the stream.
  if (insideMessage && (FPipeError.empty() || FPipeError == kDataAfterBodyText))
    return Damage(kMessageReadErrorText);
  Conclude(FPipeError);
  return nullptr;
}

std::unique_ptr<TZRKLogMessage> TZRKLogStreamReader::Next() {
  if (FDone) return nullptr;
  if (!FStarted) {
    if (RefusedAtOnce()) return nullptr;
    Start();
  }
  for (;;) {
    if (FCur == FEnd) {
      if (!NextChunk()) return AtBodyEnd(false);
      continue;
    }
    const EncodingScan s = ScanEncoding(FCur, static_cast<size_t>(FEnd - FCur));
    if (s.state == EncodingScan::NotAMessage) return Damage(kMessageReadErrorText);
    if (s.state == EncodingScan::Incomplete) return Assemble();
    auto m = Decode(FCur, s.length);
    if (!m) return Damage(kMessageReadErrorText);
    Advance(s.length);
    ++FIndex;
    return m;
  }
}

// A message that runs past the end of the buffer: its bytes are gathered as
// they arrive, never more than it declares and never beyond what the body
// can still hold.
std::unique_ptr<TZRKLogMessage> TZRKLogStreamReader::Assemble() {
  const uint64_t start = FBodyPos;
  FAssembly.assign(FCur, FEnd);
  Advance(static_cast<size_t>(FEnd - FCur));
  auto done = [this] {
    if (FAssembly.capacity() > 4 * kChunkSize)
      std::vector<uint8_t>().swap(FAssembly);
    else
      FAssembly.clear();
  };
  for (;;) {
    const EncodingScan s = ScanEncoding(FAssembly.data(), FAssembly.size());
    if (s.state == EncodingScan::NotAMessage) {
      done();
      return Damage(kMessageReadErrorText);
    }
    if (s.state == EncodingScan::Complete) {
      auto m = Decode(FAssembly.data(), s.length);
      done();
      if (!m) return Damage(kMessageReadErrorText);
      ++FIndex;
      return m;
    }
    if (s.need > FBodyLimit - start) {
      done();
      return Damage(kMessageReadErrorText);  // declares more than can arrive
    }
    if (s.headKnown && s.dataLength >= kLargeData) return AssembleLarge(s.headLength, s.dataLength);
    if (!Pull(FAssembly, s.need - FAssembly.size())) {
      done();
      return AtBodyEnd(true);
    }
  }
}

// A large data part is gathered straight into the message's storage; the head
// before it is decoded as a message without data.
std::unique_ptr<TZRKLogMessage> TZRKLogStreamReader::AssembleLarge(size_t headLength,
                                                                   uint32_t dataLength) {
  std::vector<uint8_t> head(FAssembly.begin(), FAssembly.begin() + headLength);
  std::memset(head.data() + headLength - 4, 0, 4);
  std::vector<uint8_t> data;
  data.reserve(std::min<size_t>(dataLength, kDataReserveLimit));
  data.insert(data.end(), FAssembly.begin() + headLength, FAssembly.end());
  std::vector<uint8_t>().swap(FAssembly);
  auto m = Decode(head.data(), head.size());
  if (!m) return Damage(kMessageReadErrorText);
  while (data.size() < dataLength)
    if (!Pull(data, dataLength - data.size())) return AtBodyEnd(true);
  if (data.capacity() - data.size() > data.size() / 8) data.shrink_to_fit();
  m->Storage() = ostro::MemoryStream(std::move(data));
  m->Storage().SetPosition(0);
  ++FIndex;
  return m;
}

void TZRKLogStreamReader::ReadAll(TZRKMessageList& out) {
  if (FDone) return;
  if (!FStarted && (RefusedAtOnce() || ReadWhole(out))) return;
  // The count is the file's word only: reserve no more than the body could
  // hold even at a few bytes a message.
  if (FBodySize >= 0) {
    const uint64_t plausible = static_cast<uint64_t>(FBodySize) / 8 + 1024;
    out.reserve(out.size() + static_cast<size_t>(std::min<uint64_t>(FCount, plausible)));
  }
  while (auto m = Next()) out.push_back(std::move(m));
}

// The fast path: libdeflate inflates the compressed body whole, then two
// threads decode halves of it. Anything unusual (no libdeflate, a body too big
// or not sound, one that does not start with a message) returns false before
// a message is read, and the body is streamed instead, which finds and places
// the damage.
bool TZRKLogStreamReader::ReadWhole(TZRKMessageList& out) {
  if (FPlain || !WholeBody::Available() || FBodySize <= 0 ||
      static_cast<uint64_t>(FBodySize) > FOptions.WholeInflateLimit)
    return false;
  const uint8_t* compressed = FMemory;
  size_t size = static_cast<size_t>(FBodySize);
  if (!compressed) {
    FCompressedCopy = std::move(FPrefix);
    const size_t had = FCompressedCopy.size();
    FCompressedCopy.resize(size);
    FCompressedCopy.resize(had + ReadFully(FIn, FCompressedCopy.data() + had, size - had));
    size = FCompressedCopy.size();
    compressed = FCompressedCopy.data();
    // From here on a fallback streams the copy.
    FInput = std::make_unique<BodyInput>(compressed, size);
  }
  const uint64_t room =
      std::min<uint64_t>(FBodyLimit, std::max<uint64_t>(kWholeMinRoom, size * kWholeRatio));
  WholeBody body;
  size_t consumed = 0;
  if (!body.Inflate(compressed, size, static_cast<size_t>(room), &consumed)) return false;
  const bool dataAfter = consumed < size;
  FStarted = true;
  std::vector<uint8_t>().swap(FCompressedCopy);
  DecodeWhole(body, out);
  if (FDone) return true;
  Conclude(dataAfter ? kDataAfterBodyText : "");
  return true;
}

void TZRKLogStreamReader::DecodeWhole(WholeBody& body, TZRKMessageList& out) {
  const uint8_t* b = body.Data();
  const size_t size = body.Size();
  // One pass over the counts finds where the messages end (or the first one
  // that does not decode) and a message boundary near the middle.
  size_t pos = 0, mid = 0;
  int64_t total = 0, firstHalf = 0;
  bool broken = false;
  while (pos < size) {
    const EncodingScan s = ScanEncoding(b + pos, size - pos);
    if (s.state != EncodingScan::Complete) {
      broken = true;
      break;
    }
    if (mid == 0 && pos >= size / 2) {
      mid = pos;
      firstHalf = total;
    }
    pos += s.length;
    ++total;
  }
  if (mid == 0) {
    mid = pos;
    firstHalf = total;
  }
  // Appends the messages of b[from, to) to list, giving the inflated pages
  // back behind itself.
  auto decodeRange = [&body, b](size_t from, size_t to, TZRKMessageList& list,
                                TZRKLogMessage::IdentityPool& pool) {
    size_t released = from;
    for (size_t at = from; at < to;) {
      const size_t length = ScanEncoding(b + at, to - at).length;
      auto m = std::make_unique<TZRKLogMessage>(TZRKLogMessage::BlankTag{});
      m->DecodeFrom(b + at, length, &pool);
      list.push_back(std::move(m));
      at += length;
      if (at - released >= kReleaseStep) released = body.Release(released, at);
    }
  };
  const size_t before = out.size();
  out.reserve(before + static_cast<size_t>(total));
  TZRKMessageList second;
  second.reserve(static_cast<size_t>(total - firstHalf));
  std::exception_ptr secondFailure;
  std::thread worker;
  if (mid < pos) {
    worker = std::thread([&] {
      try {
        TZRKLogMessage::IdentityPool pool;
        decodeRange(mid, pos, second, pool);
      } catch (...) {
        secondFailure = std::current_exception();
      }
    });
  }
  std::exception_ptr firstFailure;
  try {
    decodeRange(0, mid, out, FPool);
  } catch (...) {
    firstFailure = std::current_exception();
  }
  if (worker.joinable()) worker.join();
  if (firstFailure || secondFailure) {
    out.resize(before);
    std::rethrow_exception(firstFailure ? firstFailure : secondFailure);
  }
  for (auto& m : second) out.push_back(std::move(m));
  FIndex += total;
  if (broken) Damage(kMessageReadErrorText);
}

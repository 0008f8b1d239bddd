/*
 * Writes and reads the binary form of a log message: a 54-byte fixed header (4-byte marker,
 * version byte, type byte, 16 subtype bytes, then the ids, two times, the color and the level as
 * little-endian values), then five counted UTF-8 strings (the four identity strings and the title)
 * and a counted data block. The anonymous helpers do the byte packing. BufferSource and
 * StreamSource give ReadString, ReadIdentity and ReadData one reading interface, for bytes in
 * memory and for any other stream. DecodeFrom reads from memory and can share identities through
 * an IdentityPool. LoadFromStream uses DecodeFrom for memory-backed streams and reads piece by
 * piece otherwise.
 */
#include "logmsg/LogMessage.h"

#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "foundation/Utf.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/SystemColors.h"

namespace {

// The bytes every encoding starts with; DecodeFrom and LoadFromStream reject input that does not
// begin with them.
constexpr char kMarker[4] = {'Z', 'R', 'K', 'L'};
constexpr uint8_t kVersion = 1;
// The header offsets used by ReadFixed end here: the last field, the level, sits at 50 and takes 4
// bytes.
constexpr size_t kFixedSize = 54;
// Beyond this many distinct identities a pool starts over; identities longer
// than this are not pooled at all. Together they bound what a pool holds.
constexpr size_t kMaxPooledIdentities = 4096;
constexpr size_t kMaxPooledKey = 1024;

// The one shared all-empty identity. Because this static always holds a reference, a message
// pointing at it always copies it before a change.
const std::shared_ptr<const TZRKLogMessage::Identity>& EmptyIdentity() {
  static const auto empty = std::make_shared<const TZRKLogMessage::Identity>();
  return empty;
}

// Little-endian, low byte first, whatever the host order is.
void PutU32(std::string& out, uint32_t v) {
  char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
               static_cast<char>(v >> 24)};
  out.append(b, 4);
}

// Writes the IEEE bit pattern as two little-endian halves, low half first, which GetF64 puts back
// together.
void PutF64(std::string& out, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  PutU32(out, static_cast<uint32_t>(bits));
  PutU32(out, static_cast<uint32_t>(bits >> 32));
}

[[noreturn]] void WriteError() {
  throw EZRKLogException("Message write error");
}

// Writes a placeholder count, appends the UTF-8 bytes, and then patches the count with the byte
// length. For u"ab", 4 placeholder bytes are followed by 'a','b', and the count becomes 2.
void PutString(std::string& out, const std::u16string& s) {
  size_t at = out.size();
  PutU32(out, 0);
  ostro::AppendUtf16AsUtf8(s, out);
  size_t n = out.size() - at - 4;
  // The reader treats the count as a signed 32-bit value, so a larger byte length could not be
  // read back.
  if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) WriteError();
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(n >> (8 * i));
}

uint32_t GetU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

double GetF64(const uint8_t* p) {
  uint64_t bits = uint64_t{GetU32(p)} | uint64_t{GetU32(p + 4)} << 32;
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

// UTF-8 to UTF-16 into a string of exactly the needed capacity: stored
// messages should not carry the converter's spare room.
void DecodeText(const uint8_t* p, size_t n, std::u16string& out) {
  size_t i = 0;
  while (i < n && p[i] < 0x80) ++i;
  if (i == n) {
    out.assign(p, p + n);
    return;
  }
  thread_local std::u16string scratch;
  scratch.clear();
  ostro::AppendUtf8AsUtf16(std::string_view(reinterpret_cast<const char*>(p), n), scratch);
  out.assign(scratch.data(), scratch.size());
  // This trims only when the copy is more than 8 code units oversized.
  if (out.capacity() > out.size() + 8) out.shrink_to_fit();
  // A big one-off text should not stay in the scratch buffer forever.
  if (scratch.capacity() > 64 * 1024) std::u16string().swap(scratch);
}

// Bytes straight from memory: the fast path for packets and log bodies.
struct BufferSource {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;

  size_t Left() const { return size - pos; }
  bool ReadU32(uint32_t& v) {
    // When a read comes up short, the whole rest is consumed, so every later read also finds
    // nothing.
    if (Left() < 4) {
      pos = size;
      return false;
    }
    v = GetU32(data + pos);
    pos += 4;
    return true;
  }
  // Hands out n bytes in place (the caller checked Left()).
  const uint8_t* Take(size_t n) {
    const uint8_t* p = data + pos;
    pos += n;
    return p;
  }
  void SkipToEnd() { pos = size; }
};

// Any other stream, read piece by piece.
struct StreamSource {
  ostro::Stream& s;
  std::string buffer;

  size_t Left() const {
    int64_t left = s.Size() - s.Position();
    return left > 0 ? static_cast<size_t>(left) : 0;
  }
  bool ReadU32(uint32_t& v) {
    uint8_t b[4];
    // On a short read the stream position is left where Read put it; nothing is skipped.
    if (s.Read(b, 4) != 4) return false;
    v = GetU32(b);
    return true;
  }
  const uint8_t* Take(size_t n) {
    // Each Take overwrites the previous bytes in buffer, so the pointer is only good until the
    // next Take.
    buffer.resize(n);
    s.ReadBuffer(buffer.data(), n);
    return reinterpret_cast<const uint8_t*>(buffer.data());
  }
  void SkipToEnd() { s.Seek(0, ostro::SeekOrigin::End); }
};

// A counted string: a negative count, or bytes that run past the end, give the
// empty string and reading goes on from wherever the source now stands.
template <class Source>
void ReadString(Source& src, std::u16string& out) {
  out.clear();
  uint32_t raw;
  // If the count itself cannot be read, the result is the empty string.
  if (!src.ReadU32(raw)) return;
  int32_t n = static_cast<int32_t>(raw);
  // A count of 0 or less consumes just the 4 count bytes.
  if (n <= 0) return;
  // For example, a count of 10 with 6 bytes left gives the empty string and moves to the end, so
  // every later string and the data come out empty too.
  if (src.Left() < static_cast<size_t>(n)) {
    src.SkipToEnd();
    return;
  }
  DecodeText(src.Take(static_cast<size_t>(n)), static_cast<size_t>(n), out);
}

template <class Source>
std::shared_ptr<const TZRKLogMessage::Identity> ReadIdentity(Source& src) {
  auto id = std::make_shared<TZRKLogMessage::Identity>();
  ReadString(src, id->SessionName);
  ReadString(src, id->ComputerName);
  ReadString(src, id->UserName);
  ReadString(src, id->AppName);
  return id;
}

// The pooled path: when the four identity strings are well formed, their bytes
// are looked up as one key. Anything unusual takes the plain path.
std::shared_ptr<const TZRKLogMessage::Identity> ReadIdentity(BufferSource& src,
                                                             TZRKLogMessage::IdentityPool* pool) {
  // First pass: only the counts are walked, with nothing decoded, to find where the four strings
  // end. A zero count is well formed.
  if (pool) {
    size_t at = src.pos;
    bool wellFormed = true;
    for (int i = 0; i < 4 && wellFormed; ++i) {
      if (src.size - at < 4) {
        wellFormed = false;
        break;
      }
      int32_t n = static_cast<int32_t>(GetU32(src.data + at));
      at += 4;
      if (n < 0 || src.size - at < static_cast<size_t>(n))
        wellFormed = false;
      else
        at += static_cast<size_t>(n);
    }
    if (wellFormed && at - src.pos <= kMaxPooledKey) {
      // The key is the raw bytes of all four strings, counts included, so identities that are the
      // same text but encoded differently get separate entries.
      std::string_view key(reinterpret_cast<const char*>(src.data + src.pos), at - src.pos);
      if (auto found = pool->Find(key)) {
        // On a hit, decoding is skipped and the source just moves past the four strings.
        src.pos = at;
        return found;
      }
      // On a miss the source still stands at the first count, so the plain reader decodes from
      // there.
      auto id = ReadIdentity<BufferSource>(src);
      pool->Add(key, id);
      return id;
    }
  }
  // A null pool, malformed bytes or a key over the limit all come here, and the identity is not
  // shared.
  return ReadIdentity<BufferSource>(src);
}

template <class Source>
bool ReadData(Source& src, ostro::MemoryStream& storage) {
  storage.Clear();
  uint32_t raw;
  if (src.ReadU32(raw)) {
    int32_t n = static_cast<int32_t>(raw);
    if (n > 0) {
      if (src.Left() < static_cast<size_t>(n)) return false;
      const uint8_t* p = src.Take(static_cast<size_t>(n));
      // Built from the range: exact capacity, no zero fill first.
      storage = ostro::MemoryStream(std::vector<uint8_t>(p, p + n));
    }
  }
  // Decoded storage always starts at position 0, as the header promises.
  storage.SetPosition(0);
  return true;
}

void ReadFixed(const uint8_t* fixed, TZRKLogMessageType& type, TZRKLogMessageSubtypeClass& sub,
               uint32_t& pid, uint32_t& tid, double& sent, double& received, uint32_t& color,
               uint32_t& level) {
  // The version byte at offset 4 is not read. The type byte is cast without a range check.
  type = static_cast<TZRKLogMessageType>(fixed[5]);
  sub.SetAsGUID(ostro::Guid::FromBytes(fixed + 6));
  pid = GetU32(fixed + 22);
  tid = GetU32(fixed + 26);
  sent = GetF64(fixed + 30);
  received = GetF64(fixed + 38);
  color = GetU32(fixed + 46);
  level = GetU32(fixed + 50);
}

}  // namespace

// IdentityPool

std::shared_ptr<const TZRKLogMessage::Identity> TZRKLogMessage::IdentityPool::Find(
    std::string_view encoded) {
  // The recent slots are checked before the map, which saves building a std::string key when a
  // slot hits.
  for (const Recent& r : FRecent)
    if (r.identity && r.key == encoded) return r.identity;
  auto it = FMap.find(std::string(encoded));
  if (it == FMap.end()) return nullptr;
  // A map hit is copied into the ring, overwriting the oldest slot in round-robin order. Since 8
  // divides 2^32, the counter wraps without skipping a slot.
  Recent& slot = FRecent[FNextRecent++ % std::size(FRecent)];
  slot.key = it->first;
  slot.identity = it->second;
  return it->second;
}

void TZRKLogMessage::IdentityPool::Add(std::string_view encoded,
                                       std::shared_ptr<const Identity> identity) {
  // When the limit is reached the whole pool is dropped, not a single entry. Messages that still
  // hold those identities keep them alive.
  if (FMap.size() >= kMaxPooledIdentities) Clear();
  Recent& slot = FRecent[FNextRecent++ % std::size(FRecent)];
  slot.key.assign(encoded);
  slot.identity = identity;
  // The map key is copied from the slot's key. If the key is already present, emplace leaves the
  // stored identity as it was.
  FMap.emplace(slot.key, std::move(identity));
}

void TZRKLogMessage::IdentityPool::Clear() {
  FMap.clear();
  // The ring is emptied as well, or Find could still return identities that have left the map.
  for (Recent& r : FRecent) {
    r.key.clear();
    r.identity.reset();
  }
}

// TZRKLogMessageSubtypeClass

void TZRKLogMessageSubtypeClass::SaveToStream(ostro::Stream& stream) const {
  uint8_t b[16];
  FGuid.ToBytes(b);
  stream.WriteBuffer(b, 16);
}

void TZRKLogMessageSubtypeClass::LoadFromStream(ostro::Stream& stream) {
  uint8_t b[16];
  stream.ReadBuffer(b, 16);
  FGuid = ostro::Guid::FromBytes(b);
}

// TZRKLogMessage

TZRKLogMessage::TZRKLogMessage()
    : FThreadId(ostro::platform::CurrentThreadId()),
      FDateTimeSent(ostro::platform::NowAsDayCount()),
      FIdentity(EmptyIdentity()) {}

TZRKLogMessage::TZRKLogMessage(BlankTag) : FIdentity(EmptyIdentity()) {}

TZRKLogMessage::Identity& TZRKLogMessage::MutableIdentity() {
  // Copy on write: the identity may be shared with other messages or a pool.
  if (FIdentity.use_count() != 1) FIdentity = std::make_shared<Identity>(*FIdentity);
  return const_cast<Identity&>(*FIdentity);
}

void TZRKLogMessage::SetSharedIdentity(std::shared_ptr<const Identity> identity) {
  // Null becomes the shared empty identity, so FIdentity is never null and the accessors can
  // always dereference it.
  FIdentity = identity ? std::move(identity) : EmptyIdentity();
}

std::u16string_view TZRKLogMessage::MessageName() const {
  // Only the first '=' splits the title. For "a=b=c", the name is "a" and the value is "b=c". The
  // views stay valid only until the title changes.
  size_t eq = FTitle.find(u'=');
  if (eq == std::u16string::npos) return {};
  return std::u16string_view(FTitle).substr(0, eq);
}

std::u16string_view TZRKLogMessage::MessageValue() const {
  size_t eq = FTitle.find(u'=');
  if (eq == std::u16string::npos) return FTitle;
  return std::u16string_view(FTitle).substr(eq + 1);
}

size_t TZRKLogMessage::EncodedSize() const {
  thread_local std::string scratch;
  // The fixed 78 bytes already include all six counts. Each string adds its UTF-8 byte length,
  // just as PutString writes it.
  size_t size = kMinEncodedMessageSize + FStorage.Length();
  for (const std::u16string* s : {&FIdentity->SessionName, &FIdentity->ComputerName,
                                  &FIdentity->UserName, &FIdentity->AppName, &FTitle}) {
    scratch.clear();
    ostro::AppendUtf16AsUtf8(*s, scratch);
    size += scratch.size();
  }
  return size;
}

void TZRKLogMessage::AppendEncoding(std::string& out) const {
  // A data part or string beyond the 32-bit count would be written with a
  // wrong length and make the rest of a log unreadable: refuse it instead.
  if (FStorage.Length() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) WriteError();
  out.append(kMarker, 4);
  out.push_back(static_cast<char>(kVersion));
  out.push_back(static_cast<char>(FMessageType));
  uint8_t guid[16];
  FMessageSubType.AsGUID().ToBytes(guid);
  out.append(reinterpret_cast<const char*>(guid), 16);
  PutU32(out, FProcessId);
  PutU32(out, FThreadId);
  PutF64(out, FDateTimeSent);
  PutF64(out, FDateTimeReceived);
  // The color is written as ResolveColor returns it, not as stored.
  PutU32(out, ostro::platform::ResolveColor(FBackgroundColor));
  PutU32(out, FLogLevel);
  PutString(out, FIdentity->SessionName);
  PutString(out, FIdentity->ComputerName);
  PutString(out, FIdentity->UserName);
  PutString(out, FIdentity->AppName);
  PutString(out, FTitle);
  PutU32(out, static_cast<uint32_t>(FStorage.Length()));
  if (!FStorage.Empty())
    out.append(reinterpret_cast<const char*>(FStorage.Data()), FStorage.Length());
}

void TZRKLogMessage::SaveToStream(ostro::Stream& stream) const {
  try {
    thread_local std::string scratch;
    scratch.clear();
    // The message is encoded to memory first and written with a single WriteBuffer. If encoding
    // throws, nothing reaches the stream.
    AppendEncoding(scratch);
    stream.WriteBuffer(scratch.data(), scratch.size());
    // A buffer grown past 1 MiB by one large message is freed rather than kept for the thread's
    // lifetime.
    if (scratch.capacity() > 1024 * 1024) std::string().swap(scratch);
  } catch (const EZRKLogException&) {
    throw;
  } catch (const std::exception&) {
    WriteError();
  }
}

size_t TZRKLogMessage::DecodeFrom(const uint8_t* data, size_t size, IdentityPool* pool) {
  BufferSource src{data, size};
  // The marker is checked before the length, so short input with the wrong marker fails the same
  // way.
  if (size < 4 || std::memcmp(data, kMarker, 4) != 0) return 0;
  if (size < kFixedSize) return 0;
  ReadFixed(data, FMessageType, FMessageSubType, FProcessId, FThreadId, FDateTimeSent,
            FDateTimeReceived, FBackgroundColor, FLogLevel);
  // Reading continues right after the fixed header that ReadFixed has already copied.
  src.pos = kFixedSize;
  FIdentity = ReadIdentity(src, pool);
  ReadString(src, FTitle);
  if (!ReadData(src, FStorage)) return 0;
  // This is the number of bytes consumed. It can be the whole input when a truncated string sent
  // the source to the end.
  return src.pos;
}

void TZRKLogMessage::LoadFromStream(ostro::Stream& stream) {
  try {
    // Streams over memory are decoded in place.
    const uint8_t* base = nullptr;
    // Only these two stream types expose contiguous bytes. Any other stream takes the
    // piece-by-piece path below, which uses no identity pool.
    if (auto* mem = dynamic_cast<ostro::MemoryStream*>(&stream))
      base = mem->Data();
    else if (auto* view = dynamic_cast<ostro::ViewStream*>(&stream))
      base = view->Data();
    if (base) {
      int64_t pos = stream.Position();
      int64_t size = stream.Size();
      // A position past the end is clamped, so size minus pos cannot go negative.
      if (pos > size) pos = size;
      size_t used = DecodeFrom(base + pos, static_cast<size_t>(size - pos));
      if (used == 0) {
        // After a failed in-place decode the stream is moved to its end. On the piecewise path it
        // stays where reading stopped.
        stream.Seek(0, ostro::SeekOrigin::End);
        throw EZRKLogException("Message read error");
      }
      // On success, only the bytes of this one message are consumed, so a loop can read the next
      // message from here.
      stream.SetPosition(pos + static_cast<int64_t>(used));
      return;
    }
    uint8_t fixed[kFixedSize];
    // The marker is read alone first, so a foreign stream is rejected after 4 bytes.
    if (stream.Read(fixed, 4) != 4 || std::memcmp(fixed, kMarker, 4) != 0)
      throw EZRKLogException("Message read error");
    if (stream.Read(fixed + 4, kFixedSize - 4) != kFixedSize - 4)
      throw EZRKLogException("Message read error");
    ReadFixed(fixed, FMessageType, FMessageSubType, FProcessId, FThreadId, FDateTimeSent,
              FDateTimeReceived, FBackgroundColor, FLogLevel);
    StreamSource src{stream, {}};
    FIdentity = ReadIdentity(src);
    ReadString(src, FTitle);
    if (!ReadData(src, FStorage)) throw EZRKLogException("Message read error");
  } catch (const EZRKLogException&) {
    throw;
  } catch (const std::exception&) {
    throw EZRKLogException("Message read error");
  }
}

#include "logmsg/LogStream.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace {

constexpr char kMagic[6] = {'Z', 'R', 'K', 'L', 'O', 'G'};
// Encodings are gathered into pieces of about this size before compression.
constexpr size_t kChunk = 256 * 1024;

[[noreturn]] void WriteError() {
  throw EZRKLogException("Message write error");
}

void PutI32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Compresses into the output as it goes; the result is one zlib stream.
class Deflater {
 public:
  explicit Deflater(ostro::Stream& out) : FOut(out) {
    std::memset(&FZ, 0, sizeof FZ);
    if (deflateInit(&FZ, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::bad_alloc();
  }
  ~Deflater() { deflateEnd(&FZ); }

  void Feed(const std::string& bytes, bool finish) {
    FZ.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    FZ.avail_in = static_cast<uInt>(bytes.size());
    int flush = finish ? Z_FINISH : Z_NO_FLUSH;
    for (;;) {
      FZ.next_out = FBuf;
      FZ.avail_out = sizeof FBuf;
      int rc = deflate(&FZ, flush);
      if (rc == Z_STREAM_ERROR) WriteError();
      size_t have = sizeof FBuf - FZ.avail_out;
      if (have && FOut.Write(FBuf, have) != have) WriteError();
      if (finish ? rc == Z_STREAM_END : FZ.avail_in == 0 && FZ.avail_out != 0) break;
    }
  }

 private:
  ostro::Stream& FOut;
  z_stream FZ;
  uint8_t FBuf[64 * 1024];
};

}  // namespace

void ZRKFreeDeleter::operator()(uint8_t* p) const {
  std::free(p);
}

void SaveLogStream(ostro::Stream& out, size_t count,
                   const std::function<const TZRKLogMessage&(size_t)>& message) {
  if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max())) WriteError();
  try {
    uint8_t header[kLogStreamHeaderSize] = {};
    std::memcpy(header, kMagic, 6);
    PutI32(header + 6, static_cast<uint32_t>(count));
    if (out.Write(header, sizeof header) != sizeof header) WriteError();
    auto deflater = std::make_unique<Deflater>(out);
    std::string chunk;
    chunk.reserve(kChunk + 4096);
    for (size_t i = 0; i < count; ++i) {
      message(i).AppendEncoding(chunk);
      if (chunk.size() >= kChunk) {
        deflater->Feed(chunk, false);
        chunk.clear();
      }
    }
    deflater->Feed(chunk, true);
  } catch (const EZRKLogException&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    WriteError();
  }
}

ZRKByteBuffer InflateLogBody(const uint8_t* data, size_t size, size_t* inflatedSize) {
  z_stream z;
  std::memset(&z, 0, sizeof z);
  if (inflateInit(&z) != Z_OK) throw std::bad_alloc();
  // Log bodies compress about 4 to 10 times; start there and double.
  size_t capacity = size < 1024 ? 4096 : size * 4;
  ZRKByteBuffer out(static_cast<uint8_t*>(std::malloc(capacity)));
  if (!out) {
    inflateEnd(&z);
    throw std::bad_alloc();
  }
  size_t used = 0;
  const uint8_t* in = data;
  size_t inLeft = size;
  int rc = Z_OK;
  std::string error;
  for (;;) {
    if (used == capacity) {
      size_t bigger = capacity * 2;
      auto* p = static_cast<uint8_t*>(std::realloc(out.get(), bigger));
      if (!p) {
        inflateEnd(&z);
        throw std::bad_alloc();
      }
      out.release();
      out.reset(p);
      capacity = bigger;
    }
    // zlib counts in 32 bits; feed it in pieces.
    uInt inPiece = static_cast<uInt>(std::min<size_t>(inLeft, 1u << 30));
    uInt outPiece = static_cast<uInt>(std::min<size_t>(capacity - used, 1u << 30));
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = inPiece;
    z.next_out = out.get() + used;
    z.avail_out = outPiece;
    rc = inflate(&z, Z_NO_FLUSH);
    size_t consumed = inPiece - z.avail_in;
    in += consumed;
    inLeft -= consumed;
    used += outPiece - z.avail_out;
    if (rc == Z_STREAM_END) break;
    if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_STREAM_ERROR) {
      error = z.msg ? z.msg : zError(rc == Z_NEED_DICT ? Z_DATA_ERROR : rc);
      break;
    }
    if (rc == Z_MEM_ERROR) {
      inflateEnd(&z);
      throw std::bad_alloc();
    }
    // Z_OK or Z_BUF_ERROR: with no input left and room to spare, the data
    // stopped before the zlib stream did.
    if (inLeft == 0 && used < capacity) {
      error = "unexpected end of compressed data";
      break;
    }
  }
  inflateEnd(&z);
  if (!error.empty()) throw EZRKLogException(error);
  *inflatedSize = used;
  return out;
}

TZRKLogStreamReader::TZRKLogStreamReader(ostro::Stream& in) {
  uint8_t header[kLogStreamHeaderSize];
  size_t got = 0;
  while (got < sizeof header) {
    size_t n = in.Read(header + got, sizeof header - got);
    if (n == 0) break;
    got += n;
  }
  if (got < 6 || std::memcmp(header, kMagic, 6) != 0)
    throw EZRKLogException("Corrupted log stream");
  if (got < sizeof header) throw EZRKLogException("Corrupted log stream");
  int32_t count = static_cast<int32_t>(uint32_t{header[6]} | uint32_t{header[7]} << 8 |
                                       uint32_t{header[8]} << 16 | uint32_t{header[9]} << 24);
  if (count < 0) throw EZRKLogException("Corrupted log stream");

  // The body: in place for streams over memory, read whole otherwise.
  const uint8_t* body = nullptr;
  size_t bodySize = 0;
  std::string owned;
  const uint8_t* base = nullptr;
  if (auto* mem = dynamic_cast<ostro::MemoryStream*>(&in))
    base = mem->Data();
  else if (auto* view = dynamic_cast<ostro::ViewStream*>(&in))
    base = view->Data();
  int64_t pos = in.Position();
  int64_t end = in.Size();
  if (base) {
    body = base + pos;
    bodySize = end > pos ? static_cast<size_t>(end - pos) : 0;
    in.SetPosition(end > pos ? end : pos);
  } else {
    if (end > pos) owned.reserve(static_cast<size_t>(end - pos));
    char buf[64 * 1024];
    for (;;) {
      size_t n = in.Read(buf, sizeof buf);
      if (n == 0) break;
      owned.append(buf, n);
    }
    body = reinterpret_cast<const uint8_t*>(owned.data());
    bodySize = owned.size();
  }
  FBody = InflateLogBody(body, bodySize, &FBodySize);
  FCount = count;
}

TZRKLogStreamReader::~TZRKLogStreamReader() = default;

std::unique_ptr<TZRKLogMessage> TZRKLogStreamReader::Next() {
  if (FIndex >= FCount || FPos >= FBodySize) {
    FIndex = FCount;
    throw EZRKLogException("Message read error");
  }
  auto message = std::make_unique<TZRKLogMessage>(TZRKLogMessage::BlankTag{});
  size_t used = message->DecodeFrom(FBody.get() + FPos, FBodySize - FPos, &FPool);
  if (used == 0) {
    FIndex = FCount;
    FPos = FBodySize;
    throw EZRKLogException("Message read error");
  }
  FPos += used;
  ++FIndex;
  return message;
}

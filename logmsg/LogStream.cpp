/*
 * Writes a log stream: an 18-byte header holding the six magic bytes and the message count, then
 * every message's encoding run through one zlib deflate stream. SaveLogStream appends encodings to
 * a chunk and hands it to a Deflater whenever it reaches about 256 KiB. It then feeds the
 * remainder with finish set, so the zlib stream is closed once. Failures of the stream or zlib
 * surface as EZRKLogException, while std::bad_alloc is passed on unchanged.
 */
#include "logmsg/LogStream.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr char kMagic[6] = {'Z', 'R', 'K', 'L', 'O', 'G'};
// Encodings are gathered into pieces of about this size before compression.
constexpr size_t kChunk = 256 * 1024;

[[noreturn]] void WriteError() {
  throw EZRKLogException("Message write error");
}

// Little-endian: 5 is written as 05 00 00 00.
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
      // Without finish, the loop stops once all input is consumed and deflate left output space
      // unused. With finish, it stops only at Z_STREAM_END.
      if (finish ? rc == Z_STREAM_END : FZ.avail_in == 0 && FZ.avail_out != 0) break;
    }
  }

 private:
  ostro::Stream& FOut;
  z_stream FZ;
  uint8_t FBuf[64 * 1024];
};

}  // namespace

void SaveLogStream(ostro::Stream& out, size_t count,
                   const std::function<const TZRKLogMessage&(size_t)>& message) {
  // The count must fit the header's int32 field.
  if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max())) WriteError();
  try {
    uint8_t header[kLogStreamHeaderSize] = {};
    std::memcpy(header, kMagic, 6);
    PutI32(header + 6, static_cast<uint32_t>(count));
    if (out.Write(header, sizeof header) != sizeof header) WriteError();
    // Allocated on the heap because of the 64 KiB output buffer.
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

#include "logmsg/logfile/internal/BodyProducers.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#ifdef OSTRO_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include "logmsg/logfile/LogStreamReader.h"

namespace ostro::logfile {
namespace {

// The zlib layer is read here and only the deflate data is left to zlib:
// where libdeflate is there its Adler-32, several times faster than zlib's,
// checks the inflated bytes.
#ifdef OSTRO_HAVE_LIBDEFLATE
uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size) {
  return libdeflate_adler32(adler, data, size);
}
#else
uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size) {
  while (size > 0) {
    const uInt n = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    adler = static_cast<uint32_t>(adler32(adler, data, n));
    data += n;
    size -= n;
  }
  return adler;
}
#endif

class RawInflater {
 public:
  RawInflater() {
    std::memset(&FZ, 0, sizeof FZ);
    if (inflateInit2(&FZ, -15) != Z_OK) throw std::bad_alloc();
  }
  ~RawInflater() { inflateEnd(&FZ); }
  z_stream& Z() { return FZ; }

 private:
  z_stream FZ;
};

// The input as zlib sees it, refilled piece by piece; the header and the
// trailer are taken from it a byte at a time.
class Feed {
 public:
  Feed(BodyInput& in, z_stream& z) : FIn(in), FZ(z) {}
  // Makes input available to zlib; false once the body has ended.
  bool Fill() {
    if (FZ.avail_in > 0) return true;
    if (FEnded) return false;
    const uint8_t* piece;
    size_t size;
    if (!FIn.Next(piece, size)) {
      FEnded = true;
      return false;
    }
    FZ.next_in = const_cast<Bytef*>(piece);
    FZ.avail_in = static_cast<uInt>(size);
    return true;
  }
  bool Byte(uint8_t& b) {
    if (!Fill()) return false;
    b = *FZ.next_in++;
    --FZ.avail_in;
    return true;
  }
  bool Ended() const { return FEnded && FZ.avail_in == 0; }
  // Input left after the zlib stream.
  bool More() { return FZ.avail_in > 0 || (!FEnded && FIn.More()); }

 private:
  BodyInput& FIn;
  z_stream& FZ;
  bool FEnded = false;
};

// Checks the two header bytes as zlib does, with its texts; empty when sound.
std::string HeaderError(uint8_t cmf, uint8_t flg) {
  if ((cmf * 256u + flg) % 31 != 0) return "incorrect header check";
  if ((cmf & 0x0F) != Z_DEFLATED) return "unknown compression method";
  if ((cmf >> 4) + 8 > 15) return "invalid window size";
  return {};
}

std::string ZlibText(const z_stream& z, int rc) {
  if (z.msg) return z.msg;
  return zError(rc == Z_NEED_DICT ? Z_DATA_ERROR : rc);
}

// What a failure outside zlib is reported as.
std::string FailureText(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::bad_alloc&) {
    return "Out of memory";
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace

void InflateBody(BodyInput& in, ChunkPipe& pipe) noexcept {
  uint8_t* out = nullptr;
  size_t used = 0;
  // Whatever was inflated before a failure is handed on first: the messages
  // in it come before the damage.
  auto finish = [&](std::string error) {
    if (out && used > 0) pipe.Publish(out, used);
    pipe.Finish(std::move(error));
  };
  try {
    RawInflater inflater;
    z_stream& z = inflater.Z();
    Feed feed(in, z);
    uint8_t cmf, flg;
    if (!feed.Byte(cmf) || !feed.Byte(flg)) return finish(kUnexpectedEndText);
    if (std::string e = HeaderError(cmf, flg); !e.empty()) return finish(e);
    if (flg & 0x20) {
      // A preset dictionary, which log streams never use: zlib reads its id
      // and then cannot go on.
      for (int i = 0; i < 4; ++i)
        if (!feed.Byte(cmf)) return finish(kUnexpectedEndText);
      return finish(zError(Z_DATA_ERROR));
    }
    uint32_t adler = 1;
    for (;;) {
      if (!out) {
        out = pipe.Acquire();
        if (!out) return;  // the reader has stopped
        used = 0;
      }
      feed.Fill();
      z.next_out = out + used;
      z.avail_out = static_cast<uInt>(pipe.ChunkSize() - used);
      const int rc = inflate(&z, Z_NO_FLUSH);
      const size_t now = pipe.ChunkSize() - z.avail_out;
      adler = Adler32(adler, out + used, now - used);
      used = now;
      if (rc == Z_STREAM_END) {
        uint32_t stored = 0;
        for (int i = 0; i < 4; ++i) {
          uint8_t b;
          if (!feed.Byte(b)) return finish(kUnexpectedEndText);
          stored = stored << 8 | b;
        }
        if (stored != adler) return finish("incorrect data check");
        return finish(feed.More() ? kDataAfterBodyText : "");
      }
      if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_STREAM_ERROR)
        return finish(ZlibText(z, rc));
      if (rc == Z_MEM_ERROR) throw std::bad_alloc();
      // Z_OK or Z_BUF_ERROR: no progress is possible once the input has ended
      // and there is room left.
      if (feed.Ended() && z.avail_out > 0) return finish(kUnexpectedEndText);
      if (used == pipe.ChunkSize()) {
        pipe.Publish(out, used);
        out = nullptr;
      }
    }
  } catch (...) {
    finish(FailureText(std::current_exception()));
  }
}

void CopyBody(BodyInput& in, ChunkPipe& pipe) noexcept {
  uint8_t* out = nullptr;
  size_t used = 0;
  try {
    const uint8_t* piece = nullptr;
    size_t left = 0;
    for (;;) {
      if (left == 0 && !in.Next(piece, left)) break;
      if (!out) {
        out = pipe.Acquire();
        if (!out) return;
        used = 0;
      }
      size_t n = std::min(left, pipe.ChunkSize() - used);
      std::memcpy(out + used, piece, n);
      used += n;
      piece += n;
      left -= n;
      if (used == pipe.ChunkSize()) {
        pipe.Publish(out, used);
        out = nullptr;
      }
    }
    if (out && used > 0) pipe.Publish(out, used);
    pipe.Finish("");
  } catch (...) {
    if (out && used > 0) pipe.Publish(out, used);
    pipe.Finish(FailureText(std::current_exception()));
  }
}

}  // namespace ostro::logfile

#include "logmsg/logfile/internal/BodyProducers.h"

#include "logmsg/logfile/LogStreamReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <string>

namespace ostro::logfile {
namespace {

class Inflater {
 public:
  Inflater() {
    std::memset(&FZ, 0, sizeof FZ);
    if (inflateInit(&FZ) != Z_OK) throw std::bad_alloc();
  }
  ~Inflater() { inflateEnd(&FZ); }
  z_stream& Z() { return FZ; }

 private:
  z_stream FZ;
};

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
    Inflater inflater;
    z_stream& z = inflater.Z();
    bool inputEnded = false;
    for (;;) {
      if (!out) {
        out = pipe.Acquire();
        if (!out) return;  // the reader has stopped
        used = 0;
      }
      if (z.avail_in == 0 && !inputEnded) {
        const uint8_t* piece;
        size_t size;
        if (in.Next(piece, size)) {
          z.next_in = const_cast<Bytef*>(piece);
          z.avail_in = static_cast<uInt>(size);
        } else {
          inputEnded = true;
        }
      }
      z.next_out = out + used;
      z.avail_out = static_cast<uInt>(pipe.ChunkSize() - used);
      const int rc = inflate(&z, Z_NO_FLUSH);
      used = pipe.ChunkSize() - z.avail_out;
      if (rc == Z_STREAM_END) {
        finish(z.avail_in > 0 || in.More() ? kDataAfterBodyText : "");
        return;
      }
      if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_STREAM_ERROR) {
        finish(ZlibText(z, rc));
        return;
      }
      if (rc == Z_MEM_ERROR) throw std::bad_alloc();
      // Z_OK or Z_BUF_ERROR: no progress is possible once the input has ended
      // and there is room left.
      if (inputEnded && z.avail_in == 0 && z.avail_out > 0) {
        finish(kUnexpectedEndText);
        return;
      }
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

/*
 * Hands a body out piece by piece, either from a memory block or from a stream preceded by bytes
 * already read from it. More may read up to 64 KiB ahead into one reused buffer, which Next hands
 * out before reading again. FDelivered counts every byte handed out, prefix included, against
 * FSize; a negative FSize reads the stream until it gives nothing.
 */
#include "logmsg/logfile/internal/BodyInput.h"

#include <algorithm>

namespace ostro::logfile {
namespace {

// zlib counts in 32 bits: memory is handed out in pieces of at most this.
constexpr size_t kMaxPiece = size_t{1} << 30;
constexpr size_t kReadPiece = 64 * 1024;

}  // namespace

BodyInput::BodyInput(const uint8_t* data, size_t size)
    : FData(data), FSize(static_cast<int64_t>(size)) {}

BodyInput::BodyInput(ostro::Stream& stream, std::vector<uint8_t> prefix, int64_t size)
    : FStream(&stream), FSize(size), FPrefix(std::move(prefix)) {}

bool BodyInput::More() {
  if (!FStream) return FDelivered < static_cast<uint64_t>(FSize);
  if (!FPrefixGiven && !FPrefix.empty()) return true;
  if (FAhead > 0) return true;
  if (FSize >= 0 && FDelivered >= static_cast<uint64_t>(FSize)) return false;
  size_t want = kReadPiece;
  // Keeps the read inside the body: with FSize 100000 and 65536 delivered, only 34464 bytes are
  // asked for.
  if (FSize >= 0) want = static_cast<size_t>(std::min<uint64_t>(want, FSize - FDelivered));
  FBuffer.resize(kReadPiece);
  FAhead = FStream->Read(FBuffer.data(), want);
  return FAhead > 0;
}

bool BodyInput::Next(const uint8_t*& data, size_t& size) {
  if (!FStream) {
    if (FDelivered >= static_cast<uint64_t>(FSize)) return false;
    data = FData + FDelivered;
    // A 3 GiB block goes out as three 1 GiB pieces.
    size = static_cast<size_t>(std::min<uint64_t>(kMaxPiece, FSize - FDelivered));
    FDelivered += size;
    return true;
  }
  if (!FPrefixGiven) {
    FPrefixGiven = true;
    if (!FPrefix.empty()) {
      data = FPrefix.data();
      size = FPrefix.size();
      FDelivered += size;
      return true;
    }
  }
  if (!More()) return false;
  data = FBuffer.data();
  size = FAhead;
  FDelivered += FAhead;
  FAhead = 0;
  return true;
}

}  // namespace ostro::logfile

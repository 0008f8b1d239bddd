#include "logmsg/logfile/internal/EncodingScan.h"

#include <cstring>

namespace ostro::logfile {
namespace {

constexpr uint8_t kMarker[4] = {'Z', 'R', 'K', 'L'};
// Marker, version, type, GUID, process and thread ids, two day counts,
// colour and level.
constexpr size_t kFixedSize = 54;
constexpr int kStrings = 5;

// A count: int32, little-endian; below zero means nothing follows.
uint32_t CountAt(const uint8_t* p) {
  int32_t v = static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                   uint32_t{p[3]} << 24);
  return v > 0 ? static_cast<uint32_t>(v) : 0;
}

}  // namespace

EncodingScan ScanEncoding(const uint8_t* data, size_t size) {
  EncodingScan s;
  if (size < 4) {
    if (std::memcmp(data, kMarker, size) != 0) s.state = EncodingScan::NotAMessage;
    s.need = 4;
    return s;
  }
  if (std::memcmp(data, kMarker, 4) != 0) {
    s.state = EncodingScan::NotAMessage;
    return s;
  }
  // Offsets grow by at most 4 + 2^31 per field, so six of them fit in 64 bits
  // whatever size_t is.
  uint64_t at = kFixedSize;
  for (int i = 0; i <= kStrings; ++i) {
    if (size < at + 4) {
      s.need = static_cast<size_t>(at + 4);
      return s;
    }
    uint32_t n = CountAt(data + at);
    at += 4;
    if (i == kStrings) {
      s.headKnown = true;
      s.headLength = static_cast<size_t>(at);
      s.dataLength = n;
    }
    at += n;
  }
  if (size < at) {
    s.need = static_cast<size_t>(at);
    return s;
  }
  s.state = EncodingScan::Complete;
  s.length = static_cast<size_t>(at);
  return s;
}

}  // namespace ostro::logfile

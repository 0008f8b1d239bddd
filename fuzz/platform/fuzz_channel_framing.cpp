// Feeds a byte stream to the receiving side's frame reader in pieces, as reads
// from a socket would deliver it. The first input byte picks the piece sizes
// and the payload cap; the rest is the stream.
//
// Checked: every frame taken lies within the bytes fed and within the cap, a
// refusal is final, and the reader never asks for room it does not have.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/MessageWindow.h"
#include "platform/internal/FrameReader.h"

using ostro::platform::FrameReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  ++data;
  --size;
  static const size_t kPieces[] = {1, 2, 3, 7, 8, 9, 64, 4096, 65536, 1u << 30};
  const size_t piece = kPieces[control % 10];
  const size_t cap = (control & 0x80) ? ostro::platform::kMaxPacketSize : 256;

  FrameReader reader(cap);
  size_t fed = 0;
  size_t taken = 0;
  bool refused = false;
  while (fed < size) {
    std::span<uint8_t> room = reader.WritableSpace();
    if (room.empty()) std::abort();
    size_t n = std::min({piece, room.size(), size - fed});
    std::memcpy(room.data(), data + fed, n);
    reader.Commit(n);
    fed += n;
    for (;;) {
      const uint8_t* payload = nullptr;
      size_t length = 0;
      FrameReader::Result r = reader.Next(&payload, &length);
      if (r == FrameReader::Result::NeedMore) break;
      if (r == FrameReader::Result::Refused) {
        refused = true;
        break;
      }
      if (refused || length > cap) std::abort();
      taken += ostro::platform::kFrameHeaderSize + length;
      if (taken > fed) std::abort();
      // The payload is the bytes that followed its header in the stream.
      if (length > 0 && std::memcmp(payload, data + taken - length, length) != 0) std::abort();
    }
    if (refused) {
      const uint8_t* payload;
      size_t length;
      if (reader.Next(&payload, &length) != FrameReader::Result::Refused) std::abort();
      break;
    }
  }
  return 0;
}

#include "platform/internal/FrameReader.h"

#include <algorithm>
#include <cstring>

namespace ostro::platform {
namespace {
// A new buffer's size.
constexpr size_t kChunk = 64 * 1024;
// Reads are offered at least this much room (less when the frame needs less).
constexpr size_t kMinRoom = 16 * 1024;
// An idle reader gives back a buffer larger than this.
constexpr size_t kKeepCapacity = 1024 * 1024;

uint32_t GetU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
}  // namespace

void EncodeFrameHeader(uint32_t payloadSize, uint8_t out[kFrameHeaderSize]) {
  std::memcpy(out, kFrameMarker, 4);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(payloadSize >> (8 * i));
}

FrameReader::FrameReader(size_t maxPayload) : maxPayload_(maxPayload) {}

void FrameReader::Reserve(size_t room, size_t frame) {
  if (capacity_ - end_ >= room) return;
  size_t have = end_ - start_;
  if (start_ > 0 && capacity_ - have >= room) {
    std::memmove(buf_.get(), buf_.get() + start_, have);
    start_ = 0;
    end_ = have;
    return;
  }
  // Doubling keeps copying linear in the bytes received however small the
  // reads; the frame's own size (when known) caps the growth, and since the
  // buffer only grows when full, it never holds much more than twice what
  // actually arrived.
  size_t newCapacity = std::max({have + room, 2 * capacity_, kChunk});
  if (frame > 0) newCapacity = std::min(newCapacity, std::max(frame, have + room));
  auto fresh = std::make_unique_for_overwrite<uint8_t[]>(newCapacity);
  if (have > 0) std::memcpy(fresh.get(), buf_.get() + start_, have);
  buf_ = std::move(fresh);
  capacity_ = newCapacity;
  start_ = 0;
  end_ = have;
}

std::span<uint8_t> FrameReader::WritableSpace() {
  size_t have = end_ - start_;
  size_t frame = 0;  // the current frame's whole size, when its header is here
  if (have >= kFrameHeaderSize && !refused_)
    frame = kFrameHeaderSize + size_t{GetU32(buf_.get() + start_ + 4)};
  size_t room = kMinRoom;
  if (frame > have) room = std::min(room, frame - have);
  Reserve(room, frame);
  return {buf_.get() + end_, capacity_ - end_};
}

void FrameReader::Commit(size_t count) {
  end_ += std::min(count, capacity_ - end_);
}

FrameReader::Result FrameReader::Next(const uint8_t** data, size_t* size) {
  if (refused_) return Result::Refused;
  size_t have = end_ - start_;
  if (have == 0) {
    if (capacity_ > kKeepCapacity) {
      buf_.reset();
      capacity_ = start_ = end_ = 0;
    }
    return Result::NeedMore;
  }
  const uint8_t* p = buf_.get() + start_;
  // A wrong marker is refused as soon as its first bytes are here.
  if (std::memcmp(p, kFrameMarker, std::min<size_t>(have, 4)) != 0) {
    refused_ = true;
    return Result::Refused;
  }
  if (have < kFrameHeaderSize) return Result::NeedMore;
  uint32_t length = GetU32(p + 4);
  if (length > maxPayload_) {
    refused_ = true;
    return Result::Refused;
  }
  if (have - kFrameHeaderSize < length) return Result::NeedMore;
  *data = p + kFrameHeaderSize;
  *size = length;
  start_ += kFrameHeaderSize + length;
  if (start_ == end_) start_ = end_ = 0;  // the memory stays put until the next call
  return Result::Packet;
}

}  // namespace ostro::platform

#include "platform/internal/FrameReader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace ostro::platform {
namespace {
// A new buffer's size, and what an idle reader keeps at most: a connection
// that once sent a large packet must not hold its memory while it waits.
constexpr size_t kChunk = 64 * 1024;
// Reads are offered at least this much room (less when the frame needs less).
constexpr size_t kMinRoom = 16 * 1024;

size_t PageRounded(size_t size) {
  static const size_t page = [] {
    long p = ::sysconf(_SC_PAGESIZE);
    return p > 0 ? static_cast<size_t>(p) : size_t{4096};
  }();
  return (size + page - 1) / page * page;
}

uint32_t GetU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
}  // namespace

void EncodeFrameHeader(uint32_t payloadSize, uint8_t out[kFrameHeaderSize]) {
  std::memcpy(out, kFrameMarker, 4);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(payloadSize >> (8 * i));
}

FrameReader::FrameReader(size_t maxPayload) : maxPayload_(maxPayload) {}

FrameReader::~FrameReader() {
  if (buf_) ::munmap(buf_, capacity_);
}

void FrameReader::Remap(size_t capacity) {
  capacity = PageRounded(capacity);
  if (capacity == capacity_) return;
  void* p;
  if (capacity == 0) {
    ::munmap(buf_, capacity_);
    p = nullptr;
  } else if (!buf_) {
    p = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  } else {
    // Moves page tables, never bytes; a shrunk tail goes back to the system.
    p = ::mremap(buf_, capacity_, capacity, MREMAP_MAYMOVE);
  }
  if (p == MAP_FAILED) {
    if (capacity < capacity_) return;  // could not give the tail back: keep it
    throw std::bad_alloc();
  }
  buf_ = static_cast<uint8_t*>(p);
  capacity_ = capacity;
}

void FrameReader::Reserve(size_t room, size_t frame) {
  if (capacity_ - end_ >= room) return;
  size_t have = end_ - start_;
  if (start_ > 0) {
    std::memmove(buf_, buf_ + start_, have);
    start_ = 0;
    end_ = have;
    if (capacity_ - have >= room) return;
  }
  // Doubling keeps the number of resizes logarithmic however small the reads;
  // the frame's own size (when known) caps the growth. Room that is reserved
  // but not yet written costs address space only, so what the reader really
  // holds follows the bytes that arrived.
  size_t newCapacity = std::max({have + room, 2 * capacity_, kChunk});
  if (frame > 0) newCapacity = std::min(newCapacity, std::max(frame, have + room));
  Remap(newCapacity);
}

std::span<uint8_t> FrameReader::WritableSpace() {
  size_t have = end_ - start_;
  size_t frame = 0;  // the current frame's whole size, when its header is here
  if (have >= kFrameHeaderSize && !refused_)
    frame = kFrameHeaderSize + size_t{GetU32(buf_ + start_ + 4)};
  size_t room = kMinRoom;
  if (frame > have) room = std::min(room, frame - have);
  Reserve(room, frame);
  return {buf_ + end_, capacity_ - end_};
}

void FrameReader::Commit(size_t count) {
  end_ += std::min(count, capacity_ - end_);
}

FrameReader::Result FrameReader::Next(const uint8_t** data, size_t* size) {
  if (refused_) return Result::Refused;
  size_t have = end_ - start_;
  if (have == 0) {
    start_ = end_ = 0;
    if (capacity_ > kChunk) Remap(kChunk);
    return Result::NeedMore;
  }
  const uint8_t* p = buf_ + start_;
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

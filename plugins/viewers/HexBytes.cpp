/*
 * Owns one copy of a byte block. Blocks of 4 MiB or more go into an anonymous mapping trimmed to a
 * 2 MiB-aligned range and advised for huge pages; smaller blocks, and blocks whose mapping fails,
 * go to malloc. FMapped records which path was taken, so Free releases with the matching call.
 * Moves hand the block over and leave the source empty.
 */
#include "plugins/viewers/HexBytes.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kHugeFrom = size_t{4} << 20;
}  // namespace

TZRKHexBytes::TZRKHexBytes(const uint8_t* data, size_t size) : FSize(size) {
  // A zero size keeps FData null, so Free has nothing to release.
  if (size == 0) return;
  if (size >= kHugeFrom) {
    // Map one huge page more than needed and start at a huge-page boundary.
    const size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    const size_t length = rounded + kHugePage;
    void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED) {
      auto* base = static_cast<uint8_t*>(p);
      const uintptr_t aligned =
          (reinterpret_cast<uintptr_t>(base) + kHugePage - 1) & ~(kHugePage - 1);
      auto* start = reinterpret_cast<uint8_t*>(aligned);
      // Give back the parts before and after the aligned block.
      if (start > base) munmap(base, static_cast<size_t>(start - base));
      // With a base 1 MiB past a boundary, 1 MiB is unmapped before the block, 6 MiB is kept and 1
      // MiB is unmapped after it.
      const size_t tail = length - static_cast<size_t>(start - base) - rounded;
      if (tail) munmap(start + rounded, tail);
      madvise(start, rounded, MADV_HUGEPAGE);
      FData = start;
      FMapped = rounded;
      std::memcpy(FData, data, size);
      return;
    }
  }
  // Also reached when mmap fails for a large block.
  FData = static_cast<uint8_t*>(std::malloc(size));
  if (!FData) throw std::bad_alloc();
  std::memcpy(FData, data, size);
}

TZRKHexBytes::TZRKHexBytes(TZRKHexBytes&& o) noexcept
    : FData(std::exchange(o.FData, nullptr)),
      FSize(std::exchange(o.FSize, 0)),
      FMapped(std::exchange(o.FMapped, 0)) {}

TZRKHexBytes& TZRKHexBytes::operator=(TZRKHexBytes&& o) noexcept {
  if (this != &o) {
    // Releases this object's own block before taking over the other's.
    Free();
    FData = std::exchange(o.FData, nullptr);
    FSize = std::exchange(o.FSize, 0);
    FMapped = std::exchange(o.FMapped, 0);
  }
  return *this;
}

TZRKHexBytes::~TZRKHexBytes() {
  Free();
}

void TZRKHexBytes::Free() {
  if (!FData) return;
  if (FMapped)
    munmap(FData, FMapped);
  else
    std::free(FData);
  FData = nullptr;
  FSize = FMapped = 0;
}

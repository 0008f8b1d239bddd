// Statistics of the C library's allocator, under the names a heap report uses.
#pragma once

#include <cstdint>

namespace ostro::platform {

struct HeapStatistics {
  uint64_t TotalAddrSpace = 0;    // bytes the allocator holds from the system
  uint64_t TotalUncommitted = 0;  // always 0: the allocator does not reserve ahead
  uint64_t TotalCommitted = 0;    // equal to TotalAddrSpace
  uint64_t TotalAllocated = 0;    // bytes in blocks handed out
  uint64_t TotalFree = 0;         // bytes in free blocks
  uint64_t FreeSmall = 0;         // bytes in free fastbin blocks
  uint64_t FreeBig = 0;           // the rest of TotalFree
  uint64_t Unused = 0;            // releasable space at the top of the heap
  uint64_t Overhead = 0;          // TotalAddrSpace - TotalAllocated - TotalFree
  int32_t HeapErrorCode = 0;      // always 0
};

// mallinfo2 of the C library; all zero where it is not available.
HeapStatistics ReadHeapStatistics();

}  // namespace ostro::platform

/*
 * Copies glibc's mallinfo2 figures (glibc 2.33 or later) into the heap report fields. On any other
 * build every field stays 0.
 */
#include "platform/HeapStatistics.h"

#include <malloc.h>

namespace ostro::platform {

HeapStatistics ReadHeapStatistics() {
  HeapStatistics s;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  struct mallinfo2 m = mallinfo2();
  s.TotalAddrSpace = m.arena + m.hblkhd;
  s.TotalCommitted = s.TotalAddrSpace;
  s.TotalAllocated = m.uordblks + m.hblkhd;
  s.TotalFree = m.fordblks;
  s.FreeSmall = m.fsmblks;
  // The difference is clamped at 0 so that unsigned subtraction cannot wrap around.
  s.FreeBig = m.fordblks >= m.fsmblks ? m.fordblks - m.fsmblks : 0;
  s.Unused = m.keepcost;
  uint64_t used = s.TotalAllocated + s.TotalFree;
  s.Overhead = s.TotalAddrSpace > used ? s.TotalAddrSpace - used : 0;
#endif
  return s;
}

}  // namespace ostro::platform

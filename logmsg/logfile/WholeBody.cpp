#include "logmsg/logfile/internal/WholeBody.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

#ifdef OSTRO_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace ostro::logfile {
namespace {

// The body lies on huge-page boundaries and is given back in huge pages: a
// partial one would be split.
constexpr size_t kUnit = 2 * 1024 * 1024;

}  // namespace

WholeBody::~WholeBody() {
  Unmap();
}

void WholeBody::Unmap() {
  if (FMapping) munmap(FMapping, FMapped);
  FMapping = FData = nullptr;
  FSize = FMapped = 0;
}

size_t WholeBody::Release(size_t from, size_t to) {
  const size_t first = (from + kUnit - 1) / kUnit * kUnit;
  const size_t end = std::min(to, FSize) / kUnit * kUnit;
  if (!FData || first >= end) return from;
  madvise(FData + first, end - first, MADV_DONTNEED);
  return end;
}

bool WholeBody::Available() {
#ifdef OSTRO_HAVE_LIBDEFLATE
  return true;
#else
  return false;
#endif
}

bool WholeBody::Inflate(const uint8_t* in, size_t size, size_t limit, size_t* consumed) {
  Unmap();
#ifdef OSTRO_HAVE_LIBDEFLATE
  if (limit == 0) return false;
  // Address space only: pages take memory when libdeflate writes them. One
  // unit more, so that the body can start on a huge page.
  const size_t room = (limit + kUnit - 1) / kUnit * kUnit;
  void* p = mmap(nullptr, room + kUnit, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return false;
  FMapping = static_cast<uint8_t*>(p);
  FMapped = room + kUnit;
  const uintptr_t at = reinterpret_cast<uintptr_t>(FMapping);
  FData = FMapping + ((at + kUnit - 1) / kUnit * kUnit - at);
  // Huge pages where the system allows them: hundreds of megabytes are
  // written once, and a page fault for every 4 KiB costs more than inflating
  // them.
  madvise(FData, room, MADV_HUGEPAGE);
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  if (!d) {
    Unmap();
    return false;
  }
  size_t inUsed = 0, outUsed = 0;
  const libdeflate_result rc =
      libdeflate_zlib_decompress_ex(d, in, size, FData, limit, &inUsed, &outUsed);
  libdeflate_free_decompressor(d);
  if (rc != LIBDEFLATE_SUCCESS) {
    Unmap();
    return false;
  }
  FSize = outUsed;
  *consumed = inUsed;
  return true;
#else
  (void)in;
  (void)size;
  (void)limit;
  (void)consumed;
  return false;
#endif
}

}  // namespace ostro::logfile

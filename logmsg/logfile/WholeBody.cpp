#include "logmsg/logfile/internal/WholeBody.h"

#include <sys/mman.h>
#include <unistd.h>

#ifdef OSTRO_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace ostro::logfile {
namespace {

size_t PageSize() {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

}  // namespace

WholeBody::~WholeBody() {
  Unmap();
}

void WholeBody::Unmap() {
  if (FData) munmap(FData, FMapped);
  FData = nullptr;
  FSize = FMapped = 0;
}

void WholeBody::Release(size_t from, size_t to) {
  const size_t page = PageSize();
  from = (from + page - 1) / page * page;
  to = to / page * page;
  if (to > FSize) to = FSize / page * page;
  if (FData && from < to) madvise(FData + from, to - from, MADV_DONTNEED);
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
  const size_t page = PageSize();
  const size_t mapped = (limit + page - 1) / page * page;
  if (mapped == 0) return false;
  // Address space only: pages take memory when libdeflate writes them.
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return false;
  FData = static_cast<uint8_t*>(p);
  FMapped = mapped;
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

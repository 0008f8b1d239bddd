// Sizes read from a file never size an allocation on their word alone: a
// message that declares gigabytes in a small file is refused before memory
// is taken for it, and one that declares more than arrives takes no more than
// what arrived.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "foundation/Stream.h"
#include "logmsg/logfile/LogStreamReader.h"

namespace {

std::atomic<bool> gWatching{false};
std::atomic<size_t> gLargest{0};

void Note(size_t n) {
  if (!gWatching.load(std::memory_order_relaxed)) return;
  size_t seen = gLargest.load(std::memory_order_relaxed);
  while (n > seen && !gLargest.compare_exchange_weak(seen, n)) {
  }
}

}  // namespace

// Every allocation goes through malloc here, so free is the right release;
// the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t n) {
  Note(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Header(int32_t count) {
  Bytes b = {'Z', 'R', 'K', 'L', 'O', 'G', static_cast<uint8_t>(count), 0, 0, 0};
  b.resize(18, 0);
  return b;
}

// A message head whose title declares titleCount bytes and whose data part
// declares dataCount, followed by some bytes (that do not compress when
// noisy).
Bytes Head(uint32_t titleCount, uint32_t dataCount, size_t following, bool noisy = false) {
  Bytes b = {'Z', 'R', 'K', 'L', 1, 1};
  b.resize(54, 0);
  for (int s = 0; s < 4; ++s) b.insert(b.end(), {0, 0, 0, 0});
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(titleCount >> (8 * i)));
  if (titleCount == 0)
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(dataCount >> (8 * i)));
  uint32_t x = 12345;
  for (size_t i = 0; i < following; ++i)
    b.push_back(noisy ? static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 24) : 'x');
  return b;
}

Bytes Deflate(const Bytes& raw) {
  uLongf n = compressBound(raw.size());
  Bytes out(n);
  compress(out.data(), &n, raw.data(), raw.size());
  out.resize(n);
  return out;
}

Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(LogStreamAllocation, DeclaredSizesAreCheckedFirst) {
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"compressed, data of 2 GB", Join(Header(1), Deflate(Head(0, 0x7FFFFFFF, 300000)))},
      {"compressed, title of 2 GB", Join(Header(1), Deflate(Head(0x7FFFFFFF, 0, 300000)))},
      {"compressed, data of 200 MB in a file that could inflate to it",
       Join(Header(1), Deflate(Head(0, 200u << 20, 400000, true)))},
      {"plain, data of 2 GB", Join(Header(0), Head(0, 0x7FFFFFFF, 300000))},
      {"plain, title of 2 GB", Join(Header(0), Head(0x7FFFFFFF, 0, 300000))},
  };
  for (const auto& c : cases) {
    for (uint64_t whole : {uint64_t{0}, uint64_t{1} << 30}) {
      SCOPED_TRACE(std::string(c.what) + (whole ? ", whole" : ", streamed"));
      ostro::ViewStream in(c.file.data(), c.file.size());
      TZRKLogReadOptions options;
      options.WholeInflateLimit = whole;
      TZRKLogStreamReader reader(in, options);
      TZRKLogStreamReader::TZRKMessageList list;
      gLargest = 0;
      gWatching = true;
      reader.ReadAll(list);
      gWatching = false;
      EXPECT_TRUE(list.empty());
      EXPECT_EQ(reader.Error(), kMessageReadErrorText);
      EXPECT_EQ(reader.Index(), 0);
      // At most what arrived (under half a megabyte), never the size declared.
      EXPECT_LT(gLargest.load(), size_t{2} << 20);
    }
  }
}

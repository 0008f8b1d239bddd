// Error texts, allocator statistics and system figures.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/HeapStatistics.h"
#include "platform/OsErrorText.h"
#include "platform/SystemFigures.h"

namespace {

using namespace ostro::platform;

// errno values give exactly std::strerror's text; a number that is no errno value still gives some
// non-empty text, whatever its wording.
TEST(OsErrorText, CLibraryTexts) {
  EXPECT_EQ(OsErrorText(ENOENT), std::strerror(ENOENT));
  EXPECT_EQ(OsErrorText(EACCES), std::strerror(EACCES));
  EXPECT_FALSE(OsErrorText(123456).empty());
}

// Codes that are neither in the table nor a wrapped system error fall back to "Unknown error 0x"
// plus the code in upper-case hex, as the last two cases show.
TEST(OsErrorText, HResults) {
  struct {
    uint32_t code;
    std::string text;
  } cases[] = {
      {0x00000000, "The operation completed successfully."},
      {0x80004001, "Not implemented"},
      {0x80004005, "Unspecified error"},
      {0x80070057, "The parameter is incorrect."},
      {0x8007000E, "Not enough memory resources are available to complete this operation."},
      // A wrapped system error without a table entry of its own.
      {0x80070070, std::strerror(ENOSPC)},
      {0x800700CE, std::strerror(ENAMETOOLONG)},
      {0x80071234, "Unknown error 0x80071234"},
      {0xC0000005, "Unknown error 0xC0000005"},
  };
  for (const auto& c : cases) EXPECT_EQ(HResultText(c.code), c.text) << std::hex << c.code;
}

TEST(HeapStatistics, FollowsAllocations) {
  HeapStatistics before = ReadHeapStatistics();
  // A zero address space means the allocator keeps no figures, so nothing below could be compared.
  if (before.TotalAddrSpace == 0) GTEST_SKIP() << "this allocator keeps no statistics";
  // 4 << 20 is 4,194,304 bytes, the least growth TotalAllocated must show.
  auto block = std::make_unique<char[]>(4 << 20);  // mmapped: counted as allocated
  block[0] = 1;
  HeapStatistics during = ReadHeapStatistics();
  EXPECT_GE(during.TotalAllocated, before.TotalAllocated + (4u << 20));
  // The figures must also agree with each other: committed equals reserved space, and free space
  // is the sum of its small and big parts.
  EXPECT_EQ(during.TotalCommitted, during.TotalAddrSpace);
  EXPECT_EQ(during.TotalFree, during.FreeSmall + during.FreeBig);
}

// The figures depend on the machine, so only ranges are checked; MemoryLoad is a percentage.
TEST(SystemFigures, AreRead) {
  SystemFigures f = ReadSystemFigures();
  EXPECT_FALSE(f.Platform.empty());
  EXPECT_GT(f.Major, 0);
  EXPECT_GT(f.TotalPhysical, 0u);
  EXPECT_LE(f.FreePhysical, f.TotalPhysical);
  EXPECT_LE(f.FreeSwap, f.TotalSwap);
  EXPECT_GT(f.TotalVirtual, f.FreeVirtual);
  EXPECT_GE(f.MemoryLoad, 0);
  EXPECT_LE(f.MemoryLoad, 100);
}

}  // namespace

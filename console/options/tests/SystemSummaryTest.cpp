/*
 * Checks the text forms of the about box's system summary on fixed inputs, and checks that the two
 * reading functions work on the machine running the tests. The cases cover digit grouping up to
 * UINT64_MAX, the MemAvailable parser's rejections, os-release quoting and fallbacks, and the
 * optional machine part of the system line.
 */
#include <gtest/gtest.h>

#include "console/options/SystemSummary.h"

using namespace ostro::console;

namespace {

TEST(SystemSummary, MemoryLineGroupsDigitsInThrees) {
  struct Case {
    uint64_t kb;
    const char* line;
  } cases[] = {
      {0, "Available memory: 0 Kb"},
      {999, "Available memory: 999 Kb"},
      {1000, "Available memory: 1 000 Kb"},
      {12345, "Available memory: 12 345 Kb"},
      {1234567, "Available memory: 1 234 567 Kb"},
      {100000000, "Available memory: 100 000 000 Kb"},
      {UINT64_MAX, "Available memory: 18 446 744 073 709 551 615 Kb"},
  };
  for (const Case& c : cases) EXPECT_EQ(AvailableMemoryLine(c.kb), c.line);
}

TEST(SystemSummary, MemAvailableIsTakenFromItsOwnLine) {
  const char* meminfo =
      "MemTotal:       24576000 kB\nMemFree:         1000000 kB\nMemAvailable:   16234567 kB\n";
  EXPECT_EQ(ParseMemAvailableKb(meminfo), 16234567u);
  // A meminfo without the MemAvailable line gives nothing, not zero.
  EXPECT_EQ(ParseMemAvailableKb("MemTotal: 5 kB\n"), std::nullopt);
  EXPECT_EQ(ParseMemAvailableKb("MemAvailable: lots kB\n"), std::nullopt);
  EXPECT_EQ(ParseMemAvailableKb("MemAvailable: 12 MB\n"), std::nullopt);
  // Twenty-three digits do not fit in uint64_t, so the overflow guard rejects them.
  EXPECT_EQ(ParseMemAvailableKb("MemAvailable: 99999999999999999999999 kB\n"), std::nullopt);
  EXPECT_EQ(ParseMemAvailableKb(""), std::nullopt);
  EXPECT_TRUE(MemoryLine().has_value());  // every Linux has /proc/meminfo
}

TEST(SystemSummary, DistributionNameFromOsRelease) {
  struct Case {
    const char* text;
    const char* name;
  } cases[] = {
      {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"NAME=Fedora\nVERSION='39 (Workstation Edition)'\n", "Fedora 39 (Workstation Edition)"},
      {"NAME=\"Quote \\\"d\\\"\"\n", "Quote \"d\""},
      {"# comment\nID=arch\nNAME=Arch\n", "Arch"},
      {"", "Linux"},
      {"garbage without equals\n", "Linux"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDistributionName(c.text), c.name);
}

TEST(SystemSummary, SystemLineNamesDistributionMachineAndKernel) {
  EXPECT_EQ(FormatSystemLine("Debian GNU/Linux 12 (bookworm)", "x86_64", "6.1.0-18-amd64"),
            "Debian GNU/Linux 12 (bookworm) (x86_64, Kernel 6.1.0-18-amd64)");
  EXPECT_EQ(FormatSystemLine("Linux", "", "6.1"), "Linux (Kernel 6.1)");
  // "Kernel " always appears, because FormatSystemLine adds it whatever uname or the os-release
  // files give.
  EXPECT_NE(SystemLine().find("Kernel "), std::string::npos);
}

}  // namespace

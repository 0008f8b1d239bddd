/*
 * Collects the operating system's name, kernel version numbers, memory and address-space figures
 * into a SystemFigures. The sources are uname, /etc/os-release, sysinfo, /proc/meminfo,
 * /proc/self/status and the RLIMIT_AS limit. Each source is read on its own, and one that fails
 * leaves its fields at their defaults.
 */
#include "platform/SystemFigures.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace ostro::platform {
namespace {

// A "Key:   123 kB" line of /proc/meminfo or /proc/self/status, in kB.
bool ReadKbField(const char* path, const char* key, uint64_t& out) {
  std::ifstream in(path);
  std::string line;
  size_t n = std::strlen(key);
  while (std::getline(in, line)) {
    // The key must be followed directly by ':', so a longer key with the same start does not
    // match. strtoull skips the spaces and stops at " kB".
    if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') {
      out = std::strtoull(line.c_str() + n + 1, nullptr, 10);
      return true;
    }
  }
  return false;
}

std::string PrettyName() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      // 12 is the length of "PRETTY_NAME="; matching surrounding quotes are stripped, so
      // "PRETTY_NAME=\"X 1\"" gives X 1.
      std::string v = line.substr(12);
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      return v;
    }
  }
  return {};
}

}  // namespace

SystemFigures ReadSystemFigures() {
  SystemFigures f;
  struct utsname u;
  if (uname(&u) == 0) {
    // sscanf stops at the first non-digit, and fields it cannot read stay 0.
    std::sscanf(u.release, "%d.%d.%d", &f.Major, &f.Minor, &f.Build);
    f.Platform = PrettyName();
    if (f.Platform.empty()) f.Platform = std::string(u.sysname) + " " + u.release;
  }
  struct sysinfo si;
  if (sysinfo(&si) == 0) {
    // sysinfo counts in units of mem_unit bytes; a zero unit is taken as 1, and results are
    // converted to kB.
    uint64_t unit = si.mem_unit ? si.mem_unit : 1;
    f.TotalPhysical = si.totalram * unit / 1024;
    f.FreePhysical = si.freeram * unit / 1024;
    f.TotalSwap = si.totalswap * unit / 1024;
    f.FreeSwap = si.freeswap * unit / 1024;
  }
  uint64_t available = 0;
  if (ReadKbField("/proc/meminfo", "MemAvailable", available)) f.FreePhysical = available;
  if (f.TotalPhysical > 0) {
    uint64_t used = f.TotalPhysical > f.FreePhysical ? f.TotalPhysical - f.FreePhysical : 0;
    // 16000000 kB total and 4000000 kB free give 75 per cent; free above total gives 0, not a
    // wrapped value.
    f.MemoryLoad = static_cast<int>(used * 100 / f.TotalPhysical);
  }
  struct rlimit rl;
  // Without a limit, the user part of a 64-bit address space (128 TiB).
  uint64_t limit = uint64_t{1} << 47;
  if (getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) limit = rl.rlim_cur;
  // A 32-bit process is capped at 3 GiB of address space.
  if (sizeof(void*) == 4 && limit > (uint64_t{3} << 30)) limit = uint64_t{3} << 30;
  f.TotalVirtual = limit / 1024;
  uint64_t vmSize = 0;
  ReadKbField("/proc/self/status", "VmSize", vmSize);
  // VmSize is in kB like TotalVirtual; a size above the limit gives 0.
  f.FreeVirtual = f.TotalVirtual > vmSize ? f.TotalVirtual - vmSize : 0;
  return f;
}

}  // namespace ostro::platform

// Figures about the running system, for a producer's system report.
#pragma once

#include <cstdint>
#include <string>

namespace ostro::platform {

struct SystemFigures {
  // The operating system: "PRETTY_NAME" of /etc/os-release, else uname's
  // system name and release.
  std::string Platform;
  int Major = 0, Minor = 0, Build = 0;  // from the kernel release, "6.1.0-18" gives 6, 1, 0
  // Kilobytes.
  uint64_t TotalPhysical = 0;
  uint64_t FreePhysical = 0;  // MemAvailable of /proc/meminfo, else sysinfo's free RAM
  uint64_t TotalSwap = 0;
  uint64_t FreeSwap = 0;
  uint64_t TotalVirtual = 0;  // the process's address-space limit
  uint64_t FreeVirtual = 0;   // that limit less the process's current size
  int MemoryLoad = 0;         // per cent of physical memory in use
};

// Never fails: figures that cannot be read stay 0 or empty.
SystemFigures ReadSystemFigures();

}  // namespace ostro::platform

// What the about box says about the machine: the system line and the memory
// line. The text forms are separate from the reading of /etc/os-release,
// uname and /proc/meminfo so they can be checked on any machine.
//
// System line: "<distribution> (<machine>, Kernel <release>)", for example
// "Debian GNU/Linux 12 (bookworm) (x86_64, Kernel 6.1.0-18-amd64)": the
// distribution's name where a Windows console would name the Windows version,
// the processor architecture where it would name the service pack, and the
// kernel release where it would give the build number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostro::console {

// "1 234 567": decimal, a space between groups of three digits from the right.
std::string GroupThousands(uint64_t value);

// "Available memory: 1 234 567 Kb".
std::string AvailableMemoryLine(uint64_t kilobytes);

// The "MemAvailable:" figure of /proc/meminfo text, in kB; nothing when the
// line is missing or not a number.
std::optional<uint64_t> ParseMemAvailableKb(std::string_view meminfo);

// The distribution's name from os-release text: PRETTY_NAME, else NAME and
// VERSION, else "Linux". Quotes and backslash escapes are taken off.
std::string ParseDistributionName(std::string_view osRelease);

// "%s (%sKernel %s)": machine may be empty (then no ", " either).
std::string FormatSystemLine(std::string_view distribution, std::string_view machine,
                             std::string_view kernelRelease);

// The same from this machine (/etc/os-release or /usr/lib/os-release, uname).
std::string SystemLine();
// Nothing when /proc/meminfo cannot be read.
std::optional<std::string> MemoryLine();

}  // namespace ostro::console

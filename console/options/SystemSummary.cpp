/*
 * Turns os-release text, uname data and /proc/meminfo text into the about box's system and memory
 * lines. The parsers and formatters take plain text, so they work on any input; SystemLine and
 * MemoryLine read the real files and pass them through. Missing files give defaults: no
 * distribution text gives "Linux", a failed uname gives no machine and the release "unknown", and
 * unusable meminfo gives no memory line.
 */
#include "console/options/SystemSummary.h"

#include <sys/utsname.h>

#include <fstream>
#include <iterator>

namespace ostro::console {
namespace {

// Returns an empty string when the file cannot be opened, and callers treat that like an empty
// file.
std::string ReadSmallFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  // Reads in 4096-byte chunks. The last partial chunk still counts, because gcount reports it even
  // when read reaches end of file. The size check runs before each chunk, so the text can pass 1
  // MiB by less than one buffer.
  std::string text;
  char buffer[4096];
  // Such files are small; a cap keeps a strange one from costing memory.
  while (text.size() < (1 << 20) && in.read(buffer, sizeof buffer).gcount() > 0)
    text.append(buffer, static_cast<size_t>(in.gcount()));
  return text;
}

// Strips spaces and tabs at both ends plus a trailing carriage return, so CRLF lines parse like LF
// ones.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// An os-release value: optionally quoted, with backslash escapes.
std::string Unquote(std::string_view v) {
  v = Trim(v);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    char quote = v.front();
    v = v.substr(1, v.size() - 2);
    // Single quotes are literal: the text between them comes back with no escape processing.
    if (quote == '\'') return std::string(v);
  }
  std::string out;
  // Outside single quotes a backslash is dropped and the next character is kept as it is, so Quote
  // \"d\" becomes Quote "d"; a lone trailing backslash stays.
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\\' && i + 1 < v.size()) ++i;
    out.push_back(v[i]);
  }
  return out;
}

}  // namespace

// Puts a space before each digit whose count of remaining digits is a multiple of three. For
// 1234567 (seven digits) that is before the 2 (six left) and before the 5 (three left), giving 1
// 234 567.
std::string GroupThousands(uint64_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(' ');
    out.push_back(digits[i]);
  }
  return out;
}

std::string AvailableMemoryLine(uint64_t kilobytes) {
  return "Available memory: " + GroupThousands(kilobytes) + " Kb";
}

// Only a line that starts exactly with the label counts, and the first such line decides the
// result; after the number there may be nothing or "kB".
std::optional<uint64_t> ParseMemAvailableKb(std::string_view meminfo) {
  constexpr std::string_view kLabel = "MemAvailable:";
  size_t pos = 0;
  while (pos < meminfo.size()) {
    size_t end = meminfo.find('\n', pos);
    if (end == std::string_view::npos) end = meminfo.size();
    std::string_view line = meminfo.substr(pos, end - pos);
    pos = end + 1;
    if (line.substr(0, kLabel.size()) != kLabel) continue;
    std::string_view rest = Trim(line.substr(kLabel.size()));
    uint64_t value = 0;
    size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
      // Stops before value*10+9 could wrap, so an over-long number gives nothing rather than a
      // wrapped value.
      if (value > (UINT64_MAX - 9) / 10) return std::nullopt;
      value = value * 10 + static_cast<uint64_t>(rest[digits] - '0');
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    std::string_view unit = Trim(rest.substr(digits));
    if (!unit.empty() && unit != "kB") return std::nullopt;
    return value;
  }
  return std::nullopt;
}

// Later lines with the same key overwrite earlier ones; blank lines, comments and lines without
// '=' are skipped.
std::string ParseDistributionName(std::string_view osRelease) {
  std::string pretty, name, version;
  size_t pos = 0;
  while (pos < osRelease.size()) {
    size_t end = osRelease.find('\n', pos);
    if (end == std::string_view::npos) end = osRelease.size();
    std::string_view line = Trim(osRelease.substr(pos, end - pos));
    pos = end + 1;
    size_t eq = line.find('=');
    if (line.empty() || line.front() == '#' || eq == std::string_view::npos) continue;
    std::string_view key = line.substr(0, eq);
    if (key == "PRETTY_NAME") pretty = Unquote(line.substr(eq + 1));
    if (key == "NAME") name = Unquote(line.substr(eq + 1));
    if (key == "VERSION") version = Unquote(line.substr(eq + 1));
  }
  if (!pretty.empty()) return pretty;
  if (!name.empty()) return version.empty() ? name : name + " " + version;
  return "Linux";
}

std::string FormatSystemLine(std::string_view distribution, std::string_view machine,
                             std::string_view kernelRelease) {
  std::string line(distribution);
  line += " (";
  if (!machine.empty()) {
    line += machine;
    line += ", ";
  }
  line += "Kernel ";
  line += kernelRelease;
  line += ")";
  return line;
}

// An empty or unreadable /etc/os-release falls back to /usr/lib/os-release; if both give nothing
// the name becomes "Linux".
std::string SystemLine() {
  std::string osRelease = ReadSmallFile("/etc/os-release");
  if (osRelease.empty()) osRelease = ReadSmallFile("/usr/lib/os-release");
  utsname u{};
  std::string machine, release = "unknown";
  if (::uname(&u) == 0) {
    machine = u.machine;
    release = u.release;
  }
  return FormatSystemLine(ParseDistributionName(osRelease), machine, release);
}

// Also gives nothing when the file reads but has no usable MemAvailable line.
std::optional<std::string> MemoryLine() {
  std::optional<uint64_t> kb = ParseMemAvailableKb(ReadSmallFile("/proc/meminfo"));
  if (!kb) return std::nullopt;
  return AvailableMemoryLine(*kb);
}

}  // namespace ostro::console

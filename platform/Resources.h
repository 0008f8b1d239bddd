// Resources compiled into the program: named byte blobs.
//
// A program gets its blobs with ostro_add_resources(target NAME file ...) from
// cmake/Resources.cmake, which generates a source file whose static
// ResourceRegistrar objects enter each blob here before main runs. The bytes
// live in the program's read-only data for its whole run.
//
// Names and types compare without regard to ASCII case, as resource names do
// on the platform the files come from. The type of compiled-in blobs is
// "RCDATA".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostro::platform {

inline constexpr std::string_view ResourceTypeRcData = "RCDATA";

// Enters a blob; a later entry under the same type and name replaces the
// earlier one. The bytes must outlive every lookup (static data).
void RegisterResource(std::string_view type, std::string_view name, std::span<const uint8_t> bytes);

// The blob, or none.
std::optional<std::span<const uint8_t>> FindResource(std::string_view name,
                                                     std::string_view type = ResourceTypeRcData);

// Names of the blobs of one type, sorted.
std::vector<std::string> ResourceNames(std::string_view type = ResourceTypeRcData);

// Registers one blob at static-initialisation time.
class ResourceRegistrar {
 public:
  ResourceRegistrar(const char* type, const char* name, const uint8_t* data, size_t size) {
    RegisterResource(type, name, std::span<const uint8_t>(data, size));
  }
};

}  // namespace ostro::platform

/*
 * Implements the counted UTF-16 texts of the plug-in interface. The console's allocator puts a
 * 4-byte byte count, the code units and a zero unit in one malloc block and hands out a pointer
 * just past the count; freeing steps back 4 bytes to the block start. A module can install the
 * console's functions, so a text is freed by the allocator that made it.
 */
#include "plugins/core/PluginTypes.h"

#include <cstdlib>
#include <cstring>

namespace {

ZRKBStr HostAlloc(const char16_t* text, uint32_t length) noexcept {
  // Rejects lengths whose byte count could not fit the 32-bit count field. For 3 units, the block
  // is 4 + 6 + 2 = 12 bytes and the count is 6.
  if (length > (UINT32_MAX - 8) / 2) return nullptr;
  const size_t bytes = size_t{length} * 2;
  auto* block = static_cast<uint8_t*>(std::malloc(4 + bytes + 2));
  if (!block) return nullptr;
  const uint32_t count = static_cast<uint32_t>(bytes);
  std::memcpy(block, &count, 4);
  auto* units = reinterpret_cast<char16_t*>(block + 4);
  if (length) std::memcpy(units, text, bytes);
  units[length] = 0;
  return units;
}

void HostFree(ZRKBStr text) noexcept {
  if (text) std::free(reinterpret_cast<uint8_t*>(text) - 4);
}

const ZRKStringFunctions kHostFunctions{sizeof(ZRKStringFunctions), &HostAlloc, &HostFree};
const ZRKStringFunctions* g_functions = &kHostFunctions;

}  // namespace

const ZRKStringFunctions* ZRKHostStringFunctions() {
  return &kHostFunctions;
}
const ZRKStringFunctions* ZRKStrings() {
  return g_functions;
}
void ZRKInstallStringFunctions(const ZRKStringFunctions* functions) {
  // A table that is too small or lacks either function is ignored, and the current functions stay.
  if (functions && functions->Size >= sizeof(ZRKStringFunctions) && functions->Alloc &&
      functions->Free)
    g_functions = functions;
}

ZRKBStr ZRKAllocString(std::u16string_view text) {
  if (text.size() > UINT32_MAX / 4) return nullptr;
  return g_functions->Alloc(text.data(), static_cast<uint32_t>(text.size()));
}
void ZRKFreeString(ZRKBStr text) {
  if (text) g_functions->Free(text);
}
uint32_t ZRKStringLength(const char16_t* text) {
  if (!text) return 0;
  uint32_t bytes;
  // Reads the byte count stored 4 bytes before the first unit; halving it gives code units.
  std::memcpy(&bytes, reinterpret_cast<const uint8_t*>(text) - 4, 4);
  return bytes / 2;
}
std::u16string_view ZRKStringView(const char16_t* text) {
  return text ? std::u16string_view(text, ZRKStringLength(text)) : std::u16string_view();
}

// For example, 0x10604 gives "revision 1, Qt 6.4".
std::string ZRKDescribeAbiVersion(uint32_t version) {
  return "revision " + std::to_string(version >> 16) + ", Qt " +
         std::to_string((version >> 8) & 0xFF) + "." + std::to_string(version & 0xFF);
}

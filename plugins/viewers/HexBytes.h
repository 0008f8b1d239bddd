// The bytes a hex view owns: one block, copied in. A large block is asked
// of the kernel in huge pages where it offers them, so copying a payload of
// many megabytes costs little more than the copy itself instead of one page
// fault per 4 KiB.
#pragma once

#include <cstddef>
#include <cstdint>

class TZRKHexBytes {
 public:
  TZRKHexBytes() = default;
  // A copy of size bytes at data; throws std::bad_alloc.
  TZRKHexBytes(const uint8_t* data, size_t size);
  TZRKHexBytes(TZRKHexBytes&& o) noexcept;
  TZRKHexBytes& operator=(TZRKHexBytes&& o) noexcept;
  TZRKHexBytes(const TZRKHexBytes&) = delete;
  TZRKHexBytes& operator=(const TZRKHexBytes&) = delete;
  ~TZRKHexBytes();

  const uint8_t* data() const { return FData; }
  size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  uint8_t operator[](size_t i) const { return FData[i]; }

 private:
  void Free();
  uint8_t* FData = nullptr;
  size_t FSize = 0;
  size_t FMapped = 0;  // bytes mapped (0 when the block came from malloc)
};

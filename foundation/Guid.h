// A 16-byte GUID as the message encoding lays it out: Data1 (uint32 LE),
// Data2 and Data3 (uint16 LE), Data4 (eight bytes in order).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ostro {

struct Guid {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  std::array<uint8_t, 8> Data4{};

  // Two 8-byte words: the struct has no padding, and the comparison is on the
  // path of every message the console accepts.
  friend bool operator==(const Guid& a, const Guid& b) {
    uint64_t x[2], y[2];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
  }
  bool IsNull() const { return *this == Guid{}; }

  // The registry form: 38 characters, upper-case hex in braces,
  // {30E820E9-3BD8-4DD1-8827-E4B7D4625B77}.
  std::u16string ToString() const;
  std::string ToAscii() const;
  // Parses the registry form (hex digits of either case); nullopt otherwise.
  static std::optional<Guid> Parse(std::u16string_view text);
  static std::optional<Guid> Parse(std::string_view text);
  // Parses or throws ConvertError with a message naming the text.
  static Guid FromString(std::u16string_view text);

  // The 16 bytes as they lie in memory on a little-endian machine.
  void ToBytes(uint8_t out[16]) const;
  static Guid FromBytes(const uint8_t in[16]);
};
static_assert(sizeof(Guid) == 16, "a GUID is compared as two 8-byte words");

// The platform's conversion error (a text that is not a number, a GUID, ...).
class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GuidHash {
  size_t operator()(const Guid& g) const noexcept {
    uint64_t a = (uint64_t{g.Data1} << 32) | (uint64_t{g.Data2} << 16) | g.Data3;
    uint64_t b = 0;
    for (uint8_t x : g.Data4) b = (b << 8) | x;
    return static_cast<size_t>(a * 0x9E3779B97F4A7C15ull ^ (b + (a << 6) + (a >> 2)));
  }
};

}  // namespace ostro

// The counters that producers create, raise and lower: each name owns the
// running totals in the order they arose. Totals are 32-bit signed values
// whose arithmetic wraps (computed on unsigned values, so without undefined
// behaviour). Names are looked up through a hash and kept in order of
// creation (the order of the Counters drop-down).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TZRKCounterList {
 public:
  struct Counter {
    std::u16string Name;
    std::vector<int32_t> Totals;
  };

  // Adds a counter with no totals unless the name exists; true when added.
  bool Create(std::u16string_view name);
  // Appends last total + delta (or - delta) to the named counter, creating
  // it first when missing (created is then set). delta is the decimal text
  // of an integer; anything else counts as 0. Returns the new total.
  int32_t Change(std::u16string_view name, std::u16string_view delta, bool decrement,
                 bool* created = nullptr);
  void Clear();

  size_t Count() const { return FCounters.size(); }
  const Counter& At(size_t index) const { return FCounters.at(index); }
  // Null when there is no counter of that name (compared exactly).
  const Counter* Find(std::u16string_view name) const;

  // A decimal integer (optional sign, digits only, no blanks) taken modulo
  // 2^32; nothing for any other text.
  static std::optional<uint32_t> ParseDelta(std::u16string_view text);

 private:
  std::vector<Counter> FCounters;
  std::unordered_map<std::u16string, size_t> FIndex;
};

// An open-addressing hash map from one pointer to another, for the log tree's
// look-up of an item by its message. A tree of millions of lines inserts one
// entry per line as fast as messages arrive, so the table is one flat array
// (no node per entry), probed linearly, kept at most half full, and erased by
// shifting the following entries back (no tombstones, so look-ups never slow
// down after deletions). Null keys are not allowed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ostro::console {

template <typename Key, typename Value>
class PointerMap {
 public:
  PointerMap() = default;
  PointerMap(const PointerMap&) = delete;
  PointerMap& operator=(const PointerMap&) = delete;

  size_t Size() const { return FSize; }
  bool Empty() const { return FSize == 0; }

  // The value stored for key, or null.
  Value* Find(const Key* key) const {
    if (!FSlots) return nullptr;
    for (size_t i = Home(key);; i = (i + 1) & FMask) {
      const Slot& slot = FSlots[i];
      if (slot.key == key) return slot.value;
      if (!slot.key) return nullptr;
    }
  }

  // Stores value for key, replacing what was there.
  void Set(const Key* key, Value* value) {
    if ((FSize + 1) * 2 > Capacity()) Grow(FSize + 1);
    for (size_t i = Home(key);; i = (i + 1) & FMask) {
      Slot& slot = FSlots[i];
      if (slot.key == key) {
        slot.value = value;
        return;
      }
      if (!slot.key) {
        slot.key = key;
        slot.value = value;
        ++FSize;
        return;
      }
    }
  }

  // Removes key; false when it was not there.
  bool Erase(const Key* key) {
    if (!FSlots) return false;
    size_t i = Home(key);
    for (;; i = (i + 1) & FMask) {
      if (FSlots[i].key == key) break;
      if (!FSlots[i].key) return false;
    }
    // Backward-shift deletion: move every later entry of the same probe run
    // whose home lies at or before the hole into it.
    size_t hole = i;
    for (size_t j = (hole + 1) & FMask; FSlots[j].key; j = (j + 1) & FMask) {
      const size_t home = Home(FSlots[j].key);
      if (((j - home) & FMask) >= ((j - hole) & FMask)) {
        FSlots[hole] = FSlots[j];
        hole = j;
      }
    }
    FSlots[hole] = Slot{};
    --FSize;
    return true;
  }

  // Makes room for count entries without growing again.
  void Reserve(size_t count) {
    if (count * 2 > Capacity()) Grow(count);
  }

  // Forgets every entry and frees the table.
  void Clear() {
    FSlots.reset();
    FMask = 0;
    FSize = 0;
    FShift = 64;
  }

 private:
  struct Slot {
    const Key* key = nullptr;
    Value* value = nullptr;
  };

  size_t Capacity() const { return FSlots ? FMask + 1 : 0; }

  // Fibonacci hashing: the high bits of the product spread addresses that
  // differ only in their low bits (neighbouring allocations).
  size_t Home(const Key* key) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >>
                               FShift);
  }

  void Grow(size_t count) {
    size_t capacity = 16;
    unsigned bits = 4;
    while (capacity < count * 2) {
      capacity <<= 1;
      ++bits;
    }
    if (capacity <= Capacity()) return;
    const size_t oldCapacity = Capacity();
    std::unique_ptr<Slot[]> old = std::move(FSlots);
    FSlots = std::make_unique<Slot[]>(capacity);
    FMask = capacity - 1;
    FShift = 64 - bits;
    FSize = 0;
    for (size_t i = 0; i < oldCapacity; ++i)
      if (old[i].key) Set(old[i].key, old[i].value);
  }

  std::unique_ptr<Slot[]> FSlots;
  size_t FMask = 0;
  size_t FSize = 0;
  unsigned FShift = 64;
};

}  // namespace ostro::console

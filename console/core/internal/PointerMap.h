// An open-addressing hash map from one pointer to another, for the log tree's
// look-up of an item by its message. A tree of millions of lines inserts one
// entry per line as fast as messages arrive, so the table is one flat array
// (no node per entry), probed linearly, kept at most half full, and erased by
// shifting the following entries back (no tombstones, so look-ups never slow
// down after deletions); keys near each other in memory get slots near each
// other (see Home). Null keys are not allowed.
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

  // Objects of type Key lie at least sizeof(Key) bytes apart, so a run of
  // kRun neighbouring objects holds at most kRun keys. Each run has a stretch
  // of kRun slots of its own, in address order, and the stretches are spread
  // over the table by Fibonacci hashing (the high bits of the product). Keys
  // made one after another (messages as they arrive) so land in neighbouring
  // slots: adding them touches few cache lines and pages, where spreading
  // every key alone would cost a cache miss per key in a large table.
  static constexpr size_t kRun = 64;
  static constexpr unsigned kRunBits = 6;

  size_t Home(const Key* key) const {
    const uintptr_t unit = reinterpret_cast<uintptr_t>(key) / sizeof(Key);
    if (FShift >= 64 - kRunBits)  // a table of one stretch or less
      return static_cast<size_t>(unit) & FMask;
    const uintptr_t run = unit / kRun;
    const size_t stretch =
        static_cast<size_t>((run * 0x9E3779B97F4A7C15ull) >> (FShift + kRunBits));
    return (stretch * kRun + static_cast<size_t>(unit % kRun)) & FMask;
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

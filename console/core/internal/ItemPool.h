// Storage for log-tree lines: blocks of a few thousand lines at a time, so a
// tree of millions of lines costs a few hundred allocations instead of one per
// line, and freeing a whole tree frees the blocks. Lines freed one by one are
// reused by later lines.
//
// A pool made with an owner files its blocks under that owner in
// BlockOwners, so an object's address names the owner.
//
// Every place in the pool has a 32-bit number (NumberOf, At), so that tables
// of many objects can hold numbers instead of pointers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "console/core/internal/BlockOwners.h"

namespace ostro::console {

template <typename T>
class Pool {
 public:
  explicit Pool(const void* owner = nullptr) : FOwner(owner) {}
  ~Pool() { Clear(); }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  template <typename... Args>
  T* New(Args&&... args) {
    void* memory;
    if (FFree) {
      memory = FFree;
      FFree = FFree->next;
    } else {
      if (FUsed == kBlock) {
        // Left uninitialised: the constructor fills what it needs.
        if (FBlocks.size() >= kMaxBlocks) throw std::bad_alloc();
        FBlocks.push_back(std::unique_ptr<Slot[]>(new Slot[kBlock]));
        try {
          const Slot* block = FBlocks.back().get();
          const auto at = std::upper_bound(
              FByAddress.begin(), FByAddress.end(), Address(block),
              [](uintptr_t address, const auto& entry) { return address < entry.first; });
          FByAddress.insert(at, {Address(block), static_cast<uint32_t>(FBlocks.size() - 1)});
          if (FOwner) BlockOwners::Add(block, sizeof(Slot) * kBlock, FOwner);
        } catch (...) {
          std::erase_if(FByAddress, [&](const auto& entry) {
            return entry.first == Address(FBlocks.back().get());
          });
          FBlocks.pop_back();
          throw;
        }
        FUsed = 0;
      }
      memory = &FBlocks.back()[FUsed++];
    }
    try {
      return ::new (memory) T(std::forward<Args>(args)...);
    } catch (...) {
      Recycle(memory);
      throw;
    }
  }

  // Destroys object and keeps its storage for a later New.
  void Delete(T* object) {
    object->~T();
    Recycle(object);
  }

  // Frees every block. Objects still in them must have been destroyed (or
  // have nothing to release).
  void Clear() {
    if (FOwner)
      for (const auto& block : FBlocks) BlockOwners::Remove(block.get());
    FBlocks.clear();
    FByAddress.clear();
    FFree = nullptr;
    FUsed = kBlock;
    FLastBlock = 0;
  }

  // The number of an object of this pool: 1, 2, ... (0 stands for none).
  // It stays the object's while the object lives; a later object may get it
  // once the object is deleted.
  uint32_t NumberOf(const T* object) const {
    const uintptr_t address = Address(object);
    size_t block = FLastBlock;
    // Most objects asked about are in the block asked about last.
    if (block >= FBlocks.size() || !Within(address, block)) {
      auto it = std::upper_bound(FByAddress.begin(), FByAddress.end(), address,
                                 [](uintptr_t at, const auto& entry) { return at < entry.first; });
      if (it == FByAddress.begin()) return 0;
      block = (--it)->second;
      if (!Within(address, block)) return 0;
      FLastBlock = block;
    }
    const size_t offset = (address - Address(FBlocks[block].get())) / sizeof(Slot);
    return static_cast<uint32_t>(block * kBlock + offset + 1);
  }
  // The object numbered number (by NumberOf).
  T* At(uint32_t number) const {
    const size_t place = number - 1;
    return reinterpret_cast<T*>(&FBlocks[place / kBlock][place % kBlock]);
  }

 private:
  static constexpr size_t kBlock = 4096;
  // Numbers stay within 32 bits.
  static constexpr size_t kMaxBlocks = (UINT32_MAX - 1) / kBlock;

  struct FreeSlot {
    FreeSlot* next;
  };
  union Slot {
    Slot() {}
    ~Slot() {}
    FreeSlot free;
    alignas(T) unsigned char bytes[sizeof(T)];
  };

  static uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }
  bool Within(uintptr_t address, size_t block) const {
    const uintptr_t begin = Address(FBlocks[block].get());
    return address >= begin && address < begin + sizeof(Slot) * kBlock;
  }

  void Recycle(void* memory) {
    FreeSlot* slot = ::new (memory) FreeSlot{FFree};
    FFree = slot;
  }

  const void* FOwner;
  std::vector<std::unique_ptr<Slot[]>> FBlocks;
  // Each block's address and place in FBlocks, by address.
  std::vector<std::pair<uintptr_t, uint32_t>> FByAddress;
  FreeSlot* FFree = nullptr;
  size_t FUsed = kBlock;
  mutable size_t FLastBlock = 0;
};

}  // namespace ostro::console

// Storage for log-tree lines: blocks of a few thousand lines at a time, so a
// tree of millions of lines costs a few hundred allocations instead of one per
// line, and freeing a whole tree frees the blocks. Lines freed one by one are
// reused by later lines.
//
// A pool made with an owner files its blocks under that owner in
// BlockOwners, so an object's address names the owner.
#pragma once

#include <cstddef>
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
        FBlocks.push_back(std::unique_ptr<Slot[]>(new Slot[kBlock]));
        if (FOwner) {
          try {
            BlockOwners::Add(FBlocks.back().get(), sizeof(Slot) * kBlock, FOwner);
          } catch (...) {
            FBlocks.pop_back();
            throw;
          }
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
    FFree = nullptr;
    FUsed = kBlock;
  }

 private:
  static constexpr size_t kBlock = 4096;

  struct FreeSlot {
    FreeSlot* next;
  };
  union Slot {
    Slot() {}
    ~Slot() {}
    FreeSlot free;
    alignas(T) unsigned char bytes[sizeof(T)];
  };

  void Recycle(void* memory) {
    FreeSlot* slot = ::new (memory) FreeSlot{FFree};
    FFree = slot;
  }

  const void* FOwner;
  std::vector<std::unique_ptr<Slot[]>> FBlocks;
  FreeSlot* FFree = nullptr;
  size_t FUsed = kBlock;
};

}  // namespace ostro::console

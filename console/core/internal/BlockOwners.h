// Which object owns a stretch of memory. Log-tree lines carry no pointer to
// their tree: the tree files the blocks its lines live in here, and a line's
// address names its tree (a look-up among the blocks, not a walk up the
// lines, which can nest thousands deep).
//
// Blocks are large (thousands of lines each) and filed once, so the
// directory stays small. It is shared by every tree of the process and
// guarded by a lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

namespace ostro::console {

class BlockOwners {
 public:
  // Files [begin, begin + bytes) as owner's. The stretch must not overlap one
  // that is filed already.
  static void Add(const void* begin, size_t bytes, const void* owner) {
    std::lock_guard<std::mutex> lock(Lock());
    Blocks()[Address(begin)] = Entry{Address(begin) + bytes, owner};
  }

  // Forgets the stretch that starts at begin.
  static void Remove(const void* begin) {
    std::lock_guard<std::mutex> lock(Lock());
    Blocks().erase(Address(begin));
  }

  // The owner of the stretch that holds address; null when none does.
  static const void* Find(const void* address) {
    const uintptr_t at = Address(address);
    std::lock_guard<std::mutex> lock(Lock());
    auto& blocks = Blocks();
    auto it = blocks.upper_bound(at);
    if (it == blocks.begin()) return nullptr;
    --it;
    return at < it->second.end ? it->second.owner : nullptr;
  }

 private:
  struct Entry {
    uintptr_t end;
    const void* owner;
  };

  static uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }
  // Never freed: trees may be destroyed while static objects are torn down.
  static std::map<uintptr_t, Entry>& Blocks() {
    static auto* blocks = new std::map<uintptr_t, Entry>();
    return *blocks;
  }
  static std::mutex& Lock() {
    static auto* lock = new std::mutex();
    return *lock;
  }
};

}  // namespace ostro::console

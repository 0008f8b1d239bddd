// Small arrays for one owner's many short vectors (the child lists of a log
// tree), cut from shared chunks. An array of up to kMaxSmall elements is
// taken from a free list of its exact size, or cut from the current chunk;
// given back, it goes on that free list for the next array of the same size.
// A vector growing and shrinking as a method's lines arrive and the method
// closes thus costs no heap call, and no heap header per array. Larger
// arrays come from the heap. The memory of small arrays goes back to the
// heap only with the slab (or Release, once no array is held).
//
// Single-threaded, like its owner. SlabAllocator hands a std::vector the
// slab; every vector of one owner must use the same slab.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace ostro::console {

template <typename T>
class ArraySlab {
  static_assert(sizeof(T) >= sizeof(void*), "a free array holds a link in its first element");

 public:
  static constexpr size_t kMaxSmall = 64;

  ArraySlab() = default;
  ArraySlab(const ArraySlab&) = delete;
  ArraySlab& operator=(const ArraySlab&) = delete;

  T* Allocate(size_t n) {
    if (n == 0) n = 1;
    if (n > kMaxSmall) return static_cast<T*>(::operator new(n * sizeof(T)));
    if (void* free = FFree[n]) {
      FFree[n] = *static_cast<void**>(free);
      return static_cast<T*>(free);
    }
    const size_t bytes = n * sizeof(T);
    if (static_cast<size_t>(FEnd - FNext) < bytes) NewChunk();
    T* out = reinterpret_cast<T*>(FNext);
    FNext += bytes;
    return out;
  }

  void Deallocate(T* p, size_t n) {
    if (!p) return;
    if (n == 0) n = 1;
    if (n > kMaxSmall) {
      ::operator delete(p);
      return;
    }
    *reinterpret_cast<void**>(p) = FFree[n];
    FFree[n] = p;
  }

  // Gives every chunk back to the heap. Only while no small array is held.
  void Release() {
    FChunks.clear();
    FChunks.shrink_to_fit();
    FFree = {};
    FNext = FEnd = nullptr;
  }

 private:
  static constexpr size_t kChunkBytes = 32 * 1024;

  void NewChunk() {
    FChunks.reserve(FChunks.size() + 1);
    FChunks.push_back(std::make_unique_for_overwrite<std::byte[]>(kChunkBytes));
    FNext = FChunks.back().get();
    FEnd = FNext + kChunkBytes;
  }

  std::vector<std::unique_ptr<std::byte[]>> FChunks;
  std::array<void*, kMaxSmall + 1> FFree{};
  std::byte* FNext = nullptr;
  std::byte* FEnd = nullptr;
};

template <typename T>
struct SlabAllocator {
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  explicit SlabAllocator(ArraySlab<T>* slab) : Slab(slab) {}
  template <typename U>
  SlabAllocator(const SlabAllocator<U>&) = delete;

  T* allocate(size_t n) { return Slab->Allocate(n); }
  void deallocate(T* p, size_t n) { Slab->Deallocate(p, n); }
  friend bool operator==(const SlabAllocator& a, const SlabAllocator& b) {
    return a.Slab == b.Slab;
  }

  ArraySlab<T>* Slab;
};

}  // namespace ostro::console

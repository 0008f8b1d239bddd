// A set of small integers with constant-time insert, test and clear that
// remembers the order of insertion (the engines' thread lists).
#pragma once

#include <cstdint>
#include <vector>

namespace ostro::regexp {

class SparseSet {
 public:
  void Resize(size_t capacity) {
    FDense.resize(capacity);
    FSparse.resize(capacity);
    FSize = 0;
  }
  bool Contains(uint32_t v) const {
    const uint32_t i = FSparse[v];
    return i < FSize && FDense[i] == v;
  }
  // Inserts v; false if it was already in.
  bool Insert(uint32_t v) {
    if (Contains(v)) return false;
    FSparse[v] = FSize;
    FDense[FSize++] = v;
    return true;
  }
  void Clear() { FSize = 0; }
  uint32_t Size() const { return FSize; }
  bool Empty() const { return FSize == 0; }
  uint32_t operator[](uint32_t i) const { return FDense[i]; }

 private:
  std::vector<uint32_t> FDense, FSparse;
  uint32_t FSize = 0;
};

}  // namespace ostro::regexp

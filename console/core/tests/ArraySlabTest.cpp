#include "console/core/internal/ArraySlab.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using ostro::console::ArraySlab;
using ostro::console::SlabAllocator;
using Vector = std::vector<int*, SlabAllocator<int*>>;

// Many vectors of one slab growing, shrinking, being emptied and replaced in
// random order, small and past the slab's largest array: none may see
// another's elements (an array handed out twice, or a free-list link
// written over a live element, would show up here).
TEST(ArraySlabTest, VectorsSharingASlabKeepTheirOwnElements) {
  std::vector<int> targets(50);
  ArraySlab<int*> slab;
  std::vector<Vector> vectors;
  std::vector<std::vector<int*>> reference(40);
  for (size_t i = 0; i < reference.size(); ++i) vectors.emplace_back(Vector::allocator_type(&slab));
  std::mt19937 random(11);
  for (int step = 0; step < 40000; ++step) {
    const size_t i = random() % vectors.size();
    switch (random() % 10) {
      case 0:
        vectors[i].shrink_to_fit();
        break;
      case 1:
        if (random() % 4 == 0) {
          vectors[i] = Vector(Vector::allocator_type(&slab));
          reference[i].clear();
        }
        break;
      case 2:
        if (!vectors[i].empty()) {
          vectors[i].pop_back();
          reference[i].pop_back();
        }
        break;
      default: {
        int* value = &targets[random() % targets.size()];
        vectors[i].push_back(value);
        reference[i].push_back(value);
      }
    }
    if (step % 1000 == 0)
      for (size_t k = 0; k < vectors.size(); ++k)
        ASSERT_EQ(std::vector<int*>(vectors[k].begin(), vectors[k].end()), reference[k]);
  }
  size_t large = 0;
  for (const Vector& v : vectors) large += v.capacity() > ArraySlab<int*>::kMaxSmall;
  EXPECT_GT(large, 0u) << "the walk should also reach arrays the heap holds";
  vectors.clear();
  slab.Release();
}

// An array given back is the next one handed out for the same size, so a
// list growing step by step after another reuses that one's arrays.
TEST(ArraySlabTest, ArraysGivenBackAreReusedBySize) {
  ArraySlab<int*> slab;
  int** three = slab.Allocate(3);
  int** six = slab.Allocate(6);
  slab.Deallocate(three, 3);
  slab.Deallocate(six, 6);
  EXPECT_EQ(slab.Allocate(6), six);
  EXPECT_EQ(slab.Allocate(3), three);
  EXPECT_NE(slab.Allocate(3), three);
}

}  // namespace

#include "console/core/internal/PointerMap.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

namespace {

// Random inserts, replacements and erasures against std::unordered_map, with
// keys packed closely (neighbouring allocations collide in the low bits).
TEST(PointerMapTest, AgreesWithAStandardMap) {
  std::vector<int> keys(4000);
  std::vector<int> values(16);
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::mt19937 random(seed);
    ostro::console::PointerMap<int, int> map;
    std::unordered_map<const int*, int*> reference;
    for (int step = 0; step < 60000; ++step) {
      const int* key = &keys[random() % (seed == 1 ? 64 : keys.size())];
      int* value = &values[random() % values.size()];
      if (random() % 3) {
        map.Set(key, value);
        reference[key] = value;
      } else {
        EXPECT_EQ(map.Erase(key), reference.erase(key) == 1);
      }
      if (step % 997 == 0) {
        ASSERT_EQ(map.Size(), reference.size());
        for (const int& k : keys) {
          auto it = reference.find(&k);
          ASSERT_EQ(map.Find(&k), it == reference.end() ? nullptr : it->second);
        }
      }
    }
    map.Clear();
    EXPECT_EQ(map.Find(&keys[0]), nullptr);
    EXPECT_FALSE(map.Erase(&keys[0]));
    map.Reserve(100);
    map.Set(&keys[1], &values[1]);
    EXPECT_EQ(map.Find(&keys[1]), &values[1]);
  }
}

}  // namespace

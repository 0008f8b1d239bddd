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

// Keys as a log makes them: objects of some size side by side (they share
// stretches of slots), objects far apart, and both mixed, as the table grows
// from empty, is cleared and is reserved ahead. Every key is found, absent
// keys are not, and erasing half of them keeps the others.
TEST(PointerMapTest, NeighbouringObjectsShareStretchesAndAreAllFound) {
  struct Message {
    char bytes[152];
  };
  std::vector<Message> objects(50000);
  struct Case {
    const char* name;
    size_t stride;  // every stride-th object is a key
    bool reserve;
  };
  for (const Case c : {Case{"side by side", 1, false}, Case{"side by side, reserved", 1, true},
                       Case{"every 97th", 97, false}, Case{"every 3rd", 3, true}}) {
    SCOPED_TRACE(c.name);
    ostro::console::PointerMap<Message, Message> map;
    std::vector<const Message*> keys;
    for (size_t i = 0; i < objects.size(); i += c.stride) keys.push_back(&objects[i]);
    if (c.reserve) map.Reserve(keys.size());
    for (const Message* key : keys) map.Set(key, &objects[0]);
    ASSERT_EQ(map.Size(), keys.size());
    for (const Message* key : keys) ASSERT_EQ(map.Find(key), &objects[0]);
    if (c.stride > 1) EXPECT_EQ(map.Find(&objects[1]), nullptr);
    for (size_t i = 0; i < keys.size(); i += 2) ASSERT_TRUE(map.Erase(keys[i]));
    for (size_t i = 0; i < keys.size(); ++i)
      ASSERT_EQ(map.Find(keys[i]), i % 2 ? &objects[0] : nullptr) << i;
    EXPECT_EQ(map.Size(), keys.size() / 2);
  }
}

}  // namespace

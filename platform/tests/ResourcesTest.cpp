/*
 * Checks a registry of binary blobs keyed by type and name. Three registrars at namespace scope
 * add blobs during static initialization, before any test runs, and RegisterResource adds more at
 * run time. Lookups ignore case in both name and type but need the whole name. A later
 * registration under the same name and type replaces the earlier one.
 */
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace ostro::platform;

namespace {

const uint8_t kAlpha[] = {'a', 'b', 'c'};
const uint8_t kBeta[] = {1, 2};
const ResourceRegistrar kAlphaRegistrar("RCDATA", "Test_Alpha", kAlpha, sizeof kAlpha);
const ResourceRegistrar kBetaRegistrar("RCDATA", "Test_Beta", kBeta, sizeof kBeta);
// Same name as kAlphaRegistrar but another type, so the two blobs must stay apart.
const ResourceRegistrar kOtherTypeRegistrar("CURSOR", "Test_Alpha", kBeta, sizeof kBeta);

// Views the blob's bytes as text without copying, so the view is valid only while the registered
// bytes live.
std::string_view AsText(std::span<const uint8_t> s) {
  return {reinterpret_cast<const char*>(s.data()), s.size()};
}

}  // namespace

TEST(Resources, FindsStaticallyRegisteredBlobsByNameAndType) {
  struct Case {
    const char* name;
    const char* type;
    std::optional<std::string_view> expected;
  } cases[] = {
      {"Test_Alpha", "RCDATA", "abc"},
      {"TEST_ALPHA", "rcdata", "abc"},  // case does not matter
      {"test_beta", "RCDATA", std::string_view("\x01\x02", 2)},
      {"Test_Alpha", "CURSOR", std::string_view("\x01\x02", 2)},
      {"Test_Gamma", "RCDATA", std::nullopt},
      {"Test_Alph", "RCDATA", std::nullopt},
      {"", "RCDATA", std::nullopt},
  };
  for (const auto& c : cases) {
    auto found = FindResource(c.name, c.type);
    ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.name << " " << c.type;
    if (found) {
      EXPECT_EQ(AsText(*found), *c.expected) << c.name;
    }
  }
}

TEST(Resources, LaterRegistrationReplacesAndNamesAreListedPerType) {
  static const uint8_t first[] = {'1'};
  static const uint8_t second[] = {'2', '2'};
  RegisterResource("ICON", "Replaced", first);
  RegisterResource("ICON", "replaced", second);
  auto found = FindResource("REPLACED", "ICON");
  ASSERT_TRUE(found);
  EXPECT_EQ(AsText(*found), "22");

  // Only kOtherTypeRegistrar uses CURSOR, so exactly one name is listed for it.
  auto names = ResourceNames("CURSOR");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], "Test_Alpha");
  auto rc = ResourceNames();
  EXPECT_NE(std::find(rc.begin(), rc.end(), "Test_Beta"), rc.end());
}

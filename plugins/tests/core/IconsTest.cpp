// Every picture of the image lists is compiled in as a PNG file.
#include <gtest/gtest.h>

#include <cstring>

#include "resources/icons/Icons.h"

using namespace ostro::icons;

TEST(Icons, EveryIndexHasAPngPicture) {
  // Each of the three image lists gets the same checks: every index in range yields PNG bytes and
  // a name.
  for (TZRKImageList list :
       {TZRKImageList::Subtypes, TZRKImageList::Views, TZRKImageList::Bookmarks}) {
    for (int i = 0; i < ImageCount(list); ++i) {
      auto png = ImagePng(list, i);
      // More than eight bytes are required, so the signature comparison below never reads past the
      // data.
      ASSERT_GT(png.size(), 8u) << i;
      EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0) << i;
      EXPECT_NE(ImageName(list, i), nullptr);
    }
    // -1 and the count itself are the first indexes outside the list on each side, and both give
    // empty data.
    EXPECT_TRUE(ImagePng(list, -1).empty());
    EXPECT_TRUE(ImagePng(list, ImageCount(list)).empty());
  }
  EXPECT_EQ(ImageCount(TZRKImageList::Subtypes), 56);
  EXPECT_STREQ(ImageName(TZRKImageList::Subtypes, siEnterMethod), "Enter method");
  EXPECT_STREQ(ImageName(TZRKImageList::Subtypes, siProcess), "Process");
  EXPECT_FALSE(SubtypeImagePng(siImageList).empty());
}

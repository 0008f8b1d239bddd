// The whole-body inflater: what it inflates, and that a decoder walking the
// body in small steps gives every huge page behind it back, not only the first.
#include "logmsg/logfile/internal/WholeBody.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

using ostro::logfile::WholeBody;

TEST(WholeBody, InflatesAndGivesBackWhatLiesBehind) {
  if (!WholeBody::Available()) GTEST_SKIP() << "built without libdeflate";
  std::vector<uint8_t> raw(9 * 1024 * 1024 + 123);
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 131 >> 7);
  uLongf n = compressBound(raw.size());
  std::vector<uint8_t> packed(n + 3);
  compress(packed.data(), &n, raw.data(), raw.size());
  packed.resize(n + 3);  // three bytes after the stream
  WholeBody body;
  size_t consumed = 0;
  ASSERT_TRUE(body.Inflate(packed.data(), packed.size(), 64 << 20, &consumed));
  EXPECT_EQ(consumed, n);
  ASSERT_EQ(body.Size(), raw.size());
  EXPECT_TRUE(std::equal(raw.begin(), raw.end(), body.Data()));
  // Steps of 300 KB: releases happen in whole 2 MiB pages and the start of
  // the next release follows them.
  const size_t unit = 2 * 1024 * 1024;
  size_t released = 0, steps = 0;
  for (size_t at = 300000; at < body.Size(); at += 300000, ++steps) {
    size_t next = body.Release(released, at);
    EXPECT_TRUE(next == released || next == at / unit * unit) << at;
    released = next;
  }
  EXPECT_EQ(released, body.Size() / unit * unit);
  // Too little room: refused, the caller streams instead.
  EXPECT_FALSE(body.Inflate(packed.data(), packed.size(), raw.size() - 1, &consumed));
  packed[n - 1] ^= 1;  // the checksum
  EXPECT_FALSE(body.Inflate(packed.data(), packed.size(), 64 << 20, &consumed));
}

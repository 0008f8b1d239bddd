/*
 * Tests the reader that cuts a byte stream into length-prefixed packets and refuses input that
 * breaks the framing or goes over the reader's length cap. Feed plays the part of a socket: it
 * copies bytes into whatever room the reader offers, commits them, and then drains every finished
 * packet before offering more. The cases check that packets and the final result do not depend on
 * how the bytes are split, that a refusal is final, that memory follows the bytes that actually
 * arrived, and that the reader still works after a large packet.
 */
#include "platform/internal/FrameReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace ostro::platform {
namespace {

// Only the header for the given length, so tests can announce a payload that never comes or cut
// the header short.
std::string Header(uint32_t length) {
  uint8_t h[kFrameHeaderSize];
  EncodeFrameHeader(length, h);
  return std::string(reinterpret_cast<char*>(h), kFrameHeaderSize);
}

std::string FrameOf(const std::string& payload) {
  return Header(static_cast<uint32_t>(payload.size())) + payload;
}

// Packets in the order they came out; last is the result of the final Next call, and it stays
// NeedMore when no bytes were fed at all.
struct Fed {
  std::vector<std::string> packets;
  FrameReader::Result last = FrameReader::Result::NeedMore;
};

// Feeds the bytes in pieces of at most chunk bytes, taking frames after each.
Fed Feed(FrameReader& reader, const std::string& bytes, size_t chunk) {
  Fed out;
  size_t at = 0;
  // Feeding stops at the first refusal, so bytes after a bad header are never offered to the
  // reader.
  while (at < bytes.size() && out.last != FrameReader::Result::Refused) {
    std::span<uint8_t> space = reader.WritableSpace();
    // If the reader offered no room, n would be 0, at would never advance, and the loop would not
    // end.
    EXPECT_FALSE(space.empty());
    // The piece is the smallest of the three limits; for example, with chunk 3, room for 64 and 2
    // bytes left, 2 bytes are copied.
    size_t n = std::min({chunk, space.size(), bytes.size() - at});
    std::memcpy(space.data(), bytes.data() + at, n);
    reader.Commit(n);
    at += n;
    // Drains every finished packet after each commit and copies it into a string at once; the loop
    // ends on the first result that is not Packet.
    for (;;) {
      const uint8_t* data;
      size_t size;
      out.last = reader.Next(&data, &size);
      if (out.last != FrameReader::Result::Packet) break;
      out.packets.emplace_back(reinterpret_cast<const char*>(data), size);
    }
  }
  return out;
}

TEST(FrameReaderTest, SplitsStreamsIntoFramesWhateverTheReadSizes) {
  using R = FrameReader::Result;
  const std::string big(200000, 'x');
  // partial is what HasPartial must report afterwards: true whenever bytes are still held, and
  // also after a refusal in every case listed here.
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> packets;
    R last;
    bool partial;
  } cases[] = {
      {"empty payload", FrameOf(""), {""}, R::NeedMore, false},
      {"one payload", FrameOf("abc"), {"abc"}, R::NeedMore, false},
      {"two back to back", FrameOf("one") + FrameOf("two"), {"one", "two"}, R::NeedMore, false},
      {"payload larger than a read", FrameOf(big), {big}, R::NeedMore, false},
      {"whole then half", FrameOf("one") + FrameOf("two").substr(0, 9), {"one"}, R::NeedMore, true},
      {"header cut short", Header(5).substr(0, 6), {}, R::NeedMore, true},
      {"payload at the cap",
       FrameOf(std::string(64, 'c')),
       {std::string(64, 'c')},
       R::NeedMore,
       false},
      {"wrong marker", "XLPK" + Header(0).substr(4), {}, R::Refused, true},
      {"wrong first byte alone", "Z", {}, R::Refused, true},
      {"plain text", "GET / HTTP/1.0\r\n\r\n", {}, R::Refused, true},
      {"good then garbage", FrameOf("ok") + "garbage!", {"ok"}, R::Refused, true},
      {"length over the cap", Header(65), {}, R::Refused, true},
      {"length at 4 GiB - 1", Header(0xFFFFFFFFu) + "abc", {}, R::Refused, true},
  };
  for (const Case& c : cases) {
    // A read size of 1 splits every header, 3 and 8 cut at odd places, and 2^30 hands over
    // everything the reader has room for at once.
    for (size_t chunk : {size_t{1}, size_t{3}, size_t{8}, size_t{1} << 30}) {
      SCOPED_TRACE(std::string(c.name) + ", reads of " + std::to_string(chunk));
      // The cap is 64 except in the one case that needs a 200000-byte payload; the cap is
      // inclusive, so a 64-byte payload passes and Header(65) is refused.
      FrameReader reader(c.name == std::string("payload larger than a read") ? big.size() : 64);
      Fed fed = Feed(reader, c.bytes, chunk);
      EXPECT_EQ(fed.packets, c.packets);
      EXPECT_EQ(fed.last, c.last);
      EXPECT_EQ(reader.HasPartial(), c.partial);
    }
  }
}

// The bad bytes come first in the same feed; the valid frame behind them never comes out, and a
// later Next call still returns Refused.
TEST(FrameReaderTest, RefusalIsFinal) {
  FrameReader reader(64);
  Fed fed = Feed(reader, "nonsense" + FrameOf("later"), 1 << 20);
  EXPECT_EQ(fed.last, FrameReader::Result::Refused);
  const uint8_t* data;
  size_t size;
  EXPECT_EQ(reader.Next(&data, &size), FrameReader::Result::Refused);
}

// A header that announces a huge packet must not make the reader reserve it:
// memory follows the bytes that came.
TEST(FrameReaderTest, MemoryFollowsArrivedBytesNotTheAnnouncedLength) {
  // The header announces 60 MiB under a 64 MiB cap, but only 10 bytes follow; the room offered
  // must stay within 256 KiB instead of the announced size.
  FrameReader reader(64u * 1024 * 1024);
  Fed fed = Feed(reader, Header(60u * 1024 * 1024) + "0123456789", 1 << 20);
  EXPECT_TRUE(fed.packets.empty());
  EXPECT_LE(reader.WritableSpace().size(), size_t{256} * 1024);

  std::string megabyte(1024 * 1024, 'm');
  Feed(reader, megabyte, 1 << 20);
  // After one more MiB arrives, buffered bytes plus free room stay under 3 MiB, far from the
  // announced 60 MiB.
  EXPECT_LE(reader.Buffered() + reader.WritableSpace().size(), size_t{3} * 1024 * 1024);
}

TEST(FrameReaderTest, KeepsWorkingAfterALargePacket) {
  std::string large(3 * 1024 * 1024, 'L');
  // Scatters varying bytes through the payload, so a shifted or reordered copy would not compare
  // equal to the original.
  for (size_t i = 0; i < large.size(); i += 4093) large[i] = static_cast<char>(i);
  FrameReader reader(large.size());
  Fed fed = Feed(reader, FrameOf(large) + FrameOf("small"), 65536);
  ASSERT_EQ(fed.packets.size(), 2u);
  EXPECT_TRUE(fed.packets[0] == large);
  EXPECT_EQ(fed.packets[1], "small");
  // The same reader, now fed in 2-byte pieces, still frames a small packet that follows the 3 MiB
  // one.
  fed = Feed(reader, FrameOf("after"), 2);
  EXPECT_EQ(fed.packets, std::vector<std::string>{"after"});
}

}  // namespace
}  // namespace ostro::platform

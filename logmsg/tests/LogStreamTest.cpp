/*
 * Tests the log stream format by writing lists of generated messages with SaveLogStream and
 * reading them back through TZRKLogStreamReader. The format checked here is an 18-byte header
 * followed by a zlib stream that holds the messages one after another. The header is six magic
 * bytes, the message count as a little-endian 32-bit integer, then zero fill. Helpers build sample
 * messages, hand-made headers and deflated bodies so that each failure path of the reader can be
 * driven on purpose. ReadAll records how many messages were read before the first EZRKLogException
 * and what that exception said.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/Stream.h"
#include "foundation/Utf.h"
#include "logmsg/LogStream.h"

namespace {

// Builds n messages whose fields cycle so neighbours differ: the type repeats every 4, the app
// name alternates between two values, and every third message (i = 0, 3, 6, ...) gets a 7-byte
// payload, so empty and non-empty storage are both round-tripped.
std::vector<std::unique_ptr<TZRKLogMessage>> Sample(int n) {
  std::vector<std::unique_ptr<TZRKLogMessage>> out;
  for (int i = 0; i < n; ++i) {
    auto m = std::make_unique<TZRKLogMessage>();
    m->SetMessageType(static_cast<TZRKLogMessageType>(i % 4));
    m->SetTitle(u"item=" + ostro::U16(std::to_string(i)));
    m->SetSessionName(u"Main");
    m->SetAppName(i % 2 ? u"a.exe" : u"b.exe");
    if (i % 3 == 0) m->Storage().Write("payload", 7);
    out.push_back(std::move(m));
  }
  return out;
}

// SaveLogStream takes a count and an accessor by index rather than the container; the accessor
// dereferences each unique_ptr, so no entry may be null.
std::vector<uint8_t> Save(const std::vector<std::unique_ptr<TZRKLogMessage>>& list) {
  ostro::MemoryStream s;
  SaveLogStream(s, list.size(), [&](size_t i) -> const TZRKLogMessage& { return *list[i]; });
  return s.Bytes();
}

// Mirrors the writer's header by hand. Casting to uint32_t before shifting keeps the shifts
// defined for negative counts, so -1 becomes the bytes FF FF FF FF.
std::vector<uint8_t> Header(int32_t count) {
  std::vector<uint8_t> b = {'Z', 'R', 'K', 'L', 'O', 'G'};
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i)));
  b.resize(18, 0);
  return b;
}

// Sizes the buffer with compressBound and then shrinks it to the length compress reports, so tests
// can build bodies that are valid zlib but hold wrong message data.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw) {
  uLongf n = compressBound(raw.size());
  std::vector<uint8_t> out(n);
  compress(out.data(), &n, raw.data(), raw.size());
  out.resize(n);
  return out;
}

// The first vector is taken by value so it can be appended to and returned without changing the
// caller's copy.
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What reading the bytes ends with: the messages read, then the failure.
struct Outcome {
  int read = 0;
  std::string error;
};

// The reader is constructed inside the try, so header errors land in error with read still 0;
// exceptions of other types are not caught and fail the test.
Outcome ReadAll(const std::vector<uint8_t>& bytes) {
  Outcome o;
  ostro::MemoryStream s(bytes);
  try {
    TZRKLogStreamReader r(s);
    while (!r.AtEnd()) {
      r.Next();
      ++o.read;
    }
  } catch (const EZRKLogException& e) {
    o.error = e.what();
  }
  return o;
}

}  // namespace

TEST(LogStream, RoundTripInOrder) {
  auto list = Sample(50);
  auto bytes = Save(list);
  ASSERT_GT(bytes.size(), kLogStreamHeaderSize);
  // The first 18 bytes must equal the hand-built header for a count of 50.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 18), Header(50));
  // A zlib header at the default level.
  EXPECT_EQ(bytes[18], 0x78);
  EXPECT_EQ(bytes[19], 0x9C);
  ostro::MemoryStream s(bytes);
  TZRKLogStreamReader r(s);
  // Count reports the number announced in the header, before any message is read.
  ASSERT_EQ(r.Count(), 50);
  for (int i = 0; i < 50; ++i) {
    auto m = r.Next();
    EXPECT_EQ(m->Title(), list[i]->Title());
    EXPECT_EQ(m->AppName(), list[i]->AppName());
    EXPECT_EQ(m->MessageType(), list[i]->MessageType());
    EXPECT_EQ(m->DateTimeSent(), list[i]->DateTimeSent());
    EXPECT_EQ(m->Storage().Length(), list[i]->Storage().Length());
  }
  EXPECT_TRUE(r.AtEnd());
  // Asking for one more message than announced throws.
  EXPECT_THROW(r.Next(), EZRKLogException);
}

TEST(LogStream, EmptyLogStillCarriesACompleteZlibStream) {
  auto bytes = Save({});
  ASSERT_GT(bytes.size(), kLogStreamHeaderSize);
  // The body after the header must be a complete zlib stream even with no messages; uncompress
  // returns Z_OK only when it reaches the stream's end, and here it inflates to 0 bytes.
  std::vector<uint8_t> body(bytes.begin() + 18, bytes.end());
  uint8_t out[16];
  uLongf n = sizeof out;
  EXPECT_EQ(uncompress(out, &n, body.data(), body.size()), Z_OK);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(ReadAll(bytes).error, "");
}

TEST(LogStream, ReadOutcomes) {
  auto good = Save(Sample(3));
  std::vector<uint8_t> oneMessage;
  {
    ostro::MemoryStream m;
    Sample(1)[0]->SaveToStream(m);
    oneMessage = m.Bytes();
  }
  auto goodBody = std::vector<uint8_t>(good.begin() + 18, good.end());
  auto truncatedBody = goodBody;
  // Halving the body cuts the zlib stream in the middle, which gives the unexpected-end case.
  truncatedBody.resize(truncatedBody.size() / 2);
  auto corruptBody = goodBody;
  // Flipping every bit of the first byte breaks the zlib header check.
  corruptBody[0] ^= 0xFF;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int read;
    std::string error;
  } cases[] = {
      {"good", good, 3, ""},
      {"nothing", {}, 0, "Corrupted log stream"},
      {"other magic", Join({'Z', 'R', 'K', 'L', 'O', 'X'}, std::vector<uint8_t>(30)), 0,
       "Corrupted log stream"},
      {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 12), 0,
       "Corrupted log stream"},
      {"negative count", Join(Header(-1), goodBody), 0, "Corrupted log stream"},
      {"not zlib", Join(Header(3), corruptBody), 0, "incorrect header check"},
      {"zlib cut short", Join(Header(3), truncatedBody), 0, "unexpected end of compressed data"},
      {"no body", Header(0), 0, "unexpected end of compressed data"},
      {"fewer messages than announced", Join(Header(3), Deflate(oneMessage)), 1,
       "Message read error"},
      {"garbage after the first message",
       Join(Header(2), Deflate(Join(oneMessage, {'J', 'U', 'N', 'K', 0, 0}))), 1,
       "Message read error"},
      {"more messages than announced", Join(Header(1), Deflate(Join(oneMessage, oneMessage))), 1,
       ""},
  };
  // The last three cases show that the header count bounds reading: with fewer messages than
  // announced, the second Next fails after one message, while a message beyond the announced count
  // is never read, so no error is raised.
  for (const auto& c : cases) {
    Outcome o = ReadAll(c.bytes);
    EXPECT_EQ(o.read, c.read) << c.what;
    EXPECT_EQ(o.error, c.error) << c.what;
  }
}

// Refusing accepts writes of up to 100 bytes and reports 0 written for larger ones. The test
// relies on 2000 messages making the writer hand over a larger chunk at some point, which
// SaveLogStream must turn into an exception.
TEST(LogStream, WriteFailureIsReported) {
  class Refusing : public ostro::Stream {
   public:
    size_t Read(void*, size_t) override { return 0; }
    size_t Write(const void*, size_t n) override { return n > 100 ? 0 : n; }
    int64_t Seek(int64_t, ostro::SeekOrigin) override { return 0; }
  } out;
  auto list = Sample(2000);
  try {
    SaveLogStream(out, list.size(), [&](size_t i) -> const TZRKLogMessage& { return *list[i]; });
    // Reached only if SaveLogStream returned without throwing.
    FAIL() << "no exception";
  } catch (const EZRKLogException& e) {
    EXPECT_STREQ(e.what(), "Message write error");
  }
}

// Writing and reading log streams: round trips, and a table of damaged files,
// each read the three ways (the stream over memory, over a file-like stream,
// and the whole-body inflater), which must agree.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/Stream.h"
#include "foundation/Utf.h"
#include "logmsg/LogBinaryLayout.h"
#include "logmsg/LogStream.h"
#include "logmsg/logfile/LogStreamReader.h"

namespace {

using Bytes = std::vector<uint8_t>;
using List = std::vector<std::unique_ptr<TZRKLogMessage>>;

// Messages of many sizes: the body spans several of the reader's buffers,
// messages straddle their ends, and one carries data bigger than a buffer.
List Sample(int n) {
  List out;
  std::mt19937 rng(7);
  for (int i = 0; i < n; ++i) {
    auto m = std::make_unique<TZRKLogMessage>();
    m->SetMessageType(static_cast<TZRKLogMessageType>(i % 4));
    m->SetTitle(u"item=" + ostro::U16(std::to_string(i)) +
                (i % 5 == 0 ? u" \u0416\U0001F600" : u""));
    m->SetSessionName(u"Main");
    m->SetAppName(i % 2 ? u"a.exe" : u"b.exe");
    m->SetBackgroundColor(0x00102030u + static_cast<uint32_t>(i));
    size_t data = i == n / 2 ? 300 * 1024 : (i % 3 == 0 ? rng() % 20000 : 0);
    std::vector<uint8_t> bytes(data);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    if (data) m->Storage().Write(bytes.data(), bytes.size());
    out.push_back(std::move(m));
  }
  return out;
}

Bytes Encoding(const TZRKLogMessage& m) {
  std::string s;
  m.AppendEncoding(s);
  return Bytes(s.begin(), s.end());
}

Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Header(int32_t count) {
  Bytes b = {'Z', 'R', 'K', 'L', 'O', 'G'};
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i)));
  b.resize(18, 0);
  return b;
}

Bytes Deflate(const Bytes& raw) {
  uLongf n = compressBound(raw.size());
  Bytes out(n);
  compress(out.data(), &n, raw.data(), raw.size());
  out.resize(n);
  return out;
}

Bytes Save(const List& list) {
  ostro::MemoryStream s;
  SaveLogStream(s, list.size(), [&](size_t i) -> const TZRKLogMessage& { return *list[i]; });
  return s.Bytes();
}

// The encodings of messages [from, to) one after another.
Bytes Encodings(const List& list, size_t from, size_t to) {
  Bytes out;
  for (size_t i = from; i < to; ++i) out = Join(std::move(out), Encoding(*list[i]));
  return out;
}

// Not a MemoryStream or ViewStream: read piece by piece, like a file.
class PieceStream : public ostro::Stream {
 public:
  explicit PieceStream(const Bytes& b) : FView(b.data(), b.size()) {}
  size_t Read(void* p, size_t n) override { return FView.Read(p, n < 1000 ? n : 1000); }
  size_t Write(const void*, size_t) override { return 0; }
  int64_t Seek(int64_t o, ostro::SeekOrigin w) override { return FView.Seek(o, w); }

 private:
  ostro::ViewStream FView;
};

// What reading ends with: the messages (as encodings), then the failure.
struct Outcome {
  std::vector<Bytes> messages;
  std::string error;  // "Corrupted log stream" when the constructor threw
  int64_t index = 0;
  bool operator==(const Outcome&) const = default;
};

enum class Way { StreamOverMemory, StreamOverFile, Whole };

Outcome Read(const Bytes& bytes, Way way) {
  Outcome o;
  ostro::ViewStream view(bytes.data(), bytes.size());
  PieceStream pieces(bytes);
  TZRKLogReadOptions options;
  if (way == Way::Whole) options.WholeInflateLimit = uint64_t{1} << 30;
  try {
    TZRKLogStreamReader r(way == Way::StreamOverFile ? static_cast<ostro::Stream&>(pieces) : view,
                          options);
    List list;
    if (way == Way::StreamOverMemory) {
      while (auto m = r.Next()) list.push_back(std::move(m));
    } else {
      r.ReadAll(list);
    }
    EXPECT_TRUE(r.AtEnd());
    for (const auto& m : list) o.messages.push_back(Encoding(*m));
    o.error = r.Error();
    o.index = r.Index();
  } catch (const EZRKLogException& e) {
    o.error = e.what();
  }
  return o;
}

// What zlib alone makes of a compressed body: the bytes it inflates before it
// stops, whatever the reason.
Bytes InflatePrefix(const Bytes& compressed) {
  z_stream z{};
  inflateInit(&z);
  Bytes out(4 << 20);
  z.next_in = const_cast<Bytef*>(compressed.data());
  z.avail_in = static_cast<uInt>(compressed.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  inflate(&z, Z_SYNC_FLUSH);
  out.resize(out.size() - z.avail_out);
  inflateEnd(&z);
  return out;
}

// How many of the messages lie whole within the first n bytes of their body.
size_t WholeWithin(const List& list, size_t n) {
  size_t k = 0, at = 0;
  while (k < list.size() && at + list[k]->EncodedSize() <= n) at += list[k++]->EncodedSize();
  return k;
}

}  // namespace

TEST(LogStream, WritesHeaderAndOneZlibStream) {
  auto list = Sample(5);
  auto bytes = Save(list);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 18), Header(5));
  // A zlib header at the default level, and nothing after the stream.
  EXPECT_EQ(bytes[18], 0x78);
  EXPECT_EQ(bytes[19], 0x9C);
  EXPECT_EQ(InflatePrefix(Bytes(bytes.begin() + 18, bytes.end())), Encodings(list, 0, 5));
  // An empty log still carries a complete zlib stream, and reads back empty.
  auto empty = Save({});
  EXPECT_EQ(InflatePrefix(Bytes(empty.begin() + 18, empty.end())), Bytes{});
  EXPECT_GT(empty.size(), 18u);
  EXPECT_EQ(Read(empty, Way::StreamOverMemory), Outcome{});
}

TEST(LogStream, WriteFailureIsReported) {
  class Refusing : public ostro::Stream {
   public:
    size_t Read(void*, size_t) override { return 0; }
    size_t Write(const void*, size_t n) override { return n > 100 ? 0 : n; }
    int64_t Seek(int64_t, ostro::SeekOrigin) override { return 0; }
  } out;
  auto list = Sample(200);
  try {
    SaveLogStream(out, list.size(), [&](size_t i) -> const TZRKLogMessage& { return *list[i]; });
    FAIL() << "no exception";
  } catch (const EZRKLogException& e) {
    EXPECT_STREQ(e.what(), "Message write error");
  }
}

TEST(LogStream, RoundTripKeepsEveryField) {
  auto list = Sample(60);
  auto bytes = Save(list);
  ostro::MemoryStream s(bytes);
  TZRKLogStreamReader r(s);
  EXPECT_EQ(r.Count(), 60);
  EXPECT_FALSE(r.Plain());
  for (int i = 0; i < 60; ++i) {
    auto m = r.Next();
    ASSERT_TRUE(m) << i;
    EXPECT_EQ(m->Title(), list[i]->Title());
    EXPECT_EQ(m->AppName(), list[i]->AppName());
    EXPECT_EQ(m->MessageType(), list[i]->MessageType());
    EXPECT_EQ(m->DateTimeSent(), list[i]->DateTimeSent());
    EXPECT_EQ(m->BackgroundColor(), list[i]->BackgroundColor());
    EXPECT_EQ(m->Storage().Bytes(), list[i]->Storage().Bytes());
    EXPECT_EQ(m->Storage().Position(), 0);
  }
  EXPECT_EQ(r.Next(), nullptr);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_FALSE(r.Damaged());
  EXPECT_EQ(r.Index(), 60);
}

// Every damaged file gives the messages before the damage, then the error and
// the index at which reading stopped; the three ways of reading agree.
TEST(LogStream, DamagedFiles) {
  const auto list = Sample(60);
  const size_t n = list.size();
  const Bytes good = Save(list);
  const Bytes body(good.begin() + 18, good.end());
  const Bytes raw = Encodings(list, 0, n);
  auto sizeOf = [&](size_t i) { return list[i]->EncodedSize(); };
  auto offsetOf = [&](size_t k) { return Encodings(list, 0, k).size(); };
  auto with = [](Bytes b, size_t at, uint8_t value) {
    b[at] = value;
    return b;
  };
  auto flipped = [](Bytes b, size_t at) {
    b[at] ^= 0x10;
    return b;
  };
  auto cut = [](const Bytes& b, size_t size) { return Bytes(b.begin(), b.begin() + size); };
  // A body cut after compressed byte c gives the messages zlib can inflate
  // from the first c bytes.
  auto cutBody = [&](size_t c) { return WholeWithin(list, InflatePrefix(cut(body, c)).size()); };
  // Message 7 with a title count far beyond the body, and with a wrong marker.
  const size_t at7 = offsetOf(7);
  Bytes hugeTitle = raw;
  {
    // Walk to message 7's title count: 54 fixed bytes, then four counted strings.
    size_t p = at7 + 54;
    for (int s = 0; s < 4; ++s) {
      uint32_t len = hugeTitle[p] | hugeTitle[p + 1] << 8 | hugeTitle[p + 2] << 16 |
                     static_cast<uint32_t>(hugeTitle[p + 3]) << 24;
      p += 4 + len;
    }
    hugeTitle[p] = 0xFF;
    hugeTitle[p + 1] = 0xFF;
    hugeTitle[p + 2] = 0xFF;
    hugeTitle[p + 3] = 0x7F;
  }
  Bytes zeros(2 << 20, 0);
  const Bytes plain = Join(Header(0), raw);

  struct Case {
    const char* what;
    Bytes bytes;
    size_t messages;  // the first this many of list
    std::string error;
  } cases[] = {
      {"sound", good, n, ""},
      // Cut at several points.
      {"last byte removed", cut(good, good.size() - 1), n, kUnexpectedEndText},
      {"checksum removed", cut(good, good.size() - 4), n, kUnexpectedEndText},
      {"cut at three quarters", cut(good, 18 + body.size() * 3 / 4), cutBody(body.size() * 3 / 4),
       kUnexpectedEndText},
      {"cut in half", cut(good, 18 + body.size() / 2), cutBody(body.size() / 2),
       kUnexpectedEndText},
      {"cut at a fifth", cut(good, 18 + body.size() / 5), cutBody(body.size() / 5),
       kUnexpectedEndText},
      {"cut after ten bytes of body", cut(good, 28), cutBody(10), kUnexpectedEndText},
      {"no body", Header(60), 0, kUnexpectedEndText},
      {"header cut short", cut(good, 12), 0, kCorruptedLogStreamText},
      {"nothing", {}, 0, kCorruptedLogStreamText},
      // Flipped bytes in the header, the body and the checksum.
      {"magic", flipped(good, 2), 0, kCorruptedLogStreamText},
      {"negative count", with(good, 9, 0x80), 0, kCorruptedLogStreamText},
      {"reserved bytes are skipped", with(good, 12, 0xAB), n, ""},
      {"count lowered", with(good, 6, 59), n, kMoreMessagesText},
      {"count raised", with(good, 6, 61), n, kMessageReadErrorText},
      {"zlib header", flipped(good, 18), 0, "incorrect header check"},
      {"checksum", flipped(good, good.size() - 2), n, "incorrect data check"},
      {"data after the zlib stream", Join(good, {0x01}), n, kDataAfterBodyText},
      // Damage inside a sound zlib stream.
      {"message 7 without its marker", Join(Header(60), Deflate(with(raw, at7, 'X'))), 7,
       kMessageReadErrorText},
      {"message 7 declares a title beyond the body", Join(Header(60), Deflate(hugeTitle)), 7,
       kMessageReadErrorText},
      {"body ends inside message 40",
       Join(Header(60), Deflate(cut(raw, offsetOf(40) + sizeOf(40) / 2))), 40,
       kMessageReadErrorText},
      {"body ends after message 40", Join(Header(60), Deflate(cut(raw, offsetOf(40)))), 40,
       kMessageReadErrorText},
      {"body ends inside message 40, data after the zlib stream",
       Join(Join(Header(60), Deflate(cut(raw, offsetOf(40) + 100))), {0}), 40,
       kMessageReadErrorText},
      {"body ends after message 40, data after the zlib stream",
       Join(Join(Header(60), Deflate(cut(raw, offsetOf(40)))), {0}), 40, kDataAfterBodyText},
      {"junk after the last message", Join(Header(60), Deflate(Join(raw, {'J', 'U', 'N', 'K'}))), n,
       kMessageReadErrorText},
      {"zero bomb", Join(Header(1000), Deflate(zeros)), 0, kMessageReadErrorText},
      // The binary layout's file form: plain encodings under a count of 0.
      {"binary layout", plain, n, ""},
      {"binary layout with no message", Header(0), 0, ""},
      {"binary layout cut inside message 40", cut(plain, 18 + offsetOf(40) + 60), 40,
       kMessageReadErrorText},
      {"binary layout with a count that agrees", Join(Header(60), raw), n, ""},
      {"binary layout with a count that does not", Join(Header(3), raw), n, kMoreMessagesText},
      {"binary layout with a message that is not one", Join(Header(0), with(raw, at7 + 1, 'X')), 7,
       kMessageReadErrorText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome expected;
    for (size_t i = 0; i < c.messages; ++i) expected.messages.push_back(Encoding(*list[i]));
    expected.error = c.error;
    expected.index = c.error == kCorruptedLogStreamText ? 0 : static_cast<int64_t>(c.messages);
    EXPECT_EQ(Read(c.bytes, Way::StreamOverMemory), expected);
    EXPECT_EQ(Read(c.bytes, Way::StreamOverFile), expected);
    EXPECT_EQ(Read(c.bytes, Way::Whole), expected);
  }
}

// A flipped byte inside the compressed data: what follows it cannot be known,
// but every message that zlib had inflated before it comes out as it was.
TEST(LogStream, FlipInsideCompressedData) {
  const auto list = Sample(60);
  const Bytes good = Save(list);
  const Bytes body(good.begin() + 18, good.end());
  for (size_t at : {body.size() / 5, body.size() / 2, body.size() - 40}) {
    SCOPED_TRACE(at);
    Bytes bad = good;
    bad[18 + at] ^= 0x04;
    const size_t intact =
        WholeWithin(list, InflatePrefix(Bytes(body.begin(), body.begin() + at)).size());
    const Outcome o = Read(bad, Way::StreamOverMemory);
    EXPECT_NE(o.error, "");
    EXPECT_EQ(o.index, static_cast<int64_t>(o.messages.size()));
    ASSERT_GE(o.messages.size(), intact);
    for (size_t i = 0; i < intact; ++i) EXPECT_EQ(o.messages[i], Encoding(*list[i])) << i;
    EXPECT_EQ(Read(bad, Way::StreamOverFile), o);
    EXPECT_EQ(Read(bad, Way::Whole), o);
  }
}

TEST(LogStream, ReadsWhatTheBinaryLayoutWrites) {
  TZRKLogBinaryLayout layout;
  auto list = Sample(5);
  Bytes file = layout.GetHeaderAsBinary();
  for (const auto& m : list) file = Join(std::move(file), layout.GetMessageAsBinary(*m));
  ostro::MemoryStream s(file);
  TZRKLogStreamReader r(s);
  EXPECT_TRUE(r.Plain());
  EXPECT_EQ(r.Count(), 0);
  List read;
  r.ReadAll(read);
  EXPECT_FALSE(r.Damaged());
  ASSERT_EQ(read.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(read[i]->Title(), list[i]->Title());
}

// The reader checks the zlib layer itself (a faster checksum); a broken one
// fails with the texts zlib itself gives.
TEST(LogStream, ZlibLayerFailsAsZlibDoes) {
  const auto list = Sample(3);
  const Bytes good = Save(list);
  const Bytes deflated(good.begin() + 20, good.end() - 4);  // without header and checksum
  // Two header bytes with a valid check value.
  auto header = [](uint8_t cmf, uint8_t flags) {
    uint8_t flg = flags & 0xE0;
    flg = static_cast<uint8_t>(flg + (31 - (cmf * 256u + flg) % 31) % 31);
    return Bytes{cmf, flg};
  };
  auto zlibSays = [](const Bytes& body) {
    z_stream z{};
    inflateInit(&z);
    Bytes out(1 << 20);
    z.next_in = const_cast<Bytef*>(body.data());
    z.avail_in = static_cast<uInt>(body.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int rc = inflate(&z, Z_FINISH);
    std::string text = z.msg ? z.msg : zError(rc == Z_NEED_DICT ? Z_DATA_ERROR : rc);
    if (rc == Z_BUF_ERROR) text = kUnexpectedEndText;
    inflateEnd(&z);
    return text;
  };
  struct Case {
    const char* what;
    Bytes body;
  } cases[] = {
      {"header check", Join({0x78, 0x9D}, deflated)},
      {"compression method", Join(header(0x77, 0), deflated)},
      {"window size", Join(header(0x88, 0), deflated)},
      {"preset dictionary", Join(Join(header(0x78, 0x20), {1, 2, 3, 4}), deflated)},
      {"preset dictionary cut", Join(header(0x78, 0x20), {1, 2})},
      {"block type", Join(header(0x78, 0), {0xFF, 0xFF})},
      {"header cut", {0x78}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string expected = zlibSays(c.body);
    EXPECT_NE(expected, "");
    const Outcome o = Read(Join(Header(3), c.body), Way::StreamOverMemory);
    EXPECT_EQ(o.error, expected);
    EXPECT_TRUE(o.messages.empty());
    EXPECT_EQ(Read(Join(Header(3), c.body), Way::Whole), o);
  }
}

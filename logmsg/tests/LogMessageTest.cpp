/*
 * Exercises the binary form of TZRKLogMessage and the small types beside it: the title's
 * name/value split, the subtype's text form, and the predefined levels and subtypes. Messages are
 * encoded through SaveToStream. Hand-built byte sequences are decoded through LoadFromStream
 * twice, once from a MemoryStream and once from PieceStream, so both read paths must agree on
 * fields and stream position. Each such sequence is a 54-byte fixed part cut from a real encoding,
 * followed by 32-bit little-endian counts and counted strings. Failing loads must throw
 * EZRKLogException with one fixed text. DecodeFrom with an IdentityPool must let equal identities
 * share one object until a message changes its own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/Stream.h"
#include "foundation/Utf.h"
#include "logmsg/LogLevel.h"
#include "logmsg/LogMessage.h"

namespace {

// A stream that is neither a MemoryStream nor a ViewStream, so the message
// reads it piece by piece: the reference the in-place decoder is checked
// against.
class PieceStream : public ostro::Stream {
 public:
  // Every call is forwarded to a private MemoryStream, so bytes and seek behaviour match the
  // in-place case exactly and only the message's choice of read path differs.
  explicit PieceStream(std::vector<uint8_t> bytes) : FMem(std::move(bytes)) {}
  size_t Read(void* b, size_t n) override { return FMem.Read(b, n); }
  size_t Write(const void* b, size_t n) override { return FMem.Write(b, n); }
  int64_t Seek(int64_t o, ostro::SeekOrigin w) override { return FMem.Seek(o, w); }

 private:
  ostro::MemoryStream FMem;
};

// Refuses every byte.
class FullStream : public ostro::Stream {
 public:
  size_t Read(void*, size_t) override { return 0; }
  // Write returning 0 makes SaveToStream see a short write, which it reports as "Message write
  // error".
  size_t Write(const void*, size_t) override { return 0; }
  int64_t Seek(int64_t, ostro::SeekOrigin) override { return 0; }
};

std::vector<uint8_t> Encode(const TZRKLogMessage& m) {
  ostro::MemoryStream s;
  m.SaveToStream(s);
  return s.Bytes();
}

// Appends the value lowest byte first; going through uint32_t keeps negative counts well defined,
// so -5 becomes FB FF FF FF.
void PutI32(std::vector<uint8_t>& b, int32_t v) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// A counted string as the message stores it: a 32-bit length, then the raw bytes with no
// terminator, read back as UTF-8.
void PutStr(std::vector<uint8_t>& b, std::string_view s) {
  PutI32(b, static_cast<int32_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}

// The 54 fixed bytes of a message of type data with every number distinct.
std::vector<uint8_t> FixedPart(uint8_t version = 1) {
  // The fixed part is cut from a real encoding rather than written by hand, so it follows the
  // encoder; resizing to 54 drops the six zero counts of the empty strings and data that follow
  // it.
  TZRKLogMessage m;
  m.SetMessageType(mtDataMessage);
  m.SetProcessId(0x01020304);
  m.SetThreadId(0x0A0B0C0D);
  m.SetLogLevel(500);
  auto b = Encode(m);
  // 54 bytes = marker 4 + version 1 + type 1 + subtype 16 + process and thread ids 8 + two doubles
  // 16 + colour 4 + level 4.
  b.resize(54);
  // Byte 4 is the version byte; only the version-2 case passes anything but 1.
  b[4] = version;
  return b;
}

// Returns the exception text, or an empty string when the load succeeds; other exception types are
// not caught and so fail the test.
std::string ErrorOf(const std::vector<uint8_t>& bytes) {
  TZRKLogMessage m;
  ostro::MemoryStream s(bytes);
  try {
    m.LoadFromStream(s);
  } catch (const EZRKLogException& e) {
    return e.what();
  }
  return "";
}

}  // namespace

// The split happens at the first '=' only: "a=b=c" keeps "b=c" as the value, and a title with no
// '=' is all value with an empty name.
TEST(LogMessage, NameAndValueSplitAtFirstEquals) {
  struct Case {
    const char16_t* title;
    const char16_t* name;
    const char16_t* value;
  } cases[] = {{u"Count=5", u"Count", u"5"},
               {u"a=b=c", u"a", u"b=c"},
               {u"no equals", u"", u"no equals"},
               {u"=rest", u"", u"rest"},
               {u"", u"", u""}};
  for (const auto& c : cases) {
    TZRKLogMessage m;
    m.SetTitle(c.title);
    EXPECT_EQ(m.MessageName(), c.name) << ostro::U8(c.title);
    EXPECT_EQ(m.MessageValue(), c.value) << ostro::U8(c.title);
  }
}

TEST(LogMessage, NewMessageDefaults) {
  TZRKLogMessage m;
  EXPECT_EQ(m.MessageSubType().AsString(), u"{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(m.MessageType(), mtControlMessage);
  // The sent time is a day count; a value above 40000 shows the constructor stamped a current time
  // instead of leaving zero, while the received time stays 0.
  EXPECT_GT(m.DateTimeSent(), 40000.0);
  EXPECT_NE(m.ThreadId(), 0u);
  EXPECT_EQ(m.DateTimeReceived(), 0.0);
  EXPECT_EQ(m.LogLevel(), 0u);
  EXPECT_EQ(m.BackgroundColor(), 0u);
  EXPECT_TRUE(m.Storage().Empty());
  EXPECT_TRUE(m.UserName().empty() && m.AppName().empty() && m.SessionName().empty() &&
              m.ComputerName().empty() && m.Title().empty());
}

TEST(LogMessage, SubtypeTextForm) {
  TZRKLogMessageSubtypeClass s;
  // Lower-case hex is accepted; AsString then writes it back in upper case with braces.
  s.SetAsString(u"{30e820e9-3bd8-4dd1-8827-e4b7d4625b77}");
  EXPECT_TRUE(s.Equal(SubtypeControl));
  EXPECT_EQ(s.AsString(), u"{30E820E9-3BD8-4DD1-8827-E4B7D4625B77}");
  for (const char16_t* bad : {u"", u"30E820E9-3BD8-4DD1-8827-E4B7D4625B77", u"{not a guid}",
                              u"{30E820E9-3BD8-4DD1-8827-E4B7D4625B7}"}) {
    // Each refused form (empty, no braces, not hex, one digit short) throws ConvertError and
    // leaves the previously set value in place, as the next check shows.
    EXPECT_THROW(s.SetAsString(bad), ostro::ConvertError) << ostro::U8(bad);
    EXPECT_TRUE(s.Equal(SubtypeControl));
  }
}

TEST(LogMessage, EmptyMessageEncodesToTheFixedLayout) {
  // The blank message is given every field explicitly, so the encoding depends on nothing stamped
  // at construction.
  TZRKLogMessage m(TZRKLogMessage::BlankTag{});
  m.SetMessageType(mtWatchMessage);
  m.MessageSubType().SetAsGUID(SubtypeControl);
  m.SetProcessId(0x11223344);
  m.SetThreadId(0x55667788);
  m.SetDateTimeSent(1.5);
  m.SetDateTimeReceived(-2.0);
  m.SetBackgroundColor(0x000000FF);
  m.SetLogLevel(10000);
  std::vector<uint8_t> b = Encode(m);
  // kMinEncodedMessageSize is the 54 fixed bytes plus six 32-bit counts, 78 in all, here all zero.
  ASSERT_EQ(b.size(), kMinEncodedMessageSize);
  std::vector<uint8_t> expected = {'Z', 'R', 'K', 'L', 1, 3,
                                   // {30E820E9-3BD8-4DD1-8827-E4B7D4625B77} as in memory
                                   0xE9, 0x20, 0xE8, 0x30, 0xD8, 0x3B, 0xD1, 0x4D, 0x88, 0x27, 0xE4,
                                   0xB7, 0xD4, 0x62, 0x5B, 0x77, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77,
                                   0x66, 0x55};
  // The two doubles are expected as their raw in-memory bytes, copied with memcpy.
  const double sent = 1.5, received = -2.0;
  uint8_t d[8];
  std::memcpy(d, &sent, 8);
  expected.insert(expected.end(), d, d + 8);
  std::memcpy(d, &received, 8);
  expected.insert(expected.end(), d, d + 8);
  PutI32(expected, 0xFF);
  PutI32(expected, 10000);
  // Five empty string counts (session, computer, user, app, title) and the empty data length.
  for (int i = 0; i < 6; ++i) PutI32(expected, 0);
  EXPECT_EQ(b, expected);
}

TEST(LogMessage, RoundTripKeepsEveryField) {
  TZRKLogMessage m;
  m.SetMessageType(mtWatchMessage);
  m.MessageSubType().SetAsGUID(SubtypeControl);
  m.SetProcessId(1234);
  m.SetThreadId(77);
  m.SetDateTimeReceived(46000.25);
  m.SetBackgroundColor(0x000000FF);
  m.SetLogLevel(5000);
  m.SetSessionName(u"Root");
  m.SetComputerName(u"host");
  m.SetUserName(u"\u0416enya");
  m.SetAppName(u"app.exe");
  m.SetTitle(u"smile=\U0001F600");
  m.Storage().Write("abc", 3);
  ostro::MemoryStream s;
  m.SaveToStream(s);
  s.SetPosition(0);
  TZRKLogMessage r;
  r.LoadFromStream(s);
  // The load must consume the stream exactly, leaving nothing of this message for a following one.
  EXPECT_EQ(s.Position(), s.Size());
  EXPECT_EQ(r.MessageType(), mtWatchMessage);
  EXPECT_TRUE(r.MessageSubType().Equal(SubtypeControl));
  EXPECT_EQ(r.ProcessId(), 1234u);
  EXPECT_EQ(r.ThreadId(), 77u);
  // The sent time was stamped by the constructor and must come back bit for bit.
  EXPECT_EQ(r.DateTimeSent(), m.DateTimeSent());
  EXPECT_EQ(r.DateTimeReceived(), 46000.25);
  EXPECT_EQ(r.BackgroundColor(), 0x000000FFu);
  EXPECT_EQ(r.LogLevel(), 5000u);
  EXPECT_EQ(r.SessionName(), u"Root");
  EXPECT_EQ(r.ComputerName(), u"host");
  EXPECT_EQ(r.UserName(), u"\u0416enya");
  EXPECT_EQ(r.AppName(), u"app.exe");
  EXPECT_EQ(r.Title(), u"smile=\U0001F600");
  EXPECT_EQ(r.Storage().Length(), 3u);
  // The decoded data is left at position 0, ready to be read from its first byte.
  EXPECT_EQ(r.Storage().Position(), 0);
  // Stored logs hold millions of these: no spare room after decoding.
  EXPECT_EQ(r.Storage().Bytes().capacity(), 3u);
}

TEST(LogMessage, TextIsCountedUtf8) {
  struct Case {
    std::u16string title;
    std::string bytes;  // what the title's counted string holds
    std::u16string back;
  } cases[] = {
      {u"plain", "plain", u"plain"},
      {u"\u00E9\u0416\u20AC", "\xC3\xA9\xD0\x96\xE2\x82\xAC", u"\u00E9\u0416\u20AC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80", u"\U0001F600"},
      // An unpaired surrogate ends the conversion; the rest is dropped.
      {std::u16string(u"ab") + char16_t(0xD800) + u"cd", "ab", u"ab"},
      {std::u16string(u"ab") + char16_t(0xDC00), "ab", u"ab"},
  };
  for (const auto& c : cases) {
    TZRKLogMessage m;
    m.SetTitle(c.title);
    auto b = Encode(m);
    // Only the title adds bytes: for é, Ж and € that is 2 + 2 + 3 = 7 bytes over the 78 of an
    // empty message.
    ASSERT_EQ(b.size(), kMinEncodedMessageSize + c.bytes.size());
    // The title's bytes start at 74: 54 fixed bytes, four empty counts for session, computer, user
    // and app (16), then the title's own 4-byte count.
    std::string title(b.begin() + 74, b.begin() + 74 + static_cast<long>(c.bytes.size()));
    EXPECT_EQ(title, c.bytes);
    TZRKLogMessage r;
    ostro::MemoryStream s(b);
    r.LoadFromStream(s);
    EXPECT_EQ(r.Title(), c.back);
  }
}

TEST(LogMessage, SystemColourIsWrittenAsItsRgbValue) {
  TZRKLogMessage m;
  m.SetBackgroundColor(0xFF000005);  // the window colour
  auto b = Encode(m);
  // Bytes 46 to 49 hold the colour, lowest first; the top byte is widened to uint32_t before the
  // shift by 24 so the shift cannot overflow a signed int.
  uint32_t stored = b[46] | b[47] << 8 | b[48] << 16 | uint32_t{b[49]} << 24;
  // A colour with its top byte set is stored as a plain RGB value whose top byte is zero, here
  // 0x00FFFFFF.
  EXPECT_EQ(stored >> 24, 0u);
  EXPECT_EQ(stored, 0x00FFFFFFu);
}

// Hand-made encodings, read both in place and piece by piece.
TEST(LogMessage, ReadingOddEncodings) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::u16string session, computer, title;
    size_t dataLength;
    // Expected stream position after the load, checked for both readers.
    size_t consumed;
  };
  std::vector<Case> cases;
  {
    auto b = FixedPart();
    cases.push_back({"fixed part only", b, u"", u"", u"", 0, 54});
  }
  {
    // A version byte of 2 is read the same way as 1, data included.
    auto b = FixedPart(2);
    PutStr(b, "s");
    PutStr(b, "c");
    PutStr(b, "u");
    PutStr(b, "a");
    PutStr(b, "t");
    PutI32(b, 2);
    b.push_back('x');
    b.push_back('y');
    cases.push_back({"version 2", b, u"s", u"c", u"t", 2, b.size()});
  }
  {
    auto b = FixedPart();
    PutI32(b, -5);  // session: negative, empty, the next count follows at once
    PutStr(b, "comp");
    PutStr(b, "");
    PutStr(b, "");
    PutStr(b, "t");
    PutI32(b, 0);
    cases.push_back({"negative count", b, u"", u"comp", u"t", 0, b.size()});
  }
  {
    auto b = FixedPart();
    PutStr(b, "s");
    PutI32(b, 1000);  // runs past the end: empty, and so is the rest
    b.push_back('c');
    cases.push_back({"count past the end", b, u"s", u"", u"", 0, b.size()});
  }
  {
    auto b = FixedPart();
    for (int i = 0; i < 4; ++i) PutStr(b, "");
    PutStr(b,
           "ok\xFF"
           "bad");  // invalid UTF-8 ends the string, not the read
    // A negative data length is read as empty data and the load still succeeds.
    PutI32(b, -7);
    cases.push_back({"invalid UTF-8, negative data length", b, u"", u"", u"ok", 0, b.size()});
  }
  {
    auto b = FixedPart();
    for (int i = 0; i < 5; ++i) PutStr(b, "");
    PutI32(b, 0);
    b.push_back('Z');  // the next message's first byte stays unread
    // consumed is one short of the size: the reader stops right after the data and leaves the next
    // message's byte unread.
    cases.push_back({"trailing bytes", b, u"", u"", u"", 0, b.size() - 1});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Blank messages on both sides, so every checked field comes from the bytes and not from
    // construction defaults.
    TZRKLogMessage inPlace(TZRKLogMessage::BlankTag{});
    ostro::MemoryStream mem(c.bytes);
    ASSERT_NO_THROW(inPlace.LoadFromStream(mem));
    EXPECT_EQ(mem.Position(), static_cast<int64_t>(c.consumed));
    TZRKLogMessage pieces(TZRKLogMessage::BlankTag{});
    PieceStream ps(c.bytes);
    ASSERT_NO_THROW(pieces.LoadFromStream(ps));
    EXPECT_EQ(ps.Position(), static_cast<int64_t>(c.consumed));
    // The fixed-part fields are checked in every case to show odd strings never shift the fixed
    // part.
    for (TZRKLogMessage* m : {&inPlace, &pieces}) {
      EXPECT_EQ(m->MessageType(), mtDataMessage);
      EXPECT_EQ(m->ProcessId(), 0x01020304u);
      EXPECT_EQ(m->LogLevel(), 500u);
      EXPECT_EQ(m->SessionName(), c.session);
      EXPECT_EQ(m->ComputerName(), c.computer);
      EXPECT_EQ(m->Title(), c.title);
      EXPECT_EQ(m->Storage().Length(), c.dataLength);
      EXPECT_EQ(m->Storage().Position(), 0);
    }
  }
}

// Each case must fail with the same "Message read error" text; unlike a string whose count runs
// past the end, which reads as empty, data shorter than its count is an error.
TEST(LogMessage, ReadFailures) {
  std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"other marker", {'Z', 'R', 'K', 'X', 1, 1}});
  cases.push_back({"marker only", {'Z', 'R', 'K', 'L'}});
  {
    auto b = FixedPart();
    b.resize(40);
    cases.push_back({"fixed part cut short", b});
  }
  {
    auto b = FixedPart();
    for (int i = 0; i < 5; ++i) PutStr(b, "");
    PutI32(b, 10);
    b.push_back('x');
    cases.push_back({"data shorter than its length", b});
  }
  for (const auto& [what, bytes] : cases) {
    EXPECT_EQ(ErrorOf(bytes), "Message read error") << what;
    TZRKLogMessage m;
    PieceStream ps(bytes);
    // The piece-by-piece reader must reject the same input with the same exception type.
    EXPECT_THROW(m.LoadFromStream(ps), EZRKLogException) << what;
  }
}

TEST(LogMessage, ReadFailureKeepsWhatWasRead) {
  auto b = FixedPart();
  for (int i = 0; i < 4; ++i) PutStr(b, "x");
  PutStr(b, "title");
  // The data count of 100 runs past the end, so the load fails only after the fixed part and all
  // five strings were read.
  PutI32(b, 100);
  TZRKLogMessage m;
  ostro::MemoryStream s(b);
  EXPECT_THROW(m.LoadFromStream(s), EZRKLogException);
  EXPECT_EQ(m.ProcessId(), 0x01020304u);
  // Nothing is reset on failure: fields decoded before the error keep their values.
  EXPECT_EQ(m.Title(), u"title");
}

TEST(LogMessage, DataIsWrittenWholeWhateverItsPosition) {
  TZRKLogMessage m;
  m.Storage().Write("0123456789", 10);
  // Writing left the storage position at its end, 10.
  ASSERT_EQ(m.Storage().Position(), 10);
  auto b = Encode(m);
  // SaveToStream writes the whole storage from byte 0 regardless of its position, 78 + 10 = 88
  // bytes, and EncodedSize must give that same count.
  ASSERT_EQ(b.size(), kMinEncodedMessageSize + 10);
  EXPECT_EQ(std::string(b.end() - 10, b.end()), "0123456789");
  EXPECT_EQ(m.EncodedSize(), b.size());
}

TEST(LogMessage, WriteFailureIsReported) {
  TZRKLogMessage m;
  m.SetTitle(u"x");
  FullStream full;
  try {
    // FullStream accepts no byte, so the save must end in an exception rather than return.
    m.SaveToStream(full);
    FAIL() << "no exception";
  } catch (const EZRKLogException& e) {
    EXPECT_STREQ(e.what(), "Message write error");
  }
}

TEST(LogMessage, DecodedMessagesShareTheirIdentity) {
  TZRKLogMessage a;
  a.SetSessionName(u"Main");
  a.SetComputerName(u"host");
  a.SetUserName(u"ann");
  a.SetAppName(u"app");
  TZRKLogMessage b;
  b.SetSessionName(u"Other");
  std::vector<uint8_t> all;
  // The order a, a, b, a makes the pool match a repeat that is not adjacent, after b came between.
  for (const TZRKLogMessage* m : {&a, &a, &b, &a}) {
    auto e = Encode(*m);
    all.insert(all.end(), e.begin(), e.end());
  }
  TZRKLogMessage::IdentityPool pool;
  std::vector<std::unique_ptr<TZRKLogMessage>> out;
  size_t pos = 0;
  while (pos < all.size()) {
    out.push_back(std::make_unique<TZRKLogMessage>(TZRKLogMessage::BlankTag{}));
    // DecodeFrom reads from a raw buffer and returns how many bytes one message used; a zero would
    // leave pos unchanged and loop for ever, so it is asserted positive.
    size_t used = out.back()->DecodeFrom(all.data() + pos, all.size() - pos, &pool);
    ASSERT_GT(used, 0u);
    pos += used;
  }
  ASSERT_EQ(out.size(), 4u);
  // Messages with equal session, computer, user and app names come out sharing one identity
  // object; b's different session gives it another.
  EXPECT_EQ(out[0]->SharedIdentity(), out[1]->SharedIdentity());
  EXPECT_EQ(out[0]->SharedIdentity(), out[3]->SharedIdentity());
  EXPECT_NE(out[0]->SharedIdentity(), out[2]->SharedIdentity());
  EXPECT_EQ(out[2]->SessionName(), u"Other");
  // Changing one message's identity leaves the others alone.
  out[1]->SetUserName(u"bob");
  out[3]->SetAppName(u"tool");
  EXPECT_EQ(out[0]->UserName(), u"ann");
  EXPECT_EQ(out[0]->AppName(), u"app");
  EXPECT_EQ(out[1]->UserName(), u"bob");
  EXPECT_EQ(out[1]->AppName(), u"app");
  EXPECT_EQ(out[3]->AppName(), u"tool");
  EXPECT_EQ(out[3]->UserName(), u"ann");
}

// The cases show IsAllow is true when the other level's value is at or above this one's, and
// IsGreater and IsLesser compare this level's value against the other's.
TEST(LogLevel, Comparisons) {
  struct Case {
    const TZRKLogLevel& self;
    uint32_t other;
    bool allow, equal, greater, lesser;
  } cases[] = {
      {LogLevelAll(), 0, true, true, false, false},
      {LogLevelAll(), 100, true, false, false, true},
      {LogLevelOff(), 10000, false, false, true, false},
      {LogLevelOff(), 4294967295u, true, true, false, false},
      {LogLevelDebug(), 200, true, true, false, false},
      {LogLevelDebug(), 100, false, false, true, false},
      {LogLevelWarning(), 5000, true, false, false, true},
  };
  for (const auto& c : cases) {
    TZRKLogLevel other(c.other, u"other");
    SCOPED_TRACE(ostro::U8(c.self.Name()) + " vs " + std::to_string(c.other));
    EXPECT_EQ(c.self.IsAllow(&other), c.allow);
    EXPECT_EQ(c.self.IsEqual(other), c.equal);
    EXPECT_EQ(c.self.IsGreater(other), c.greater);
    EXPECT_EQ(c.self.IsLesser(other), c.lesser);
  }
  // A null level is never allowed.
  EXPECT_FALSE(LogLevelAll().IsAllow(nullptr));
}

TEST(LogLevel, PredefinedNamesAndValues) {
  size_t n = 0;
  const TZRKLogLevel* const* all = PredefinedLogLevels(&n);
  std::vector<std::pair<std::u16string, uint32_t>> got;
  for (size_t i = 0; i < n; ++i) got.emplace_back(all[i]->Name(), all[i]->Value());
  std::vector<std::pair<std::u16string, uint32_t>> expected = {
      {u"Trace", 100},  {u"Debug", 200},   {u"Information", 500}, {u"Warning", 1000},
      {u"Error", 5000}, {u"Fatal", 10000}, {u"All", 0},           {u"Off", 4294967295u}};
  // The list comes back in this fixed order: the six named levels by rising value, then All (0)
  // and Off (the largest 32-bit value).
  EXPECT_EQ(got, expected);
}

TEST(Subtypes, ConstantsMatchTheirRegistryForm) {
  size_t n = 0;
  const ZRKNamedSubtype* all = PredefinedSubtypes(&n);
  // Every pair is checked for distinct values: with 35 entries that is 35 × 34 / 2 = 595
  // comparisons.
  ASSERT_EQ(n, 35u);
  EXPECT_EQ(SubtypeControl.ToAscii(), "{30E820E9-3BD8-4DD1-8827-E4B7D4625B77}");
  EXPECT_EQ(SubtypeBoolean.ToAscii(), "{46A47F8B-8BBB-405D-AEE3-30672305D11A}");
  EXPECT_EQ(SubtypeStringList.ToAscii(), "{B5580B8E-94A4-4196-9C5F-BE2F33BB648F}");
  EXPECT_EQ(SubtypeTimeMark.ToAscii(), "{C65733BB-9876-44EB-B3AF-3D3268553614}");
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) EXPECT_NE(all[i].Value, all[j].Value) << all[i].Name;
}

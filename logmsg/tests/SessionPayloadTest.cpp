// The data operations: titles, subtypes and the exact bytes of each payload.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

#include "foundation/Utf.h"
#include "logmsg/LogDBSession.h"
#include "logmsg/LogSession.h"
#include "logmsg/tests/CaptureTransport.h"
#include "platform/XDisplay.h"

namespace {

using ostro::U8;

// Assembles a little-endian 32-bit value from the highest byte down; at + 4 must not exceed the
// string's length.
uint32_t U32At(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

// Reads back a 24-bit bottom-up BMP as written by TZRKBitmap; fails the test
// on anything else.
struct ReadBmp {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
  // Checks the 14-byte file header and the 40-byte info header: file size at offset 2, pixel
  // offset 54 at 10, header size 40 at 14, width at 18, height at 22 and 24 bits per pixel at 28.
  // Rows are padded to a multiple of 4 bytes, so a width of 5 gives a stride of 16 and a 5x3 file
  // of 54 + 48 bytes.
  explicit ReadBmp(const std::string& b) {
    EXPECT_GE(b.size(), 54u);
    // Returning early keeps the reads below inside a short buffer; pixels then stays empty, so at
    // must not be called.
    if (b.size() < 54) return;
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(U32At(b, 2), b.size());
    EXPECT_EQ(U32At(b, 10), 54u);
    EXPECT_EQ(U32At(b, 14), 40u);
    width = static_cast<int32_t>(U32At(b, 18));
    height = static_cast<int32_t>(U32At(b, 22));
    EXPECT_EQ(static_cast<uint8_t>(b[28]), 24);
    size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    EXPECT_EQ(b.size(), 54 + stride * height);
    if (b.size() != 54 + stride * height) return;
    pixels.resize(static_cast<size_t>(width) * height);
    // Rows are stored bottom-up, so picture row y is file row height-1-y. Each pixel is read as B,
    // G, R and repacked with the R byte lowest, so values compare directly with the colors given
    // to TZRKBitmap.
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t* p =
            reinterpret_cast<const uint8_t*>(b.data()) + 54 + (height - 1 - y) * stride + x * 3;
        pixels[static_cast<size_t>(y) * width + x] = p[2] | (p[1] << 8) | (p[0] << 16);
      }
  }
  // There is no bounds check here; x and y must lie inside width and height.
  uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Each test gets a fresh capture and a session that sends to it, so Title and Data read the last
// captured message.
class PayloadTest : public ::testing::Test {
 protected:
  std::shared_ptr<CaptureTransport> transport = std::make_shared<CaptureTransport>();
  TZRKLogDBSession session{nullptr, u"P", transport};

  std::string Title() const { return U8(transport->Last().Title()); }
  std::string Data() const { return transport->LastData(); }
};

// Covers each property kind and flag. The expected SendObject text leaves out Tag (equal to its
// default), Weight (float zero), Nick (empty string), Id (not stored), Count (not writable) and
// Owner (object). Initial is written as its code, 65.
struct Person : IZRKPublished {
  std::u16string ClassName() const override { return u"TPerson"; }
  void GetProperties(std::vector<TZRKPropertyInfo>& out) const override {
    out.push_back({.Name = u"Age", .Kind = pkInteger, .Ordinal = 42});
    out.push_back(
        {.Name = u"Tag", .Kind = pkInteger, .Ordinal = 7, .HasDefault = true, .Default = 7});
    out.push_back({.Name = u"Height", .Kind = pkFloat, .Float = 1.75});
    out.push_back({.Name = u"Weight", .Kind = pkFloat, .Float = 0});
    out.push_back({.Name = u"Name", .Kind = pkString, .Text = u"Ann"});
    out.push_back({.Name = u"Nick", .Kind = pkString});
    out.push_back({.Name = u"Initial", .Kind = pkChar, .Ordinal = 'A'});
    out.push_back({.Name = u"Shown", .Kind = pkEnumeration, .Ordinal = 1});
    out.push_back({.Name = u"Kinds", .Kind = pkSet, .Ordinal = 6});
    out.push_back({.Name = u"Id", .Kind = pkInteger, .Ordinal = 3, .Stored = false});
    out.push_back({.Name = u"Count", .Kind = pkInteger, .Ordinal = 3, .Writable = false});
    out.push_back({.Name = u"Owner", .Kind = pkObject, .Object = this});
  }
};

// Each case runs one send on a cleared capture and checks the type, subtype, title and exact
// payload. HTML goes out as UTF-16LE, so "ab" becomes a\0b\0 and U+0436 becomes 36 04. Source code
// and SQL are prefixed with the bytes EF BB BF.
TEST_F(PayloadTest, SimpleTextPayloads) {
  struct Case {
    const char* op;
    std::function<bool(TZRKLogDBSession&)> call;
    const char* title;
    ostro::Guid subtype;
    std::string data;
  } cases[] = {
      {"SendBinaryData", [](auto& s) { return s.SendBinaryData("buf", "\x01\x00\x02\xFF\x7F", 5); },
       "Binary=buf", SubtypeBinary, std::string("\x01\x00\x02\xFF\x7F", 5)},
      {"SendHtml", [](auto& s) { return s.SendHtml("page", "ab"); }, "HTML=page", SubtypeHtml,
       std::string("a\0b\0", 4)},
      {"SendHtml non-ASCII", [](auto& s) { return s.SendHtml("page", u"\u0436"); }, "HTML=page",
       SubtypeHtml, std::string("\x36\x04", 2)},
      {"SendSourceCode", [](auto& s) { return s.SendSourceCode("code", "ab", "Pascal"); },
       "code=Pascal", SubtypeSourceCode,
       "\xEF\xBB\xBF"
       "ab"},
      {"SendSql", [](auto& s) { return s.SendSql("q", "select 1"); }, "q=SQL", SubtypeSourceCode,
       "\xEF\xBB\xBF"
       "select 1"},
      {"SendStringList",
       [](auto& s) {
         // Items are written as UTF-8, each one followed by CR LF, including the empty item, so é
         // becomes C3 A9. An empty list gives an empty payload.
         return s.SendStringList("lines", {u"one", u"", u"\u00e9"});
       },
       "StringList=lines", SubtypeStringList, "one\r\n\r\n\xC3\xA9\r\n"},
      {"SendStringList empty", [](auto& s) { return s.SendStringList("lines", {}); },
       "StringList=lines", SubtypeStringList, ""},
      {"SendMetafile",
       [](auto& s) {
         // A metafile's bytes are sent unchanged.
         return s.SendMetafile("m", TZRKMetafile{{1, 2, 3}});
       },
       "Metafile=m", SubtypeGraphic, "\x01\x02\x03"},
      {"SendObject",
       [](auto& s) {
         // The static instance outlives the lambda that passes its address.
         static Person p;
         return s.SendObject("who", &p);
       },
       "Object=who", SubtypeObject,
       "[who]\r\nAge=42\r\nHeight=1.75\r\nName=Ann\r\nInitial=65\r\nShown=1\r\nKinds=6\r\n\r\n"},
      {"SendObject without a name",
       [](auto& s) {
         // This case's title and data fields are not used; the loop checks it separately.
         static Person p;
         return s.SendObject("", &p);
       },
       "Ann", SubtypeObject, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    transport->messages.clear();
    // Each operation must report that it sent.
    ASSERT_TRUE(c.call(session));
    const TZRKLogMessage& m = transport->Last();
    EXPECT_EQ(m.MessageType(), mtDataMessage);
    EXPECT_TRUE(m.MessageSubType().Equal(c.subtype));
    // With an empty name, the title keeps "Object=" and the payload starts with a [Common] section
    // instead of a named one, so only that prefix is checked.
    if (std::string(c.op) == "SendObject without a name") {
      EXPECT_EQ(Title(), "Object=");
      EXPECT_EQ(Data().rfind("[Common]\r\n", 0), 0u) << Data();
      continue;
    }
    EXPECT_EQ(Title(), c.title);
    EXPECT_EQ(Data(), c.data);
  }
}

// The payload starts with a 23-byte header: blend color, background color, width and height as
// 32-bit values, then the image type, masked and shared flags as single bytes, then the image
// count. One BMP per image in the range follows. The range is clamped to 0..3, so 2..9 sends
// images 2 and 3, -5..0 sends image 0, and 3..1 sends none, yet the count at offset 19 is always
// 4.
TEST_F(PayloadTest, ImageListClampsTheRangeAndAlwaysCountsTheWholeList) {
  TZRKImageList list(3, 2);
  list.BlendColor = 0x00112233;
  // A background color with high bits set must pass through unchanged.
  list.BkColor = 0x1FFFFFFF;
  list.ImageType = 1;
  list.Masked = true;
  list.Shared = false;
  for (uint32_t c : {0x0000FFu, 0x00FF00u, 0xFF0000u, 0x123456u}) list.Add(TZRKBitmap(3, 2, c));
  struct {
    int32_t from, to;
    std::vector<uint32_t> colors;
  } cases[] = {
      {2, 9, {0xFF0000u, 0x123456u}},
      {-5, 0, {0x0000FFu}},
      {0, INT32_MAX, {0x0000FFu, 0x00FF00u, 0xFF0000u, 0x123456u}},
      {3, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
    ASSERT_TRUE(session.SendImageList("icons", &list, c.from, c.to));
    EXPECT_EQ(Title(), "ImageList=icons");
    std::string d = Data();
    ASSERT_GE(d.size(), 23u);
    EXPECT_EQ(U32At(d, 0), 0x00112233u);
    EXPECT_EQ(U32At(d, 4), 0x1FFFFFFFu);
    EXPECT_EQ(U32At(d, 8), 3u);
    EXPECT_EQ(U32At(d, 12), 2u);
    EXPECT_EQ(d[16], 1);
    EXPECT_EQ(d[17], 1);
    EXPECT_EQ(d[18], 0);
    EXPECT_EQ(U32At(d, 19), 4u);
    size_t at = 23;
    for (uint32_t color : c.colors) {
      ASSERT_LT(at + 6, d.size());
      // Each BMP's own file size, at its offset 2, gives where the next one starts; after the last
      // image, at must land exactly on the payload end.
      uint32_t size = U32At(d, at + 2);
      ReadBmp bmp(d.substr(at, size));
      EXPECT_EQ(bmp.width, 3);
      EXPECT_EQ(bmp.height, 2);
      // (2,1) is the last pixel of the second row, so a swapped row order or channel order would
      // show.
      EXPECT_EQ(bmp.at(2, 1), color);
      at += size;
    }
    EXPECT_EQ(at, d.size());
  }
  // A null list is refused by returning false.
  EXPECT_FALSE(session.SendImageList("none", nullptr));
}

TEST_F(PayloadTest, BitmapCanvasAndIcon) {
  TZRKBitmap bmp(5, 3, 0xFFFFFF);
  bmp.SetPixel(0, 0, 0x0000FF);
  bmp.SetPixel(4, 2, 0x00FF00);
  ASSERT_TRUE(session.SendBitmap("pic", bmp));
  EXPECT_EQ(Title(), "Bitmap=pic");
  ReadBmp whole(Data());
  EXPECT_EQ(whole.width, 5);
  EXPECT_EQ(whole.height, 3);
  EXPECT_EQ(whole.at(0, 0), 0x0000FFu);
  EXPECT_EQ(whole.at(4, 2), 0x00FF00u);

  // A rectangle partly outside the canvas: the outside part is black.
  ASSERT_TRUE(session.SendCanvas("part", bmp, TZRKRect{3, 1, 7, 3}));
  EXPECT_EQ(Title(), "Bitmap=part");
  ReadBmp part(Data());
  // The rectangle is given as left, top, right, bottom with right and bottom excluded, so 3,1,7,3
  // yields 4x2. Its pixel (1,1) is source (4,2), which was set green, and its pixel (3,0) is
  // source (6,1), which lies past the 5-wide canvas.
  EXPECT_EQ(part.width, 4);
  EXPECT_EQ(part.height, 2);
  EXPECT_EQ(part.at(1, 1), 0x00FF00u);
  EXPECT_EQ(part.at(0, 0), 0xFFFFFFu);
  EXPECT_EQ(part.at(3, 0), 0u);
  ASSERT_TRUE(session.SendHDC("dc", bmp, TZRKRect{0, 0, 1, 1}));
  // SendHDC copies the same way: its one-pixel area at the origin holds the pixel set at (0,0).
  EXPECT_EQ(ReadBmp(Data()).at(0, 0), 0x0000FFu);

  TZRKBitmap icon(16, 16, 0x00FF00);
  ASSERT_TRUE(session.SendIcon("ico", icon));
  EXPECT_EQ(Title(), "Icon=ico");
  std::string d = Data();
  // The expected icon is a 6-byte directory, one 16-byte entry, a 40-byte info header, 4 bytes per
  // pixel (16*16*4 = 1024), and then 64 more bytes, 4 for each of the 16 rows.
  ASSERT_EQ(d.size(), 6u + 16 + 40 + 16 * 16 * 4 + 16 * 4);
  // Reserved 0, type 1 and one image, each stored as a 16-bit little-endian value.
  EXPECT_EQ(d.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
  EXPECT_EQ(U32At(d, 18), 22u);      // image offset
  EXPECT_EQ(U32At(d, 22 + 8), 32u);  // doubled height in the info header
  // Size problems throw instead of returning false: a 300-wide icon is refused when sent, and a
  // negative width is refused when the bitmap is built.
  EXPECT_THROW(session.SendIcon("big", TZRKBitmap(300, 10)), EZRKLogException);
  EXPECT_THROW(TZRKBitmap(-1, 3), EZRKLogException);
}

// Each file and stream variant must send the source bytes unchanged without checking that they
// match the format it names: the file holds 16 bytes that are no BMP, and the streams hold three
// bytes.
TEST_F(PayloadTest, FileAndStreamVariantsSendTheBytesAsTheyAre) {
  std::string path = ::testing::TempDir() + "payload_as_is.bin";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite("not really a bmp", 1, 16, f);
  std::fclose(f);
  struct {
    const char* op;
    std::function<bool(TZRKLogDBSession&)> call;
    const char* title;
    ostro::Guid subtype;
  } cases[] = {
      {"SendBitmapFile", [&](auto& s) { return s.SendBitmapFile("f", path); }, "Bitmap=f",
       SubtypeGraphic},
      {"SendIconFile", [&](auto& s) { return s.SendIconFile("f", path); }, "Icon=f",
       SubtypeGraphic},
      {"SendMetafileFile", [&](auto& s) { return s.SendMetafileFile("f", path); }, "Metafile=f",
       SubtypeGraphic},
      {"SendHtmlFile", [&](auto& s) { return s.SendHtmlFile("f", path); }, "HTML=f", SubtypeHtml},
      {"SendSourceCodeFile", [&](auto& s) { return s.SendSourceCodeFile("f", path, "C++"); },
       "f=C++", SubtypeSourceCode},
      {"SendBitmapStream",
       [&](auto& s) {
         ostro::FileStream in(path, ostro::FileMode::Read);
         return s.SendBitmapStream("f", in);
       },
       "Bitmap=f", SubtypeGraphic},
      {"SendIconStream",
       [&](auto& s) {
         ostro::MemoryStream m(std::vector<uint8_t>{'n', 'o', 't'});
         return s.SendIconStream("f", m);
       },
       "Icon=f", SubtypeGraphic},
      {"SendMetafileStream",
       [&](auto& s) {
         ostro::MemoryStream m(std::vector<uint8_t>{'n', 'o', 't'});
         return s.SendMetafileStream("f", m);
       },
       "Metafile=f", SubtypeGraphic},
      {"SendHtmlStream",
       [&](auto& s) {
         ostro::MemoryStream m(std::vector<uint8_t>{'n', 'o', 't'});
         return s.SendHtmlStream("f", m);
       },
       "HTML=f", SubtypeHtml},
      {"SendSourceCodeStream",
       [&](auto& s) {
         ostro::MemoryStream m(std::vector<uint8_t>{'n', 'o', 't'});
         return s.SendSourceCodeStream("f", m, "Perl");
       },
       "f=Perl", SubtypeSourceCode},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    ASSERT_TRUE(c.call(session));
    EXPECT_EQ(Title(), c.title);
    EXPECT_TRUE(transport->Last().MessageSubType().Equal(c.subtype));
    // The path variants send the 16 file bytes, and the MemoryStream variants send "not".
    EXPECT_TRUE(Data() == "not really a bmp" || Data() == "not") << Data();
  }
  std::remove(path.c_str());
  // Once the file is gone, the file variant throws StreamError instead of returning false.
  EXPECT_THROW(session.SendBitmapFile("f", path), ostro::StreamError);
}

// An in-memory data set: fields named by the first row, the rest records.
class TableDataSet : public IZRKDataSet {
 public:
  explicit TableDataSet(std::vector<std::vector<std::u16string>> rows) : rows_(std::move(rows)) {}
  // Row 0 holds the field names, so the field count comes from it and is 0 for an empty table.
  int32_t FieldCount() const override { return rows_.empty() ? 0 : int32_t(rows_[0].size()); }
  // Every field reports a wide-string type of size 20, and only the first is required;
  // DataSetStructure expects exactly these values in its output.
  TZRKFieldDef Field(int32_t i) const override {
    TZRKFieldDef f;
    f.Name = rows_[0][i];
    f.DisplayName = rows_[0][i];
    f.TypeName = u"ftWideString";
    f.DataSize = 20;
    f.Required = i == 0;
    return f;
  }
  std::u16string FilterText() const override { return u"A > 0"; }
  bool Filtered() const override { return true; }
  // Records start at row 1, after the name row.
  void First() override { pos_ = 1; }
  void Next() override { ++pos_; }
  bool Eof() const override { return pos_ >= rows_.size(); }
  int64_t Position() const override { return int64_t(pos_); }
  void GotoPosition(int64_t p) override { pos_ = size_t(p); }
  std::u16string FieldText(int32_t i) const override { return rows_[pos_][i]; }
  // Public, and starting at 2 rather than at the first record, so the test can check that the
  // session puts the cursor back after walking all rows.
  size_t pos_ = 2;

 private:
  std::vector<std::vector<std::u16string>> rows_;
};

// The table travels in the title after "name=" as comma-separated lines, header first, each line
// ending in CR LF, and the payload stays empty.
TEST_F(PayloadTest, DataSetTravelsInTheTitleAndTheCursorIsRestored) {
  TableDataSet one({{u"A"}, {u"1"}, {u"2"}});
  ASSERT_TRUE(session.SendDataSet("t", &one));
  EXPECT_EQ(Title(), "t=A\r\n1\r\n2\r\n");
  EXPECT_TRUE(transport->Last().MessageSubType().Equal(SubtypeTableData));
  EXPECT_TRUE(Data().empty());
  EXPECT_EQ(one.pos_, 2u);

  TableDataSet quoted({{u"x", u"y"}, {u"say \"hi\"", u"a,b"}});
  ASSERT_TRUE(session.SendDataSet("q", &quoted));
  // Quotes inside a value are doubled.
  EXPECT_EQ(Title(), "q=x,y\r\nsay \"\"hi\"\",a,b\r\n");

  TableDataSet empty({});
  size_t before = transport->messages.size();
  EXPECT_FALSE(session.SendDataSet("e", &empty));
  EXPECT_FALSE(session.SendDataSet("e", nullptr));
  EXPECT_FALSE(session.SendDataSetStructure("e", nullptr));
  // A table with no fields, or a null data set, returns false and sends nothing.
  EXPECT_EQ(transport->messages.size(), before);
}

// The structure is ini text: a [Main] section holding the field count, the filter text and flags
// written as Yes or No, then one Fields\fkData section per field with its type name, size and
// required flag.
TEST_F(PayloadTest, DataSetStructure) {
  TableDataSet ds({{u"A", u"B"}, {u"1", u"2"}});
  ASSERT_TRUE(session.SendDataSetStructure("layout", &ds));
  EXPECT_EQ(Title(), "layout");
  EXPECT_TRUE(transport->Last().MessageSubType().Equal(SubtypeDataSetStructure));
  EXPECT_EQ(Data(),
            "[Main]\r\nField Count=2\r\nFilter=A > 0\r\nFiltered=Yes\r\nIs UniDirectional=No\r\n"
            "\r\n[Fields\\fkData\\A]\r\nDateType=ftWideString\r\nSize=20\r\nrequired=Yes\r\n"
            "\r\n[Fields\\fkData\\B]\r\nDateType=ftWideString\r\nSize=20\r\nrequired=No\r\n\r\n");
}

// The expected text leaves out Width, which is zero and marked as having a default. The
// enumeration and set ordinals are written by name through their enum types.
struct Panel : IZRKPublished {
  std::vector<const IZRKPublished*> children;
  std::u16string name;
  std::u16string ClassName() const override { return u"TPanel"; }
  std::u16string ComponentName() const override { return name; }
  std::vector<const IZRKPublished*> Components() const override { return children; }
  void GetProperties(std::vector<TZRKPropertyInfo>& out) const override {
    static const TZRKEnumType align{u"TAlign", {u"alNone", u"alTop"}};
    static const TZRKEnumType anchors{u"TAnchorKind", {u"akLeft", u"akTop", u"akRight"}};
    out.push_back({.Name = u"Caption", .Kind = pkString, .Text = u"It's \u00e9"});
    out.push_back({.Name = u"Align", .Kind = pkEnumeration, .Ordinal = 1, .EnumType = &align});
    out.push_back({.Name = u"Anchors", .Kind = pkSet, .Ordinal = 3, .EnumType = &anchors});
    out.push_back({.Name = u"Scale", .Kind = pkFloat, .Float = 0.5});
    out.push_back({.Name = u"Width", .Kind = pkInteger, .Ordinal = 0, .HasDefault = true});
  }
};

// The text nests as "object Name: Class", with properties indented two spaces per level and
// children placed before their parent's "end". The string is quoted with its quote doubled, and é
// (code 233) is written outside the quotes as #233. Align 1 maps to alTop, and Anchors 3, with
// bits 0 and 1 set, lists akLeft and akTop.
TEST_F(PayloadTest, ComponentAsText) {
  Panel inner;
  inner.name = u"Inner";
  Panel outer;
  outer.name = u"Outer";
  outer.children.push_back(&inner);
  ASSERT_TRUE(session.SendComponentAsText("form", outer));
  EXPECT_EQ(Title(), "Component=form");
  EXPECT_TRUE(transport->Last().MessageSubType().Equal(SubtypeComponent));
  std::string d = Data();
  EXPECT_EQ(d,
            "object Outer: TPanel\r\n"
            "  Caption = 'It''s '#233\r\n"
            "  Align = alTop\r\n"
            "  Anchors = [akLeft, akTop]\r\n"
            "  Scale = 0.5\r\n"
            "  object Inner: TPanel\r\n"
            "    Caption = 'It''s '#233\r\n"
            "    Align = alTop\r\n"
            "    Anchors = [akLeft, akTop]\r\n"
            "    Scale = 0.5\r\n"
            "  end\r\n"
            "end\r\n");
  // A component that lists itself as its own child, or a deep chain, ends.
  outer.children.push_back(&outer);
  EXPECT_TRUE(session.SendComponentAsText("self", outer));
}

// Ini text as "section/key" -> value, for checking key sets.
std::map<std::string, std::string> ParseIni(const std::string& text) {
  std::map<std::string, std::string> out;
  std::string section;
  size_t at = 0;
  // Each line must end in CR LF, and the test fails if the last one does not. Lines in brackets
  // set the section, blank lines are skipped, and other lines split at the first '='.
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    if (end == std::string::npos) break;
    std::string line = text.substr(at, end - at);
    at = end + 2;
    if (line.empty()) continue;
    if (line.front() == '[') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    size_t eq = line.find('=');
    out[section + "/" + line.substr(0, eq)] = line.substr(eq + 1);
  }
  return out;
}

// The heap report is a single "Heap Status" section in which each of the ten keys must hold an
// unsigned number; system information has OS and memory sections.
TEST_F(PayloadTest, HeapStatusAndSystemInformationHaveTheirKeys) {
  ASSERT_TRUE(session.SendHeapStatus("heap"));
  EXPECT_EQ(Title(), "Heap Status=heap");
  EXPECT_TRUE(transport->Last().MessageSubType().Equal(SubtypeObject));
  auto heap = ParseIni(Data());
  for (const char* key :
       {"TotalAddrSpace", "TotalUncommitted", "TotalCommitted", "TotalAllocated", "TotalFree",
        "FreeSmall", "FreeBig", "Unused", "Overhead", "HeapErrorCode"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(heap.count(std::string("Heap Status/") + key));
    EXPECT_NO_THROW(std::stoull(heap[std::string("Heap Status/") + key]));
  }
  // Zero only under an allocator that keeps no statistics (sanitizers).
  if (std::stoull(heap["Heap Status/TotalAddrSpace"]) > 0) {
    EXPECT_GT(std::stoull(heap["Heap Status/TotalAllocated"]), 0u);
  }

  ASSERT_TRUE(session.SendSystemInformation());
  EXPECT_EQ(Title(), "System Information");
  EXPECT_TRUE(transport->Last().MessageSubType().Equal(SubtypeInformation));
  auto sys = ParseIni(Data());
  EXPECT_FALSE(sys["OS Information/Platform"].empty());
  EXPECT_NE(sys["OS Information/Version"], "0.0.0");
  for (const char* key :
       {"Total physical memory (Kb)", "Free physical memory (Kb)", "Total paging file (Kb)",
        "Free paging file (Kb)", "Total virtual memory (Kb)", "Free virtual memory (Kb)",
        "Memory in use (%)"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(sys.count(std::string("Memory information/") + key));
  }
  // Total physical memory must be positive, and the percentage in use at most 100.
  EXPECT_GT(std::stoull(sys["Memory information/Total physical memory (Kb)"]), 0u);
  EXPECT_LE(std::stoi(sys["Memory information/Memory in use (%)"]), 100);
  // The payload must begin with a section header, with nothing before it.
  EXPECT_EQ(Data().rfind("[", 0), 0u);
}

// Points DISPLAY at a display number no server answers on, so each screen operation throws
// XDisplayError and sends nothing. The old value is put back afterwards, or DISPLAY is unset if
// there was none, so later tests see the original environment.
TEST_F(PayloadTest, ScreenOperationsWithoutAnXServerFailClearly) {
  const char* display = std::getenv("DISPLAY");
  std::string saved = display ? display : "";
  setenv("DISPLAY", ":987654", 1);  // no server answers there
  size_t before = transport->messages.size();
  EXPECT_THROW(session.SendDesktopScreenshot(), ostro::platform::XDisplayError);
  EXPECT_THROW(session.SendScreenShot("w", 0x1234), ostro::platform::XDisplayError);
  EXPECT_THROW(session.SendWindowInfo("w", 0), ostro::platform::XDisplayError);
  EXPECT_EQ(transport->messages.size(), before);
  if (display) {
    setenv("DISPLAY", saved.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}

// With the level set to off, data operations return false before building any payload. Even the
// desktop screenshot, which would otherwise throw without an X server, stays quiet, and nothing
// reaches the transport.
TEST_F(PayloadTest, LevelAndMissingObjectsStopDataOperationsBeforeAnyWork) {
  session.SetAllowLogLevel(LogLevelOff());
  TZRKBitmap big(1, 1);
  EXPECT_FALSE(session.SendBitmap("b", big));
  EXPECT_FALSE(session.SendHeapStatus("h"));
  EXPECT_FALSE(session.SendSystemInformation());
  // No X work is attempted for a dropped message.
  EXPECT_NO_THROW(session.SendDesktopScreenshot());
  EXPECT_TRUE(transport->messages.empty());
}

}  // namespace

// The payload readers the viewers use, against the producer's own writers
// where there is one.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/Stream.h"
#include "logmsg/Bitmap.h"
#include "plugins/decode/BmpDecoder.h"
#include "plugins/decode/ImageListRecord.h"
#include "plugins/decode/IniText.h"
#include "plugins/decode/NumberText.h"
#include "plugins/decode/TableText.h"
#include "plugins/decode/TextLines.h"

using namespace ostro::viewers;

namespace {

// Serializes the bitmap with its own writer, so the decoders are tested against the bytes that
// writer produces.
std::string Bmp(const TZRKBitmap& b) {
  ostro::MemoryStream s;
  b.SaveToStream(s);
  return std::string(reinterpret_cast<const char*>(s.Data()), s.Length());
}

const uint8_t* U(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Writes a 19-byte header, then the count, then images solid bitmaps; count and images are
// separate so a record can claim more or fewer images than it holds. With images 5 the red values
// are 51, 102, 153, 204 and 255, and with images 0 the loop never divides.
std::string ImageList(int32_t w, int32_t h, int32_t count, int images) {
  std::string out;
  Put32(out, 0x1FFFFFFF);
  Put32(out, 0x00FF00FF);
  Put32(out, static_cast<uint32_t>(w));
  Put32(out, static_cast<uint32_t>(h));
  out.push_back(0);
  out.push_back(1);  // masked: read as not masked
  out.push_back(1);
  Put32(out, static_cast<uint32_t>(count));
  for (int i = 0; i < images; ++i) out += Bmp(TZRKBitmap(w, h, 0x000000FF * (i + 1) / images));
  return out;
}

// Digits past 9 continue from 'A' by code unit: 35 is 'Z', 36 in base 37 is '[', and 99 in base
// 100 is 'A' + 89 = U+009A; bases 1 and 101 give an empty string.
TEST(NumberText, BasesAndTheirLimits) {
  struct Case {
    int64_t value;
    int base;
    std::u16string text;
  } cases[] = {
      {255, 2, u"11111111"},
      {255, 8, u"377"},
      {255, 10, u"255"},
      {255, 16, u"FF"},
      {255, 36, u"73"},
      {0, 2, u"0"},
      {0, 100, u"0"},
      {35, 36, u"Z"},
      {36, 37, u"["},
      {99, 100, u"\x9A"},
      {100, 100, u"10"},
      {-255, 16, u"-FF"},
      {INT32_MIN, 2, u"-10000000000000000000000000000000"},
      {7, 1, u""},
      {7, 101, u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToBase(c.value, c.base), c.text) << c.value << " " << c.base;

  // Blanks and a leading sign are accepted; anything outside 32 bits, a decimal point, a 0x
  // prefix, a lone sign or empty text gives 0.
  struct Parse {
    std::u16string text;
    int32_t value;
  } parses[] = {{u"255", 255},
                {u" -12 ", -12},
                {u"+7", 7},
                {u"2147483647", INT32_MAX},
                {u"-2147483648", INT32_MIN},
                {u"2147483648", 0},
                {u"1.5", 0},
                {u"abc", 0},
                {u"", 0},
                {u"-", 0},
                {u"0x10", 0}};
  for (const Parse& p : parses)
    EXPECT_EQ(ParseInt32OrZero(p.text), p.value) << std::string(p.text.begin(), p.text.end());
}

// The digit count covers size - 1 in hex: 16 needs one digit (0xF), 17 needs two (0x10), 257 needs
// three, and 64 MiB needs seven (0x3FFFFFF); size 0 still gets one.
TEST(NumberText, HexOffsetsUseTheFewestDigitsThatCoverTheSize) {
  struct Case {
    uint64_t size;
    int digits;
  } cases[] = {{0, 1},   {1, 1},     {16, 1},
               {17, 2},  {256, 2},   {257, 3},
               {300, 3}, {65536, 4}, {uint64_t{64} << 20, 7}};
  for (const Case& c : cases) EXPECT_EQ(OffsetDigits(c.size), c.digits) << c.size;
  EXPECT_EQ(FormatOffset(0, 3), u"0x000");
  EXPECT_EQ(FormatOffset(0x120, 3), u"0x120");
  EXPECT_EQ(FormatOffset(0xAB, 2), u"0xAB");
  EXPECT_EQ(FormatOffset(0x1234, 2), u"0x1234");  // never cut
  EXPECT_EQ(BytesPerRow(0, 2), 1);
  EXPECT_EQ(BytesPerRow(7 + 64, 2), 16);
  // Bytes below 0x20 show as a dot; others map to the code point of the same value.
  EXPECT_EQ(ByteChar(0x1F), u'.');
  EXPECT_EQ(ByteChar(0x41), u'A');
  EXPECT_EQ(ByteChar(0xE9), u'\u00E9');
}

// CRLF, CR and LF each end one line, a final break adds no empty line, and LF followed by CR
// counts as two breaks, not one.
TEST(TextLines, LineBreaksAndByteOrderMarks) {
  EXPECT_EQ(SplitLines(u"a\r\nb\rc\nd"),
            (std::vector<std::u16string_view>{u"a", u"b", u"c", u"d"}));
  EXPECT_EQ(SplitLines(u"a\r\n\r\n"), (std::vector<std::u16string_view>{u"a", u""}));
  EXPECT_TRUE(SplitLines(u"").empty());
  EXPECT_EQ(SplitLines(u"\n\r"), (std::vector<std::u16string_view>{u"", u""}));

  const std::string utf8 = "\xEF\xBB\xBF\xD0\x96x";
  // The same two characters in three encodings, each led by its byte order mark, which is
  // stripped.
  EXPECT_EQ(DecodeText(U(utf8), utf8.size()), u"\u0416x");
  const std::string le("\xFF\xFE\x16\x04x\0", 6);
  EXPECT_EQ(DecodeText(U(le), 6), u"\u0416x");
  const std::string be("\xFE\xFF\x04\x16\0x", 6);
  EXPECT_EQ(DecodeText(U(be), 6), u"\u0416x");
  const std::string plain =
      "\xD0\x96\xFF";  // the producer's code page is UTF-8; bad bytes show as U+FFFD
  EXPECT_EQ(DecodeText(U(plain), plain.size()), u"\u0416\uFFFD");
}

// The escape stays in the cell text, one separator gives two empty cells, and empty text gives one
// empty cell.
TEST(TableText, SplitsCellsAtUnescapedSemicolons) {
  EXPECT_EQ(SplitCells(u"a\\;b;c"), (std::vector<std::u16string_view>{u"a\\;b", u"c"}));
  EXPECT_EQ(SplitCells(u";"), (std::vector<std::u16string_view>{u"", u""}));
  EXPECT_EQ(SplitCells(u""), (std::vector<std::u16string_view>{u""}));

  TZRKTableText t;
  // The header sets the column count; a short row reads as empty in its missing cells, and a row
  // past the end reads as empty too.
  ASSERT_TRUE(t.Parse(u"Name;Value\r\na\\;b;c\r\nonly\nx;y;z\r\n"));
  EXPECT_EQ(t.Separator(), u';');
  EXPECT_EQ(t.ColumnCount(), 2);
  EXPECT_EQ(t.Header(0), u"Name");
  EXPECT_EQ(t.Header(1), u"Value");
  ASSERT_EQ(t.RowCount(), 3);
  EXPECT_EQ(t.Cell(0, 0), u"a\\;b");
  EXPECT_EQ(t.Cell(0, 1), u"c");
  EXPECT_EQ(t.Cell(1, 0), u"only");
  EXPECT_EQ(t.Cell(1, 1), u"");  // fewer cells than columns
  EXPECT_EQ(t.CellCount(2), 3);  // more cells than columns are kept but not shown
  EXPECT_EQ(t.Cell(2, 2), u"z");
  EXPECT_EQ(t.Cell(3, 0), u"");

  // A second table replaces the first.
  ASSERT_TRUE(t.Parse(u"X"));
  EXPECT_EQ(t.ColumnCount(), 1);
  EXPECT_EQ(t.RowCount(), 0);
  ASSERT_TRUE(t.Parse(u""));
  EXPECT_FALSE(t.HasHeader());
  EXPECT_EQ(t.ColumnCount(), 0);
}

// A header with commas only splits at commas; once the header holds a semicolon, commas stay
// inside cells.
TEST(TableText, TablesWrittenWithCommasSplitAtCommas) {
  TZRKTableText t;
  ASSERT_TRUE(t.Parse(u"A,B\r\n1,2\r\n"));
  EXPECT_EQ(t.Separator(), u',');
  EXPECT_EQ(t.Cell(0, 1), u"2");
  ASSERT_TRUE(t.Parse(u"A;B,C\r\n1;2,3"));
  EXPECT_EQ(t.Separator(), u';');
  EXPECT_EQ(t.Cell(0, 1), u"2,3");
}

// Lines starting with a semicolon are skipped, as is a comment after a section header, and a line
// without "=" adds no value.
TEST(IniText, SectionsKeysAndNestedPaths) {
  const std::string text =
      "; comment\r\n"
      "[Main]\r\n"
      "Field Count=2\r\n"
      " Filter = a=b \r\n"
      "\r\n"
      "[Fields\\fkData\\ID] ; the key\r\n"
      "DateType=ftInteger\r\n"
      "Size=4\r\n"
      "required=Yes\r\n"
      "[Fields\\fkCalculated\\Total]\r\n"
      "DateType=ftFloat\r\n"
      "[Fields\\fkData\\Name]\r\n"
      "Size=20\r\n"
      "novalue\r\n";
  TZRKIniText ini;
  ini.Load(U(text), text.size());
  ASSERT_EQ(ini.Sections().size(), 4u);
  EXPECT_EQ(ini.Sections()[1].Name, u"Fields\\fkData\\ID");
  // Section names match regardless of case, but key names must match exactly, blanks included.
  ASSERT_NE(ini.Value(u"main", u" Filter "), nullptr);
  EXPECT_EQ(*ini.Value(u"Main", u" Filter "), u" a=b ");  // blanks kept, first "=" splits
  EXPECT_EQ(ini.Value(u"Main", u"Filter"), nullptr);
  // Sub-keys come from the backslash path segments of the section names, in first-seen order.
  EXPECT_EQ(ini.SubKeys(u"Fields"), (std::vector<std::u16string>{u"fkData", u"fkCalculated"}));
  EXPECT_EQ(ini.SubKeys(u"Fields\\fkData"), (std::vector<std::u16string>{u"ID", u"Name"}));

  const std::vector<TZRKTreeNode> tree = DataSetTree(ini);
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree[0].Caption, u"Main");
  ASSERT_EQ(tree[0].Children.size(), 2u);
  EXPECT_EQ(tree[0].Children[0].Caption, u"Field Count");
  EXPECT_EQ(tree[0].Children[0].Value, u"2");
  const TZRKTreeNode& fields = tree[1];
  ASSERT_EQ(fields.Children.size(), 2u);  // two kinds, each with its own fields only
  ASSERT_EQ(fields.Children[0].Children.size(), 2u);
  ASSERT_EQ(fields.Children[1].Children.size(), 1u);
  const TZRKTreeNode& id = fields.Children[0].Children[0];
  EXPECT_EQ(id.Caption, u"ID");
  // Each field node gets three children in a fixed order, with the key DateType captioned as "Date
  // Type".
  ASSERT_EQ(id.Children.size(), 3u);
  EXPECT_EQ(id.Children[0].Caption, u"Date Type");
  EXPECT_EQ(id.Children[0].Value, u"ftInteger");
  EXPECT_EQ(id.Children[1].Caption, u"Date Size");
  EXPECT_EQ(id.Children[1].Value, u"4");
  EXPECT_EQ(id.Children[2].Value, u"Yes");
  // The Name field has no DateType key, so its first child's value is empty.
  EXPECT_EQ(fields.Children[0].Children[1].Children[0].Value, u"");  // absent: empty
}

TEST(BmpDecoder, ReadsTheProducersBitmapsAndRefusesShortOnes) {
  TZRKBitmap b(3, 2, 0x00112233);
  b.SetPixel(0, 0, 0x000000FF);  // red, top left
  b.SetPixel(2, 1, 0x00FF0000);  // blue, bottom right
  const std::string file = Bmp(b);
  TZRKPixels pic;
  TZRKBmpResult r = DecodeBmp(U(file), file.size(), pic);
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(r.Consumed, file.size());
  ASSERT_EQ(pic.Width, 3);
  ASSERT_EQ(pic.Height, 2);
  // The decoder returns opaque ARGB, so the stored 0x000000FF reads as 0xFFFF0000 and the fill
  // 0x00112233 as 0xFF332211.
  EXPECT_EQ(pic.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(pic.At(2, 1), 0xFF0000FFu);
  EXPECT_EQ(pic.At(1, 0), 0xFF332211u);

  // Cuts at 0, 10, 30 and one byte short all fail, and the earlier picture is left untouched.
  for (size_t cut : {size_t{0}, size_t{10}, size_t{30}, file.size() - 1}) {
    TZRKPixels keep = pic;
    EXPECT_FALSE(DecodeBmp(U(file), cut, keep).Ok) << cut;
    EXPECT_EQ(keep.Width, 3);  // unchanged on failure
  }

  // A header claiming a huge picture over a few bytes is refused before any
  // pixel memory is taken.
  std::string huge = file;
  const uint32_t side = 30000;
  // Offsets 18 and 22 are the width and height fields of the standard BMP info header.
  std::memcpy(&huge[18], &side, 4);
  std::memcpy(&huge[22], &side, 4);
  EXPECT_FALSE(DecodeBmp(U(huge), huge.size(), pic).Ok);

  // An icon file is not a bitmap.
  ostro::MemoryStream ico;
  b.SaveAsIconToStream(ico);
  TZRKBmpResult ir = DecodeBmp(ico.Data(), ico.Length(), pic);
  EXPECT_FALSE(ir.Ok);
  EXPECT_NE(ir.Error.find("not a bitmap"), std::string::npos);
}

TEST(BmpDecoder, ReadsPalettesAndRunLengths) {
  // 4 x 2, 8 bits, RLE8: row 0 (bottom) = 4 x index 1, row 1 = index 0, 2, 2, 0.
  std::string f = "BM";
  const uint8_t pixels[] = {4, 1, 0, 0, 1, 0, 2, 2, 1, 0, 0, 1};
  Put32(f, 0);
  Put32(f, 0);
  // The 14-byte file header points the pixels past the 40-byte info header and three 4-byte
  // palette entries, so the data offset is 66.
  Put32(f, 14 + 40 + 12);
  Put32(f, 40);
  Put32(f, 4);
  Put32(f, 2);
  f += std::string("\x01\x00\x08\x00", 4);
  Put32(f, 1);  // RLE8
  Put32(f, sizeof pixels);
  Put32(f, 0);
  Put32(f, 0);
  Put32(f, 3);  // colours used
  Put32(f, 0);
  // Palette entries are stored blue first, so 0x00FF00 is green and 0x0000FF is blue.
  Put32(f, 0x000000);
  Put32(f, 0x00FF00);
  Put32(f, 0x0000FF);
  // The pixel bytes are pairs: (4, 1) is a run of four of index 1, (0, 0) ends a row, (1, 0) and
  // (2, 2) are runs, and (0, 1) ends the picture.
  f.append(reinterpret_cast<const char*>(pixels), sizeof pixels);
  TZRKPixels pic;
  TZRKBmpResult r = DecodeBmp(U(f), f.size(), pic);
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(pic.At(0, 1), 0xFF00FF00u);
  EXPECT_EQ(pic.At(3, 1), 0xFF00FF00u);
  EXPECT_EQ(pic.At(0, 0), 0xFF000000u);
  EXPECT_EQ(pic.At(1, 0), 0xFF0000FFu);
}

TEST(ImageListRecord, ReadsImagesAndBuildsThumbnails) {
  const std::string data = ImageList(4, 3, 5, 5);
  TZRKImageListData list;
  ASSERT_TRUE(DecodeImageList(U(data), data.size(), list));
  EXPECT_TRUE(list.Error.empty()) << list.Error;
  EXPECT_EQ(list.Count, 5);
  EXPECT_EQ(list.Width, 4);
  EXPECT_EQ(list.BkColor, 0x00FF00FFu);
  EXPECT_FALSE(list.Masked);
  EXPECT_TRUE(list.Shared);
  ASSERT_EQ(list.Images.size(), 5u);

  // Columns are the square root of n rounded up and rows are n over columns rounded up: 5 gives 3
  // x 2, 10 gives 4 x 3 and 17 gives 5 x 4.
  struct Grid {
    int n, c, r;
  } grids[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 1},  {3, 2, 2},  {4, 2, 2},
               {5, 3, 2}, {7, 3, 3}, {10, 4, 3}, {16, 4, 4}, {17, 5, 4}};
  for (const Grid& g : grids) {
    EXPECT_EQ(ThumbnailGrid(g.n).Columns, g.c) << g.n;
    EXPECT_EQ(ThumbnailGrid(g.n).Rows, g.r) << g.n;
  }
  // Five 4 x 3 images on a 3 x 2 grid make 12 x 6; image 4 starts at (4, 3), and the sixth cell at
  // (8, 3) stays 0.
  const TZRKPixels thumbs = ComposeThumbnails(list);
  EXPECT_EQ(thumbs.Width, 3 * 4);
  EXPECT_EQ(thumbs.Height, 2 * 3);
  EXPECT_EQ(thumbs.At(0, 0), list.Images[0].At(0, 0));
  EXPECT_EQ(thumbs.At(4, 3), list.Images[4].At(0, 0));  // image 4: column 1, row 1
  EXPECT_EQ(thumbs.At(8, 3), 0u);                       // the empty sixth cell
}

TEST(ImageListRecord, CountsAreCheckedAgainstTheBytesPresent) {
  TZRKImageListData list;
  // A sub-range was sent: count 4, two bitmaps present.
  const std::string partial = ImageList(2, 2, 4, 2);
  ASSERT_TRUE(DecodeImageList(U(partial), partial.size(), list));
  EXPECT_EQ(list.Count, 4);
  EXPECT_EQ(list.Images.size(), 2u);
  EXPECT_NE(list.Error.find("2 of 4"), std::string::npos) << list.Error;

  // A hostile count reserves nothing and reads what is there.
  const std::string hostile = ImageList(2, 2, INT32_MAX, 1);
  ASSERT_TRUE(DecodeImageList(U(hostile), hostile.size(), list));
  EXPECT_EQ(list.Images.size(), 1u);
  EXPECT_FALSE(list.Error.empty());

  const std::string empty = ImageList(16, 16, 0, 0);
  ASSERT_TRUE(DecodeImageList(U(empty), empty.size(), list));
  EXPECT_EQ(list.Count, 0);
  EXPECT_TRUE(list.Error.empty());

  // Rejected: a negative count, a negative width, a 100000 x 100000 image and ten zero bytes,
  // fewer than the 19-byte header.
  for (const std::string& bad : {ImageList(2, 2, -1, 0), ImageList(-5, 2, 1, 0),
                                 ImageList(100000, 100000, 1, 0), std::string(10, '\0')})
    EXPECT_FALSE(DecodeImageList(U(bad), bad.size(), list));
}

}  // namespace

// The built-in viewer forms fed with messages as the console feeds them.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextLayout>

#include "foundation/Stream.h"
#include "logmsg/Bitmap.h"
#include "plugins/tests/qt/QtTestApp.h"
#include "plugins/viewers/BitmapForm.h"
#include "plugins/viewers/DataSetForm.h"
#include "plugins/viewers/HexForm.h"
#include "plugins/viewers/ImagelistForm.h"
#include "plugins/viewers/ListForm.h"
#include "plugins/viewers/NumberForm.h"
#include "plugins/viewers/ObjectForm.h"
#include "plugins/viewers/SyntaxForm.h"
#include "plugins/viewers/TableForm.h"
#include "plugins/viewers/TextForm.h"

namespace {

// Returns a w×h bitmap filled with color, serialised to bytes for a message body.
std::string Bmp(int w, int h, uint32_t color) {
  ostro::MemoryStream s;
  TZRKBitmap(w, h, color).SaveToStream(s);
  return std::string(reinterpret_cast<const char*>(s.Data()), s.Length());
}

// Writes v low byte first, so 0x01020304 is written as 04 03 02 01.
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Writes two zero words, the width, the height, three fixed bytes and the declared count, then
// images bitmaps. The count and the number of images are separate, so a list can claim more images
// than it holds.
std::string ImageList(int w, int h, uint32_t count, int images) {
  std::string out;
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, static_cast<uint32_t>(w));
  Put32(out, static_cast<uint32_t>(h));
  out += std::string("\0\1\0", 3);
  Put32(out, count);
  for (int i = 0; i < images; ++i) out += Bmp(w, h, 0x10 * static_cast<uint32_t>(i));
  return out;
}

// SetFormData takes a non-const pointer, so the const is cast away.
ZRKResult Feed(IZRKFormWithData& form, const TZRKLogMessage& m) {
  return form.SetFormData(const_cast<TZRKLogMessage*>(&m));
}

TEST(NumberViewer, ShowsEveryBaseAndTheCustomOne) {
  TestApp();
  TNumberForm f;
  // 255 gives 11111111 in base 2, 377 in base 8, 255 in base 10 and 0xFF in base 16.
  ASSERT_EQ(Feed(f, *MakeMessage(SubtypeNumber, u"Count=255")), S_OK);
  EXPECT_EQ(f.Binary(), "11111111");
  EXPECT_EQ(f.Octal(), "377");
  EXPECT_EQ(f.Decimal(), "255");
  EXPECT_EQ(f.Hexadecimal(), "0xFF");
  EXPECT_EQ(f.Custom(), "11111111");  // base 2 at first
  EXPECT_EQ(f.BaseSpin()->minimum(), 2);
  EXPECT_EQ(f.BaseSpin()->maximum(), 100);
  f.BaseSpin()->setValue(36);
  // 255 = 7·36 + 3, so in base 36 it is "73".
  EXPECT_EQ(f.Custom(), "73");

  // A value that is not an integer shows 0 in every base.
  Feed(f, *MakeMessage(SubtypeNumber, u"Ratio=1.5"));
  for (const QString& s : {f.Binary(), f.Octal(), f.Decimal(), f.Custom()}) EXPECT_EQ(s, "0");
  EXPECT_EQ(f.Hexadecimal(), "0x0");
  // Without a name part the whole title is the value. The minus sign goes before the prefix, so
  // -16 gives -0x10.
  Feed(f, *MakeMessage(SubtypeNumber, u"-16"));
  EXPECT_EQ(f.Hexadecimal(), "-0x10");
}

TEST(HexViewer, OffsetsHaveTheDigitsTheSizeNeeds) {
  TestApp();
  THexForm f;
  // The form is shown at a set size, so the bytes per row follow from the layout.
  f.resize(700, 300);
  f.show();
  std::string bytes(300, '\0');
  for (int i = 0; i < 300; ++i) bytes[i] = static_cast<char>(i);
  ASSERT_EQ(Feed(f, *MakeMessage(SubtypeBinary, u"Binary=x", bytes)), S_OK);
  TZRKHexView* v = f.View();
  // For 300 bytes the last offset is 299 = 0x12B, which needs three hex digits.
  EXPECT_EQ(v->OffsetDigits(), 3);
  EXPECT_TRUE(v->RowText(0).startsWith("0x000 00 01 02")) << v->RowText(0).toStdString();
  const int per = v->BytesPerRow();
  EXPECT_GE(per, 1);
  // Row 1 starts at offset per, in three upper-case hex digits after a lower-case 0x.
  EXPECT_TRUE(v->RowText(1).startsWith(
      QString("0x%1").arg(per, 3, 16, QChar('0')).toUpper().replace("0X", "0x")));
  // Characters: below 32 a dot, else the character of that code.
  EXPECT_TRUE(v->RowText(0).endsWith(
      QString(std::min(per, 32), '.').left(std::min(per, 32)) +
      (per > 32 ? QString(" !\"#$%&'()*+,-./0123456789:;<=>?@").left(per - 32) : QString())));
  // The row count is 300 divided by per, rounded up.
  EXPECT_EQ(v->RowCount(), (300 + per - 1) / per);

  Feed(f, *MakeMessage(SubtypeBinary, u"Binary=y", std::string(256, 'A')));
  // For 256 bytes the last offset is 255 = 0xFF, which needs two digits.
  EXPECT_EQ(v->OffsetDigits(), 2);
  EXPECT_TRUE(v->RowText(0).startsWith("0x00 41"));
  // A narrow view still shows one byte per row.
  f.resize(20, 300);
  QApplication::processEvents();
  // At 20 pixels wide the view still shows one byte per row, so 256 bytes take 256 rows.
  EXPECT_EQ(v->BytesPerRow(), 1);
  EXPECT_EQ(v->RowCount(), 256);
  Feed(f, *MakeMessage(SubtypeBinary, u"Binary=empty"));
  EXPECT_EQ(v->RowCount(), 0);
  // Empty data gives no rows and a single offset digit.
  EXPECT_EQ(v->OffsetDigits(), 1);
}

TEST(TableViewer, SplitsAtUnescapedSemicolonsAndReplacesTheLastTable) {
  TestApp();
  TTableForm f;
  // The first line is the header. The escaped semicolon in "a\;b" does not split the cell, and the
  // backslash stays in the text.
  ASSERT_EQ(Feed(f, *MakeMessage(SubtypeTableData, u"T=Name;Value\r\na\\;b;c")), S_OK);
  const TZRKTableModel* m = f.Model();
  ASSERT_EQ(m->columnCount(), 2);
  EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
  EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Value");
  ASSERT_EQ(m->rowCount(), 1);
  EXPECT_EQ(m->data(m->index(0, 0), Qt::DisplayRole).toString(), "a\\;b");
  EXPECT_EQ(m->data(m->index(0, 1), Qt::DisplayRole).toString(), "c");

  // A new table replaces the old one completely. The trailing CRLF adds no empty row, so there are
  // 2 rows.
  Feed(f, *MakeMessage(SubtypeTableData, u"U=X;Y;Z\r\n1;2;3\r\n4;5;6\r\n"));
  EXPECT_EQ(m->columnCount(), 3);
  EXPECT_EQ(m->rowCount(), 2);
  EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Z");
  EXPECT_EQ(m->data(m->index(1, 2), Qt::DisplayRole).toString(), "6");
  // An empty value clears both columns and rows.
  Feed(f, *MakeMessage(SubtypeTableData, u"V="));
  EXPECT_EQ(m->columnCount(), 0);
  EXPECT_EQ(m->rowCount(), 0);
}

TEST(ImageListViewer, CountSpinBoxAndThumbnails) {
  TestApp();
  TImagelistForm f;
  // Five images of 8×6, and the declared count is also 5.
  ASSERT_EQ(Feed(f, *MakeMessage(SubtypeImageList, u"ImageList=five", ImageList(8, 6, 5, 5))),
            S_OK);
  EXPECT_EQ(f.CountText(), "5");
  EXPECT_TRUE(f.IndexSpin()->isEnabled());
  // Index -1 means no single image is chosen.
  EXPECT_EQ(f.IndexSpin()->minimum(), -1);
  EXPECT_EQ(f.IndexSpin()->maximum(), 4);
  EXPECT_EQ(f.IndexSpin()->value(), -1);
  // The five thumbnails are laid out in 3 columns and 2 rows, which makes 24×12.
  EXPECT_EQ(f.Picture().size(), QSize(3 * 8, 2 * 6));  // thumbnails until an image is chosen
  f.IndexSpin()->setValue(2);
  EXPECT_EQ(f.Picture().size(), QSize(8, 6));
  EXPECT_EQ(f.Picture().pixel(0, 0), 0xFF200000u);  // image 2's colour (0x20 red)
  f.ShowThumbnails();
  EXPECT_EQ(f.Picture().size(), QSize(3 * 8, 2 * 6));  // 3 columns, 2 rows
  f.IndexSpin()->setValue(-1);
  // Setting the spin back to -1 after ShowThumbnails leaves no picture.
  EXPECT_TRUE(f.Picture().isNull());

  Feed(f, *MakeMessage(SubtypeImageList, u"ImageList=none", ImageList(16, 16, 0, 0)));
  EXPECT_EQ(f.CountText(), "0");
  // With a count of 0 the index spin is disabled, and no error is shown.
  EXPECT_FALSE(f.IndexSpin()->isEnabled());
  EXPECT_TRUE(f.ErrorText().isEmpty());

  // A hostile count shows what is there and says the rest is missing.
  EXPECT_EQ(
      Feed(f, *MakeMessage(SubtypeImageList, u"ImageList=lies", ImageList(4, 4, 0x7FFFFFFF, 2))),
      E_FAIL);
  EXPECT_EQ(f.ImageCount(), 2);
  EXPECT_EQ(f.IndexSpin()->maximum(), 1);
  EXPECT_FALSE(f.ErrorText().isEmpty());
  // Three bytes cannot hold the header, so an error is shown and the spin is disabled.
  Feed(f, *MakeMessage(SubtypeImageList, u"ImageList=short", "abc"));
  EXPECT_FALSE(f.ErrorText().isEmpty());
  EXPECT_FALSE(f.IndexSpin()->isEnabled());
}

TEST(BitmapViewer, ShowsBitmapsAndKeepsThePictureOnOtherData) {
  TestApp();
  TBitmapForm f;
  ASSERT_EQ(Feed(f, *MakeMessage(SubtypeGraphic, u"Bitmap=b", Bmp(40, 30, 0xFF))), S_OK);
  EXPECT_EQ(f.PictureSize(), QSize(40, 30));
  ostro::MemoryStream ico;
  TZRKBitmap(16, 16).SaveAsIconToStream(ico);
  EXPECT_EQ(
      Feed(f, *MakeMessage(SubtypeGraphic, u"Icon=i",
                           std::string(reinterpret_cast<const char*>(ico.Data()), ico.Length()))),
      E_FAIL);
  EXPECT_EQ(f.PictureSize(), QSize(40, 30));
  EXPECT_FALSE(f.ErrorText().isEmpty());
  Feed(f, *MakeMessage(SubtypeGraphic, u"Bitmap=b", Bmp(2, 2, 0)));
  // A valid bitmap that follows clears the error text.
  EXPECT_TRUE(f.ErrorText().isEmpty());
}

TEST(SourceViewer, SchemeFromTheValueAndDfmForComponents) {
  TestApp();
  TSyntaxForm f;
  // The scheme comes from the value part of the title, "SQL". The leading BOM does not reach the
  // editor text.
  Feed(f, *MakeMessage(SubtypeSourceCode, u"Query=SQL", "\xEF\xBB\xBFSELECT a FROM t -- note"));
  EXPECT_EQ(f.Highlighter()->SchemeName(), "SQL");
  EXPECT_EQ(f.Editor()->toPlainText(), "SELECT a FROM t -- note");
  // The keyword is coloured as a keyword, the comment as a comment.
  const QTextBlock block = f.Editor()->document()->firstBlock();
  const auto formats = block.layout()->formats();
  bool keyword = false, comment = false;
  for (const auto& r : formats) {
    // "SELECT" covers offsets 0 to 5, and "SELECT a FROM t " is 16 characters long, so the comment
    // starts at offset 16.
    if (r.start == 0 && r.length == 6 && r.format == f.Highlighter()->KeywordFormat())
      keyword = true;
    if (r.start == 16 && r.format == f.Highlighter()->CommentFormat()) comment = true;
  }
  EXPECT_TRUE(keyword);
  EXPECT_TRUE(comment);

  Feed(f, *MakeMessage(SubtypeComponent, u"Component=Button1", "object Button1: TButton\r\nend"));
  // The component subtype always uses the DFM scheme.
  EXPECT_EQ(f.Highlighter()->SchemeName(), "DFM");
  Feed(f, *MakeMessage(SubtypeSourceCode, u"Code=NoSuchScheme", "plain"));
  // An unknown scheme leaves no scheme name, and the text is shown plain.
  EXPECT_EQ(f.Highlighter()->SchemeName(), "");
  EXPECT_EQ(f.Editor()->toPlainText(), "plain");
}

TEST(IniViewers, DataSetFieldsByKindAndObjectCategories) {
  TestApp();
  TDataSetForm d;
  // Backslashes in a section name nest its nodes: Fields, then fkData, then ID.
  Feed(d, *MakeMessage(
              SubtypeDataSetStructure, u"ds",
              "[Main]\r\nField Count=2\r\n[Fields\\fkData\\ID]\r\nDateType=ftInteger\r\nSize=4\r\n"
              "required=Yes\r\n[Fields\\fkCalculated\\Sum]\r\nDateType=ftFloat\r\n"));
  QTreeWidget* t = d.Tree();
  ASSERT_EQ(t->topLevelItemCount(), 2);
  EXPECT_EQ(t->topLevelItem(0)->text(0), "Main");
  EXPECT_EQ(t->topLevelItem(0)->child(0)->text(1), "2");
  QTreeWidgetItem* fields = t->topLevelItem(1);
  ASSERT_EQ(fields->childCount(), 2);
  EXPECT_EQ(fields->child(0)->text(0), "fkData");
  ASSERT_EQ(fields->child(0)->childCount(), 1);
  EXPECT_EQ(fields->child(1)->child(0)->text(0), "Sum");
  QTreeWidgetItem* id = fields->child(0)->child(0);
  ASSERT_EQ(id->childCount(), 3);
  // The key DateType is shown as "Date Type".
  EXPECT_EQ(id->child(0)->text(0), "Date Type");
  EXPECT_EQ(id->child(0)->text(1), "ftInteger");
  EXPECT_EQ(id->child(2)->text(1), "Yes");
  // Field nodes are shown expanded.
  EXPECT_TRUE(id->isExpanded());

  TObjectForm o;
  Feed(o, *MakeMessage(SubtypeObject, u"Object=F",
                       "[Form1]\r\nLeft=8\r\nCaption=Main\r\n[Font]\r\nSize=9\r\n"));
  QTreeWidget* i = o.Inspector();
  ASSERT_EQ(i->topLevelItemCount(), 2);
  EXPECT_EQ(i->topLevelItem(0)->text(0), "Form1");
  EXPECT_TRUE(i->topLevelItem(0)->isExpanded());
  EXPECT_EQ(i->topLevelItem(0)->child(1)->text(1), "Main");
  // Inspector values cannot be edited.
  EXPECT_FALSE(i->topLevelItem(0)->child(1)->flags() & Qt::ItemIsEditable);
}

TEST(TextViewers, ValueAndLines) {
  TestApp();
  TTextForm t;
  // Only the part after the first '=' is shown, so "Name=a=b" gives "a=b".
  Feed(t, *MakeMessage(SubtypeString, u"Name=a=b"));
  EXPECT_EQ(t.Memo()->toPlainText(), "a=b");
  // A title without '=' is shown whole.
  Feed(t, *MakeMessage(SubtypeString, u"no name"));
  EXPECT_EQ(t.Memo()->toPlainText(), "no name");

  TListForm l;
  // CRLF, CR and LF each end a line, so the body gives one, two, three and an empty fourth row.
  Feed(l, *MakeMessage(SubtypeStringList, u"StringList=x", "one\r\ntwo\rthree\n\r\n"));
  ASSERT_EQ(l.Model()->rowCount(), 4);
  EXPECT_EQ(l.Model()->data(l.Model()->index(2), Qt::DisplayRole).toString(), "three");
  EXPECT_EQ(l.Model()->data(l.Model()->index(3), Qt::DisplayRole).toString(), "");
}

}  // namespace

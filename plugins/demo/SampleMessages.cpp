/*
 * Builds the demonstration log messages that the viewer gallery lists, one or more per subtype.
 * Msg fills each message's type, subtype, title and optional payload. Bmp and Gradient make bitmap
 * payloads with the bitmap's own writer, and Put32 writes the little-endian integers of the
 * image-list record. Some values travel in the title as Name=Value text, and others in the payload
 * as INI text, source text, raw bytes or serialized bitmaps. Two image-list messages pair a
 * well-formed record with one whose image count far exceeds the images it holds.
 */
#include "plugins/demo/SampleMessages.h"

#include <cmath>
#include <string>

#include "foundation/Utf.h"
#include "logmsg/Bitmap.h"

namespace {

// Writes the payload only when one is given, then rewinds the storage to position 0 so a reader
// starts at its first byte; without a payload the value lives in the title alone.
std::unique_ptr<TZRKLogMessage> Msg(const ostro::Guid& subtype, std::u16string title,
                                    const std::string& data = {}) {
  auto m = std::make_unique<TZRKLogMessage>();
  m->SetMessageType(mtDataMessage);
  m->MessageSubType().SetAsGUID(subtype);
  m->SetTitle(std::move(title));
  if (!data.empty()) m->Storage().Write(data.data(), data.size());
  m->Storage().SetPosition(0);
  return m;
}

// Serializes the bitmap with its own stream writer and copies those bytes into a string for use as
// a payload.
std::string Bmp(const TZRKBitmap& b) {
  ostro::MemoryStream s;
  b.SaveToStream(s);
  return std::string(reinterpret_cast<const char*>(s.Data()), s.Length());
}

TZRKBitmap Gradient(int w, int h, int seed) {
  TZRKBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // d is the distance from the centre divided by half the width, so d below 0.6 forms a
      // bright-blue disc; for a 320 x 200 bitmap the disc's radius is 96 pixels.
      const double d = std::hypot(x - w / 2.0, y - h / 2.0) / (w / 2.0);
      // Red ramps across the width and shifts by 60 per seed, and green ramps down the height; at
      // x 319 of width 320 with seed 1, red is (254 + 60) % 256 = 58.
      const int r = (x * 255 / w + seed * 60) % 256, g = (y * 255 / h) % 256;
      const int bl = d < 0.6 ? 230 : 90;
      // Red goes in the low byte, green in the next and blue in the third.
      b.SetPixel(x, y, static_cast<uint32_t>(r | (g << 8) | (bl << 16)));
    }
  return b;
}

// Appends v as four bytes, lowest first, so 0x1FFFFFFF becomes FF FF FF 1F.
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

}  // namespace

std::vector<std::unique_ptr<TZRKLogMessage>> SampleMessages() {
  std::vector<std::unique_ptr<TZRKLogMessage>> out;
  out.push_back(Msg(SubtypeString, u"Greeting=Hello, world!\r\nA second line of the value."));
  out.push_back(Msg(SubtypeNumber, u"Count=255"));
  out.push_back(Msg(SubtypeNumber, u"Ratio=1.5"));
  out.push_back(Msg(SubtypeWarning, u"Disk space is low on /var"));
  out.push_back(Msg(SubtypeDateTime, u"Started=2026-12-16 14:05:00"));
  out.push_back(Msg(SubtypeGraphic, u"Bitmap=Gradient", Bmp(Gradient(320, 200, 1))));
  {
    ostro::MemoryStream ico;
    TZRKBitmap(16, 16, 0x0000FF).SaveAsIconToStream(ico);
    out.push_back(Msg(SubtypeGraphic, u"Icon=Application icon",
                      std::string(reinterpret_cast<const char*>(ico.Data()), ico.Length())));
  }
  out.push_back(Msg(
      SubtypeDataSetStructure, u"Customers",
      "[Main]\r\nField Count=4\r\nFilter=Country='NO'\r\nFiltered=Yes\r\nIs "
      "UniDirectional=No\r\n\r\n"
      "[Fields\\fkData\\ID]\r\nDateType=ftAutoInc\r\nSize=4\r\nrequired=Yes\r\n\r\n"
      "[Fields\\fkData\\Name]\r\nDateType=ftWideString\r\nSize=82\r\nrequired=Yes\r\n\r\n"
      "[Fields\\fkData\\Country]\r\nDateType=ftWideString\r\nSize=6\r\nrequired=No\r\n\r\n"
      "[Fields\\fkCalculated\\Balance]\r\nDateType=ftCurrency\r\nSize=8\r\nrequired=No\r\n\r\n"));
  {
    std::string bytes;
    // Each byte is i * 7 + i / 50 cut to 8 bits, so i = 50 gives 351, stored as 95.
    for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>(i * 7 + (i / 50)));
    const std::string text = "Ostrolog binary payload: plain text inside the bytes. ";
    // Replacing as many bytes as the text holds keeps the total at 300.
    bytes.replace(40, text.size(), text);
    out.push_back(Msg(SubtypeBinary, u"Binary=Packet of 300 bytes", bytes));
  }
  {
    std::string list;
    // Two leading 32-bit fields, width and height 32, three flag bytes, then a count of 5 followed
    // by five 32 x 32 gradients with seeds 0 to 4.
    Put32(list, 0x1FFFFFFF);
    Put32(list, 0x1FFFFFFF);
    Put32(list, 32);
    Put32(list, 32);
    list += std::string("\0\1\0", 3);
    Put32(list, 5);
    for (int i = 0; i < 5; ++i) list += Bmp(Gradient(32, 32, i));
    out.push_back(Msg(SubtypeImageList, u"ImageList=Toolbar images", list));
    // The first 19 bytes are everything before the count, so this copy keeps the header but
    // declares 0x7FFFFFFF images while holding one bitmap.
    std::string hostile = list.substr(0, 19);
    Put32(hostile, 0x7FFFFFFF);
    hostile += Bmp(Gradient(32, 32, 3));
    out.push_back(Msg(SubtypeImageList, u"ImageList=Claims two billion images", hostile));
  }
  out.push_back(
      Msg(SubtypeObject, u"Object=Form1",
          "[Form1]\r\nLeft=192\r\nTop=107\r\nWidth=640\r\nHeight=480\r\nCaption=Main window\r\n"
          "Color=-16777201\r\nFont.Name=Segoe UI\r\nVisible=1\r\n\r\n"));
  out.push_back(
      Msg(SubtypeInformation, u"System Information",
          "[GNU C++]\r\nCompiler Version=120200\r\nRTL Version=236\r\n\r\n[OS Information]\r\n"
          "Platform=Debian GNU/Linux 12 (bookworm)\r\nVersion=6.1.0\r\n\r\n[Memory information]\r\n"
          "Total physical memory (Kb)=16318472\r\nFree physical memory (Kb)=9874212\r\nMemory in "
          "use (%)=39\r\n\r\n"));
  out.push_back(Msg(
      SubtypeSourceCode, u"Query=SQL",
      "\xEF\xBB\xBF-- Customers by country\r\nSELECT c.Name, c.Country, SUM(o.Total) AS Total\r\n"
      "FROM Customers c\r\n  JOIN Orders o ON o.CustomerId = c.ID\r\nWHERE c.Country = 'NO' AND "
      "o.Total > 100\r\n"
      "GROUP BY c.Name, c.Country\r\nORDER BY Total DESC; /* biggest first */\r\n"));
  out.push_back(Msg(SubtypeSourceCode, u"Parser=C++",
                    "\xEF\xBB\xBF// Counts the lines of a text.\r\n#include <string>\r\n\r\n"
                    "int CountLines(const std::string& text) {\r\n  int n = 0;\r\n"
                    "  for (char c : text)\r\n    if (c == '\\n') ++n;  /* LF only */\r\n  return "
                    "n + 1;\r\n}\r\n"));
  out.push_back(Msg(
      SubtypeComponent, u"Component=Button1",
      "object Button1: TButton\r\n  Left = 8\r\n  Top = 16\r\n  Caption = 'Press '#39'me'#39\r\n"
      "  Font.Style = [fsBold]\r\n  TabOrder = 0\r\n  object Image1: TImage\r\n    Visible = "
      "False\r\n  end\r\nend\r\n"));
  {
    // The table travels in the title after Orders=: a header and 60 rows cycling six names, each
    // total 100 + i * 37 (row 2 gives 174); the nine rows with i divisible by 7 get a note with an
    // escaped semicolon.
    std::u16string table = u"Orders=Name;Country;Total;Note\r\n";
    const char16_t* names[] = {u"Ada", u"Bjørn", u"Chidi", u"Dagny", u"Emil", u"Fatima"};
    for (int i = 0; i < 60; ++i)
      table += std::u16string(names[i % 6]) + u";NO;" + ostro::U16(std::to_string(100 + i * 37)) +
               (i % 7 == 0 ? u";a\\;b escaped\r\n" : u";\r\n");
    out.push_back(Msg(SubtypeTableData, table));
  }
  out.push_back(Msg(SubtypeStringList, u"StringList=Search path",
                    "/usr/local/bin\r\n/usr/bin\r\n/bin\r\n/usr/local/games\r\n/usr/games\r\n/opt/"
                    "ostrolog/bin\r\n"));
  // These last two carry a title and no payload.
  out.push_back(Msg(SubtypeHtml, u"HTML=No viewer for this subtype"));
  out.push_back(Msg(SubtypeError, u"Error=No viewer for errors either"));
  return out;
}

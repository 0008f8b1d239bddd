// The data operations of the session: payloads in the message's Storage.
#include "logmsg/LogCustomSession.h"
#include "logmsg/internal/Payloads.h"
#include "platform/XDisplay.h"

namespace {

// Serializes the bitmap into an in-memory stream and copies the written bytes into a string. The
// string owns the bytes after the stream is gone, so callers can pass its data() and size() to
// Deliver.
std::string BitmapBytes(const TZRKBitmap& bitmap) {
  ostro::MemoryStream s;
  bitmap.SaveToStream(s);
  return std::string(reinterpret_cast<const char*>(s.Data()), s.Length());
}

// Copies the capture into a bitmap of the same size one pixel at a time. Pixels is read row by
// row, at index y*Width+x; on a 640-wide capture, pixel (3,2) comes from index 1283. The cast
// widens y to size_t before the multiplication, so the index is not computed in int32_t.
TZRKBitmap FromCapture(const ostro::platform::XCapture& c) {
  TZRKBitmap b(c.Width, c.Height, 0);
  for (int32_t y = 0; y < c.Height; ++y)
    for (int32_t x = 0; x < c.Width; ++x)
      b.SetPixel(x, y, c.Pixels[static_cast<size_t>(y) * c.Width + x]);
  return b;
}

}  // namespace

// The level check comes first, so a filtered call does no work and returns false. The caller's
// buffer is passed unchanged, with the fixed text "Binary" in the first text slot and the caller's
// name in the second.
bool TZRKLogCustomSession::SendBinaryData(Level level, Text name, const void* buffer, size_t size) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, u"Binary", name.View(), buffer, size, mtDataMessage, SubtypeBinary);
}

// The level is checked before the bitmap is encoded, so filtered calls skip serialization. The
// local string keeps the bytes alive until Deliver returns.
bool TZRKLogCustomSession::SendBitmap(Level level, Text name, const TZRKBitmap& bitmap) {
  if (!IsAllowed(level)) return false;
  std::string bytes = BitmapBytes(bitmap);
  return Deliver(level, u"Bitmap", name.View(), bytes.data(), bytes.size(), mtDataMessage,
                 SubtypeGraphic);
}
// Uses the same title and subtype as SendBitmap, so file and in-memory bitmaps arrive alike. This
// method does no level check of its own.
bool TZRKLogCustomSession::SendBitmapFile(Level level, Text name, const std::string& fileName) {
  return SendFileAsIs(level, u"Bitmap", name.View(), fileName, SubtypeGraphic);
}
bool TZRKLogCustomSession::SendBitmapStream(Level level, Text name, ostro::Stream& stream) {
  return SendStreamAsIs(level, u"Bitmap", name.View(), stream, SubtypeGraphic);
}

// Encodes with SaveAsIconToStream instead of SaveToStream and passes the memory stream's buffer
// directly. The stream stays alive until Deliver has returned.
bool TZRKLogCustomSession::SendIcon(Level level, Text name, const TZRKBitmap& icon) {
  if (!IsAllowed(level)) return false;
  ostro::MemoryStream s;
  icon.SaveAsIconToStream(s);
  return Deliver(level, u"Icon", name.View(), s.Data(), s.Length(), mtDataMessage, SubtypeGraphic);
}
bool TZRKLogCustomSession::SendIconFile(Level level, Text name, const std::string& fileName) {
  return SendFileAsIs(level, u"Icon", name.View(), fileName, SubtypeGraphic);
}
bool TZRKLogCustomSession::SendIconStream(Level level, Text name, ostro::Stream& stream) {
  return SendStreamAsIs(level, u"Icon", name.View(), stream, SubtypeGraphic);
}

// The metafile already holds its bytes, so they go out without conversion.
bool TZRKLogCustomSession::SendMetafile(Level level, Text name, const TZRKMetafile& metafile) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, u"Metafile", name.View(), metafile.Bytes.data(), metafile.Bytes.size(),
                 mtDataMessage, SubtypeGraphic);
}
bool TZRKLogCustomSession::SendMetafileFile(Level level, Text name, const std::string& fileName) {
  return SendFileAsIs(level, u"Metafile", name.View(), fileName, SubtypeGraphic);
}
bool TZRKLogCustomSession::SendMetafileStream(Level level, Text name, ostro::Stream& stream) {
  return SendStreamAsIs(level, u"Metafile", name.View(), stream, SubtypeGraphic);
}

// Only the area inside rect is copied and serialized. It is titled "Bitmap", so it arrives like a
// whole bitmap sent through SendBitmap.
bool TZRKLogCustomSession::SendCanvas(Level level, Text name, const TZRKBitmap& canvas,
                                      const TZRKRect& rect) {
  if (!IsAllowed(level)) return false;
  std::string bytes = BitmapBytes(canvas.Copy(rect));
  return Deliver(level, u"Bitmap", name.View(), bytes.data(), bytes.size(), mtDataMessage,
                 SubtypeGraphic);
}
// Forwards unchanged to SendCanvas, where the level check happens.
bool TZRKLogCustomSession::SendHDC(Level level, Text name, const TZRKBitmap& dc,
                                   const TZRKRect& rect) {
  return SendCanvas(level, name, dc, rect);
}

// The window is captured only after the level check. The data then goes from capture to bitmap to
// encoded bytes.
bool TZRKLogCustomSession::SendScreenShot(Level level, Text name, TZRKWindowHandle window) {
  if (!IsAllowed(level)) return false;
  std::string bytes = BitmapBytes(FromCapture(ostro::platform::CaptureXWindow(window)));
  return Deliver(level, u"Bitmap", name.View(), bytes.data(), bytes.size(), mtDataMessage,
                 SubtypeGraphic);
}
// Passes window handle 0 under the fixed name "Current desktop".
bool TZRKLogCustomSession::SendDesktopScreenshot(Level level) {
  return SendScreenShot(level, u"Current desktop", 0);
}

// Writes each UTF-16 unit as two bytes, low byte first. For example, 'A' (0x0041) becomes 0x41
// 0x00, so the payload is exactly twice the unit count, which the reserve allocates up front.
// Surrogate pairs pass through as two separate units.
bool TZRKLogCustomSession::SendHtml(Level level, Text name, Text html) {
  if (!IsAllowed(level)) return false;
  std::string bytes;
  bytes.reserve(html.View().size() * 2);
  for (char16_t c : html.View()) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return Deliver(level, u"HTML", name.View(), bytes.data(), bytes.size(), mtDataMessage,
                 SubtypeHtml);
}
bool TZRKLogCustomSession::SendHtmlFile(Level level, Text name, const std::string& fileName) {
  return SendFileAsIs(level, u"HTML", name.View(), fileName, SubtypeHtml);
}
bool TZRKLogCustomSession::SendHtmlStream(Level level, Text name, ostro::Stream& stream) {
  return SendStreamAsIs(level, u"HTML", name.View(), stream, SubtypeHtml);
}

bool TZRKLogCustomSession::SendSourceCode(Level level, Text name, Text source, Text scheme) {
  if (!IsAllowed(level)) return false;
  // The three bytes EF BB BF, the UTF-8 byte order mark, are put before the text converted by
  // ToCodePage. Unlike the other data methods, the caller's name fills the first text slot and the
  // scheme the second.
  std::string bytes = "\xEF\xBB\xBF" + ostro::regional::ToCodePage(source.View());
  return Deliver(level, name.View(), scheme.View(), bytes.data(), bytes.size(), mtDataMessage,
                 SubtypeSourceCode);
}
bool TZRKLogCustomSession::SendSourceCodeFile(Level level, Text name, const std::string& fileName,
                                              Text scheme) {
  return SendFileAsIs(level, name.View(), scheme.View(), fileName, SubtypeSourceCode);
}
bool TZRKLogCustomSession::SendSourceCodeStream(Level level, Text name, ostro::Stream& stream,
                                                Text scheme) {
  return SendStreamAsIs(level, name.View(), scheme.View(), stream, SubtypeSourceCode);
}
// A source-code message with the scheme fixed to "SQL".
bool TZRKLogCustomSession::SendSql(Level level, Text name, Text sql) {
  return SendSourceCode(level, name, sql, u"SQL");
}

// Every line, including the last, is followed by CR LF; {"a","b"} becomes "a\r\nb\r\n". An empty
// list still delivers a message, with an empty payload.
bool TZRKLogCustomSession::SendStringList(Level level, Text name,
                                          const std::vector<std::u16string>& lines) {
  if (!IsAllowed(level)) return false;
  std::u16string text;
  for (const std::u16string& l : lines) {
    text += l;
    text += u"\r\n";
  }
  std::string bytes = ostro::regional::ToCodePage(text);
  return Deliver(level, u"StringList", name.View(), bytes.data(), bytes.size(), mtDataMessage,
                 SubtypeStringList);
}

bool TZRKLogCustomSession::SendComponentAsText(Level level, Text name,
                                               const IZRKPublished& component) {
  if (!IsAllowed(level)) return false;
  std::string bytes = ostro::logmsg::ComponentText(component);
  return Deliver(level, u"Component", name.View(), bytes.data(), bytes.size(), mtDataMessage,
                 SubtypeComponent);
}

// A null list returns false before the level is checked. The index range goes to ImageListPayload
// as given.
bool TZRKLogCustomSession::SendImageList(Level level, Text name, const TZRKImageList* list,
                                         int32_t fromIndex, int32_t toIndex) {
  if (!list || !IsAllowed(level)) return false;
  std::string bytes = ostro::logmsg::ImageListPayload(*list, fromIndex, toIndex);
  return Deliver(level, u"ImageList", name.View(), bytes.data(), bytes.size(), mtDataMessage,
                 SubtypeImageList);
}

// A null object returns false. The name is used twice: inside the INI text and as the message's
// second text.
bool TZRKLogCustomSession::SendObject(Level level, Text name, const IZRKPublished* object) {
  if (!object || !IsAllowed(level)) return false;
  std::string bytes = ostro::logmsg::ObjectIni(name.View(), *object);
  return Deliver(level, u"Object", name.View(), bytes.data(), bytes.size(), mtDataMessage,
                 SubtypeObject);
}

// Uses the same subtype as SendObject, so the heap report is labeled the same way as an object
// dump.
bool TZRKLogCustomSession::SendHeapStatus(Level level, Text name) {
  if (!IsAllowed(level)) return false;
  std::string bytes = ostro::logmsg::HeapStatusIni();
  return Deliver(level, u"Heap Status", name.View(), bytes.data(), bytes.size(), mtDataMessage,
                 SubtypeObject);
}

// The window details are read only when the level passes.
bool TZRKLogCustomSession::SendWindowInfo(Level level, Text name, TZRKWindowHandle window) {
  if (!IsAllowed(level)) return false;
  std::string bytes = ostro::logmsg::WindowInfoIni(ostro::platform::ReadXWindowDetails(window));
  return Deliver(level, u"Window Details", name.View(), bytes.data(), bytes.size(), mtDataMessage,
                 SubtypeObject);
}

// Sends an empty first text with the title in the second slot, under its own subtype.
bool TZRKLogCustomSession::SendSystemInformation(Level level) {
  if (!IsAllowed(level)) return false;
  std::string bytes = ostro::logmsg::SystemInformationIni();
  return Deliver(level, u"", u"System Information", bytes.data(), bytes.size(), mtDataMessage,
                 SubtypeInformation);
}

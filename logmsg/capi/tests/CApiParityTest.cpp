// Every C function builds the message that the C++ session's operation of
// the same name builds for the same arguments: one table, each row a C call
// and the C++ call it stands for, the two messages compared field by field.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "foundation/Utf.h"
#include "logmsg/LogDBSession.h"
#include "logmsg/LogManager.h"
#include "logmsg/capi/ostrolog.h"
#include "logmsg/tests/CaptureTransport.h"

namespace {

using ostro::U8;

// Pairs one session with its capture transport, so a test can read back the exact messages that
// session sent.
struct Side {
  TZRKLogCustomSession* session = nullptr;
  CaptureTransport* capture = nullptr;
};

// Creates the session through the C API as a data-set session on the test_capture transport, then
// reads the handle as the C++ session object it points to. The static_cast is only right because
// test_capture names the CaptureTransport class that SetUpTestSuite registers.
Side Open(const char* name) {
  std::string connect = std::string(name) + "|zrk_db_session|test_capture|";
  ostrolog_session* s = ostrolog_add_session(connect.c_str());
  auto* session = reinterpret_cast<TZRKLogCustomSession*>(s);
  return {session, static_cast<CaptureTransport*>(session->Transport().get())};
}

class CApiParity : public ::testing::Test {
 protected:
  // Registration has to happen before any SetUp, because Open names test_capture in its connect
  // string. A second registration of the same class name throws EZRKLogException, which is caught
  // here.
  static void SetUpTestSuite() {
    try {
      GlobalLogManager().RegisterTransportClass(
          {CaptureTransport::ClassName(), [] { return std::make_shared<CaptureTransport>(); }});
    } catch (const EZRKLogException&) {
      // registered by another suite of this program
    }
  }
  // Both sides are zrk_db_session, so the data-set rows, which cast the C++ side to
  // TZRKLogDBSession, work on either one.
  void SetUp() override {
    c = Open("ParityC");
    cxx = Open("ParityCxx");
    ASSERT_NE(c.session, nullptr) << ostrolog_last_error();
    ASSERT_NE(cxx.session, nullptr);
  }
  // Deleting by name gives each test two new sessions with empty captures.
  void TearDown() override {
    ostrolog_delete_session("ParityC");
    ostrolog_delete_session("ParityCxx");
  }
  // c is driven only through the C functions and cxx only through the C++ methods, so the two
  // captures can be compared.
  Side c, cxx;
};

// Each row sends one message on each side; title, type, subtype, level and raw data must match.
TEST_F(CApiParity, EveryOperationMatchesTheSession) {
  using S = TZRKLogCustomSession;
  // Pixels are listed row by row, two per row, so index y*2+x holds pixel (x,y): index 2 is (0,1),
  // 0xFF0000, matching the SetPixel calls below.
  static const uint32_t pixels[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
  static const ostrolog_bitmap cBitmap{2, 2, pixels};
  TZRKBitmap bitmap(2, 2);
  bitmap.SetPixel(0, 0, 0x0000FF);
  bitmap.SetPixel(1, 0, 0x00FF00);
  bitmap.SetPixel(0, 1, 0xFF0000);
  bitmap.SetPixel(1, 1, 0xFFFFFF);
  // The same three-name enumeration in C and C++ form. Rows pass the same raw values on both sides
  // (2 as an enumeration, 5 as a set).
  static const char* const colours[] = {"clRed", "clGreen", "clBlue"};
  static const ostrolog_enum_type cColours{"TColour", colours, 3};
  const TZRKEnumType colourType{u"TColour", {u"clRed", u"clGreen", u"clBlue"}};

  // A published object with a nested one and a component.
  static const ostrolog_property innerProps[] = {
      {"Size", OSTROLOG_PROPERTY_INTEGER, 9, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0}};
  // The C object fields are class name, component name, properties, property count, children and
  // child count. inner has no component name, just as Font does not override ComponentName.
  static const ostrolog_object inner{"TFont", nullptr, innerProps, 1, nullptr, 0};
  // The eighth to tenth fields line up with Panel::GetProperties. Width's 1 is HasDefault with the
  // default left at 0. Height's 1,5 is HasDefault with Default 5. Hidden's 1 in the tenth place
  // matches Stored = false.
  static const ostrolog_property props[] = {
      {"Width", OSTROLOG_PROPERTY_INTEGER, 10, 0, nullptr, nullptr, nullptr, 1, 0, 0, 0},
      {"Height", OSTROLOG_PROPERTY_INTEGER, 5, 0, nullptr, nullptr, nullptr, 1, 5, 0, 0},
      {"Caption", OSTROLOG_PROPERTY_STRING, 0, 0, "Hello", nullptr, nullptr, 0, 0, 0, 0},
      {"Ratio", OSTROLOG_PROPERTY_FLOAT, 0, 1.5, nullptr, nullptr, nullptr, 0, 0, 0, 0},
      {"Colour", OSTROLOG_PROPERTY_ENUMERATION, 2, 0, nullptr, nullptr, &cColours, 0, 0, 0, 0},
      {"Mix", OSTROLOG_PROPERTY_SET, 5, 0, nullptr, nullptr, &cColours, 0, 0, 0, 0},
      {"Font", OSTROLOG_PROPERTY_OBJECT, 0, 0, nullptr, &inner, nullptr, 0, 0, 0, 0},
      {"Hidden", OSTROLOG_PROPERTY_INTEGER, 1, 0, nullptr, nullptr, nullptr, 0, 0, 1, 0}};
  static const ostrolog_object child{"TButton", "OK", nullptr, 0, nullptr, 0};
  static const ostrolog_object* const children[] = {&child};
  // Eight properties and one child, matching the eight entries Panel returns and its single
  // component.
  static const ostrolog_object cObject{"TPanel", "Panel1", props, 8, children, 1};

  // C++ counterpart of inner, with one integer property Size = 9.
  struct Font : IZRKPublished {
    std::u16string ClassName() const override { return u"TFont"; }
    void GetProperties(std::vector<TZRKPropertyInfo>& out) const override {
      out.push_back(TZRKPropertyInfo::OfInteger(u"Size", 9));
    }
  } font;
  // C++ counterpart of child: no properties and the component name OK.
  struct Button : IZRKPublished {
    std::u16string ClassName() const override { return u"TButton"; }
    void GetProperties(std::vector<TZRKPropertyInfo>&) const override {}
    std::u16string ComponentName() const override { return u"OK"; }
  } button;
  // C++ counterpart of cObject. Its pointers are set only after construction, so GetProperties
  // must not run before those assignments.
  struct Panel : IZRKPublished {
    const TZRKEnumType* type;
    const IZRKPublished* font;
    const IZRKPublished* button;
    std::u16string ClassName() const override { return u"TPanel"; }
    void GetProperties(std::vector<TZRKPropertyInfo>& out) const override {
      // OfInteger is taken to leave Default as 0. Only HasDefault is set, to mirror Width's 1,0 in
      // the C table.
      auto width = TZRKPropertyInfo::OfInteger(u"Width", 10);
      width.HasDefault = true;
      auto height = TZRKPropertyInfo::OfInteger(u"Height", 5);
      height.HasDefault = true;
      height.Default = 5;
      auto hidden = TZRKPropertyInfo::OfInteger(u"Hidden", 1);
      hidden.Stored = false;
      // The order follows props, because the serialized data of both messages is compared as a
      // whole.
      out = {width,
             height,
             TZRKPropertyInfo::OfString(u"Caption", u"Hello"),
             TZRKPropertyInfo::OfFloat(u"Ratio", 1.5),
             TZRKPropertyInfo::OfEnumeration(u"Colour", *type, 2),
             TZRKPropertyInfo::OfSet(u"Mix", *type, 5),
             TZRKPropertyInfo::OfObject(u"Font", font),
             hidden};
    }
    std::u16string ComponentName() const override { return u"Panel1"; }
    std::vector<const IZRKPublished*> Components() const override { return {button}; }
  } panel;
  panel.type = &colourType;
  panel.font = &font;
  panel.button = &button;

  // Two entries, each the same 2x2 bitmap. The background colour 0x00FFFFFF is set on both sides,
  // and the C list also states the 2x2 size.
  static const ostrolog_bitmap images[] = {cBitmap, cBitmap};
  static const ostrolog_image_list cList{2, 2, 0x1FFFFFFF, 0x00FFFFFF, 0, 1, 0, images, 2};
  TZRKImageList list(2, 2);
  list.BkColor = 0x00FFFFFF;
  // Added twice to match the two entries of images.
  list.Add(bitmap);
  list.Add(bitmap);

  // The fields are name, display name, kind, type, size and required. B has a null display name
  // while Table returns B for it, so the test expects the C side to produce the same display name.
  static const ostrolog_field fields[] = {{"A", "Alpha", nullptr, "ftInteger", 4, 1},
                                          {"B", nullptr, "fkCalculated", "ftString", 10, 0}};
  // Cells run row by row with two columns, so row r field i sits at r*2+i, the same indexing as
  // FieldText. The second cell contains a double quote, and both sides must carry it alike.
  static const char* const cells[] = {"1", "x\"y", "2", "z"};
  // Two fields and two rows, with the filter text and filtered flag that Table reports.
  static const ostrolog_data_set cTable{fields, 2, cells, 2, "A > 0", 1, 0};
  // C++ counterpart of cTable: a cursor over two fixed rows that reaches Eof once row reaches 2.
  struct Table : IZRKDataSet {
    int64_t row = 0;
    int32_t FieldCount() const override { return 2; }
    TZRKFieldDef Field(int32_t i) const override {
      TZRKFieldDef f;
      f.Name = i ? u"B" : u"A";
      f.DisplayName = i ? u"B" : u"Alpha";
      if (i) f.KindName = u"fkCalculated";
      f.TypeName = i ? u"ftString" : u"ftInteger";
      f.DataSize = i ? 10 : 4;
      f.Required = i == 0;
      return f;
    }
    std::u16string FilterText() const override { return u"A > 0"; }
    bool Filtered() const override { return true; }
    void First() override { row = 0; }
    void Next() override { ++row; }
    bool Eof() const override { return row >= 2; }
    int64_t Position() const override { return row; }
    void GotoPosition(int64_t p) override { row = p; }
    std::u16string FieldText(int32_t i) const override {
      static const char16_t* t[] = {u"1", u"x\"y", u"2", u"z"};
      // Row 1, field 0 gives t[1*2+0] = t[2], the text 2, the same cell as cells[2].
      return t[row * 2 + i];
    }
  } table;
  // Data-set operations are only on TZRKLogDBSession. A reference dynamic_cast would throw
  // std::bad_cast on any other session, which is why both sides are opened as data-set sessions.
  auto db = [](S& s) -> TZRKLogDBSession& { return dynamic_cast<TZRKLogDBSession&>(s); };

  static const char* const lines[] = {"one", "two"};
  const uint8_t bytes[] = {1, 2, 3};
  // Its address goes to both sides, so both pointer messages carry the same value.
  int anchor = 0;
  const ostrolog_rect cRect{0, 0, 1, 2};
  const TZRKRect rect{0, 0, 1, 2};
  // L and W are the warning level in its C++ and C forms; the _at rows pass them in the same
  // place.
  const TZRKLogLevel& L = LogLevelWarning();
  const uint32_t W = OSTROLOG_LEVEL_WARNING;

  // inC returns the C status (the loop expects 1) and inCxx the session's bool.
  struct Row {
    const char* op;
    std::function<int(ostrolog_session*)> inC;
    std::function<bool(S&)> inCxx;
  };
  const Row rows[] = {
      {"enter_process", [](auto* s) { return ostrolog_enter_process(s, "p"); },
       [](S& s) { return s.EnterProcess("p"); }},
      {"leave_thread_at", [&](auto* s) { return ostrolog_leave_thread_at(s, W, "t"); },
       [&](S& s) { return s.LeaveThread(L, "t"); }},
      {"touch_counter", [](auto* s) { return ostrolog_touch_counter(s, "c"); },
       [](S& s) { return s.TouchCounter("c"); }},
      {"release_counter", [](auto* s) { return ostrolog_release_counter(s, "c"); },
       [](S& s) { return s.ReleaseCounter("c"); }},
      {"create_counter_at", [&](auto* s) { return ostrolog_create_counter_at(s, W, "c"); },
       [&](S& s) { return s.CreateCounter(L, "c"); }},
      {"delete_counter", [](auto* s) { return ostrolog_delete_counter(s, "c"); },
       [](S& s) { return s.DeleteCounter("c"); }},
      {"time_mark", [](auto* s) { return ostrolog_time_mark(s, "m"); },
       [](S& s) { return s.TimeMark("m"); }},
      {"inc_counter_at", [&](auto* s) { return ostrolog_inc_counter_at(s, W, "c", 4); },
       [&](S& s) { return s.IncCounter(L, "c", 4); }},
      {"clear_call_stack", [](auto* s) { return ostrolog_clear_call_stack(s); },
       [](S& s) { return s.ClearCallStack(); }},
      {"clear_log", [](auto* s) { return ostrolog_clear_log(s); },
       [](S& s) { return s.ClearLog(); }},
      {"watch_string_at", [&](auto* s) { return ostrolog_watch_string_at(s, W, "n", "v"); },
       [&](S& s) { return s.WatchString(L, "n", "v"); }},
      {"watch_format_at",
       [&](auto* s) { return ostrolog_watch_format_at(s, W, "n", "%d-%s", 5, "x"); },
       [&](S& s) { return s.WatchFormatString(L, "n", "%d-%s", 5, "x"); }},
      {"send_currency", [](auto* s) { return ostrolog_send_currency(s, "m", -15055); },
       [](S& s) { return s.SendCurrency("m", ostro::regional::Currency{-15055}); }},
      {"watch_currency_at", [&](auto* s) { return ostrolog_watch_currency_at(s, W, "m", 10000); },
       [&](S& s) { return s.WatchCurrency(L, "m", ostro::regional::Currency{10000}); }},
      {"send_date", [](auto* s) { return ostrolog_send_date(s, "d", 45000.75); },
       [](S& s) { return s.SendDate("d", 45000.75); }},
      {"watch_time", [](auto* s) { return ostrolog_watch_time(s, "t", 45000.75); },
       [](S& s) { return s.WatchTime("t", 45000.75); }},
      {"watch_date_time_at",
       [&](auto* s) { return ostrolog_watch_date_time_at(s, W, "t", 45000.5); },
       [&](S& s) { return s.WatchDateTime(L, "t", 45000.5); }},
      {"watch_boolean", [](auto* s) { return ostrolog_watch_boolean(s, "b", 0); },
       [](S& s) { return s.WatchBoolean("b", false); }},
      {"send_float_at", [&](auto* s) { return ostrolog_send_float_at(s, W, "f", 1e-7); },
       [&](S& s) { return s.SendFloat(L, "f", 1e-7); }},
      {"send_enum", [&](auto* s) { return ostrolog_send_enum(s, "e", &cColours, 1); },
       [&](S& s) { return s.SendEnum("e", colourType, 1); }},
      {"send_set_at", [&](auto* s) { return ostrolog_send_set_at(s, W, "s", &cColours, 5); },
       [&](S& s) { return s.SendSet(L, "s", colourType, 5); }},
      {"send_pointer", [&](auto* s) { return ostrolog_send_pointer(s, "p", &anchor); },
       [&](S& s) { return s.SendPointer("p", &anchor); }},
      {"send_point", [](auto* s) { return ostrolog_send_point(s, "p", -1, 2); },
       [](S& s) {
         return s.SendPoint("p", TZRKPoint{-1, 2});
       }},
      {"send_rect_at", [&](auto* s) { return ostrolog_send_rect_at(s, W, "r", cRect); },
       [&](S& s) { return s.SendRect(L, "r", rect); }},
      {"send_hresult", [](auto* s) { return ostrolog_send_hresult(s, "h", 0x80004005u); },
       [](S& s) { return s.SendHResult("h", 0x80004005u); }},
      {"send_last_os_error",
       [](auto* s) {
         // The C function takes no error code, so errno is set just before the call to the code
         // the C++ row passes explicitly.
         errno = ENOENT;
         return ostrolog_send_last_os_error(s, "e");
       },
       [](S& s) { return s.SendLastOSError("e", ENOENT); }},
      {"send_exception",
       [](auto* s) { return ostrolog_send_exception(s, "std::runtime_error", "boom"); },
       [](S& s) { return s.SendException(std::runtime_error("boom")); }},
      {"send_comment_at", [&](auto* s) { return ostrolog_send_comment_at(s, W, "c"); },
       [&](S& s) { return s.SendComment(L, "c"); }},
      {"send_window_message",
       [](auto* s) { return ostrolog_send_window_message(s, 0x0010, 1, -2); },
       [](S& s) { return s.SendWindowMessage(0x0010, 1, -2); }},
      {"send_assigned", [](auto* s) { return ostrolog_send_assigned(s, "p", nullptr); },
       [](S& s) { return s.SendAssigned("p", nullptr); }},
      {"send_property", [&](auto* s) { return ostrolog_send_property(s, "n", &cObject, "Colour"); },
       [&](S& s) { return s.SendProperty("n", panel, "Colour"); }},
      {"send_if_string", [](auto* s) { return ostrolog_send_if_string(s, "n", 1, "v"); },
       [](S& s) { return s.SendIf("n", true, "v"); }},
      {"send_if_integer_at", [&](auto* s) { return ostrolog_send_if_integer_at(s, W, "n", 1, 3); },
       [&](S& s) { return s.SendIf(L, "n", true, int32_t{3}); }},
      {"send_if_float", [](auto* s) { return ostrolog_send_if_float(s, "n", 1, 0.5); },
       [](S& s) { return s.SendIf("n", true, 0.5); }},
      {"send_if_boolean", [](auto* s) { return ostrolog_send_if_boolean(s, "n", 1, 1); },
       [](S& s) { return s.SendIf("n", true, true); }},
      {"send_if_object", [&](auto* s) { return ostrolog_send_if_object(s, "n", 1, &cObject); },
       [&](S& s) { return s.SendIf("n", true, &panel); }},
      {"send_if_then_string",
       [](auto* s) { return ostrolog_send_if_then_string(s, "n", 0, "yes", "no"); },
       [](S& s) { return s.SendIfThen("n", false, "yes", "no"); }},
      {"send_if_then_integer",
       [](auto* s) { return ostrolog_send_if_then_integer(s, "n", 1, 1, 2); },
       [](S& s) { return s.SendIfThen("n", true, int32_t{1}, int32_t{2}); }},
      {"send_if_then_float_at",
       [&](auto* s) { return ostrolog_send_if_then_float_at(s, W, "n", 0, 1.0, 2.5); },
       [&](S& s) { return s.SendIfThen(L, "n", false, 1.0, 2.5); }},
      {"send_if_then_boolean",
       [](auto* s) { return ostrolog_send_if_then_boolean(s, "n", 0, 1, 0); },
       [](S& s) { return s.SendIfThen("n", false, true, false); }},
      {"send_if_then_object",
       [&](auto* s) { return ostrolog_send_if_then_object(s, "n", 1, &inner, &cObject); },
       [&](S& s) { return s.SendIfThen("n", true, &font, &panel); }},
      {"send_binary_at", [&](auto* s) { return ostrolog_send_binary_at(s, W, "b", bytes, 3); },
       [&](S& s) { return s.SendBinaryData(L, "b", bytes, 3); }},
      {"send_bitmap", [&](auto* s) { return ostrolog_send_bitmap(s, "b", &cBitmap); },
       [&](S& s) { return s.SendBitmap("b", bitmap); }},
      {"send_bitmap_data", [&](auto* s) { return ostrolog_send_bitmap_data(s, "b", bytes, 3); },
       [&](S& s) {
         // A stream over the same three bytes that the C data functions take as a pointer and a
         // length.
         ostro::ViewStream v(bytes, 3);
         return s.SendBitmapStream("b", v);
       }},
      {"send_icon_at", [&](auto* s) { return ostrolog_send_icon_at(s, W, "i", &cBitmap); },
       [&](S& s) { return s.SendIcon(L, "i", bitmap); }},
      {"send_icon_data", [&](auto* s) { return ostrolog_send_icon_data(s, "i", bytes, 3); },
       [&](S& s) {
         ostro::ViewStream v(bytes, 3);
         return s.SendIconStream("i", v);
       }},
      {"send_metafile", [&](auto* s) { return ostrolog_send_metafile(s, "m", bytes, 3); },
       [&](S& s) {
         // Holds the same bytes 1, 2, 3 that the C call passes.
         return s.SendMetafile("m", TZRKMetafile{{1, 2, 3}});
       }},
      {"send_canvas",
       [&](auto* s) {
         // A rectangle of its own, different from cRect, so a second area of the bitmap is
         // compared too.
         return ostrolog_send_canvas(s, "c", &cBitmap, ostrolog_rect{1, 0, 2, 2});
       },
       [&](S& s) {
         return s.SendCanvas("c", bitmap, TZRKRect{1, 0, 2, 2});
       }},
      {"send_hdc_at",
       [&](auto* s) {
         return ostrolog_send_hdc_at(s, W, "c", &cBitmap, ostrolog_rect{0, 1, 2, 2});
       },
       [&](S& s) {
         return s.SendHDC(L, "c", bitmap, TZRKRect{0, 1, 2, 2});
       }},
      {"send_html", [](auto* s) { return ostrolog_send_html(s, "h", "<b>\xC3\xA9</b>"); },
       [](S& s) { return s.SendHtml("h", "<b>\xC3\xA9</b>"); }},
      {"send_html_data", [&](auto* s) { return ostrolog_send_html_data(s, "h", bytes, 3); },
       [&](S& s) {
         ostro::ViewStream v(bytes, 3);
         return s.SendHtmlStream("h", v);
       }},
      {"send_source_code_at",
       [&](auto* s) { return ostrolog_send_source_code_at(s, W, "s", "int x;", "C++"); },
       [&](S& s) { return s.SendSourceCode(L, "s", "int x;", "C++"); }},
      {"send_source_code_data",
       [&](auto* s) { return ostrolog_send_source_code_data(s, "s", bytes, 3, "Pascal"); },
       [&](S& s) {
         ostro::ViewStream v(bytes, 3);
         return s.SendSourceCodeStream("s", v, "Pascal");
       }},
      {"send_sql", [](auto* s) { return ostrolog_send_sql(s, "q", "select 1"); },
       [](S& s) { return s.SendSql("q", "select 1"); }},
      {"send_string_list", [&](auto* s) { return ostrolog_send_string_list(s, "l", lines, 2); },
       [](S& s) {
         // The C side passes lines with a count of 2; the C++ side passes the same two texts as a
         // list.
         return s.SendStringList("l", {u"one", u"two"});
       }},
      {"send_component_as_text",
       [&](auto* s) { return ostrolog_send_component_as_text(s, "c", &cObject); },
       [&](S& s) { return s.SendComponentAsText("c", panel); }},
      {"send_image_list",
       [&](auto* s) { return ostrolog_send_image_list(s, "l", &cList, 1, INT32_MAX); },
       [&](S& s) { return s.SendImageList("l", &list, 1); }},
      {"send_object_at", [&](auto* s) { return ostrolog_send_object_at(s, W, "o", &cObject); },
       [&](S& s) { return s.SendObject(L, "o", &panel); }},
      {"send_data_set", [&](auto* s) { return ostrolog_send_data_set(s, "t", &cTable); },
       [&](S& s) { return db(s).SendDataSet("t", &table); }},
      {"send_data_set_structure_at",
       [&](auto* s) { return ostrolog_send_data_set_structure_at(s, W, "t", &cTable); },
       [&](S& s) { return db(s).SendDataSetStructure(L, "t", &table); }},
  };
  // The same object as c.session, passed in the form the C functions take.
  auto* handle = reinterpret_cast<ostrolog_session*>(c.session);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.op);
    // Cleared per row, so the size checks below see only this row's message.
    c.capture->messages.clear();
    cxx.capture->messages.clear();
    // A failing C call leaves its reason in ostrolog_last_error, which is streamed into the
    // failure text.
    ASSERT_EQ(row.inC(handle), 1) << ostrolog_last_error();
    ASSERT_TRUE(row.inCxx(*cxx.session));
    // Each operation must send exactly one message; a second message would make Last() a different
    // message from the one under test.
    ASSERT_EQ(c.capture->messages.size(), 1u);
    ASSERT_EQ(cxx.capture->messages.size(), 1u);
    const TZRKLogMessage& a = c.capture->Last();
    const TZRKLogMessage& b = cxx.capture->Last();
    // Titles are turned into UTF-8 so gtest can print them on a mismatch. The subtype is compared
    // in its string form.
    EXPECT_EQ(U8(a.Title()), U8(b.Title()));
    EXPECT_EQ(a.MessageType(), b.MessageType());
    EXPECT_EQ(U8(a.MessageSubType().AsString()), U8(b.MessageSubType().AsString()));
    EXPECT_EQ(a.LogLevel(), b.LogLevel());
    EXPECT_EQ(c.capture->LastData(), cxx.capture->LastData());
  }
}

// Three failing calls: a data set on a general session, an HTML file that does not exist, and a
// bitmap with no pixels. None of them sends anything to c's capture.
TEST_F(CApiParity, DataSetsNeedADataSetSessionAndFilesMustExist) {
  ostrolog_session* general = ostrolog_add_session("General|zrk_general_session|test_capture|");
  static const ostrolog_data_set empty{nullptr, 0, nullptr, 0, nullptr, 0, 0};
  // The failure comes back as 0 with a text that names the session and the class it needs.
  EXPECT_EQ(ostrolog_send_data_set(general, "t", &empty), 0);
  EXPECT_STREQ(ostrolog_last_error(), "Session General is not a data-set session (zrk_db_session)");
  ostrolog_delete_session("General");
  auto* handle = reinterpret_cast<ostrolog_session*>(c.session);
  EXPECT_EQ(ostrolog_send_html_file(handle, "h", "/nonexistent/page.html"), 0);
  EXPECT_STRNE(ostrolog_last_error(), "");
  ostrolog_bitmap noPixels{2, 2, nullptr};
  EXPECT_EQ(ostrolog_send_bitmap(handle, "b", &noPixels), 0);
  EXPECT_TRUE(c.capture->messages.empty());
}

// Filter callback: it counts each call through counter. A nonzero result drops the message, and
// the send then returns 0, as SettingsFilterAndDelivery expects for the warning.
int DropWarnings(void* counter, const ostrolog_message* m) {
  ++*static_cast<int*>(counter);
  return m->level >= OSTROLOG_LEVEL_WARNING && std::string(m->title).starts_with("Warning=");
}

// The filter is asked once per message, dropped or not: one warning plus one string makes asked 2.
TEST_F(CApiParity, SettingsFilterAndDelivery) {
  auto* handle = reinterpret_cast<ostrolog_session*>(c.session);
  int asked = 0;
  ostrolog_set_filter(handle, DropWarnings, &asked);
  EXPECT_EQ(ostrolog_send_warning(handle, "w"), 0);
  EXPECT_EQ(ostrolog_send_string(handle, "a", "b"), 1);
  EXPECT_EQ(asked, 2);
  // A null filter removes it, so the same warning is sent again.
  ostrolog_set_filter(handle, nullptr, nullptr);
  EXPECT_EQ(ostrolog_send_warning(handle, "w"), 1);

  // 777 is a level value of the session's own, read back unchanged along with the error default.
  ostrolog_set_allow_level(handle, 777);
  ostrolog_set_default_level(handle, OSTROLOG_LEVEL_ERROR);
  EXPECT_EQ(ostrolog_get_allow_level(handle), 777u);
  EXPECT_EQ(ostrolog_get_default_level(handle), OSTROLOG_LEVEL_ERROR);
  // The capture transport has no queue: flushed at once, nothing counted.
  EXPECT_EQ(ostrolog_flush(handle, 10), 1);
  EXPECT_EQ(ostrolog_delivered_count(handle), 0u);
  EXPECT_EQ(ostrolog_get_exit_timeout(handle), 0u);

  // A binary file session whose ExitTimeout comes from its connect string (250) until it is set to
  // 1500.
  ostrolog_session* file = ostrolog_add_session(
      "ParityFile|zrk_general_session|zrk_file_log|Layout=zrk_binary_layout;"
      "FileName=capi_parity.lgl;ExitTimeout=250");
  ASSERT_NE(file, nullptr) << ostrolog_last_error();
  EXPECT_EQ(ostrolog_get_exit_timeout(file), 250u);
  ostrolog_set_exit_timeout(file, 1500);
  EXPECT_EQ(ostrolog_get_exit_timeout(file), 1500u);
  // Three messages queued. The flush below must report them delivered, with none dropped.
  for (int i = 0; i < 3; ++i) ostrolog_send_integer(file, "i", i);
  EXPECT_EQ(ostrolog_flush(file, 10000), 1);
  EXPECT_EQ(ostrolog_delivered_count(file), 3u);
  EXPECT_EQ(ostrolog_dropped_count(file), 0u);
  ostrolog_delete_session("ParityFile");
}

}  // namespace

// The C interface over the global manager and its sessions. No exception
// crosses into C: each entry point catches everything, keeps the text for
// ostrolog_last_error and returns its failure value. The plain C structures
// are turned into the C++ library's objects for the duration of a call.
#include "logmsg/capi/ostrolog.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Stream.h"
#include "foundation/Utf.h"
#include "logmsg/LogDBSession.h"
#include "logmsg/LogManager.h"
#include "logmsg/capi/CObjects.h"
#include "logmsg/internal/ForkGuard.h"

using namespace ostro::capi;

namespace {

// One per thread, so a failure on one thread never overwrites the text another thread is about to
// read; each guarded entry point clears it first.
thread_local std::string tLastError;

// A null handle stands for the global root session, so a C caller can log without making a
// session. When GlobalLogSession yields null, the call fails with an exception that the guard
// turns into a failure value and error text.
TZRKLogCustomSession* S(ostrolog_session* session) {
  if (session) return reinterpret_cast<TZRKLogCustomSession*>(session);
  TZRKLogCustomSession* root = GlobalLogSession();
  if (!root) throw EZRKLogException("The library is shutting down");
  return root;
}

ostrolog_session* Handle(TZRKLogCustomSession* s) {
  // A handle is the session pointer itself, cast to the opaque C type; S undoes the same cast.
  return reinterpret_cast<ostrolog_session*>(s);
}

std::string Path(const char* text) {
  // File names stay narrow bytes, unlike names and values, which go through T to UTF-16. A null
  // pointer gives an empty path.
  return text ? std::string(text) : std::string();
}

// Sessions keep pointers to levels, so a level made for a value lives as
// long as the program: the predefined ones, or one made here per distinct
// value.
const TZRKLogLevel& LevelFor(uint32_t value) {
  // Predefined levels are searched first and without the lock, so their values never touch the
  // table of made levels.
  size_t count = 0;
  const TZRKLogLevel* const* predefined = PredefinedLogLevels(&count);
  for (size_t i = 0; i < count; ++i)
    if (predefined[i]->Value() == value) return *predefined[i];
  // A leaf lock: held around fork() so that a child never finds it taken.
  static std::mutex* lock = [] {
    // Allocated once on first use and never deleted, so it still exists while other static objects
    // are torn down. Static local initialization is synchronized, so the registration runs only
    // once.
    auto* m = new std::mutex;
    ostro::logmsg::AddForkLeafLock(m);
    return m;
  }();
  // A deque, so appending never moves the levels already handed out by reference. It is never
  // deleted, for the same reason as the lock.
  static std::deque<TZRKLogLevel>* made = new std::deque<TZRKLogLevel>();
  std::lock_guard guard(*lock);
  // The search and the append share one lock hold, so two threads asking for the same new value
  // get one level, not two.
  for (const TZRKLogLevel& l : *made)
    if (l.Value() == value) return l;
  // The name is the value in decimal: 70 gives u"70". Copying the chars one by one into char16_t
  // works because to_string yields only ASCII digits.
  std::string name = std::to_string(value);
  return made->emplace_back(value, std::u16string(name.begin(), name.end()));
}

template <typename F>
int Guard(F&& f) {
  // Every int-returning entry point goes through here. It returns 1 on success, and 0 both for a
  // false result and for a failure, so only the error text tells those apart.
  try {
    tLastError.clear();
    // The operation's result is read as a bool, so any true result becomes 1.
    return f() ? 1 : 0;
  } catch (const std::exception& e) {
    tLastError = e.what();
  } catch (...) {
    tLastError = "Unknown error";
  }
  // Reached only after an exception: the failure value is 0 and the text stays for
  // ostrolog_last_error.
  return 0;
}

template <typename F>
ostrolog_session* GuardSession(F&& f) {
  try {
    tLastError.clear();
    // A null session from f passes through as nullptr with an empty error text, which separates
    // "none" from a failure.
    return Handle(f());
  } catch (const std::exception& e) {
    tLastError = e.what();
  } catch (...) {
    tLastError = "Unknown error";
  }
  return nullptr;
}

// An operation at the level given (`value`), or at the session's default
// level when there is none.
template <typename F>
int Run(ostrolog_session* session, const uint32_t* value, F&& f) {
  return Guard([&] {
    // S is called inside the guard, so the shutdown case becomes error text rather than an
    // exception.
    TZRKLogCustomSession& s = *S(session);
    // With a value given, LevelFor maps it to a level that lives for the program. Without one, the
    // session's current default level is used.
    return f(s, value ? LevelFor(*value) : s.DefaultLogLevel());
  });
}

TZRKLogDBSession& DB(TZRKLogCustomSession& s) {
  // Only data-set sessions accept data sets; any other session makes the call fail, with the
  // session's name in the error text.
  auto* db = dynamic_cast<TZRKLogDBSession*>(&s);
  if (!db)
    throw EZRKLogException("Session " + ostro::U8(s.Name()) +
                           " is not a data-set session (zrk_db_session)");
  return *db;
}

std::string VFormat(const char* format, va_list args) {
  std::string text;
  if (!format) return text;
  va_list copy;
  // The first vsnprintf only measures, and reading a list consumes it, so it gets a copy and the
  // original stays for the second pass.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // Example: format "%d" with 42 gives n = 2. The buffer is sized 3 for the terminator vsnprintf
  // writes, then cut back to 2. An empty result or an encoding error (n <= 0) leaves the text
  // empty.
  if (n > 0) {
    text.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(n));
  }
  return text;
}

int SendText(ostrolog_session* session, const uint32_t* level, const char* name,
             const std::string& text, TZRKLogMessageType type) {
  return Run(session, level, [&](TZRKLogCustomSession& s, const TZRKLogLevel& l) {
    // The formatted text is passed on as the narrow std::string; only the name is converted
    // through T.
    return type == mtWatchMessage ? s.WatchString(l, T(name), text)
                                  : s.SendString(l, T(name), text);
  });
}

}  // namespace

// Removes the parentheses around a parameter list. Each list starts with a comma, so (, const
// char* name) pastes after session as ", const char* name", and () adds nothing.
#define OSTRO_UNPACK(...) __VA_ARGS__
// Both forms of an operation: at the default level and at a level given.
#define OSTRO_OP(fn, params, ...)                                                                \
  int ostrolog_##fn(ostrolog_session* session OSTRO_UNPACK params) {                             \
    return Run(session, nullptr,                                                                 \
               [&](TZRKLogCustomSession& s, const TZRKLogLevel& level) { return __VA_ARGS__; }); \
  }                                                                                              \
  int ostrolog_##fn##_at(ostrolog_session* session, uint32_t levelValue OSTRO_UNPACK params) {   \
    return Run(session, &levelValue,                                                             \
               [&](TZRKLogCustomSession& s, const TZRKLogLevel& level) { return __VA_ARGS__; }); \
  }

extern "C" {

ostrolog_session* ostrolog_root(void) {
  // A null root session comes back as nullptr with no error text.
  return GuardSession([] { return GlobalLogSession(); });
}

ostrolog_session* ostrolog_get_session(const char* name) {
  return GuardSession([&] { return GlobalLogManager().GetSession(T(name)); });
}

ostrolog_session* ostrolog_add_session(const char* connect_string) {
  return GuardSession([&] {
    // A null connect string is refused, unlike a null name elsewhere, which reads as empty.
    if (!connect_string) throw EZRKLogException("No connect string");
    return GlobalLogManager().AddSession(T(connect_string));
  });
}

void ostrolog_delete_session(const char* name) {
  // Nothing is returned; a failure shows only through ostrolog_last_error.
  Guard([&] {
    GlobalLogManager().DeleteSession(T(name));
    return true;
  });
}

int ostrolog_save_config(const char* file_name) {
  // A null file name yields 0 without reaching the manager, and with no error text.
  return Guard([&] { return file_name && GlobalLogManager().SaveConfig(file_name); });
}

int ostrolog_load_config(const char* file_name) {
  return Guard([&] { return file_name && GlobalLogManager().LoadConfig(file_name); });
}

const char* ostrolog_last_error(void) {
  // The pointer stays valid until the next entry point on the same thread changes or clears the
  // text.
  return tLastError.c_str();
}

void ostrolog_set_default_level(ostrolog_session* session, uint32_t level) {
  Guard([&] {
    // Any value is accepted: one that matches no predefined level gets a level of its own, named
    // by its number.
    S(session)->SetDefaultLogLevel(LevelFor(level));
    return true;
  });
}

void ostrolog_set_allow_level(ostrolog_session* session, uint32_t level) {
  Guard([&] {
    S(session)->SetAllowLogLevel(LevelFor(level));
    return true;
  });
}

uint32_t ostrolog_get_default_level(ostrolog_session* session) {
  // Stays 0 when the call fails; the error text then tells that apart from a level whose value is
  // 0.
  uint32_t value = 0;
  Guard([&] {
    value = S(session)->DefaultLogLevel().Value();
    return true;
  });
  return value;
}

uint32_t ostrolog_get_allow_level(ostrolog_session* session) {
  uint32_t value = 0;
  Guard([&] {
    value = S(session)->AllowLogLevel().Value();
    return true;
  });
  return value;
}

void ostrolog_set_color(ostrolog_session* session, uint32_t color) {
  Guard([&] {
    S(session)->SetBackgroundColor(color);
    return true;
  });
}

void ostrolog_set_filter(ostrolog_session* session, ostrolog_filter filter, void* user_data) {
  Guard([&] {
    TZRKLogCustomSession& s = *S(session);
    // A null filter turns filtering off and removes the callback, so no later message calls a
    // function the caller no longer supplies.
    if (!filter) {
      s.SetFiltered(false);
      s.OnFilterMessage = nullptr;
      return true;
    }
    s.OnFilterMessage = [filter, user_data](TZRKLogCustomSession*, TZRKLogMessage& m,
                                            bool& filtered) {
      // The subtype and title are converted into locals that live until the filter returns, so the
      // view's pointers are valid only during the call; the payload pointer points into the
      // message's own storage.
      std::string subtype = ostro::U8(m.MessageSubType().AsString());
      std::string title = ostro::U8(m.Title());
      ostrolog_message view{static_cast<int>(m.MessageType()),
                            m.LogLevel(),
                            subtype.c_str(),
                            title.c_str(),
                            m.Storage().Data(),
                            m.Storage().Length(),
                            m.BackgroundColor()};
      // A non-zero return from the filter marks the message as filtered.
      filtered = filter(user_data, &view) != 0;
    };
    // The callback is installed before filtering is switched on, so filtering is never on without
    // a callback.
    s.SetFiltered(true);
    return true;
  });
}

int ostrolog_flush(ostrolog_session* session, uint32_t timeout_ms) {
  // The timeout is passed on in milliseconds; Flush's result becomes 1 or 0.
  return Guard([&] { return S(session)->Flush(std::chrono::milliseconds(timeout_ms)); });
}

uint64_t ostrolog_delivered_count(ostrolog_session* session) {
  uint64_t n = 0;
  Guard([&] {
    n = S(session)->DeliveredCount();
    return true;
  });
  return n;
}

uint64_t ostrolog_dropped_count(ostrolog_session* session) {
  uint64_t n = 0;
  Guard([&] {
    n = S(session)->DroppedCount();
    return true;
  });
  return n;
}

void ostrolog_set_exit_timeout(ostrolog_session* session, uint32_t timeout_ms) {
  Guard([&] {
    S(session)->SetExitTimeout(std::chrono::milliseconds(timeout_ms));
    return true;
  });
}

uint32_t ostrolog_get_exit_timeout(ostrolog_session* session) {
  uint32_t ms = 0;
  Guard([&] {
    ms = static_cast<uint32_t>(S(session)->ExitTimeout().count());
    return true;
  });
  return ms;
}

int ostrolog_touch_counter(ostrolog_session* session, const char* name) {
  return Guard([&] { return S(session)->TouchCounter(T(name)); });
}

int ostrolog_release_counter(ostrolog_session* session, const char* name) {
  return Guard([&] { return S(session)->ReleaseCounter(T(name)); });
}

int ostrolog_send_separator(ostrolog_session* session) {
  return Guard([&] { return S(session)->SendSeparator(); });
}

int ostrolog_clear_log(ostrolog_session* session) {
  return Guard([&] { return S(session)->ClearLog(); });
}

int ostrolog_clear_watch(ostrolog_session* session) {
  return Guard([&] { return S(session)->ClearWatch(); });
}

int ostrolog_clear_call_stack(ostrolog_session* session) {
  return Guard([&] { return S(session)->ClearCallStack(); });
}

int ostrolog_send_warning(ostrolog_session* session, const char* text) {
  return Guard([&] { return S(session)->SendWarning(T(text)); });
}

int ostrolog_send_error(ostrolog_session* session, const char* text) {
  return Guard([&] { return S(session)->SendError(T(text)); });
}

int ostrolog_send_fatal(ostrolog_session* session, const char* text) {
  return Guard([&] { return S(session)->SendFatal(T(text)); });
}

int ostrolog_send_exception(ostrolog_session* session, const char* class_name,
                            const char* message) {
  // What SendException sends for a C++ exception of that class.
  return Guard([&] {
    // Always sent at the error level, as a data message with the exception subtype: the class name
    // becomes the title and the message the value.
    return S(session)->SendCustomString(LogLevelError(), T(class_name), T(message), mtDataMessage,
                                        SubtypeException);
  });
}

int ostrolog_send_format(ostrolog_session* session, const char* name, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // va_start and va_end both happen around VFormat, so the list is closed before the send runs.
  std::string text = VFormat(format, args);
  va_end(args);
  return SendText(session, nullptr, name, text, mtDataMessage);
}

int ostrolog_watch_format(ostrolog_session* session, const char* name, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  return SendText(session, nullptr, name, text, mtWatchMessage);
}

int ostrolog_send_format_at(ostrolog_session* session, uint32_t level, const char* name,
                            const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  // Same path as the default-level form, with the given value resolved through LevelFor.
  return SendText(session, &level, name, text, mtDataMessage);
}

int ostrolog_watch_format_at(ostrolog_session* session, uint32_t level, const char* name,
                             const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  return SendText(session, &level, name, text, mtWatchMessage);
}

int ostrolog_send_vformat(ostrolog_session* session, uint32_t level, const char* name,
                          const char* format, va_list args) {
  // The caller's args is read by vsnprintf here, so afterwards it is indeterminate, as with
  // vprintf-style functions.
  return SendText(session, &level, name, VFormat(format, args), mtDataMessage);
}

int ostrolog_watch_vformat(ostrolog_session* session, uint32_t level, const char* name,
                           const char* format, va_list args) {
  return SendText(session, &level, name, VFormat(format, args), mtWatchMessage);
}

int ostrolog_send_last_os_error(ostrolog_session* session, const char* name) {
  int code = errno;  // before anything here can change it
  return Run(session, nullptr, [&](TZRKLogCustomSession& s, const TZRKLogLevel& level) {
    return s.SendLastOSError(level, T(name), code);
  });
}

int ostrolog_send_last_os_error_at(ostrolog_session* session, uint32_t level, const char* name) {
  // Read first, for the same reason as in the default-level form.
  int code = errno;
  return Run(session, &level, [&](TZRKLogCustomSession& s, const TZRKLogLevel& l) {
    return s.SendLastOSError(l, T(name), code);
  });
}

// Each line makes two C functions, for example ostrolog_enter_method(session, name) and
// ostrolog_enter_method_at(session, levelValue, name), with the expression as the lambda body and
// s and level bound by Run. Temporaries such as Published(object) or Bytes(data, size) live until
// the end of that expression, so they exist for the whole send. The object&& forms return 0 for a
// null object without dereferencing it, the data-set forms fail for any session that is not a
// data-set session, and a null data pointer in send_binary sends zero bytes.
OSTRO_OP(enter_method, (, const char* name), s.EnterMethod(level, T(name)))
OSTRO_OP(leave_method, (, const char* name), s.LeaveMethod(level, T(name)))
OSTRO_OP(enter_process, (, const char* name), s.EnterProcess(level, T(name)))
OSTRO_OP(leave_process, (, const char* name), s.LeaveProcess(level, T(name)))
OSTRO_OP(enter_thread, (, const char* name), s.EnterThread(level, T(name)))
OSTRO_OP(leave_thread, (, const char* name), s.LeaveThread(level, T(name)))
OSTRO_OP(time_mark, (, const char* name), s.TimeMark(level, T(name)))
OSTRO_OP(create_counter, (, const char* name), s.CreateCounter(level, T(name)))
OSTRO_OP(delete_counter, (, const char* name), s.DeleteCounter(level, T(name)))
OSTRO_OP(inc_counter, (, const char* name, int32_t delta), s.IncCounter(level, T(name), delta))
OSTRO_OP(dec_counter, (, const char* name, int32_t delta), s.DecCounter(level, T(name), delta))
OSTRO_OP(send_string, (, const char* name, const char* value),
         s.SendString(level, T(name), T(value)))
OSTRO_OP(watch_string, (, const char* name, const char* value),
         s.WatchString(level, T(name), T(value)))
OSTRO_OP(send_integer, (, const char* name, int32_t value), s.SendInteger(level, T(name), value))
OSTRO_OP(watch_integer, (, const char* name, int32_t value), s.WatchInteger(level, T(name), value))
OSTRO_OP(send_float, (, const char* name, double value), s.SendFloat(level, T(name), value))
OSTRO_OP(watch_float, (, const char* name, double value), s.WatchFloat(level, T(name), value))
OSTRO_OP(send_currency, (, const char* name, int64_t ten_thousandths),
         s.SendCurrency(level, T(name), ostro::regional::Currency{ten_thousandths}))
OSTRO_OP(watch_currency, (, const char* name, int64_t ten_thousandths),
         s.WatchCurrency(level, T(name), ostro::regional::Currency{ten_thousandths}))
OSTRO_OP(send_date, (, const char* name, double day_count), s.SendDate(level, T(name), day_count))
OSTRO_OP(watch_date, (, const char* name, double day_count), s.WatchDate(level, T(name), day_count))
OSTRO_OP(send_time, (, const char* name, double day_count), s.SendTime(level, T(name), day_count))
OSTRO_OP(watch_time, (, const char* name, double day_count), s.WatchTime(level, T(name), day_count))
OSTRO_OP(send_date_time, (, const char* name, double day_count),
         s.SendDateTime(level, T(name), day_count))
OSTRO_OP(watch_date_time, (, const char* name, double day_count),
         s.WatchDateTime(level, T(name), day_count))
OSTRO_OP(send_boolean, (, const char* name, int value), s.SendBoolean(level, T(name), value != 0))
OSTRO_OP(watch_boolean, (, const char* name, int value), s.WatchBoolean(level, T(name), value != 0))
OSTRO_OP(send_enum, (, const char* name, const ostrolog_enum_type* type, int64_t value),
         s.SendEnum(level, T(name), EnumType(type), value))
OSTRO_OP(send_set, (, const char* name, const ostrolog_enum_type* element_type, uint64_t members),
         s.SendSet(level, T(name), EnumType(element_type), members))
OSTRO_OP(send_pointer, (, const char* name, const void* value),
         s.SendPointer(level, T(name), value))
OSTRO_OP(send_point, (, const char* name, int32_t x, int32_t y),
         s.SendPoint(level, T(name), TZRKPoint{x, y}))
OSTRO_OP(send_rect, (, const char* name, ostrolog_rect rect),
         s.SendRect(level, T(name), Rect(rect)))
OSTRO_OP(send_hresult, (, const char* name, uint32_t hresult),
         s.SendHResult(level, T(name), hresult))
OSTRO_OP(send_os_error, (, const char* name, int code), s.SendLastOSError(level, T(name), code))
OSTRO_OP(send_comment, (, const char* text), s.SendComment(level, T(text)))
OSTRO_OP(send_window_message, (, uint32_t message, int64_t wparam, int64_t lparam),
         s.SendWindowMessage(level, message, wparam, lparam))
OSTRO_OP(send_assigned, (, const char* name, const void* pointer),
         s.SendAssigned(level, T(name), pointer))
OSTRO_OP(send_property, (, const char* name, const ostrolog_object* object, const char* property),
         object&& s.SendProperty(level, T(name), *Published(object), T(property)))
OSTRO_OP(send_if_string, (, const char* name, int condition, const char* value),
         s.SendIf(level, T(name), condition != 0, T(value)))
OSTRO_OP(send_if_integer, (, const char* name, int condition, int32_t value),
         s.SendIf(level, T(name), condition != 0, value))
OSTRO_OP(send_if_float, (, const char* name, int condition, double value),
         s.SendIf(level, T(name), condition != 0, value))
OSTRO_OP(send_if_boolean, (, const char* name, int condition, int value),
         s.SendIf(level, T(name), condition != 0, value != 0))
OSTRO_OP(send_if_object, (, const char* name, int condition, const ostrolog_object* value),
         s.SendIf(level, T(name), condition != 0, Published(value).get()))
OSTRO_OP(send_if_then_string,
         (, const char* name, int condition, const char* if_true, const char* if_false),
         s.SendIfThen(level, T(name), condition != 0, T(if_true), T(if_false)))
OSTRO_OP(send_if_then_integer,
         (, const char* name, int condition, int32_t if_true, int32_t if_false),
         s.SendIfThen(level, T(name), condition != 0, if_true, if_false))
OSTRO_OP(send_if_then_float, (, const char* name, int condition, double if_true, double if_false),
         s.SendIfThen(level, T(name), condition != 0, if_true, if_false))
OSTRO_OP(send_if_then_boolean, (, const char* name, int condition, int if_true, int if_false),
         s.SendIfThen(level, T(name), condition != 0, if_true != 0, if_false != 0))
OSTRO_OP(send_if_then_object,
         (, const char* name, int condition, const ostrolog_object* if_true,
          const ostrolog_object* if_false),
         s.SendIfThen(level, T(name), condition != 0, Published(if_true).get(),
                      Published(if_false).get()))
OSTRO_OP(send_binary, (, const char* name, const void* data, size_t size),
         s.SendBinaryData(level, T(name), data, data ? size : 0))
OSTRO_OP(send_bitmap, (, const char* name, const ostrolog_bitmap* bitmap),
         s.SendBitmap(level, T(name), Bitmap(bitmap)))
OSTRO_OP(send_bitmap_file, (, const char* name, const char* file_name),
         s.SendBitmapFile(level, T(name), Path(file_name)))
OSTRO_OP(send_bitmap_data, (, const char* name, const void* data, size_t size),
         s.SendBitmapStream(level, T(name), *Bytes(data, size)))
OSTRO_OP(send_icon, (, const char* name, const ostrolog_bitmap* icon),
         s.SendIcon(level, T(name), Bitmap(icon)))
OSTRO_OP(send_icon_file, (, const char* name, const char* file_name),
         s.SendIconFile(level, T(name), Path(file_name)))
OSTRO_OP(send_icon_data, (, const char* name, const void* data, size_t size),
         s.SendIconStream(level, T(name), *Bytes(data, size)))
OSTRO_OP(send_metafile, (, const char* name, const void* data, size_t size),
         s.SendMetafile(level, T(name), Metafile(data, size)))
OSTRO_OP(send_metafile_file, (, const char* name, const char* file_name),
         s.SendMetafileFile(level, T(name), Path(file_name)))
OSTRO_OP(send_canvas, (, const char* name, const ostrolog_bitmap* canvas, ostrolog_rect rect),
         s.SendCanvas(level, T(name), Bitmap(canvas), Rect(rect)))
OSTRO_OP(send_hdc, (, const char* name, const ostrolog_bitmap* surface, ostrolog_rect rect),
         s.SendHDC(level, T(name), Bitmap(surface), Rect(rect)))
OSTRO_OP(send_screenshot, (, const char* name, uint64_t window),
         s.SendScreenShot(level, T(name), window))
OSTRO_OP(send_desktop_screenshot, (), s.SendDesktopScreenshot(level))
OSTRO_OP(send_html, (, const char* name, const char* html), s.SendHtml(level, T(name), T(html)))
OSTRO_OP(send_html_file, (, const char* name, const char* file_name),
         s.SendHtmlFile(level, T(name), Path(file_name)))
OSTRO_OP(send_html_data, (, const char* name, const void* data, size_t size),
         s.SendHtmlStream(level, T(name), *Bytes(data, size)))
OSTRO_OP(send_source_code, (, const char* name, const char* source, const char* scheme),
         s.SendSourceCode(level, T(name), T(source), T(scheme)))
OSTRO_OP(send_source_code_file, (, const char* name, const char* file_name, const char* scheme),
         s.SendSourceCodeFile(level, T(name), Path(file_name), T(scheme)))
OSTRO_OP(send_source_code_data,
         (, const char* name, const void* data, size_t size, const char* scheme),
         s.SendSourceCodeStream(level, T(name), *Bytes(data, size), T(scheme)))
OSTRO_OP(send_sql, (, const char* name, const char* sql), s.SendSql(level, T(name), T(sql)))
OSTRO_OP(send_string_list, (, const char* name, const char* const* lines, size_t count),
         s.SendStringList(level, T(name), Lines(lines, count)))
OSTRO_OP(send_component_as_text, (, const char* name, const ostrolog_object* component),
         component&& s.SendComponentAsText(level, T(name), *Published(component)))
OSTRO_OP(send_image_list,
         (, const char* name, const ostrolog_image_list* list, int32_t from_index,
          int32_t to_index),
         s.SendImageList(level, T(name), ImageList(list).get(), from_index, to_index))
OSTRO_OP(send_object, (, const char* name, const ostrolog_object* object),
         s.SendObject(level, T(name), Published(object).get()))
OSTRO_OP(send_heap_status, (, const char* name), s.SendHeapStatus(level, T(name)))
OSTRO_OP(send_window_info, (, const char* name, uint64_t window),
         s.SendWindowInfo(level, T(name), window))
OSTRO_OP(send_system_information, (), s.SendSystemInformation(level))
OSTRO_OP(send_data_set, (, const char* name, const ostrolog_data_set* data_set),
         DB(s).SendDataSet(level, T(name), DataSet(data_set).get()))
OSTRO_OP(send_data_set_structure, (, const char* name, const ostrolog_data_set* data_set),
         DB(s).SendDataSetStructure(level, T(name), DataSet(data_set).get()))

int ostrolog_send_custom(ostrolog_session* session, uint32_t level, const char* name,
                         const char* value, int type, const char* subtype, const void* data,
                         size_t size) {
  return Guard([&] {
    // Types outside mtControlMessage..mtWatchMessage are refused before anything is sent.
    if (type < mtControlMessage || type > mtWatchMessage)
      throw EZRKLogException("Unknown message type " + std::to_string(type));
    // Without a subtype, the string subtype is used; given text must parse as a GUID, or the call
    // fails with that text in the error.
    ostro::Guid guid = SubtypeString;
    if (subtype) {
      std::optional<ostro::Guid> parsed = ostro::Guid::Parse(std::string_view(subtype));
      if (!parsed) throw EZRKLogException(std::string("Not a subtype: ") + subtype);
      guid = *parsed;
    }
    // This form has only the given-level variant, resolved through LevelFor; a null data pointer
    // sends zero bytes whatever size says.
    return S(session)->SendCustomData(LevelFor(level), T(name), T(value), data, data ? size : 0,
                                      static_cast<TZRKLogMessageType>(type), guid);
  });
}

}  // extern "C"

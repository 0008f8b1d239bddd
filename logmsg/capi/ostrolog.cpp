// The C interface over the global manager and its sessions. No exception
// crosses into C: each entry point catches everything, keeps the text for
// ostrolog_last_error and returns its failure value.
#include "logmsg/capi/ostrolog.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

#include "foundation/Utf.h"
#include "logmsg/LogCustomTransport.h"
#include "logmsg/LogManager.h"

namespace {

thread_local std::string tLastError;

TZRKLogCustomSession* S(ostrolog_session* session) {
  if (session) return reinterpret_cast<TZRKLogCustomSession*>(session);
  TZRKLogCustomSession* root = GlobalLogSession();
  if (!root) throw EZRKLogException("The library is shutting down");
  return root;
}

ostrolog_session* Handle(TZRKLogCustomSession* s) {
  return reinterpret_cast<ostrolog_session*>(s);
}

std::u16string T(const char* text) {
  return text ? ostro::Utf8ToUtf16Lossy(text) : std::u16string();
}

// Sessions keep pointers to levels, so a level made for a value lives as
// long as the program: the predefined ones, the manager's registered ones,
// or one made here per distinct value.
const TZRKLogLevel& LevelFor(uint32_t value) {
  size_t count = 0;
  const TZRKLogLevel* const* predefined = PredefinedLogLevels(&count);
  for (size_t i = 0; i < count; ++i)
    if (predefined[i]->Value() == value) return *predefined[i];
  static std::mutex lock;
  static std::deque<TZRKLogLevel>* made = new std::deque<TZRKLogLevel>();
  std::lock_guard guard(lock);
  for (const TZRKLogLevel& l : *made)
    if (l.Value() == value) return l;
  std::string name = std::to_string(value);
  return made->emplace_back(value, std::u16string(name.begin(), name.end()));
}

template <typename F>
int Guard(F&& f) {
  try {
    tLastError.clear();
    return f() ? 1 : 0;
  } catch (const std::exception& e) {
    tLastError = e.what();
  } catch (...) {
    tLastError = "Unknown error";
  }
  return 0;
}

template <typename F>
ostrolog_session* GuardSession(F&& f) {
  try {
    tLastError.clear();
    return Handle(f());
  } catch (const std::exception& e) {
    tLastError = e.what();
  } catch (...) {
    tLastError = "Unknown error";
  }
  return nullptr;
}

// The session's transport where it counts its messages; null for one that
// does not (a transport class a program registered itself).
TZRKLogCustomTransport* Counting(ostrolog_session* session) {
  return dynamic_cast<TZRKLogCustomTransport*>(S(session)->Transport().get());
}

uint64_t GuardCount(ostrolog_session* session, uint64_t (TZRKLogCustomTransport::*count)() const) {
  try {
    tLastError.clear();
    TZRKLogCustomTransport* t = Counting(session);
    return t ? (t->*count)() : 0;
  } catch (const std::exception& e) {
    tLastError = e.what();
  } catch (...) {
    tLastError = "Unknown error";
  }
  return 0;
}

}  // namespace

extern "C" {

ostrolog_session* ostrolog_root(void) {
  return GuardSession([] { return GlobalLogSession(); });
}

ostrolog_session* ostrolog_get_session(const char* name) {
  return GuardSession([&] { return GlobalLogManager().GetSession(T(name)); });
}

ostrolog_session* ostrolog_add_session(const char* connect_string) {
  return GuardSession([&] { return GlobalLogManager().AddSession(T(connect_string)); });
}

void ostrolog_delete_session(const char* name) {
  Guard([&] {
    GlobalLogManager().DeleteSession(T(name));
    return true;
  });
}

int ostrolog_save_config(const char* file_name) {
  return Guard([&] { return file_name && GlobalLogManager().SaveConfig(file_name); });
}

int ostrolog_load_config(const char* file_name) {
  return Guard([&] { return file_name && GlobalLogManager().LoadConfig(file_name); });
}

const char* ostrolog_last_error(void) {
  return tLastError.c_str();
}

void ostrolog_set_default_level(ostrolog_session* session, uint32_t level) {
  Guard([&] {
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

void ostrolog_set_color(ostrolog_session* session, uint32_t color) {
  Guard([&] {
    S(session)->SetBackgroundColor(color);
    return true;
  });
}

int ostrolog_send_string(ostrolog_session* session, const char* name, const char* value) {
  return Guard([&] { return S(session)->SendString(T(name), T(value)); });
}

int ostrolog_watch_string(ostrolog_session* session, const char* name, const char* value) {
  return Guard([&] { return S(session)->WatchString(T(name), T(value)); });
}

int ostrolog_send_format(ostrolog_session* session, const char* name, const char* format, ...) {
  std::string text;
  if (format) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n > 0) {
      text.resize(static_cast<size_t>(n) + 1);
      std::vsnprintf(text.data(), text.size(), format, args);
      text.resize(static_cast<size_t>(n));
    }
    va_end(args);
  }
  return Guard([&] { return S(session)->SendString(T(name), text); });
}

int ostrolog_send_integer(ostrolog_session* session, const char* name, int32_t value) {
  return Guard([&] { return S(session)->SendInteger(T(name), value); });
}

int ostrolog_watch_integer(ostrolog_session* session, const char* name, int32_t value) {
  return Guard([&] { return S(session)->WatchInteger(T(name), value); });
}

int ostrolog_send_float(ostrolog_session* session, const char* name, double value) {
  return Guard([&] { return S(session)->SendFloat(T(name), value); });
}

int ostrolog_watch_float(ostrolog_session* session, const char* name, double value) {
  return Guard([&] { return S(session)->WatchFloat(T(name), value); });
}

int ostrolog_send_boolean(ostrolog_session* session, const char* name, int value) {
  return Guard([&] { return S(session)->SendBoolean(T(name), value != 0); });
}

int ostrolog_watch_boolean(ostrolog_session* session, const char* name, int value) {
  return Guard([&] { return S(session)->WatchBoolean(T(name), value != 0); });
}

int ostrolog_send_date_time(ostrolog_session* session, const char* name, double day_count) {
  return Guard([&] { return S(session)->SendDateTime(T(name), day_count); });
}

int ostrolog_send_comment(ostrolog_session* session, const char* text) {
  return Guard([&] { return S(session)->SendComment(T(text)); });
}

int ostrolog_send_binary(ostrolog_session* session, const char* name, const void* data,
                         size_t size) {
  return Guard([&] { return S(session)->SendBinaryData(T(name), data, data ? size : 0); });
}

int ostrolog_send_os_error(ostrolog_session* session, const char* name, int code) {
  return Guard([&] { return S(session)->SendLastOSError(T(name), code); });
}

int ostrolog_send_heap_status(ostrolog_session* session, const char* name) {
  return Guard([&] { return S(session)->SendHeapStatus(T(name)); });
}

int ostrolog_send_system_information(ostrolog_session* session) {
  return Guard([&] { return S(session)->SendSystemInformation(); });
}

int ostrolog_enter_method(ostrolog_session* session, const char* name) {
  return Guard([&] { return S(session)->EnterMethod(T(name)); });
}

int ostrolog_leave_method(ostrolog_session* session, const char* name) {
  return Guard([&] { return S(session)->LeaveMethod(T(name)); });
}

int ostrolog_time_mark(ostrolog_session* session, const char* name) {
  return Guard([&] { return S(session)->TimeMark(T(name)); });
}

int ostrolog_inc_counter(ostrolog_session* session, const char* name, int32_t delta) {
  return Guard([&] { return S(session)->IncCounter(T(name), delta); });
}

int ostrolog_dec_counter(ostrolog_session* session, const char* name, int32_t delta) {
  return Guard([&] { return S(session)->DecCounter(T(name), delta); });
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

int ostrolog_send_string_at(ostrolog_session* session, uint32_t level, const char* name,
                            const char* value) {
  return Guard([&] { return S(session)->SendString(LevelFor(level), T(name), T(value)); });
}

int ostrolog_send_integer_at(ostrolog_session* session, uint32_t level, const char* name,
                             int32_t value) {
  return Guard([&] { return S(session)->SendInteger(LevelFor(level), T(name), value); });
}

int ostrolog_enter_method_at(ostrolog_session* session, uint32_t level, const char* name) {
  return Guard([&] { return S(session)->EnterMethod(LevelFor(level), T(name)); });
}

int ostrolog_leave_method_at(ostrolog_session* session, uint32_t level, const char* name) {
  return Guard([&] { return S(session)->LeaveMethod(LevelFor(level), T(name)); });
}

int ostrolog_send_custom(ostrolog_session* session, uint32_t level, const char* name,
                         const char* value, int type, const char* subtype, const void* data,
                         size_t size) {
  return Guard([&] {
    if (type < mtControlMessage || type > mtWatchMessage)
      throw EZRKLogException("Unknown message type " + std::to_string(type));
    ostro::Guid guid = SubtypeString;
    if (subtype) {
      std::optional<ostro::Guid> parsed = ostro::Guid::Parse(std::string_view(subtype));
      if (!parsed) throw EZRKLogException(std::string("Not a subtype: ") + subtype);
      guid = *parsed;
    }
    return S(session)->SendCustomData(LevelFor(level), T(name), T(value), data, data ? size : 0,
                                      static_cast<TZRKLogMessageType>(type), guid);
  });
}

int ostrolog_flush(ostrolog_session* session, uint32_t timeout_ms) {
  return Guard([&] {
    TZRKLogCustomTransport* t = Counting(session);
    return !t || t->Flush(std::chrono::milliseconds(timeout_ms));
  });
}

uint64_t ostrolog_delivered_count(ostrolog_session* session) {
  return GuardCount(session, &TZRKLogCustomTransport::DeliveredCount);
}

uint64_t ostrolog_dropped_count(ostrolog_session* session) {
  return GuardCount(session, &TZRKLogCustomTransport::DroppedCount);
}

}  // extern "C"

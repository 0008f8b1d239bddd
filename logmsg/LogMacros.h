// Logging macros: the source position is added, and defining
// OSTROLOG_NO_LOGGING (for example -DOSTROLOG_NO_LOGGING, or
// target_compile_definitions(app PRIVATE OSTROLOG_NO_LOGGING)) compiles every
// one of them away: no code is left, no argument is evaluated. The arguments
// are still compiled, so a disabled build catches the same mistakes.
//
//   ZRK_METHOD();                         // scoped method "Load (loader.cpp:12)"
//   ZRK_INFO("loaded {} files", count);   // "loader.cpp:14 Load=loaded 3 files"
//   ZRK_WARNING("{} is missing", path);
//   ZRK_LOG(WatchInteger, "queue", n);     // any session operation
//
// ZRK_TRACE, ZRK_DEBUG, ZRK_INFO, ZRK_WARNING, ZRK_ERROR and ZRK_FATAL send
// at the level of their name a string message (warnings, errors and fatal
// errors with their own subtypes, as SendWarning and the like do) whose name
// is the position, "file:line function", and whose value is the text
// formatted with "{}" fields (LogFormat.h, checked at compile time). They go to
// the default session; the ZRK_SESSION_... forms take the session first. A
// null session sends nothing. The position text is made once per call site.
//
// Calls of session operations written without these macros are not affected
// by OSTROLOG_NO_LOGGING.
#pragma once

#include "logmsg/RequiresCxx20.h"

#include <string>

#include "logmsg/LogManager.h"
#include "logmsg/LogMethodScope.h"

namespace ostro::logmsg {

// "file.cpp:42 Function": the file without its folder; an "=" in the
// function's name (operator=) is written as "_", since the console reads the
// title's name up to the first "=".
std::u16string SourcePlace(const char* file, int line, const char* function);
// "Function (file.cpp:42)", the name of a method scope.
std::u16string MethodPlace(const char* function, const char* file, int line);

}  // namespace ostro::logmsg

#define ZRK_DETAIL_CAT2(a, b) a##b
#define ZRK_DETAIL_CAT(a, b) ZRK_DETAIL_CAT2(a, b)

#ifndef OSTROLOG_NO_LOGGING

#define ZRK_SESSION_METHOD(session)                                      \
  static const std::u16string ZRK_DETAIL_CAT(zrkMethodName_, __LINE__) = \
      ::ostro::logmsg::MethodPlace(__func__, __FILE__, __LINE__);        \
  TZRKMethodScope ZRK_DETAIL_CAT(zrkMethodScope_, __LINE__)(             \
      (session), TZRKMethodName{ZRK_DETAIL_CAT(zrkMethodName_, __LINE__)})

#define ZRK_SESSION_METHOD_NAMED(session, name) \
  TZRKMethodScope ZRK_DETAIL_CAT(zrkMethodScope_, __LINE__)((session), (name))

#define ZRK_SESSION_TEXT(session, level, subtype, format, ...)                    \
  do {                                                                            \
    if (TZRKLogCustomSession* zrkSession_ = (session)) {                          \
      static const std::u16string zrkPlace_ =                                     \
          ::ostro::logmsg::SourcePlace(__FILE__, __LINE__, __func__);             \
      zrkSession_->SendCustomFormat((level), zrkPlace_, mtDataMessage, (subtype), \
                                    format __VA_OPT__(, ) __VA_ARGS__);           \
    }                                                                             \
  } while (0)

#define ZRK_SESSION_LOG(session, operation, ...)                                            \
  do {                                                                                      \
    if (TZRKLogCustomSession* zrkSession_ = (session)) zrkSession_->operation(__VA_ARGS__); \
  } while (0)

#else  // OSTROLOG_NO_LOGGING

#define ZRK_SESSION_METHOD(session) static_cast<void>(0)
#define ZRK_SESSION_METHOD_NAMED(session, name) static_cast<void>(0)

#define ZRK_SESSION_TEXT(session, level, subtype, format, ...)            \
  do {                                                                    \
    if (false)                                                            \
      (session)->SendCustomFormat((level), u"", mtDataMessage, (subtype), \
                                  format __VA_OPT__(, ) __VA_ARGS__);     \
  } while (0)

#define ZRK_SESSION_LOG(session, operation, ...)  \
  do {                                            \
    if (false) (session)->operation(__VA_ARGS__); \
  } while (0)

#endif  // OSTROLOG_NO_LOGGING

#define ZRK_METHOD() ZRK_SESSION_METHOD(GlobalLogSession())
#define ZRK_METHOD_NAMED(name) ZRK_SESSION_METHOD_NAMED(GlobalLogSession(), name)
#define ZRK_LOG(operation, ...) ZRK_SESSION_LOG(GlobalLogSession(), operation, __VA_ARGS__)

#define ZRK_SESSION_TRACE(session, ...) \
  ZRK_SESSION_TEXT(session, LogLevelTrace(), SubtypeString, __VA_ARGS__)
#define ZRK_SESSION_DEBUG(session, ...) \
  ZRK_SESSION_TEXT(session, LogLevelDebug(), SubtypeString, __VA_ARGS__)
#define ZRK_SESSION_INFO(session, ...) \
  ZRK_SESSION_TEXT(session, LogLevelInformation(), SubtypeString, __VA_ARGS__)
#define ZRK_SESSION_WARNING(session, ...) \
  ZRK_SESSION_TEXT(session, LogLevelWarning(), SubtypeWarning, __VA_ARGS__)
#define ZRK_SESSION_ERROR(session, ...) \
  ZRK_SESSION_TEXT(session, LogLevelError(), SubtypeError, __VA_ARGS__)
#define ZRK_SESSION_FATAL(session, ...) \
  ZRK_SESSION_TEXT(session, LogLevelFatal(), SubtypeFatal, __VA_ARGS__)

#define ZRK_TRACE(...) ZRK_SESSION_TRACE(GlobalLogSession(), __VA_ARGS__)
#define ZRK_DEBUG(...) ZRK_SESSION_DEBUG(GlobalLogSession(), __VA_ARGS__)
#define ZRK_INFO(...) ZRK_SESSION_INFO(GlobalLogSession(), __VA_ARGS__)
#define ZRK_WARNING(...) ZRK_SESSION_WARNING(GlobalLogSession(), __VA_ARGS__)
#define ZRK_ERROR(...) ZRK_SESSION_ERROR(GlobalLogSession(), __VA_ARGS__)
#define ZRK_FATAL(...) ZRK_SESSION_FATAL(GlobalLogSession(), __VA_ARGS__)

/*
 * All eight predefined levels live in one function-local static struct, which is built on the
 * first call to any accessor. Each accessor returns a reference into that struct, and
 * PredefinedLogLevels returns its pointer table.
 */
#include "logmsg/LogLevel.h"

namespace {
struct Levels {
  TZRKLogLevel trace{100, u"Trace"};
  TZRKLogLevel debug{200, u"Debug"};
  TZRKLogLevel information{500, u"Information"};
  TZRKLogLevel warning{1000, u"Warning"};
  TZRKLogLevel error{5000, u"Error"};
  TZRKLogLevel fatal{10000, u"Fatal"};
  TZRKLogLevel all{0, u"All"};
  // Off uses the largest uint32_t value and All uses 0.
  TZRKLogLevel off{4294967295u, u"Off"};
  // The table follows member order, so All and Off come last even though their values are the
  // lowest and highest; it is not sorted by value.
  const TZRKLogLevel* list[8] = {&trace, &debug, &information, &warning,
                                 &error, &fatal, &all,         &off};
};
const Levels& L() {
  static const Levels levels;
  return levels;
}
}  // namespace

const TZRKLogLevel& LogLevelTrace() { return L().trace; }
const TZRKLogLevel& LogLevelDebug() { return L().debug; }
const TZRKLogLevel& LogLevelInformation() { return L().information; }
const TZRKLogLevel& LogLevelWarning() { return L().warning; }
const TZRKLogLevel& LogLevelError() { return L().error; }
const TZRKLogLevel& LogLevelFatal() { return L().fatal; }
const TZRKLogLevel& LogLevelAll() { return L().all; }
const TZRKLogLevel& LogLevelOff() { return L().off; }

const TZRKLogLevel* const* PredefinedLogLevels(size_t* count) {
  // count may be null, as when a caller only wants the levels built.
  if (count) *count = 8;
  return L().list;
}

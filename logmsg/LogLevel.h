// Named log levels. A session's allow level passes a message when the
// message's level value is at least its own.
#pragma once

#include "logmsg/RequiresCxx20.h"

#include <cstdint>
#include <string>

class TZRKLogLevel {
 public:
  TZRKLogLevel(uint32_t value, std::u16string name) : FValue(value), FName(std::move(name)) {}

  uint32_t Value() const { return FValue; }
  const std::u16string& Name() const { return FName; }

  // A is present and A.Value >= Value.
  bool IsAllow(const TZRKLogLevel* a) const { return a && a->FValue >= FValue; }
  bool IsEqual(const TZRKLogLevel& a) const { return a.FValue == FValue; }
  bool IsGreater(const TZRKLogLevel& a) const { return FValue > a.FValue; }
  bool IsLesser(const TZRKLogLevel& a) const { return FValue < a.FValue; }

 private:
  const uint32_t FValue;
  const std::u16string FName;
};

// The eight predefined levels; they live as long as the program.
const TZRKLogLevel& LogLevelTrace();        // "Trace" 100
const TZRKLogLevel& LogLevelDebug();        // "Debug" 200
const TZRKLogLevel& LogLevelInformation();  // "Information" 500
const TZRKLogLevel& LogLevelWarning();      // "Warning" 1000
const TZRKLogLevel& LogLevelError();        // "Error" 5000
const TZRKLogLevel& LogLevelFatal();        // "Fatal" 10000
const TZRKLogLevel& LogLevelAll();          // "All" 0
const TZRKLogLevel& LogLevelOff();          // "Off" 4294967295

// The predefined levels in the order above.
const TZRKLogLevel* const* PredefinedLogLevels(size_t* count);

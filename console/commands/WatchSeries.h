// The watch graph's data: which watches can be drawn, and the series of one
// watch at a resolution (one value per second, minute, hour or day, each the
// watch's last value within that step).
//
// A gap between two messages fills at most kMaxGapSteps steps (the copies of
// the value before it and the new value), so a day without messages at
// seconds, or clocks of two producers far apart, cannot make a series of
// millions of points; a message sent before the one before it (a clock that
// went back) replaces the last value, as one in the same step does.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TZRKLogMessage;

enum class TZRKGraphResolution { Seconds, Minutes, Hours, Days };

// The history: every watch message received, in order (not owned); a
// watch's name is its message's name.
using TZRKWatchHistory = std::span<const TZRKLogMessage* const>;

inline constexpr int64_t kMaxGapSteps = 1000;

// The names of the samples whose message subtype is SubtypeNumber or
// SubtypeCurrency, each once, in order of first occurrence.
std::vector<std::u16string> GraphableWatchNames(TZRKWatchHistory history);

// The series of the watch `name` at resolution.
std::vector<double> BuildWatchSeries(TZRKWatchHistory history, std::u16string_view name,
                                     TZRKGraphResolution resolution);

// A watch value as a number ("." decimals, optional sign and exponent,
// blanks around allowed); 0 when the text is not a number.
double WatchValueNumber(std::u16string_view text);

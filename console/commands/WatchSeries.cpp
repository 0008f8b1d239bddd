/*
 * Turns watch messages into graph data. Values are parsed from the message text as ASCII numbers.
 * Send times, counted in days, are rounded to whole seconds and measured from the previous message
 * in units of the resolution's step. Each message then either overwrites the last point or, after
 * a gap, pads with copies of the previous value.
 */
#include "console/commands/WatchSeries.h"

#include <charconv>
#include <cmath>
#include <unordered_set>

#include "console/commands/TextFind.h"
#include "logmsg/LogMessage.h"
#include "logmsg/Subtypes.h"

std::vector<std::u16string> GraphableWatchNames(TZRKWatchHistory history) {
  std::vector<std::u16string> names;
  std::unordered_set<std::u16string_view> seen;
  for (const TZRKLogMessage* message : history) {
    if (!message) continue;
    const ostro::Guid& subtype = message->MessageSubType().AsGUID();
    if (subtype != SubtypeNumber && subtype != SubtypeCurrency) continue;
    if (seen.insert(message->MessageName()).second) names.emplace_back(message->MessageName());
  }
  return names;
}

double WatchValueNumber(std::u16string_view text) {
  text = TrimBlanks(text);
  // The length bound keeps the copy inside buffer. Non-ASCII text is rejected because from_chars
  // reads only char.
  if (text.empty() || text.size() > 64) return 0;
  char buffer[65];
  size_t n = 0;
  for (char16_t c : text) {
    if (c > 0x7F) return 0;
    buffer[n++] = static_cast<char>(c);
  }
  const char* begin = buffer;
  // from_chars accepts a leading "-" but not "+", so one leading plus is skipped.
  if (*begin == '+') ++begin;
  double value = 0;
  auto [end, ec] = std::from_chars(begin, buffer + n, value, std::chars_format::general);
  if (ec != std::errc() || end != buffer + n || !std::isfinite(value)) return 0;
  return value;
}

namespace {

int64_t WholeSeconds(double dayCount) {
  // The 0.5e-6 offset lets a product a hair under a whole second floor to that second rather than
  // the one before. NaN fails both range tests below and is clamped low.
  const double seconds = std::floor(dayCount * 86400.0 + 0.5e-6);
  // Far outside any calendar: held where the arithmetic below stays defined.
  if (!(seconds > -1e15)) return static_cast<int64_t>(-1e15);
  if (!(seconds < 1e15)) return static_cast<int64_t>(1e15);
  return static_cast<int64_t>(seconds);
}

int64_t StepLength(TZRKGraphResolution resolution) {
  switch (resolution) {
    case TZRKGraphResolution::Seconds:
      return 1;
    case TZRKGraphResolution::Minutes:
      return 60;
    case TZRKGraphResolution::Hours:
      return 3600;
    case TZRKGraphResolution::Days:
      return 86400;
  }
  return 1;
}

}  // namespace

std::vector<double> BuildWatchSeries(TZRKWatchHistory history, std::u16string_view name,
                                     TZRKGraphResolution resolution) {
  std::vector<double> series;
  const int64_t step = StepLength(resolution);
  bool first = true;
  double last = 0;
  int64_t lastTime = 0;
  for (const TZRKLogMessage* message : history) {
    if (!message || message->MessageName() != name) continue;
    const double value = WatchValueNumber(message->MessageValue());
    const int64_t time = WholeSeconds(message->DateTimeSent());
    if (first) {
      series.push_back(value);
      first = false;
    } else {
      // Steps are counted from the previous message, not from aligned boundaries. At Minutes,
      // 10:00:00 to 10:00:59 is 0 steps (replace), and 10:00:59 to 10:02:30 is 91 seconds, which
      // is 1 step (append).
      const int64_t steps = (time - lastTime) / step;  // truncated toward zero
      if (steps <= 0) {
        series.back() = value;
      } else {
        // At Seconds a 3-step gap adds 2 copies of the previous value, then the new one.
        const int64_t copies = std::min(steps, kMaxGapSteps) - 1;
        series.insert(series.end(), static_cast<size_t>(copies), last);
        series.push_back(value);
      }
    }
    last = value;
    lastTime = time;
  }
  return series;
}

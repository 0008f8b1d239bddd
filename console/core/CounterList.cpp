/*
 * Keeps named counters in creation order, each with its history of running totals, plus a hash
 * index from name to position. Change creates a counter on first use and appends a total worked
 * out in unsigned 32-bit arithmetic, so overflow wraps.
 */
#include "console/core/CounterList.h"

bool TZRKCounterList::Create(std::u16string_view name) {
  std::u16string key(name);
  if (FIndex.count(key)) return false;
  FCounters.push_back({key, {}});
  // The index holds positions, not pointers, because push_back may move the counters.
  FIndex.emplace(std::move(key), FCounters.size() - 1);
  return true;
}

int32_t TZRKCounterList::Change(std::u16string_view name, std::u16string_view delta,
                                bool decrement, bool* created) {
  bool added = Create(name);
  if (created) *created = added;
  Counter& counter = FCounters[FIndex.find(std::u16string(name))->second];
  uint32_t last = counter.Totals.empty() ? 0u : static_cast<uint32_t>(counter.Totals.back());
  // An unreadable delta counts as 0 but still appends a total.
  uint32_t step = ParseDelta(delta).value_or(0u);
  // A negative delta wraps, so decrementing 5 by "-3" gives 8.
  uint32_t total = decrement ? last - step : last + step;
  counter.Totals.push_back(static_cast<int32_t>(total));
  return counter.Totals.back();
}

void TZRKCounterList::Clear() {
  FCounters.clear();
  FIndex.clear();
}

const TZRKCounterList::Counter* TZRKCounterList::Find(std::u16string_view name) const {
  auto found = FIndex.find(std::u16string(name));
  return found == FIndex.end() ? nullptr : &FCounters[found->second];
}

std::optional<uint32_t> TZRKCounterList::ParseDelta(std::u16string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  if (i == text.size()) return std::nullopt;
  uint32_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    value = value * 10u + static_cast<uint32_t>(text[i] - u'0');
  }
  return negative ? 0u - value : value;
}

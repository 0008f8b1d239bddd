/*
 * Keeps watch messages in two forms: every message is appended to the history, and its name either
 * adds a row, mapped to that row's index, or overwrites the title and message of the row already
 * holding that name. Clear drops rows and names; ClearAll also frees the history.
 */
#include "console/core/WatchList.h"

#include "logmsg/LogMessage.h"

TZRKWatchList::Change TZRKWatchList::Update(TZRKLogMessage* message) {
  FHistory.push_back(message);
  std::u16string name(message->MessageName());
  auto found = FRows.find(name);
  if (found == FRows.end()) {
    FEntries.push_back({message->Title(), message});
    FRows.emplace(std::move(name), FEntries.size() - 1);
    return {FEntries.size() - 1, true};
  }
  Entry& entry = FEntries[found->second];
  entry.Title = message->Title();
  entry.Message = message;
  return {found->second, false};
}

void TZRKWatchList::Clear() {
  FEntries.clear();
  FRows.clear();
}

void TZRKWatchList::ClearAll() {
  Clear();
  FHistory.clear();
  FHistory.shrink_to_fit();
}

long TZRKWatchList::IndexOf(std::u16string_view name) const {
  auto found = FRows.find(std::u16string(name));
  return found == FRows.end() ? -1 : static_cast<long>(found->second);
}

std::u16string_view TZRKWatchList::NamePart(std::u16string_view title) {
  // Splits at the first '=': "a=b=c" gives name "a" and value "b=c"; a title without '=' has an
  // empty name.
  size_t eq = title.find(u'=');
  return eq == std::u16string_view::npos ? std::u16string_view() : title.substr(0, eq);
}

std::u16string_view TZRKWatchList::ValuePart(std::u16string_view title) {
  size_t eq = title.find(u'=');
  return eq == std::u16string_view::npos ? title : title.substr(eq + 1);
}

// The current watch values and the history of every watch message.
//
// Each entry of the current list is one watch name with its latest message
// (the row of the Watches panel it shows); the history keeps one entry per
// watch message ever received, in arrival order (the watch graph reads it).
// Names are looked up through a hash. Messages are not owned: whoever frees
// them (the collector) empties the lists first.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TZRKLogMessage;

class TZRKWatchList {
 public:
  struct Entry {
    std::u16string Title;  // the latest message's title: name "=" value
    TZRKLogMessage* Message = nullptr;
  };
  // Where a watch message went: the row it updated or added.
  struct Change {
    size_t Row = 0;
    bool Added = false;
  };

  // Records message (a watch message) in the history and as the current
  // value of its name (MessageName, compared exactly).
  Change Update(TZRKLogMessage* message);
  // Empties the current values; the history stays.
  void Clear();
  // Empties the history as well (its messages are about to go).
  void ClearAll();

  size_t Count() const { return FEntries.size(); }
  const Entry& At(size_t row) const { return FEntries.at(row); }
  // Row of a name, or -1.
  long IndexOf(std::u16string_view name) const;
  // The name and value parts of an entry's title, as a message splits its
  // own (no "=": no name, the whole title as the value).
  static std::u16string_view NamePart(std::u16string_view title);
  static std::u16string_view ValuePart(std::u16string_view title);

  const std::vector<TZRKLogMessage*>& History() const { return FHistory; }

 private:
  std::vector<Entry> FEntries;
  std::unordered_map<std::u16string, size_t> FRows;
  std::vector<TZRKLogMessage*> FHistory;
};

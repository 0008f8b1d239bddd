// Traced method calls and the local values received while each was the
// innermost open call. Entry 0 is always the global context (no message).
// The entries own their value lists but not the messages; an entry is found
// by its "EnterMethod" message through a hash. Entries are kept side by side
// (a long session has tens of thousands) and never move once made; their
// value lists grow in arrays of the list's own slab, not one heap block each.
#pragma once
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "console/core/internal/ArraySlab.h"
#include "console/core/internal/PointerMap.h"
#include "foundation/Guid.h"

class TZRKLogMessage;

class TZRKLogMethodEntry {
 public:
  using Slab = ostro::console::ArraySlab<TZRKLogMessage*>;
  TZRKLogMethodEntry(const TZRKLogMessage* message, size_t index, Slab* slab)
      : FLogMessage(message), FIndex(index), FVariables(Values::allocator_type(slab)) {}
  // The message that opened the call; null for the global context.
  const TZRKLogMessage* LogMessage() const { return FLogMessage; }
  std::span<TZRKLogMessage* const> Variables() const { return FVariables; }
  void AddVariable(TZRKLogMessage* message) { FVariables.push_back(message); }
  // "Method: Global context" or "Method: " + the enter message's value.
  std::u16string Caption() const;
  // Its place in the list.
  size_t Index() const { return FIndex; }

 private:
  using Values = std::vector<TZRKLogMessage*, ostro::console::SlabAllocator<TZRKLogMessage*>>;
  const TZRKLogMessage* FLogMessage;
  size_t FIndex;
  Values FVariables;
};

class TZRKMethodEntryList {
 public:
  TZRKMethodEntryList() { Reset(); }
  TZRKMethodEntryList(const TZRKMethodEntryList&) = delete;
  TZRKMethodEntryList& operator=(const TZRKMethodEntryList&) = delete;
  // Frees every entry and puts the global context entry in.
  void Reset();
  TZRKLogMethodEntry* Add(const TZRKLogMessage* enterMessage);
  // The entry of an "EnterMethod" message (null: the global context); null
  // when there is none.
  TZRKLogMethodEntry* Find(const TZRKLogMessage* enterMessage) const;
  size_t Count() const { return FEntries.size(); }
  TZRKLogMethodEntry* At(size_t index) const {
    return const_cast<TZRKLogMethodEntry*>(&FEntries.at(index));
  }
  long IndexOf(const TZRKLogMethodEntry* entry) const;

  // Whether messages of this subtype are local values of the open call.
  static bool IsValueSubtype(const ostro::Guid& subtype);

 private:
  // Declared before the entries, so that it outlives their value lists.
  TZRKLogMethodEntry::Slab FSlab;
  std::deque<TZRKLogMethodEntry> FEntries;
  // Each message's first entry (a flat table: one entry per call is filed
  // as fast as calls arrive).
  ostro::console::PointerMap<TZRKLogMessage, TZRKLogMethodEntry> FIndex;
  // The last entry found: the values of one call come one after another.
  mutable const TZRKLogMessage* FLastFound = nullptr;
  mutable TZRKLogMethodEntry* FLastEntry = nullptr;
};

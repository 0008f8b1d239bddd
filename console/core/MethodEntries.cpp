/*
 * Builds and searches the list of method entries. Reset empties the list and puts back entry 0,
 * the global context. Add appends an entry and files it in the hash only when its message has none
 * yet. Find answers from a one-entry cache before asking the hash. IndexOf accepts an entry only
 * if it sits at its own index.
 */
#include "console/core/MethodEntries.h"

#include <algorithm>
#include <array>

#include "logmsg/LogMessage.h"
#include "logmsg/Subtypes.h"

std::u16string TZRKLogMethodEntry::Caption() const {
  if (!FLogMessage) return u"Method: Global context";
  return u"Method: " + std::u16string(FLogMessage->MessageValue());
}

void TZRKMethodEntryList::Reset() {
  // The entries go before the slab is released, since their value lists live in the slab.
  FEntries.clear();
  FSlab.Release();
  FIndex.Clear();
  // The cached entry is being freed, so the cache must not outlive it.
  FLastFound = nullptr;
  FLastEntry = nullptr;
  FEntries.emplace_back(nullptr, 0, &FSlab);
}

TZRKLogMethodEntry* TZRKMethodEntryList::Add(const TZRKLogMessage* enterMessage) {
  FEntries.emplace_back(enterMessage, FEntries.size(), &FSlab);
  // The first entry of a message is the one found, as a scan would find it.
  try {
    if (enterMessage && !FIndex.Find(enterMessage)) FIndex.Set(enterMessage, &FEntries.back());
  } catch (...) {
    // If filing the entry throws, the new entry is removed again, so the list and the hash stay in
    // step before the exception goes on.
    FEntries.pop_back();
    throw;
  }
  return &FEntries.back();
}

TZRKLogMethodEntry* TZRKMethodEntryList::Find(const TZRKLogMessage* enterMessage) const {
  // A null message means the global context, entry 0, with no hash look-up.
  if (!enterMessage) return At(0);
  // A miss leaves the cache as it was; only a hit replaces it.
  if (enterMessage == FLastFound) return FLastEntry;
  TZRKLogMethodEntry* entry = FIndex.Find(enterMessage);
  if (!entry) return nullptr;
  FLastFound = enterMessage;
  FLastEntry = entry;
  return entry;
}

long TZRKMethodEntryList::IndexOf(const TZRKLogMethodEntry* entry) const {
  if (!entry) return -1;
  // An entry of this list names its place; anything else is not found.
  const size_t index = entry->Index();
  // The address check rejects an entry of another list whose index falls in range, such as entry 5
  // of another list when this one has ten.
  return index < FEntries.size() && &FEntries[index] == entry ? static_cast<long>(index) : -1;
}

bool TZRKMethodEntryList::IsValueSubtype(const ostro::Guid& subtype) {
  static const std::array<ostro::Guid, 22> kValues = {
      SubtypeNumber,      SubtypeDateTime,  SubtypeObject,        SubtypeString,  SubtypeSourceCode,
      SubtypeReserved,    SubtypeGraphic,   SubtypeWarning,       SubtypeError,   SubtypeFatal,
      SubtypeInformation, SubtypeException, SubtypeBinary,        SubtypeControl, SubtypeFlow,
      SubtypeTimeMark,    SubtypeCurrency,  SubtypeWindowMessage, SubtypePoint,   SubtypeRect,
      SubtypePointer,     SubtypeBoolean};
  return std::find(kValues.begin(), kValues.end(), subtype) != kValues.end();
}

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
  FEntries.clear();
  FIndex.clear();
  FLastFound = nullptr;
  FLastEntry = nullptr;
  FEntries.emplace_back(nullptr);
}

TZRKLogMethodEntry* TZRKMethodEntryList::Add(const TZRKLogMessage* enterMessage) {
  FEntries.emplace_back(enterMessage);
  // The first entry of a message is the one found, as a scan would find it.
  try {
    FIndex.emplace(enterMessage, FEntries.size() - 1);
  } catch (...) {
    FEntries.pop_back();
    throw;
  }
  return &FEntries.back();
}

TZRKLogMethodEntry* TZRKMethodEntryList::Find(const TZRKLogMessage* enterMessage) const {
  if (!enterMessage) return At(0);
  if (enterMessage == FLastFound) return FLastEntry;
  auto found = FIndex.find(enterMessage);
  if (found == FIndex.end()) return nullptr;
  FLastFound = enterMessage;
  FLastEntry = At(found->second);
  return FLastEntry;
}

long TZRKMethodEntryList::IndexOf(const TZRKLogMethodEntry* entry) const {
  if (entry && !entry->LogMessage()) return &FEntries.front() == entry ? 0 : -1;
  if (entry) {
    auto found = FIndex.find(entry->LogMessage());
    if (found != FIndex.end() && &FEntries[found->second] == entry)
      return static_cast<long>(found->second);
  }
  for (size_t i = 0; i < FEntries.size(); ++i)
    if (&FEntries[i] == entry) return static_cast<long>(i);
  return -1;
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

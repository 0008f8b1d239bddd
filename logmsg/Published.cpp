/*
 * Maps an ordinal to its identifier, or to decimal text when out of range.
 */
#include "logmsg/Published.h"

std::u16string TZRKEnumType::IdentifierOf(int64_t value) const {
  if (value >= 0 && static_cast<uint64_t>(value) < Identifiers.size())
    return Identifiers[static_cast<size_t>(value)];
  std::string s = std::to_string(value);
  return std::u16string(s.begin(), s.end());
}

/*
 * Join words carry no data, so Assign only checks the source's type, and AsString prints the word.
 */
#include "views/JoinMethod.h"

#include "views/FilterErrors.h"

void TZRKJoinMethod::Assign(const TZRKBasePersistent& source) {
  if (!dynamic_cast<const TZRKJoinMethod*>(&source))
    throw EPropertyError("Cannot assign a condition to a join word");
}

std::u16string TZRKJoinMethod::AsString() const {
  // Any value other than jmtAND prints "OR".
  return GetJoinMethod() == jmtAND ? u"AND" : u"OR";
}

// The base of the objects a filter chain holds and writes in its text form.
#pragma once

#include <string>

class TZRKBasePersistent {
 public:
  virtual ~TZRKBasePersistent() = default;
  // Copies the state that `source` shares with this object; a source of an
  // unrelated class raises EPropertyError.
  virtual void Assign(const TZRKBasePersistent& source) = 0;
  // The object's piece of the chain's text form.
  virtual std::u16string AsString() const = 0;
};

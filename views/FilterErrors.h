// The exceptions filter chains raise.
#pragma once

#include <stdexcept>
#include <string>

// A condition or chain was asked for something its property or kind does not
// allow ("Operation is not available", a value the text form cannot carry).
class EPropertyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An index outside the chain.
class ERangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

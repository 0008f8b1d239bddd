// The errors the plug-in framework raises on its own side of the boundary
// (never across it).
#pragma once

#include <stdexcept>

#include "views/FilterErrors.h"  // ERangeError

class EInvalidOp : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class EParserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

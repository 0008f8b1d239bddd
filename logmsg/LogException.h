#pragma once

#include <stdexcept>
#include <string>

// The exception every operation of the message library raises.
class EZRKLogException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

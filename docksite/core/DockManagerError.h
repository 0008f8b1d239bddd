#pragma once

#include <stdexcept>

// The exception the dock manager raises when a layout cannot be read.
class EZRKDockManager : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

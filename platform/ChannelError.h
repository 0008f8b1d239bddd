// The failure of the local message channel: a window that cannot register, a
// runtime folder that is not safe to use.
#pragma once

#include <stdexcept>

namespace ostro::platform {

class ChannelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ostro::platform

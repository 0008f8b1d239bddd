// Reference counting shared by the framework's implementation classes. An
// object starts with no reference and frees itself when the last one goes,
// so whoever creates one takes a TZRKRef to it at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "plugins/core/PluginInterfaces.h"

class TZRKInterfaced {
 public:
  TZRKInterfaced() = default;
  TZRKInterfaced(const TZRKInterfaced&) = delete;
  TZRKInterfaced& operator=(const TZRKInterfaced&) = delete;
  virtual ~TZRKInterfaced() = default;

 protected:
  uint32_t DoAddRef() { return ++FRefCount; }
  uint32_t DoRelease() {
    uint32_t n = --FRefCount;
    if (n == 0) delete this;
    return n;
  }

 private:
  std::atomic<uint32_t> FRefCount{0};
};

#define ZRK_IMPLEMENT_REFCOUNT  \
  uint32_t AddRef() override {  \
    return DoAddRef();          \
  }                             \
  uint32_t Release() override { \
    return DoRelease();         \
  }

namespace ostro::plugins {
// ASCII upper case, as names of actions and parameters are stored.
std::u16string UpperCase(std::u16string_view s);
// Equal without regard to ASCII case.
bool SameText(std::u16string_view a, std::u16string_view b);
}  // namespace ostro::plugins

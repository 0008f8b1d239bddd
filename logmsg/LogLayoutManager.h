// The registry of layout classes. GlobalLayoutManager() is the library-wide
// one, with the binary and the pattern layout registered.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "logmsg/LogCustomLayout.h"

struct TZRKLogLayoutClass {
  std::u16string name;
  std::function<std::unique_ptr<TZRKLogCustomLayout>()> create;
};

template <class T>
TZRKLogLayoutClass MakeLayoutClass() {
  return {T::ClassName(), [] { return std::make_unique<T>(); }};
}

class TZRKLogLayoutManager {
 public:
  // Throws EZRKLogException "Transport %s is already registered" (the
  // registry's historical text) when a layout of that type name is registered.
  void RegisterLayoutClass(TZRKLogLayoutClass cls);
  // The class registered under exactly this name, or null.
  const TZRKLogLayoutClass* FindLayoutClass(std::u16string_view name) const;
  // A new layout of that type, or null when none is registered.
  std::unique_ptr<TZRKLogCustomLayout> CreateLayout(std::u16string_view name) const;
  std::vector<std::u16string> LayoutNames() const;

 private:
  friend TZRKLogLayoutManager& GlobalLayoutManager();
  // The global registry's lock is held around fork() like the library's others.
  void AddToForkGuard();

  mutable std::mutex FLock;
  std::vector<TZRKLogLayoutClass> FClasses;
};

TZRKLogLayoutManager& GlobalLayoutManager();

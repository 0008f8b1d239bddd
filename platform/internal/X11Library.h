// libX11, loaded at run time so that programs start (and fail clearly) on a
// machine without it. Each user looks up the entry points it needs.
#pragma once

#include <dlfcn.h>

#include <mutex>

namespace ostro::platform::x11 {

// The library's handle, opened once; null when it is not installed.
inline void* Library() {
  static void* const handle = [] {
    void* h = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    return h ? h : dlopen("libX11.so", RTLD_NOW | RTLD_LOCAL);
  }();
  return handle;
}

// Sets f to the entry point called name; false when the library lacks it.
template <typename F>
bool Bind(void* handle, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(handle, name));
  return f != nullptr;
}

// Xlib's error handler is process-wide: whoever swaps it in for a while holds
// this lock, so two users never restore each other's handler.
inline std::mutex& ErrorHandlerLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace ostro::platform::x11

// An owning reference to a COM-style interface: AddRef when taken, Release
// when dropped.
#pragma once

#include <utility>

template <class T>
class TZRKRef {
 public:
  TZRKRef() = default;
  // Takes a new reference of its own.
  TZRKRef(T* p) : FPtr(p) {  // NOLINT(google-explicit-constructor)
    if (FPtr) FPtr->AddRef();
  }
  // Takes over a reference someone handed out (a returned interface).
  static TZRKRef Adopt(T* p) {
    TZRKRef r;
    r.FPtr = p;
    return r;
  }
  TZRKRef(const TZRKRef& o) : TZRKRef(o.FPtr) {}
  TZRKRef(TZRKRef&& o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) {}
  TZRKRef& operator=(TZRKRef o) noexcept {
    std::swap(FPtr, o.FPtr);
    return *this;
  }
  ~TZRKRef() { Reset(); }

  void Reset() {
    if (T* p = std::exchange(FPtr, nullptr)) p->Release();
  }
  // For out arguments: drops the current reference first.
  T** Out() {
    Reset();
    return &FPtr;
  }
  // Hands the reference to the caller.
  T* Detach() { return std::exchange(FPtr, nullptr); }
  T* Get() const { return FPtr; }
  T* operator->() const { return FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }

 private:
  T* FPtr = nullptr;
};

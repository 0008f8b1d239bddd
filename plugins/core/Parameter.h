// A typed value of an action: its input parameters and its result.
#pragma once

#include <cstring>
#include <string>

#include "plugins/core/Interfaced.h"

// The value block GetValue hands out and SetValue copies: the stored value
// in Bytes (read as the type asked for: bool, int32, long double, int64, a
// pointer, a ZRKArray, a GUID...) and, for texts, a zero-terminated copy.
struct TZRKParameterValue {
  // Sixteen aligned bytes hold every non-text value; the static_assert in Put rejects any larger
  // type.
  alignas(16) unsigned char Bytes[16];
  // Null except after a text was stored; it then points into the owning parameter's FText.
  const char16_t* String;
};

// Holds one value in FValue whatever FType says. Each SetAs* overwrites the whole block, and each
// GetAs* reinterprets its bytes. Reading with a type other than the one written therefore gives
// those bytes, not a conversion.
class TZRKParameter final : public TZRKInterfaced, public IZRKParameter {
 public:
  explicit TZRKParameter(std::u16string_view name = {});

  ZRKResult QueryInterface(const ostro::Guid& iid, void** object) override;
  ZRK_IMPLEMENT_REFCOUNT

  ZRKResult GetValue(const void** value) override;
  TZRKParameterType GetParameterType() override { return FType; }
  ZRKResult SetValue(const void* value) override;
  // Only records the type; the stored value is neither converted nor cleared.
  void SetParameterType(TZRKParameterType type) override { FType = type; }
  bool GetIsOptional() override { return FIsOptional; }
  ZRKBStr GetName() override;
  void SetIsOptional(bool optional) override { FIsOptional = optional; }

  void SetAsBoolean(bool v) override { Put(v); }
  void SetAsInteger(int32_t v) override { Put(v); }
  // Stored widened to long double, so GetAsReal gives back exactly the double that was set.
  void SetAsReal(double v) override { Put(static_cast<long double>(v)); }
  void SetAsString(const char16_t* v) override;
  void SetAsCurrency(int64_t v) override { Put(v); }
  void SetAsSmallInt(int16_t v) override { Put(v); }
  void SetAsWord(uint16_t v) override { Put(v); }
  void SetAsLongWord(uint32_t v) override { Put(v); }
  void SetAsInt64(int64_t v) override { Put(v); }
  void SetAsObject(void* v) override { Put(v); }
  void SetAsPointer(void* v) override { Put(v); }
  void SetAsByteDynArray(ZRKArray v) override { Put(v); }
  void SetAsIntegerDynArray(ZRKArray v) override { Put(v); }
  void SetAsWordDynArray(ZRKArray v) override { Put(v); }
  void SetAsInt64DynArray(ZRKArray v) override { Put(v); }
  void SetAsWideStringDynArray(ZRKArray v) override { Put(v); }
  void SetAsLongWordDynArray(ZRKArray v) override { Put(v); }
  void SetAsDoubleDynArray(ZRKArray v) override { Put(v); }
  void SetAsBooleanDynArray(ZRKArray v) override { Put(v); }
  void SetAsGUID(const ostro::Guid& v) override { Put(v); }

  // No getter consults FType or checks whether a text was stored.
  bool GetAsBoolean() override { return Take<bool>(); }
  int32_t GetAsInteger() override { return Take<int32_t>(); }
  double GetAsReal() override { return static_cast<double>(Take<long double>()); }
  ZRKBStr GetAsString() override;
  int64_t GetAsCurrency() override { return Take<int64_t>(); }
  int16_t GetAsSmallInt() override { return Take<int16_t>(); }
  uint16_t GetAsWord() override { return Take<uint16_t>(); }
  uint32_t GetAsLongWord() override { return Take<uint32_t>(); }
  int64_t GetAsInt64() override { return Take<int64_t>(); }
  void* GetAsObject() override { return Take<void*>(); }
  void* GetAsPointer() override { return Take<void*>(); }
  ZRKArray GetAsByteDynArray() override { return Take<ZRKArray>(); }
  ZRKArray GetAsIntegerDynArray() override { return Take<ZRKArray>(); }
  ZRKArray GetAsWordDynArray() override { return Take<ZRKArray>(); }
  ZRKArray GetAsInt64DynArray() override { return Take<ZRKArray>(); }
  ZRKArray GetAsWideStringDynArray() override { return Take<ZRKArray>(); }
  ZRKArray GetAsLongWordDynArray() override { return Take<ZRKArray>(); }
  ZRKArray GetAsDoubleDynArray() override { return Take<ZRKArray>(); }
  ZRKArray GetAsBooleanDynArray() override { return Take<ZRKArray>(); }
  ostro::Guid GetAsGUID() override { return Take<ostro::Guid>(); }

  // Stored upper-cased.
  const std::u16string& Name() const { return FName; }

 private:
  // Zeroes the block and drops the text before copying. String thus becomes null, so GetAsString
  // answers null, and the bytes beyond sizeof(T) read as zero. For example, after SetAsSmallInt
  // the upper 14 bytes are zero.
  template <class T>
  void Put(const T& v) {
    static_assert(sizeof(T) <= sizeof(FValue.Bytes));
    FText.clear();
    FValue = {};
    std::memcpy(FValue.Bytes, &v, sizeof(T));
  }
  // memcpy rather than a cast keeps reads clear of alignment and aliasing rules; T must be
  // trivially copyable.
  template <class T>
  T Take() const {
    T v;
    std::memcpy(&v, FValue.Bytes, sizeof(T));
    return v;
  }

  TZRKParameterValue FValue{};
  std::u16string FText;  // the copy FValue.String points to
  // A new parameter reads as an integer until told otherwise.
  TZRKParameterType FType = ptInteger;
  bool FIsOptional = false;
  // Set once by the constructor, already upper-cased.
  std::u16string FName;
};

// The basic types of the plug-in binary interface: result codes, parameter
// types, the counted strings that cross between the console and a module, and
// the record a module's factory receives from the console.
//
// Strings cross as counted UTF-16 texts (ZRKBStr): a 32-bit byte count lies
// just before the first code unit and a zero unit follows the last. Only the
// console allocates and frees them, through the functions it hands every
// module in ZRKHostApplication::Strings, so memory always goes back to the
// allocator it came from. A null ZRKBStr is the empty text.
//
// Ownership rules, as for any COM-style interface:
//   - a text passed into an operation stays the caller's;
//   - a text returned by an operation is the caller's to free (ZRKFreeString);
//   - an interface returned by an operation (or through an out argument)
//     carries one reference for the caller, who releases it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Guid.h"

using ZRKResult = int32_t;

inline constexpr ZRKResult S_OK = 0;
inline constexpr ZRKResult S_FALSE = 1;
inline constexpr ZRKResult E_UNEXPECTED = static_cast<int32_t>(0x8000FFFF);
inline constexpr ZRKResult E_FAIL = static_cast<int32_t>(0x80004005);
inline constexpr ZRKResult E_INVALIDARG = static_cast<int32_t>(0x80070057);
inline constexpr ZRKResult E_NOINTERFACE = static_cast<int32_t>(0x80004002);
inline constexpr ZRKResult E_POINTER = static_cast<int32_t>(0x80004003);

enum TZRKParameterType : uint8_t {
  ptBoolean = 0,
  ptInteger = 1,
  ptReal = 2,
  ptString = 3,
  ptCurrency = 4,
  ptSmallInt = 5,
  ptWord = 6,
  ptLongWord = 7,
  ptInt64 = 8,
  ptObject = 9,
  ptPointer = 10,
  ptDynArray = 11,
  ptDateTime = 12,
  ptGUID = 13,
};

using ZRKBStr = char16_t*;

struct ZRKStringFunctions {
  uint32_t Size;  // sizeof(ZRKStringFunctions)
  // A new counted text holding length code units of text (text may be null
  // when length is 0); null when memory runs out.
  ZRKBStr (*Alloc)(const char16_t* text, uint32_t length) noexcept;
  void (*Free)(ZRKBStr text) noexcept;
};

// A reference to an array that a parameter stores without owning it.
struct ZRKArray {
  const void* Data;
  int32_t Count;
};

// The console's own allocator; modules get it through ZRKHostApplication.
const ZRKStringFunctions* ZRKHostStringFunctions();
// The functions this side allocates with: the console's own, or in a module
// the ones the console handed over when the module's factory ran.
const ZRKStringFunctions* ZRKStrings();
void ZRKInstallStringFunctions(const ZRKStringFunctions* functions);

ZRKBStr ZRKAllocString(std::u16string_view text);
void ZRKFreeString(ZRKBStr text);
// Code units of a counted text (0 for null).
uint32_t ZRKStringLength(const char16_t* text);
std::u16string_view ZRKStringView(const char16_t* text);

// Owns one counted text and frees it on destruction.
class TZRKBStr {
 public:
  TZRKBStr() = default;
  explicit TZRKBStr(std::u16string_view text) : FText(ZRKAllocString(text)) {}
  static TZRKBStr Adopt(ZRKBStr text) {
    TZRKBStr s;
    s.FText = text;
    return s;
  }
  TZRKBStr(TZRKBStr&& o) noexcept : FText(o.FText) { o.FText = nullptr; }
  TZRKBStr& operator=(TZRKBStr&& o) noexcept {
    if (this != &o) {
      ZRKFreeString(FText);
      FText = o.FText;
      o.FText = nullptr;
    }
    return *this;
  }
  TZRKBStr(const TZRKBStr&) = delete;
  TZRKBStr& operator=(const TZRKBStr&) = delete;
  ~TZRKBStr() { ZRKFreeString(FText); }

  const char16_t* Get() const { return FText; }
  std::u16string_view View() const { return ZRKStringView(FText); }
  std::u16string Str() const { return std::u16string(View()); }

 private:
  ZRKBStr FText = nullptr;
};

// What a module's factory receives as the application object.
struct ZRKHostApplication {
  uint32_t Size;        // sizeof(ZRKHostApplication)
  uint32_t AbiVersion;  // the console's ZRKPluginAbiVersion
  const ZRKStringFunctions* Strings;
  void* ToolkitApplication;  // the QApplication of the console, or null
};

// The binary interface's version: a revision of the interfaces in the high
// half and the Qt major and minor version the forms are built with below it.
inline constexpr uint32_t ZRKPluginInterfaceRevision = 1;
constexpr uint32_t ZRKMakeAbiVersion(uint32_t revision, uint32_t qtMajor, uint32_t qtMinor) {
  return (revision << 16) | ((qtMajor & 0xFF) << 8) | (qtMinor & 0xFF);
}
// "revision 1, Qt 6.4"
std::string ZRKDescribeAbiVersion(uint32_t version);

// The names a module exports.
inline constexpr const char* ZRKFactoryName = "GetZRKPlugin";
inline constexpr const char* ZRKFactoryAltName = "_GetZRKPlugin";
inline constexpr const char* ZRKAbiVersionName = "ZRKPluginAbiVersion";

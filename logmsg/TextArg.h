// TZRKTextArg: how the producer operations take text. UTF-16 text is used as
// it is; 8-bit text (char, std::string) is read as UTF-8. The argument only
// lives for the call it is passed to.
#pragma once

#include "logmsg/RequiresCxx20.h"

#include <string>
#include <string_view>

#include "foundation/Utf.h"

class TZRKTextArg {
 public:
  TZRKTextArg(const char16_t* s) : FView(s ? std::u16string_view(s) : std::u16string_view()) {}
  TZRKTextArg(std::u16string_view s) : FView(s) {}
  TZRKTextArg(const std::u16string& s) : FView(s) {}
  TZRKTextArg(const char* s)
      : FOwned(s ? ostro::Utf8ToUtf16Lossy(s) : std::u16string()), FView(FOwned) {}
  TZRKTextArg(std::string_view s) : FOwned(ostro::Utf8ToUtf16Lossy(s)), FView(FOwned) {}
  TZRKTextArg(const std::string& s) : FOwned(ostro::Utf8ToUtf16Lossy(s)), FView(FOwned) {}
  TZRKTextArg(const TZRKTextArg&) = delete;
  TZRKTextArg& operator=(const TZRKTextArg&) = delete;

  std::u16string_view View() const { return FView; }
  operator std::u16string_view() const { return FView; }

 private:
  std::u16string FOwned;
  std::u16string_view FView;
};

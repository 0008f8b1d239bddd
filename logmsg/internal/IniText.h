// Ini text as the payloads carry it: "[section]" lines, "key=value" lines in
// the order written, an empty line after each section, CR LF everywhere, in
// the producer's code page.
#pragma once

#include <string>
#include <string_view>

#include "logmsg/RegionalFormats.h"

namespace ostro::logmsg {

class IniText {
 public:
  void Section(std::u16string_view name) {
    if (open_) text_ += u"\r\n";
    text_ += u"[";
    text_ += name;
    text_ += u"]\r\n";
    open_ = true;
  }
  void Key(std::u16string_view key, std::u16string_view value) {
    text_ += key;
    text_ += u"=";
    text_ += value;
    text_ += u"\r\n";
  }
  void Key(std::u16string_view key, long long value) {
    std::string v = std::to_string(value);
    Key(key, std::u16string(v.begin(), v.end()));
  }
  // The finished text, with the last section's empty line.
  std::string Bytes() const { return regional::ToCodePage(open_ ? text_ + u"\r\n" : text_); }

 private:
  std::u16string text_;
  bool open_ = false;
};

}  // namespace ostro::logmsg

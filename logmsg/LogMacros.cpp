/*
 * Builds the position strings for the logging macros. The file part keeps only what follows the
 * last '/', and every '=' in either part becomes '_'.
 */
#include "logmsg/LogMacros.h"

#include <cstring>

#include "foundation/Utf.h"

namespace ostro::logmsg {
namespace {

std::u16string FunctionName(const char* function) {
  // A null function pointer becomes an empty name.
  std::u16string name = ostro::Utf8ToUtf16Lossy(function ? function : "");
  for (char16_t& c : name)
    if (c == u'=') c = u'_';
  return name;
}

std::u16string FileAndLine(const char* file, int line) {
  const char* base = file ? std::strrchr(file, '/') : nullptr;
  std::u16string out = ostro::Utf8ToUtf16Lossy(base ? base + 1 : file ? file : "");
  for (char16_t& c : out)
    if (c == u'=') c = u'_';
  // The digits are ASCII, so appending the chars widens each one into a char16_t unchanged.
  std::string digits = std::to_string(line);
  out += u':';
  out.append(digits.begin(), digits.end());
  return out;
}

}  // namespace

std::u16string SourcePlace(const char* file, int line, const char* function) {
  return FileAndLine(file, line) + u" " + FunctionName(function);
}

std::u16string MethodPlace(const char* function, const char* file, int line) {
  return FunctionName(function) + u" (" + FileAndLine(file, line) + u")";
}

}  // namespace ostro::logmsg

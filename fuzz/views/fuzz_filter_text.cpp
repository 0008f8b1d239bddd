// The filter chain's text-form reader: read any text, write it again, read
// that back, and test a few messages against both chains. Regular-expression
// and GUID errors are expected outcomes. The form written must read back as
// the same form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/Guid.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "views/FilterController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  const std::u16string text =
      ostro::Utf8ToUtf16Lossy(std::string_view(reinterpret_cast<const char*>(data), size));
  TZRKFilterController chain;
  try {
    chain.SetAsString(text);
  } catch (const ostro::ConvertError&) {
  }
  const std::u16string written = chain.AsString();
  TZRKFilterController back;
  back.SetAsString(written);
  if (back.AsString() != written) __builtin_trap();

  TZRKLogMessage m;
  m.SetTitle(u"Error: connection 42 failed");
  m.SetAppName(u"Demo");
  m.SetProcessId(100);
  m.SetMessageType(mtDataMessage);
  try {
    bool a = chain.IsObjectAvailable(m);
    bool b = back.IsObjectAvailable(m);
    if (a != b) __builtin_trap();
  } catch (const EZRKRegExprError&) {
  }
  return 0;
}

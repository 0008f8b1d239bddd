// Feeds arbitrary text to the transports' and layouts' parameter readers and
// to the pattern expander. Whatever a reader accepts must write back a text
// that reads back to the same settings.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/Utf.h"
#include "logmsg/LogException.h"
#include "logmsg/LogFileTransport.h"
#include "logmsg/LogMessage.h"
#include "logmsg/LogPatternLayout.h"
#include "logmsg/WMCopyDataTransport.h"

namespace {

template <class T>
void RoundTrip(std::u16string_view text) {
  T first;
  try {
    first.SetParameters(text);
  } catch (const EZRKLogException&) {
    return;
  }
  std::u16string written = first.GetParameters();
  T second;
  second.SetParameters(written);  // must not throw
  if (second.GetParameters() != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text =
      ostro::Utf8ToUtf16Lossy(std::string_view(reinterpret_cast<const char*>(data), size));
  RoundTrip<TZRKLogFileTransport>(text);
  RoundTrip<TZRKWMCopyDataTransport>(text);
  RoundTrip<TZRKLogPatternLayout>(text);

  TZRKLogMessage message;
  message.SetTitle(u"a=b");
  message.SetLogLevel(1000);
  TZRKLogPatternLayout layout;
  layout.SetPattern(text);
  std::u16string line = layout.GetMessageAsText(message);
  if (line.size() < 2 || line.compare(line.size() - 2, 2, u"\r\n") != 0) std::abort();
  return 0;
}

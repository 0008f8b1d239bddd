// Colour texts from arbitrary bytes (UTF-8): a text that reads must write a
// text that reads to the same colour and is written the same again, and its
// value must evaluate. A text that does not read leaves the colour alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dockstyles/core/ColorValue.h"
#include "dockstyles/core/DockStyleErrors.h"
#include "foundation/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text =
      ostro::Utf8ToUtf16Lossy(std::string_view(reinterpret_cast<const char*>(data), size));
  for (TZRKColorFormat format : {TZRKColorFormat{true, false}, TZRKColorFormat{false, true}}) {
    TZRKColor color(0x00123456);
    try {
      color.SetAsString(format, text);
    } catch (const EZRKValueSyntax&) {
      if (color.Simple() != 0x00123456 || !color.ByteCode().empty()) std::abort();
      continue;
    }
    const std::u16string written = color.GetAsString(format);
    TZRKColor again;
    try {
      again.SetAsString(format, written);
    } catch (const EZRKValueSyntax&) {
      std::abort();  // what we write must read
    }
    if (!again.IsEqualTo(color) || again.GetAsString(format) != written) std::abort();
    (void)color.Value();
    (void)color.RgbValue();
  }
  return 0;
}

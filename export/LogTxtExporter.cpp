/*
 * Builds each message's line in a reused UTF-16 buffer, with fields joined by the settings'
 * separator and none after the last. It then replaces unpaired surrogates and appends the line to
 * the output buffer as UTF-8.
 */
#include "export/LogTxtExporter.h"

#include "export/internal/ExportFields.h"
#include "foundation/Utf.h"

using namespace ostro::exporting;

// Writes the field unchanged; a derived format can override this to change how every field
// appears.
void TZRKLogTxtExporter::AppendField(std::u16string_view field, std::u16string& line) const {
  line += field;
}

void TZRKLogTxtExporter::Export(const TZRKLogMessage& message) {
  const std::u16string& sep = ExportSettings().Separator();
  FLine.clear();
  auto field = [&](std::u16string_view text, bool last = false) {
    AppendField(text, FLine);
    if (!last) FLine += sep;
  };
  field(message.Title());
  field(message.ComputerName());
  field(message.UserName());
  field(message.AppName());
  FField.clear();
  AppendHex(message.ProcessId(), 8, FField);
  field(FField);
  FField.clear();
  AppendHex(message.ThreadId(), 8, FField);
  field(FField);
  FField.clear();
  AppendDateTime(message.DateTimeSent(), FField);
  field(FField);
  FField.clear();
  AppendDateTime(message.DateTimeReceived(), FField);
  field(FField, true);
  FLine += u"\r\n";
  // The 8-bit code page is UTF-8 (logmsg/RegionalFormats.h); an unpaired
  // surrogate becomes U+FFFD instead of cutting the line.
  for (char16_t& c : FLine)
    if (c >= 0xD800 && c <= 0xDFFF) {
      // The index comes from the unit's address because the range loop gives only a reference; an
      // unpaired unit, as in a, D800, b, makes the line a, FFFD, b.
      const size_t i = static_cast<size_t>(&c - FLine.data());
      const bool paired =
          c <= 0xDBFF ? i + 1 < FLine.size() && FLine[i + 1] >= 0xDC00 && FLine[i + 1] <= 0xDFFF
                      : i > 0 && FLine[i - 1] >= 0xD800 && FLine[i - 1] <= 0xDBFF;
      if (!paired) c = u'\uFFFD';
    }
  ostro::AppendUtf16AsUtf8(FLine, OutBuffer());
}

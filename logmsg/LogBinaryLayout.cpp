/*
 * Encodes each message through its own SaveToStream and builds the fixed header; an encoding
 * failure yields empty bytes instead of an exception.
 */
#include "logmsg/LogBinaryLayout.h"

#include "foundation/Stream.h"
#include "logmsg/LogMessage.h"

TZRKBytes TZRKLogBinaryLayout::GetMessageAsBinary(const TZRKLogMessage& message) {
  ostro::MemoryStream out;
  try {
    message.SaveToStream(out);
  } catch (const EZRKLogException&) {
    return {};
  }
  return out.TakeBytes();
}

TZRKBytes TZRKLogBinaryLayout::GetHeaderAsBinary() {
  TZRKBytes header = {'Z', 'R', 'K', 'L', 'O', 'G'};
  // The six tag bytes are padded with zeros to 18, leaving three 32-bit zero fields.
  header.resize(18, 0);
  return header;
}

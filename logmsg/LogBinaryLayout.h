// The binary layout: a file in the log-stream form with a count of 0 and no
// compression, i.e. the 18-byte header followed by the plain message
// encodings. No parameters, no footer.
#pragma once

#include "logmsg/LogCustomLayout.h"

class TZRKLogBinaryLayout : public TZRKLogCustomBinaryLayout {
 public:
  static std::u16string ClassName() { return u"zrk_binary_layout"; }
  std::u16string GetName() const override { return ClassName(); }

  // The message encoding; empty when the message cannot be encoded.
  TZRKBytes GetMessageAsBinary(const TZRKLogMessage& message) override;
  // "ZRKLOG" and three 32-bit zeros.
  TZRKBytes GetHeaderAsBinary() override;
  TZRKBytes GetFooterAsBinary() override { return {}; }
};

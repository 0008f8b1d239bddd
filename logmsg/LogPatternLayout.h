// The pattern layout: one line of text per message, made from a pattern with
// "%" tokens (names compared without regard to case):
//   %datetime     the time sent, date and time (time left out at midnight)
//   %processid    the process id, 8 upper-case hexadecimal digits
//   %threadid     the thread id, likewise
//   %host %user %application %title   the message's fields
//   %level        the name of the registered level with the message's value
// A token is the letters after "%"; an unknown token, including a bare "%",
// is written as it stands. Each line ends with CR LF. Parameters: "Pattern",
// "Indent" (a flag, kept in the parameters only) and "Encoding": the bytes of
// the lines, "UTF-16LE" (the default: UTF-16 little-endian without a
// byte-order mark) or "UTF-8" (no byte-order mark either); the line is
// written to the parameter text only when it is not the default.
#pragma once

#include <functional>

#include "logmsg/LogCustomLayout.h"

class TZRKLogPatternLayout : public TZRKLogCustomTextLayout {
 public:
  // Gives the name of the registered level with a value, empty when none.
  using LevelNameLookup = std::function<std::u16string(uint32_t)>;

  static std::u16string ClassName() { return u"zrk_patterned_layout"; }
  std::u16string GetName() const override { return ClassName(); }

  // Throws EZRKLogException "Parameters %s are incorrect" when Indent is not a
  // number or Encoding is neither; the layout is then unchanged.
  void SetParameters(std::u16string_view text) override;
  // "Pattern=" pattern, CR LF, "Indent=" 0 or 1 (then CR LF, "Encoding=UTF-8"
  // for UTF-8 files).
  std::u16string GetParameters() const override;

  bool Utf8() const { return FUtf8; }
  void SetUtf8(bool utf8) { FUtf8 = utf8; }
  // The line in the layout's encoding.
  TZRKBytes GetMessageAsBinary(const TZRKLogMessage& message) override;

  const std::u16string& Pattern() const { return FPattern; }
  void SetPattern(std::u16string pattern) { FPattern = std::move(pattern); }
  bool Indent() const { return FIndent; }
  void SetIndent(bool indent) { FIndent = indent; }

  std::u16string GetMessageAsText(const TZRKLogMessage& message) override;
  std::u16string GetHeaderAsText() override { return {}; }
  std::u16string GetFooterAsText() override { return {}; }

  // The pattern expanded for one message, without the line end.
  std::u16string Expand(const TZRKLogMessage& message) const;

  // Where %level looks names up. The manager installs its own lookup when it
  // starts; until then (and after SetLevelNameLookup(nullptr)) the eight
  // predefined levels are used. Returns the lookup it replaces (empty for the
  // default). Safe to call from any thread.
  static LevelNameLookup SetLevelNameLookup(LevelNameLookup lookup);

 private:
  std::u16string FPattern;
  bool FIndent = false;
  bool FUtf8 = false;
};

// What a marker needs of one line of a view's log tree. The console's log
// tree implements it for each message line it adds; markers only act through
// it, so marking stays testable without a window.
#pragma once

#include <cstdint>

class TZRKLogMessage;

class IZRKLogTreeLine {
 public:
  virtual ~IZRKLogTreeLine() = default;

  // The message the line shows; it outlives the line.
  virtual const TZRKLogMessage& Message() const = 0;
  // Hides the line (hidden = true) or makes it visible again.
  virtual void SetLineHidden(bool hidden) = 0;
  // Gives the line a style of its own, not taken from its parent's colours,
  // whose background is color (0x00BBGGRR or a system colour reference).
  virtual void SetOwnBackground(uint32_t color) = 0;
};

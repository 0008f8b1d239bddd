// The program-wide announcement pop-up as markers see it. The console
// implements it with its pop-up window; the pop-up keeps every entry it is
// given, makes the newest one current and shows itself when hidden.
#pragma once

#include <string_view>

#include "foundation/Guid.h"

class IZRKAnnouncer {
 public:
  virtual ~IZRKAnnouncer() = default;

  // Index of the subtype's image in the subtype image list, or a negative
  // value when the subtype has no image.
  virtual int SubtypeImage(const ostro::Guid& subtype) const = 0;
  // Adds an entry with text and the glyph at image (negative: no glyph).
  virtual void Announce(std::u16string_view text, int image) = 0;
};

// A marker that gives matching lines a background colour of their own, or
// hides them when its colour is clNone.
#pragma once

#include <cstdint>

#include "views/LogBaseMarker.h"

// The colour value that stands for no colour: a marker with it hides lines.
inline constexpr uint32_t clNone = 0x1FFFFFFF;

class TZRKLogColoredMarker : public TZRKLogBaseMarker {
 public:
  // Colour 0 (black).
  TZRKLogColoredMarker() = default;

  std::unique_ptr<TZRKLogBaseMarker> Clone() const override;
  void Assign(const TZRKLogBaseMarker& source) override;

  // 0x00BBGGRR, a system colour reference (high byte 0xFF) or clNone.
  uint32_t Color() const { return FColor; }
  void SetColor(uint32_t value) { FColor = value; }

  // Announces first (see the base); then hides the line when Color is
  // clNone, otherwise shows it with Color as its own background.
  void ApplyToItem(IZRKLogTreeLine& item, IZRKAnnouncer* announcer) override;

  // The base element plus "color" in decimal (as a signed 32-bit value, so
  // system colour references read back unchanged).
  IZRKXmlElementPtr GetAsXml() override;
  void SetAsXml(const IZRKXmlNodePtr& node) override;

 private:
  uint32_t FColor = 0;
};

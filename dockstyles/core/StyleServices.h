// The platform's visual-style service as the style model sees it: the colours
// that colour expressions name (style colours, style font colours, element
// colours of themed parts, system colours), luminance adjustments, and the
// accent colours.
//
// This build has no platform style engine of its own. The Qt part of the
// model (dockstyles/QtStyleServices.h) answers from the application palette;
// without it the fixed stand-in below answers with a light scheme. The names
// the value syntax accepts are our documented subset of the platform's
// enumerations (the tables in StyleServices.cpp); the ordinals stored in a
// colour's byte code are positions in these tables.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "dockstyles/core/StyleTypes.h"

namespace ostro::dockstyles {

struct TZRKNamedColor {
  const char* Name;
  TZRKColorValue Value;
};

// "clBlack" ... "clWhite", "clNone", "clDefault" and the system colours
// ("clBtnFace" and the others; values $FF0000nn, nn the system colour index).
std::span<const TZRKNamedColor> PlatformColorIdents();
// Style colours ("scBorder" ... "scWindow"), style font colours
// ("sfButtonTextDisabled" ... "sfWindowTextNormal"), element colours without
// their "ec" ("BorderColor", "FillColor", "TextColor", ...).
std::span<const char* const> StyleColorNames();
std::span<const char* const> StyleFontColorNames();
std::span<const char* const> ElementColorNames();

// A themed-element enumeration: its parts are referred to by ordinal.
struct TZRKElementGroup {
  const char* Name;
  std::span<const char* const> Parts;
};
std::span<const TZRKElementGroup> ElementGroups();

// Ordinals of the names the rules below need.
enum TZRKStyleColorId : int { scButtonFocused = 2, scWindow = 10 };
enum TZRKStyleFontId : int { sfButtonTextFocused = 1, sfWindowTextNormal = 12 };

// System colour indexes (the low byte of a $FF0000nn reference).
enum TZRKSystemColorIndex : int {
  siWindow = 5,
  siWindowText = 8,
  siHighlight = 13,
  siHighlightText = 14,
  siBtnFace = 15,
  siBtnShadow = 16,
  siGrayText = 17,
  siBtnText = 18,
  siBtnHighlight = 20,
};
inline constexpr TZRKColorValue SystemColorRef(int index) {
  return 0xFF000000u | static_cast<uint32_t>(index);
}

class TZRKStyleServices {
 public:
  virtual ~TZRKStyleServices() = default;

  // Whether platform styles are in use at all, and whether a custom style
  // (rather than the platform's own look) is active.
  virtual bool Enabled() const = 0;
  virtual bool CustomStyleActive() const = 0;
  virtual std::u16string ActiveStyleName() const = 0;
  // Changes whenever any answer below may have changed (style or palette);
  // the registry compares it to know when to repaint every style.
  virtual std::u16string ThemeKey() const { return ActiveStyleName(); }

  virtual TZRKColorValue StyleColor(int ordinal) const = 0;
  virtual TZRKColorValue StyleFontColor(int ordinal) const = 0;
  // False when the platform has no such colour for the part.
  virtual bool ElementColor(int group, int32_t part, int colorKind, TZRKColorValue& out) const = 0;
  // A system colour reference ($FF0000nn) as RGB; any other value unchanged.
  virtual TZRKColorValue ResolveSystemColor(TZRKColorValue color) const = 0;

  // Luminance changes; amount is in percent of the luminance range, positive
  // lightens. The highlight of a colour by n adjusts by n, its shadow by -n.
  virtual TZRKColorValue HighlightColor(TZRKColorValue color, int32_t amount) const;
  virtual TZRKColorValue ShadowColor(TZRKColorValue color, int32_t amount) const;
};

// The light fixed scheme used when no other service is installed.
TZRKStyleServices& FixedStyleServices();

// The service colour expressions consult. Setting none goes back to the fixed
// one. The caller keeps ownership.
TZRKStyleServices& StyleServices();
void SetStyleServices(TZRKStyleServices* services);

// The accent colour and its text colour by the platform's rules; an
// application hook, when set, may replace each result.
TZRKColorValue AccentColor();
TZRKColorValue AccentTextColor();
using TZRKAccentHook = std::function<TZRKColorValue(bool text, TZRKColorValue computed)>;
void SetAccentHook(TZRKAccentHook hook);

// Luminance adjustment in the hue-lightness-saturation model: lightness moves
// by amount percent of its range and is clamped. The result is plain RGB.
TZRKColorValue AdjustLuminance(TZRKColorValue color, int32_t amount);

}  // namespace ostro::dockstyles

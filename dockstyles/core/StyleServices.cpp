/*
 * Holds the name tables that colour expressions accept, the fixed light-scheme service, and the
 * accent and luminance rules. StyleServices returns the installed service, or the fixed one when
 * none is installed. AccentColor and AccentTextColor ask that service whether a custom style is
 * active, pick a colour by style name, and pass the result through the optional accent hook.
 * AdjustLuminance converts RGB to hue, saturation and lightness, moves the lightness and converts
 * back. HighlightColor and ShadowColor resolve system colours before calling it.
 */
#include "dockstyles/core/StyleServices.h"

#include <cmath>

#include "platform/SystemColors.h"

namespace ostro::dockstyles {
namespace {

// Arguments are red, green, blue, but the stored value is 0x00BBGGRR, so Rgb(0, 120, 215) becomes
// 0x00D77800.
constexpr TZRKColorValue Rgb(int r, int g, int b) {
  return MakeColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

// The system colour entries are SystemColorRef values: 0xFF000000 combined with the index, so
// clWindow is 0xFF000005.
constexpr TZRKNamedColor kPlatformColors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clNone", clNone},
    {"clDefault", 0x20000000},
    {"clScrollBar", SystemColorRef(0)},
    {"clBackground", SystemColorRef(1)},
    {"clActiveCaption", SystemColorRef(2)},
    {"clInactiveCaption", SystemColorRef(3)},
    {"clMenu", SystemColorRef(4)},
    {"clWindow", SystemColorRef(siWindow)},
    {"clWindowFrame", SystemColorRef(6)},
    {"clMenuText", SystemColorRef(7)},
    {"clWindowText", SystemColorRef(siWindowText)},
    {"clCaptionText", SystemColorRef(9)},
    {"clActiveBorder", SystemColorRef(10)},
    {"clInactiveBorder", SystemColorRef(11)},
    {"clAppWorkSpace", SystemColorRef(12)},
    {"clHighlight", SystemColorRef(siHighlight)},
    {"clHighlightText", SystemColorRef(siHighlightText)},
    {"clBtnFace", SystemColorRef(siBtnFace)},
    {"clBtnShadow", SystemColorRef(siBtnShadow)},
    {"clGrayText", SystemColorRef(siGrayText)},
    {"clBtnText", SystemColorRef(siBtnText)},
    {"clInactiveCaptionText", SystemColorRef(19)},
    {"clBtnHighlight", SystemColorRef(siBtnHighlight)},
    {"cl3DDkShadow", SystemColorRef(21)},
    {"cl3DLight", SystemColorRef(22)},
    {"clInfoText", SystemColorRef(23)},
    {"clInfoBk", SystemColorRef(24)},
    {"clHotLight", SystemColorRef(26)},
};

constexpr const char* kStyleColors[] = {
    "scBorder",       "scButtonDisabled", "scButtonFocused", "scButtonHot",
    "scButtonNormal", "scButtonPressed",  "scEdit",          "scGenericBackground",
    "scPanel",        "scSplitter",       "scWindow",
};
// Ties the table length to the highest ordinal the enum names. A name added or removed without the
// enum changing fails to compile.
static_assert(std::size(kStyleColors) == scWindow + 1);

constexpr const char* kStyleFontColors[] = {
    "sfButtonTextDisabled",  "sfButtonTextFocused",     "sfButtonTextHot",
    "sfButtonTextNormal",    "sfButtonTextPressed",     "sfCaptionTextInactive",
    "sfCaptionTextNormal",   "sfEditBoxTextNormal",     "sfPanelTextNormal",
    "sfTabTextActiveNormal", "sfTabTextInactiveNormal", "sfWindowTextDisabled",
    "sfWindowTextNormal",
};
static_assert(std::size(kStyleFontColors) == sfWindowTextNormal + 1);

constexpr const char* kElementColors[] = {
    "BorderColor",     "FillColor", "TextColor",   "EdgeLightColor",
    "EdgeShadowColor", "GlowColor", "ShadowColor", "BodyTextColor",
};

constexpr const char* kButtonParts[] = {"tbPushButtonNormal", "tbPushButtonHot",
                                        "tbPushButtonPressed", "tbPushButtonDisabled",
                                        "tbPushButtonDefaulted"};
constexpr const char* kTabParts[] = {"ttTabItemNormal", "ttTabItemHot", "ttTabItemSelected",
                                     "ttTabItemDisabled"};
constexpr const char* kWindowParts[] = {"twCaptionActive", "twCaptionInactive", "twFrameActive",
                                        "twFrameInactive"};
constexpr const char* kTextLabelParts[] = {"ttlTextLabelNormal", "ttlTextLabelDisabled"};

// Group ordinals are positions here; the fixed service's ElementColor treats group 0 as Button.
const TZRKElementGroup kGroups[] = {
    {"Button", kButtonParts},
    {"Tab", kTabParts},
    {"Window", kWindowParts},
    {"TextLabel", kTextLabelParts},
};

// The light scheme of the fixed service.
constexpr TZRKColorValue kFixedStyleColors[] = {
    Rgb(171, 173, 179), Rgb(244, 244, 244), Rgb(0, 120, 215),   Rgb(229, 241, 251),
    Rgb(225, 225, 225), Rgb(204, 228, 247), Rgb(255, 255, 255), Rgb(240, 240, 240),
    Rgb(240, 240, 240), Rgb(240, 240, 240), Rgb(240, 240, 240),
};
// Indexed by the same ordinals as kStyleFontColors. Entry 1 (focused button text) is white and
// entry 12 (normal window text) is black, the two AccentTextColor reads.
constexpr TZRKColorValue kFixedFontColors[] = {
    Rgb(131, 131, 131), Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0),
    Rgb(67, 78, 84),    Rgb(0, 0, 0),       Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0),
    Rgb(68, 68, 68),    Rgb(131, 131, 131), Rgb(0, 0, 0),
};

// Answers from constant tables. It reports styles as disabled, so both accent functions take the
// system-colour path. Out-of-range ordinals give clFallbackRed.
class TFixedStyleServices final : public TZRKStyleServices {
 public:
  bool Enabled() const override { return false; }
  bool CustomStyleActive() const override { return false; }
  std::u16string ActiveStyleName() const override { return {}; }
  TZRKColorValue StyleColor(int ordinal) const override {
    if (ordinal < 0 || ordinal >= static_cast<int>(std::size(kFixedStyleColors)))
      return clFallbackRed;
    return kFixedStyleColors[ordinal];
  }
  TZRKColorValue StyleFontColor(int ordinal) const override {
    if (ordinal < 0 || ordinal >= static_cast<int>(std::size(kFixedFontColors)))
      return clFallbackRed;
    return kFixedFontColors[ordinal];
  }
  bool ElementColor(int group, int32_t part, int colorKind, TZRKColorValue& out) const override {
    // Only push buttons have colours of their own in the fixed scheme.
    if (group != 0 || part < 0 || part >= static_cast<int32_t>(std::size(kButtonParts)))
      return false;
    // colorKind is a position in kElementColors: 0 border, 1 fill, 2 text. For example, part 1
    // (hot) with kind 1 gives Rgb(229, 241, 251), and part 3 (disabled) with kind 2 gives Rgb(131,
    // 131, 131). Other kinds return false and leave out untouched.
    switch (colorKind) {
      case 0:
        out = part == 1 || part == 2 ? Rgb(0, 120, 215) : Rgb(173, 173, 173);
        return true;
      case 1:
        out = part == 1 ? Rgb(229, 241, 251) : part == 2 ? Rgb(204, 228, 247) : Rgb(225, 225, 225);
        return true;
      case 2:
        out = part == 3 ? Rgb(131, 131, 131) : Rgb(0, 0, 0);
        return true;
      default:
        return false;
    }
  }
  TZRKColorValue ResolveSystemColor(TZRKColorValue color) const override {
    return platform::ResolveColor(color);
  }
};

// Not owned. A null pointer makes StyleServices fall back to the fixed service.
TZRKStyleServices* gServices = nullptr;
// Empty until SetAccentHook. An empty std::function makes the accent functions return their
// computed colour unchanged.
TZRKAccentHook gAccentHook;

// HSL-to-RGB helper. t is the hue shifted by a third and wrapped into 0..1. The result rises
// linearly from p to q over the first sixth, stays q until one half, falls back to p by two
// thirds, and is p after that.
double Hue2Rgb(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

uint8_t ToByte(double v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

}  // namespace

std::span<const TZRKNamedColor> PlatformColorIdents() {
  return kPlatformColors;
}
std::span<const char* const> StyleColorNames() {
  return kStyleColors;
}
std::span<const char* const> StyleFontColorNames() {
  return kStyleFontColors;
}
std::span<const char* const> ElementColorNames() {
  return kElementColors;
}
std::span<const TZRKElementGroup> ElementGroups() {
  return kGroups;
}

// Resolves first because AdjustLuminance reads channel bytes. A 0xFF0000nn reference would
// otherwise be read as red nn, green 0 and blue 0.
TZRKColorValue TZRKStyleServices::HighlightColor(TZRKColorValue color, int32_t amount) const {
  return AdjustLuminance(ResolveSystemColor(color), amount);
}

// amount keeps the sign the caller gives; AccentColor darkens by passing -10.
TZRKColorValue TZRKStyleServices::ShadowColor(TZRKColorValue color, int32_t amount) const {
  return AdjustLuminance(ResolveSystemColor(color), amount);
}

// Function-local static: built on first use and the same object for the rest of the program, so
// the returned reference can be kept.
TZRKStyleServices& FixedStyleServices() {
  static TFixedStyleServices fixed;
  return fixed;
}

TZRKStyleServices& StyleServices() {
  return gServices ? *gServices : FixedStyleServices();
}
void SetStyleServices(TZRKStyleServices* services) {
  gServices = services;
}
void SetAccentHook(TZRKAccentHook hook) {
  gAccentHook = std::move(hook);
}

// With a custom style active, the colour depends on the style name. Carbon darkens the window
// style colour by 10 percent, Metro Green uses a fixed value, and any other style uses the
// focused-button style colour. Otherwise the system highlight colour is used. The hook receives
// false as its text flag.
TZRKColorValue AccentColor() {
  const TZRKStyleServices& s = StyleServices();
  TZRKColorValue c;
  if (s.Enabled() && s.CustomStyleActive()) {
    const std::u16string name = s.ActiveStyleName();
    if (name == u"Carbon")
      c = s.ShadowColor(s.StyleColor(scWindow), -10);
    else if (name == u"Metro Green")
      c = 0x00B0CC96;
    else
      c = s.StyleColor(scButtonFocused);
  } else {
    c = s.ResolveSystemColor(SystemColorRef(siHighlight));
  }
  return gAccentHook ? gAccentHook(false, c) : c;
}

// The same branches as AccentColor, but with text colours. The hook receives true so it can tell
// the two apart.
TZRKColorValue AccentTextColor() {
  const TZRKStyleServices& s = StyleServices();
  TZRKColorValue c;
  if (!s.Enabled() || !s.CustomStyleActive())
    c = s.ResolveSystemColor(SystemColorRef(siHighlightText));
  else if (s.ActiveStyleName() == u"Metro Green")
    c = s.StyleFontColor(sfWindowTextNormal);
  else
    c = s.StyleFontColor(sfButtonTextFocused);
  return gAccentHook ? gAccentHook(true, c) : c;
}

TZRKColorValue AdjustLuminance(TZRKColorValue color, int32_t amount) {
  const double r = ColorRed(color) / 255.0, g = ColorGreen(color) / 255.0,
               b = ColorBlue(color) / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  double h = 0, s = 0, l = (mx + mn) / 2;
  const double d = mx - mn;
  // A grey has no hue and no saturation; only a colour divides by its spread
  // and by the room its lightness leaves, neither of which is 0 then.
  if (d > 0) {
    const double room = l > 0.5 ? 2 - mx - mn : mx + mn;
    s = room > 0 ? d / room : 0;
    // The channel holding the maximum picks the hue sector. Adding 6 keeps a red-dominant hue with
    // g < b from going negative.
    if (mx == r)
      h = (g - b) / d + (g < b ? 6 : 0);
    else if (mx == g)
      h = (b - r) / d + 2;
    else
      h = (r - g) / d + 4;
    h /= 6;
  }
  // amount is clamped to -100..100 so any int32 shifts by at most the full range. Lightness is
  // clamped again, so lightening white stays white.
  l = std::clamp(l + std::clamp(amount, -100, 100) / 100.0, 0.0, 1.0);
  uint8_t nr, ng, nb;
  // Greys keep equal channels. For example, grey 128 lightened by 20 gives l 0.702 and 179 in each
  // channel.
  if (s == 0) {
    nr = ng = nb = ToByte(l);
  } else {
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    nr = ToByte(Hue2Rgb(p, q, h + 1.0 / 3));
    ng = ToByte(Hue2Rgb(p, q, h));
    nb = ToByte(Hue2Rgb(p, q, h - 1.0 / 3));
  }
  return MakeColor(nr, ng, nb);
}

}  // namespace ostro::dockstyles

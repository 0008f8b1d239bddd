// The colours and the flavour of each built-in style. Colours are colour
// texts of the style files ("$00F2EFEE", "Accent", "Blend(scWindow, ...)"),
// so a style may follow the platform's colours; the classic flavours draw
// some images in their own colours and need plain values there.
#pragma once

namespace stylegen {

enum TFlavour {
  flFlat,     // flat areas and thin bars
  flClassic,  // rounded tabs with borders, gradient captions, framed buttons
  flGradient  // blue gradients, a textured background, rounded tabs
};

using TColorText = const char16_t*;

struct TPalette {
  const char16_t* Name;
  const char* FileBase;  // file names of the generated pair
  TFlavour Flavour;

  TColorText Back;     // site, splitters, pin areas, strips
  TColorText Back2;    // the second colour of the background texture
  TColorText Border;   // around panel content and floating frames
  TColorText Content;  // panel content
  TColorText ContentText;

  TColorText CapActive, CapActive2, CapActiveText;
  TColorText CapInactive, CapInactive2, CapInactiveText;
  TColorText Dots, DotsActive;

  TColorText Glyph, GlyphActive;  // caption button glyphs
  TColorText BtnHot, BtnHotBorder, BtnHotGlyph;
  TColorText BtnDown, BtnDownBorder, BtnDownGlyph;

  TColorText ToolStrip, ToolText, ToolHot, ToolHotText, ToolSel, ToolSelText, ToolBorder;

  TColorText DocBack, DocText, DocHot, DocHotText;
  TColorText DocSelActive, DocSelActive2, DocSelActiveText;
  TColorText DocSelInactive, DocSelInactiveText;
  TColorText DocBarActive, DocBarInactive, DocBorder;
  TColorText DocGlyph, DocGlyphSel;

  TColorText PinBar, PinBarHot, PinText, PinTextHot;

  TColorText SpotBack, SpotFill, SpotBorder, SpotGlyph, SpotAccent, SpotDisabled;
  TColorText DragBack, DragBorder;
  TColorText Glow, GlowInactive, FrameActive;
};

// The six, in registration order.
extern const TPalette Palettes[6];

}  // namespace stylegen

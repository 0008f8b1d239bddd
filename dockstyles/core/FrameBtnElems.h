// Caption buttons of panels and of floating group and document frames: menu,
// pin (unpin while auto-hidden), maximise (restore while maximised), close.
#pragma once

#include <array>

#include "dockstyles/core/StyleElem.h"

// Where a caption's buttons go, filled by GetAreas.
struct TZRKFrameBtnData {
  TZRKPanelBtnKinds Kinds = 0;
  TZRKStyleRect Group;                     // the group grown by GroupContent
  std::array<TZRKStyleRect, 4> Boxes{};    // by kind: the box of each button
  std::array<TZRKStyleRect, 4> Buttons{};  // by kind: the box inside Margins
  std::array<TZRKStyleRect, 3> Spacers{};  // the gaps, left to right
  int SpacerCount = 0;
  int Hot = -1;          // the kind under the mouse, or -1
  bool HotDown = false;  // and pressed
};

class TZRKFrameBtnBase : public TZRKStyleElem {
  ZRK_ELEM_BASE(TZRKFrameBtnBase, TZRKStyleElem)
  // The state kinds, in property order.
  enum TBtnState : int { bsInactive, bsActive, bsHot, bsDown };
  enum TBtnKind : int { bkMenu, bkPin, bkUnpin, bkMaximize, bkRestore, bkClose };
  enum : int {
    pGroupBack,
    pGroupVertAlign,
    pGroupContent,
    pFirstButtonState,  // InactiveMenu; then four states per kind
    pWidth = pFirstButtonState + 24,
    pHeight,
    pMargins,
    pSpacer,
    pSpacerWidth,
    pCount
  };
  ZRK_STATE(GroupBack, pGroupBack)
  ZRK_ENUM(TZRKVertAlign, GroupVertAlign, pGroupVertAlign)
  ZRK_MARGINS(GroupContent, pGroupContent)
  ZRK_INT(Width, pWidth)
  ZRK_INT(Height, pHeight)
  ZRK_MARGINS(Margins, pMargins)
  ZRK_STATE(Spacer, pSpacer)
  ZRK_INT(SpacerWidth, pSpacerWidth)
  // InactiveMenu ... DownClose.
  TZRKElemState* ButtonState(TBtnKind kind, TBtnState state) const {
    return StateAt(pFirstButtonState + kind * 4 + state);
  }

  // The height the buttons need: a box (Height grown by Margins) grown by
  // GroupContent.
  int32_t GetAreaHeight(int dpi) const;
  // n boxes of Width x Height grown by Margins with gaps of SpacerWidth,
  // grown by GroupContent, right-aligned in the caption and placed at its
  // top, centre or bottom by GroupVertAlign; boxes run left to right in the
  // order menu, pin, maximise, close.
  void GetAreas(int dpi, const TZRKStyleRect& parent, TZRKPanelBtnKinds kinds,
                TZRKFrameBtnData& data) const;
  // The state of one button: hot and pressed Down, hot Hot, else Active or
  // Inactive by the caption; a pinned panel's pin button uses the Unpin
  // states, a maximised panel's maximise button the Restore states.
  TZRKElemState* GetStates(TZRKPanelBtnKind kind, const TZRKFrameBtnData& data,
                           TZRKFrameBtnState state) const;
  // GroupBack over the group, Spacer in each gap, then the buttons, the hot
  // one last.
  void Draw(int dpi, TZRKCanvas& canvas, const TZRKFrameBtnData& data,
            TZRKFrameBtnState state) const;
};

class TZRKPanelButtonElem : public TZRKFrameBtnBase {
  ZRK_ELEM_LEAF(TZRKPanelButtonElem, TZRKFrameBtnBase)
};
class TZRKGroupFormButtonElem : public TZRKFrameBtnBase {
  ZRK_ELEM_LEAF(TZRKGroupFormButtonElem, TZRKFrameBtnBase)
};
class TZRKDocFormButtonElem : public TZRKFrameBtnBase {
  ZRK_ELEM_LEAF(TZRKDocFormButtonElem, TZRKFrameBtnBase)
};

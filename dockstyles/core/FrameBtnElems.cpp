/*
 * Registers the caption-button properties and lays out and paints the buttons. kProps gives each
 * of the six button kinds four states, and the three leaf classes share the base Info. GetAreas
 * fills a TZRKFrameBtnData from the caption rectangle and keeps the caller's Hot and HotDown. Draw
 * reads that data, and GetStates picks each button's state from it, so GetAreas must run before
 * Draw.
 */
#include "dockstyles/core/FrameBtnElems.h"

#include "dockstyles/core/internal/PropTable.h"

namespace {
constexpr const char* kAlignNames[] = {"vaTop", "vaCenter", "vaBottom"};
const TZRKEnumInfo kVertAlignEnum{"TZRKVertAlign", kAlignNames};

using E = TZRKFrameBtnBase;
// Four state entries per kind at pFirstButtonState + kind * 4 + state, in TBtnState order,
// matching ButtonState. For example, HotClose is pFirstButtonState + 5 * 4 + 2 = pFirstButtonState
// + 22.
#define ZRK_P_BUTTON(Kind, k)                                                   \
  {"Inactive" #Kind, pkState, E::pFirstButtonState + E::k * 4 + E::bsInactive}, \
      {"Active" #Kind, pkState, E::pFirstButtonState + E::k * 4 + E::bsActive}, \
      {"Hot" #Kind, pkState, E::pFirstButtonState + E::k * 4 + E::bsHot}, {     \
    "Down" #Kind, pkState, E::pFirstButtonState + E::k * 4 + E::bsDown          \
  }
// The six ZRK_P_BUTTON lines give 24 state entries, which is why pWidth is pFirstButtonState + 24.
const TZRKPropInfo kProps[] = {
    ZRK_P_STATE(GroupBack),
    ZRK_P_ENUM(GroupVertAlign, kVertAlignEnum),
    ZRK_P_MARGINS(GroupContent),
    ZRK_P_BUTTON(Menu, bkMenu),
    ZRK_P_BUTTON(Pin, bkPin),
    ZRK_P_BUTTON(Unpin, bkUnpin),
    ZRK_P_BUTTON(Maximize, bkMaximize),
    ZRK_P_BUTTON(Restore, bkRestore),
    ZRK_P_BUTTON(Close, bkClose),
    ZRK_P_INT(Width),
    ZRK_P_INT(Height),
    ZRK_P_MARGINS(Margins),
    ZRK_P_STATE(Spacer),
    ZRK_P_INT(SpacerWidth),
};
#undef ZRK_P_BUTTON

// The left-to-right order of layout and drawing. Unpin and Restore are not kinds here; GetStates
// picks them for the pin and maximise buttons.
constexpr TZRKPanelBtnKind kOrder[] = {TZRKPanelBtnKind::pbMenu, TZRKPanelBtnKind::pbPin,
                                       TZRKPanelBtnKind::pbMaximize, TZRKPanelBtnKind::pbClose};
}  // namespace

const TZRKClassInfo TZRKFrameBtnBase::Info("TZRKFrameBtnBase", nullptr, kProps);
ZRK_DEFINE_LEAF(TZRKPanelButtonElem, &TZRKFrameBtnBase::Info, std::span<const TZRKPropInfo>())
ZRK_DEFINE_LEAF(TZRKGroupFormButtonElem, &TZRKFrameBtnBase::Info, std::span<const TZRKPropInfo>())
ZRK_DEFINE_LEAF(TZRKDocFormButtonElem, &TZRKFrameBtnBase::Info, std::span<const TZRKPropInfo>())

int32_t TZRKFrameBtnBase::GetAreaHeight(int dpi) const {
  // Width is passed as zero because only the height counts, and a negative Height counts as zero.
  const TZRKStyleSize box = Margins()->UnadjustSize(dpi, {0, std::max(0, Height()->Value(dpi))});
  return GroupContent()->UnadjustSize(dpi, box).Height;
}

void TZRKFrameBtnBase::GetAreas(int dpi, const TZRKStyleRect& parent, TZRKPanelBtnKinds kinds,
                                TZRKFrameBtnData& data) const {
  // Hot and HotDown are saved before data is reset so that mouse-over state survives a new layout;
  // everything else is rebuilt.
  const int hot = data.Hot;
  const bool hotDown = data.HotDown;
  data = TZRKFrameBtnData{};
  data.Kinds = kinds;
  data.Hot = hot;
  data.HotDown = hotDown;
  const TZRKStyleSize box = Margins()->UnadjustSize(
      dpi, {std::max(0, Width()->Value(dpi)), std::max(0, Height()->Value(dpi))});
  const int32_t gap = std::max(0, SpacerWidth()->Value(dpi));
  int n = 0;
  for (TZRKPanelBtnKind k : kOrder) n += (kinds & KindBit(k)) ? 1 : 0;
  // The row is computed in 64 bits and then clamped. For example, a 16-wide box, 3 buttons and a
  // gap of 2 give 16 * 3 + 2 * 2 = 52. With no buttons, width and height are 0, so the group is
  // only the GroupContent margins.
  const int64_t rowWidth = n ? int64_t{box.Width} * n + int64_t{gap} * (n - 1) : 0;
  const TZRKStyleSize group =
      GroupContent()->UnadjustSize(dpi, {ClampInt32(rowWidth), n ? box.Height : 0});
  // vaTop, and any other value, keeps parent.Top. For example, with vaCenter, a parent 24 high and
  // a group 18 high start 3 below parent.Top.
  int64_t top = parent.Top;
  switch (GroupVertAlign()) {
    case TZRKVertAlign::vaCenter:
      top += (int64_t{parent.Height()} - group.Height) / 2;
      break;
    case TZRKVertAlign::vaBottom:
      top = int64_t{parent.Bottom} - group.Height;
      break;
    default:
      break;
  }
  // The group is right-aligned: its right edge is parent.Right.
  data.Group = {ClampInt32(int64_t{parent.Right} - group.Width), ClampInt32(top), parent.Right,
                ClampInt32(top + group.Height)};
  const TZRKStyleRect inner = GroupContent()->AdjustRect(dpi, data.Group);
  int64_t x = inner.Left;
  int done = 0;
  for (TZRKPanelBtnKind k : kOrder) {
    if (!(kinds & KindBit(k))) continue;
    const int i = static_cast<int>(k);
    // Boxes and Buttons are indexed by the kind's integer value, not by position, so the entries
    // of absent kinds stay empty rects.
    data.Boxes[i] = TZRKStyleRect::FromSize(ClampInt32(x), inner.Top, box.Width, box.Height);
    data.Buttons[i] = Margins()->AdjustRect(dpi, data.Boxes[i]);
    x += box.Width;
    // A spacer goes only between two buttons (n - 1 at most) and only when gap > 0, but x advances
    // by gap either way.
    if (++done < n && gap > 0) {
      data.Spacers[data.SpacerCount++] =
          TZRKStyleRect::FromSize(ClampInt32(x), inner.Top, gap, box.Height);
    }
    x += gap;
  }
}

TZRKElemState* TZRKFrameBtnBase::GetStates(TZRKPanelBtnKind kind, const TZRKFrameBtnData& data,
                                           TZRKFrameBtnState state) const {
  TBtnKind k = bkMenu;
  switch (kind) {
    case TZRKPanelBtnKind::pbMenu:
      k = bkMenu;
      break;
    case TZRKPanelBtnKind::pbPin:
      k = (state & fbsPinned) ? bkUnpin : bkPin;
      break;
    case TZRKPanelBtnKind::pbMaximize:
      k = (state & fbsMaximized) ? bkRestore : bkMaximize;
      break;
    case TZRKPanelBtnKind::pbClose:
      k = bkClose;
      break;
  }
  // Hot matches by the kind's integer value. Down beats Hot, and Hot beats Active or Inactive.
  const bool hot = data.Hot == static_cast<int>(kind);
  const TBtnState s = hot && data.HotDown   ? bsDown
                      : hot                 ? bsHot
                      : (state & fbsActive) ? bsActive
                                            : bsInactive;
  return ButtonState(k, s);
}

void TZRKFrameBtnBase::Draw(int dpi, TZRKCanvas& canvas, const TZRKFrameBtnData& data,
                            TZRKFrameBtnState state) const {
  GroupBack()->Draw(dpi, canvas, data.Group);
  for (int i = 0; i < data.SpacerCount; ++i) Spacer()->Draw(dpi, canvas, data.Spacers[i]);
  // The first pass draws the buttons that are not hot and the second draws the hot one, so the hot
  // button is painted over its neighbours.
  for (int pass = 0; pass < 2; ++pass) {
    for (TZRKPanelBtnKind k : kOrder) {
      const int i = static_cast<int>(k);
      if (!(data.Kinds & KindBit(k)) || (data.Hot == i) != (pass == 1)) continue;
      GetStates(k, data, state)->Draw(dpi, canvas, data.Buttons[i]);
    }
  }
}

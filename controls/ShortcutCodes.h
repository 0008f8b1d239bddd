// Shortcuts as the settings file keeps them: a 16-bit value with the key code
// in the low byte (the traditional virtual-key numbering: 0x41 'A', 0x70 F1,
// 0x25 Left, ...) and 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt; 0 is none.
//
// One table maps these codes to Qt keys (for the hotkey box, actions and
// menus) and to X key symbols (for the system-wide grab). Keys without a row
// have no code: they cannot be a hotkey.
#pragma once

#include <QKeyCombination>
#include <QKeySequence>
#include <QString>
#include <cstdint>

namespace KwShortCut {

constexpr uint16_t scShift = 0x2000;
constexpr uint16_t scCtrl = 0x4000;
constexpr uint16_t scAlt = 0x8000;
constexpr uint16_t scModifiers = scShift | scCtrl | scAlt;

// The code of a key press; 0 when the key has no code (or is a modifier
// alone). Shift with a symbol the US layout types with Shift (Shift+1 comes
// as "!") is taken as Shift with the unshifted key. Modifiers other than
// Shift, Ctrl and Alt are left out.
uint16_t FromQtKey(int key, Qt::KeyboardModifiers modifiers);
inline uint16_t FromQtKey(QKeyCombination combination) {
  return FromQtKey(combination.key(), combination.keyboardModifiers());
}

// The Qt key combination of a code; an empty combination (Qt::Key(0)) for 0
// or a key code without a row.
QKeyCombination ToQtKey(uint16_t code);
// An empty sequence for 0 or an unknown key code.
QKeySequence ToKeySequence(uint16_t code);
// "Ctrl+Alt+R"; "None" for 0 or an unknown key code.
QString Text(uint16_t code);

// The X key symbol of the code's key (0 for none), and the X modifier mask
// of its Shift (1), Ctrl (4) and Alt (8, Mod1).
uint32_t ToKeySym(uint16_t code);
uint32_t ToXModifiers(uint16_t code);

// Whether the code names a key of the table.
bool IsValid(uint16_t code);

}  // namespace KwShortCut

/*
 * Checks the shortcut codes: a key code in the low byte, with Shift 0x2000, Ctrl 0x4000 and Alt
 * 0x8000 above it. The tests convert codes to and from Qt key combinations, display text, X
 * keysyms and X modifier masks.
 */
#include <gtest/gtest.h>

#include "controls/ShortcutCodes.h"

namespace {

// Every key code of the table, with every modifier combination, goes to a Qt
// key and comes back unchanged; unknown key codes have no Qt key.
TEST(ShortcutCodes, EveryCodeRoundTripsThroughQt) {
  int known = 0;
  // Every low byte from 1 to 255 is tried with each of seven modifier sets. Only the unmodified
  // codes are counted, so known counts keys, not combinations.
  for (int vk = 1; vk < 256; ++vk) {
    for (uint16_t mods : {0, 0x2000, 0x4000, 0x8000, 0x6000, 0xC000, 0xE000}) {
      uint16_t code = static_cast<uint16_t>(vk | mods);
      QKeyCombination qt = KwShortCut::ToQtKey(code);
      // A key code the table does not know gives Qt key 0 and keysym 0.
      if (!KwShortCut::IsValid(code)) {
        EXPECT_EQ(qt.key(), Qt::Key(0)) << vk;
        EXPECT_EQ(KwShortCut::ToKeySym(code), 0u);
        continue;
      }
      if (mods == 0) ++known;
      EXPECT_EQ(KwShortCut::FromQtKey(qt), code) << std::hex << code;
      EXPECT_NE(KwShortCut::ToKeySym(code), 0u);
    }
  }
  EXPECT_EQ(known, 105);  // letters, digits, keypad, F1-F24, editing and punctuation keys
}

// Keypad keys are told apart by KeypadModifier: Num+5 is 0x65 and Num+- is 0x6D, while the
// main-row minus is 0xBD.
TEST(ShortcutCodes, KnownCombinations) {
  struct Case {
    QKeyCombination qt;
    uint16_t code;
    const char* text;
    uint32_t keySym, xMods;
  } cases[] = {
      {Qt::CTRL | Qt::ALT | Qt::Key_R, 0xC052, "Ctrl+Alt+R", 0x72, 4 | 8},
      {Qt::CTRL | Qt::SHIFT | Qt::Key_I, 0x6049, "Ctrl+Shift+I", 0x69, 1 | 4},
      {QKeyCombination(Qt::Key_F12), 0x007B, "F12", 0xFFC9, 0},
      {Qt::ALT | Qt::Key_Left, 0x8025, "Alt+Left", 0xFF51, 8},
      {QKeyCombination(Qt::KeypadModifier | Qt::ControlModifier, Qt::Key_5), 0x4065, "Ctrl+Num+5",
       0xFFB5, 4},
      {Qt::CTRL | Qt::Key_Minus, 0x40BD, "Ctrl+-", 0x2D, 4},
      {QKeyCombination(Qt::KeypadModifier, Qt::Key_Minus), 0x006D, "Num+-", 0xFFAD, 0},
  };
  // The X masks are Shift 1, Ctrl 4 and Alt 8. Letters give lower-case keysyms, e.g. R gives 0x72.
  for (const Case& c : cases) {
    EXPECT_EQ(KwShortCut::FromQtKey(c.qt), c.code) << c.text;
    EXPECT_EQ(KwShortCut::Text(c.code).toStdString(), c.text);
    EXPECT_EQ(KwShortCut::ToKeySym(c.code), c.keySym) << c.text;
    EXPECT_EQ(KwShortCut::ToXModifiers(c.code), c.xMods) << c.text;
  }
}

// For Shift+digit Qt reports the shifted character, and for Shift+Tab it reports Backtab. Both map
// back to the unshifted key, e.g. Exclam with Shift and Ctrl gives key 1 (0x31) plus 0x6000, that
// is 0x6031.
TEST(ShortcutCodes, KeyPressesThatNeedTranslation) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    uint16_t code;
  } cases[] = {
      {Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, 0x6031},  // Shift+1 comes as "!"
      {Qt::Key_Question, Qt::ShiftModifier, 0x20BF},
      {Qt::Key_Backtab, Qt::ShiftModifier, 0x2009},
      {Qt::Key_Enter, Qt::KeypadModifier, 0x000D},
      {Qt::Key_R, Qt::ControlModifier | Qt::MetaModifier, 0x4052},  // Meta is not kept
      {Qt::Key_Control, Qt::ControlModifier, 0},                    // a modifier alone
      {Qt::Key_Exclam, Qt::NoModifier, 0},                          // no Shift: no key of the table
      {Qt::Key_VolumeUp, Qt::NoModifier, 0},
  };
  // FromQtKey gives 0 when the table has no match.
  for (const Case& c : cases) EXPECT_EQ(KwShortCut::FromQtKey(c.key, c.mods), c.code) << c.key;
  // Code 0 shows as None and gives an empty key sequence.
  EXPECT_EQ(KwShortCut::Text(0).toStdString(), "None");
  EXPECT_TRUE(KwShortCut::ToKeySequence(0).isEmpty());
  EXPECT_EQ(KwShortCut::ToKeySequence(0xC052), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
}

}  // namespace

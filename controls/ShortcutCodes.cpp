/*
 * Builds, once and on first use, a table of rows that link a settings-file key code to a Qt key
 * (with a keypad flag) and an X key symbol. Two hash maps index the rows, one by code and one by
 * Qt key plus keypad flag. FromQtKey searches the second map with several fallbacks and then ORs
 * in the modifier bits. The To* functions and IsValid look up only the code's low byte and turn
 * its high bits back into modifiers.
 */
#include "controls/ShortcutCodes.h"

#include <unordered_map>
#include <vector>

namespace KwShortCut {
namespace {

struct Row {
  uint8_t vk;       // key code of the settings file
  int qtKey;        // Qt key ...
  bool keypad;      // ... pressed on the numeric keypad
  uint32_t keySym;  // X key symbol
};

// Letters and digits follow from their ranges; everything else is listed.
std::vector<Row> BuildTable() {
  // Some Qt keys appear twice, for example Minus at 0x6D (keypad) and 0xBD (main keyboard); the
  // keypad flag keeps the two apart in byQtKey.
  std::vector<Row> rows = {
      {0x08, Qt::Key_Backspace, false, 0xFF08},  {0x09, Qt::Key_Tab, false, 0xFF09},
      {0x0D, Qt::Key_Return, false, 0xFF0D},     {0x13, Qt::Key_Pause, false, 0xFF13},
      {0x1B, Qt::Key_Escape, false, 0xFF1B},     {0x20, Qt::Key_Space, false, 0x0020},
      {0x21, Qt::Key_PageUp, false, 0xFF55},     {0x22, Qt::Key_PageDown, false, 0xFF56},
      {0x23, Qt::Key_End, false, 0xFF57},        {0x24, Qt::Key_Home, false, 0xFF50},
      {0x25, Qt::Key_Left, false, 0xFF51},       {0x26, Qt::Key_Up, false, 0xFF52},
      {0x27, Qt::Key_Right, false, 0xFF53},      {0x28, Qt::Key_Down, false, 0xFF54},
      {0x2C, Qt::Key_Print, false, 0xFF61},      {0x2D, Qt::Key_Insert, false, 0xFF63},
      {0x2E, Qt::Key_Delete, false, 0xFFFF},     {0x6A, Qt::Key_Asterisk, true, 0xFFAA},
      {0x6B, Qt::Key_Plus, true, 0xFFAB},        {0x6D, Qt::Key_Minus, true, 0xFFAD},
      {0x6E, Qt::Key_Period, true, 0xFFAE},      {0x6F, Qt::Key_Slash, true, 0xFFAF},
      {0x90, Qt::Key_NumLock, false, 0xFF7F},    {0x91, Qt::Key_ScrollLock, false, 0xFF14},
      {0xBA, Qt::Key_Semicolon, false, 0x003B},  {0xBB, Qt::Key_Equal, false, 0x003D},
      {0xBC, Qt::Key_Comma, false, 0x002C},      {0xBD, Qt::Key_Minus, false, 0x002D},
      {0xBE, Qt::Key_Period, false, 0x002E},     {0xBF, Qt::Key_Slash, false, 0x002F},
      {0xC0, Qt::Key_QuoteLeft, false, 0x0060},  {0xDB, Qt::Key_BracketLeft, false, 0x005B},
      {0xDC, Qt::Key_Backslash, false, 0x005C},  {0xDD, Qt::Key_BracketRight, false, 0x005D},
      {0xDE, Qt::Key_Apostrophe, false, 0x0027},
  };
  // For i = 5, this adds 0x35 as the main-keyboard Key_5 and 0x65 as the keypad Key_5.
  for (int i = 0; i < 10; ++i) {
    rows.push_back({static_cast<uint8_t>(0x30 + i), Qt::Key_0 + i, false, 0x30u + i});
    rows.push_back({static_cast<uint8_t>(0x60 + i), Qt::Key_0 + i, true, 0xFFB0u + i});
  }
  for (int i = 0; i < 26; ++i)
    rows.push_back({static_cast<uint8_t>(0x41 + i), Qt::Key_A + i, false, 0x61u + i});
  // F1 through F24 map to codes 0x70 through 0x87.
  for (int i = 0; i < 24; ++i)
    rows.push_back({static_cast<uint8_t>(0x70 + i), Qt::Key_F1 + i, false, 0xFFBEu + i});
  return rows;
}

struct Tables {
  std::vector<Row> rows = BuildTable();
  std::unordered_map<uint8_t, const Row*> byCode;
  // emplace keeps the first row when a key repeats. Bit 40 lies above any Qt key value, so it
  // cannot collide with a key.
  std::unordered_map<int64_t, const Row*> byQtKey;  // key, plus 1 << 40 for the keypad
  // rows is initialized before this body runs and is never resized afterwards, so the stored row
  // pointers stay valid.
  Tables() {
    for (const Row& r : rows) {
      byCode.emplace(r.vk, &r);
      byQtKey.emplace(Key(r.qtKey, r.keypad), &r);
    }
  }
  static int64_t Key(int qtKey, bool keypad) { return qtKey | (keypad ? int64_t{1} << 40 : 0); }
};

const Tables& Table() {
  // A function-local static, built on the first call; C++ makes this initialization thread-safe.
  static const Tables tables;
  return tables;
}

// Symbols the US layout types with Shift, and the key they are on.
int UnshiftedKey(int key) {
  switch (key) {
    case Qt::Key_Exclam:
      return Qt::Key_1;
    case Qt::Key_At:
      return Qt::Key_2;
    case Qt::Key_NumberSign:
      return Qt::Key_3;
    case Qt::Key_Dollar:
      return Qt::Key_4;
    case Qt::Key_Percent:
      return Qt::Key_5;
    case Qt::Key_AsciiCircum:
      return Qt::Key_6;
    case Qt::Key_Ampersand:
      return Qt::Key_7;
    case Qt::Key_Asterisk:
      return Qt::Key_8;
    case Qt::Key_ParenLeft:
      return Qt::Key_9;
    case Qt::Key_ParenRight:
      return Qt::Key_0;
    case Qt::Key_Underscore:
      return Qt::Key_Minus;
    case Qt::Key_Plus:
      return Qt::Key_Equal;
    case Qt::Key_BraceLeft:
      return Qt::Key_BracketLeft;
    case Qt::Key_BraceRight:
      return Qt::Key_BracketRight;
    case Qt::Key_Bar:
      return Qt::Key_Backslash;
    case Qt::Key_Colon:
      return Qt::Key_Semicolon;
    case Qt::Key_QuoteDbl:
      return Qt::Key_Apostrophe;
    case Qt::Key_Less:
      return Qt::Key_Comma;
    case Qt::Key_Greater:
      return Qt::Key_Period;
    case Qt::Key_Question:
      return Qt::Key_Slash;
    case Qt::Key_AsciiTilde:
      return Qt::Key_QuoteLeft;
    case Qt::Key_Backtab:
      return Qt::Key_Tab;
    default:
      return 0;
  }
}

const Row* RowOf(uint16_t code) {
  // Only the low byte is looked up, so modifier bits never affect which row is found.
  auto it = Table().byCode.find(static_cast<uint8_t>(code & 0xFF));
  return it == Table().byCode.end() ? nullptr : it->second;
}

}  // namespace

uint16_t FromQtKey(int key, Qt::KeyboardModifiers modifiers) {
  // Keypad Enter has no row of its own. After this mapping it falls through the keypad retry below
  // to the main row 0x0D.
  if (key == Qt::Key_Enter) key = Qt::Key_Return;
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  const Tables& t = Table();
  auto it = t.byQtKey.find(Tables::Key(key, keypad));
  // A keypad key that has no keypad row, such as Home on the keypad, falls back to its
  // main-keyboard row.
  if (it == t.byQtKey.end() && keypad) it = t.byQtKey.find(Tables::Key(key, false));
  if (it == t.byQtKey.end() && modifiers.testFlag(Qt::ShiftModifier)) {
    // Shift+Asterisk on the main keyboard finds no row, because Asterisk has only a keypad row. It
    // falls back to Key_8, giving 0x38 | scShift = 0x2038.
    if (int base = UnshiftedKey(key)) it = t.byQtKey.find(Tables::Key(base, false));
  }
  // Lowercase letter keys are looked up under their uppercase Qt key.
  if (it == t.byQtKey.end() && key >= 'a' && key <= 'z') it = t.byQtKey.find(key - 'a' + 'A');
  if (it == t.byQtKey.end()) return 0;
  uint16_t code = it->second->vk;
  // Shift stays in the code even when it was used to find the unshifted key, so Shift+"!" gives
  // 0x2031.
  if (modifiers.testFlag(Qt::ShiftModifier)) code |= scShift;
  if (modifiers.testFlag(Qt::ControlModifier)) code |= scCtrl;
  if (modifiers.testFlag(Qt::AltModifier)) code |= scAlt;
  return code;
}

QKeyCombination ToQtKey(uint16_t code) {
  const Row* row = code ? RowOf(code) : nullptr;
  if (!row) return QKeyCombination(Qt::Key(0));
  Qt::KeyboardModifiers modifiers;
  if (code & scShift) modifiers |= Qt::ShiftModifier;
  if (code & scCtrl) modifiers |= Qt::ControlModifier;
  if (code & scAlt) modifiers |= Qt::AltModifier;
  // Keypad rows get KeypadModifier back, so FromQtKey of the result returns the same code.
  if (row->keypad) modifiers |= Qt::KeypadModifier;
  return QKeyCombination(modifiers, Qt::Key(row->qtKey));
}

QKeySequence ToKeySequence(uint16_t code) {
  QKeyCombination k = ToQtKey(code);
  return k.key() == Qt::Key(0) ? QKeySequence() : QKeySequence(k);
}

QString Text(uint16_t code) {
  QKeySequence s = ToKeySequence(code);
  // PortableText gives English key names regardless of the current locale.
  return s.isEmpty() ? QStringLiteral("None") : s.toString(QKeySequence::PortableText);
}

uint32_t ToKeySym(uint16_t code) {
  const Row* row = code ? RowOf(code) : nullptr;
  return row ? row->keySym : 0;
}

uint32_t ToXModifiers(uint16_t code) {
  uint32_t mask = 0;
  if (code & scShift) mask |= 1;  // ShiftMask
  if (code & scCtrl) mask |= 4;   // ControlMask
  if (code & scAlt) mask |= 8;    // Mod1Mask
  return mask;
}

bool IsValid(uint16_t code) {
  // A code made only of modifier bits, such as 0x2000, fails this check because low byte 0 has no
  // row.
  return code != 0 && RowOf(code) != nullptr;
}

}  // namespace KwShortCut

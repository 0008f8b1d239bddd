// A box that takes a shortcut by being pressed: it shows the combination
// ("Ctrl+Alt+R", "None") and keeps it as a 16-bit shortcut code
// (controls/ShortcutCodes.h). Backspace or Delete alone, or the clear button,
// set it to none. Tab, Escape and Return without modifiers keep their usual
// meaning in a dialog; every other combination, Alt+letter included, is taken
// by the box while it has the focus. Keys without a code are ignored.
#pragma once

#include <QLineEdit>
#include <cstdint>

class TKwHotKeyEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TKwHotKeyEdit(QWidget* parent = nullptr);

  uint16_t ShortCut() const { return FShortCut; }
  // Shows the shortcut; emits nothing.
  void SetShortCut(uint16_t shortCut);

 signals:
  // A change made by the user.
  void ShortCutChanged(uint16_t shortCut);

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void ShowShortCut();
  void Take(uint16_t shortCut);
  static bool PassesThrough(const QKeyEvent* e);

  uint16_t FShortCut = 0;
};

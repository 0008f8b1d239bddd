/*
 * A line edit that records one key combination as a 16-bit shortcut code. It translates key
 * presses with KwShortCut::FromQtKey and shows the code with KwShortCut::Text. FShortCut is the
 * single source of the text: every rewrite goes through ShowShortCut or a blocked setText, so the
 * textChanged handler reacts only when the user empties the field, for example with the clear
 * button. Take is the one place that both stores a code and emits ShortCutChanged.
 */
#include "controls/HotKeyEdit.h"

#include <QKeyEvent>

#include "controls/ShortcutCodes.h"

TKwHotKeyEdit::TKwHotKeyEdit(QWidget* parent) : QLineEdit(parent) {
  setClearButtonEnabled(true);
  setContextMenuPolicy(Qt::NoContextMenu);
  setPlaceholderText(QStringLiteral("None"));
  // The clear button empties the text: that is "none".
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Clearing a field that already holds no shortcut emits nothing.
    if (text.isEmpty() && FShortCut != 0) Take(0);
  });
  ShowShortCut();
}

void TKwHotKeyEdit::SetShortCut(uint16_t shortCut) {
  FShortCut = shortCut;
  ShowShortCut();
}

void TKwHotKeyEdit::ShowShortCut() {
  // Blocking keeps this rewrite from reaching the textChanged handler.
  QSignalBlocker block(this);
  setText(FShortCut ? KwShortCut::Text(FShortCut) : QString());
}

void TKwHotKeyEdit::Take(uint16_t shortCut) {
  FShortCut = shortCut;
  ShowShortCut();
  emit ShortCutChanged(shortCut);
}

// Only unmodified Tab, Backtab, Escape, Return and Enter go to normal handling for focus and
// dialog buttons, plus Backtab with Shift (Shift+Tab arrives that way). Any Ctrl, Alt or Meta, and
// Shift on other keys, is captured.
bool TKwHotKeyEdit::PassesThrough(const QKeyEvent* e) {
  Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                 Qt::AltModifier | Qt::MetaModifier);
  if (mods != Qt::NoModifier && !(e->key() == Qt::Key_Backtab && mods == Qt::ShiftModifier))
    return false;
  switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return true;
    default:
      return false;
  }
}

bool TKwHotKeyEdit::event(QEvent* e) {
  // Take combinations before they reach the dialog's mnemonics and shortcuts.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(e);
    if (!PassesThrough(key)) {
      e->accept();
      return true;
    }
  }
  return QLineEdit::event(e);
}

void TKwHotKeyEdit::keyPressEvent(QKeyEvent* e) {
  if (PassesThrough(e)) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  e->accept();
  const int key = e->key();
  const Qt::KeyboardModifiers mods = e->modifiers();
  // Meta does not count here, so Meta+Backspace also clears.
  const bool plain = !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  if (plain && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
    Take(0);
    return;
  }
  if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
      key == Qt::Key_AltGr || key == 0 || key == Qt::Key_unknown) {
    // Modifiers alone: show what is held so far.
    QString held;
    if (mods & Qt::ControlModifier) held += QStringLiteral("Ctrl+");
    if (mods & Qt::AltModifier) held += QStringLiteral("Alt+");
    if (mods & Qt::ShiftModifier) held += QStringLiteral("Shift+");
    QSignalBlocker block(this);
    // With nothing held, the stored shortcut is shown again.
    setText(held.isEmpty() ? (FShortCut ? KwShortCut::Text(FShortCut) : QString()) : held);
    return;
  }
  uint16_t code = KwShortCut::FromQtKey(key, mods);
  // 0 means the combination has no code; the stored shortcut is shown again.
  if (code == 0) {
    ShowShortCut();
    return;
  }
  Take(code);
}

void TKwHotKeyEdit::keyReleaseEvent(QKeyEvent* e) {
  e->accept();
  ShowShortCut();  // drop a half-pressed combination from the text
}

void TKwHotKeyEdit::focusOutEvent(QFocusEvent* e) {
  // Leaving the field drops any half-shown combination.
  ShowShortCut();
  QLineEdit::focusOutEvent(e);
}

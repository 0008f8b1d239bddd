// A system-wide hotkey: a shortcut (controls/ShortcutCodes.h) that fires
// Pressed() whichever program is in front.
//
// On X11 the key is grabbed on the root window (platform/XKeyGrabber.h); all
// hotkeys of the process share one connection, watched by the event loop.
// Where there is no X11 display (a Wayland session, the offscreen platform)
// hotkeys are unavailable: SetShortCut keeps the shortcut but registers
// nothing, and UnavailableReason() says why, for the Options dialog. The
// console can then be reached with "OstrologConsole --restore" and
// "--toggle-ignore", which users bind in their desktop's keyboard settings.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

class TKwSystemHotKey : public QObject {
  Q_OBJECT

 public:
  explicit TKwSystemHotKey(QObject* parent = nullptr);
  ~TKwSystemHotKey() override;

  // Whether system-wide hotkeys can work in this session; the reason when not.
  static bool Available();
  static QString UnavailableReason();

  uint16_t ShortCut() const { return FShortCut; }
  // A shortcut that differs from the present one releases the present grab
  // and, when it is not 0, grabs the new one at once. False when the new one
  // could not be registered (ErrorText() says why; the shortcut is kept, so a
  // later SetShortCut with the same value tries again).
  bool SetShortCut(uint16_t shortCut);
  // Whether the present shortcut is grabbed.
  bool Registered() const { return FGrabId != 0; }
  const QString& ErrorText() const { return FErrorText; }

 signals:
  void Pressed();

 private:
  friend class TKwHotKeyHub;
  uint16_t FShortCut = 0;
  int FGrabId = 0;
  QString FErrorText;
};

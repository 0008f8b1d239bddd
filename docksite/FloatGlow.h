// The glow around an active floating window: a window of its own, as large
// as the floating window plus the glow's reach, that lets every click pass,
// never takes the focus and lies under the window it belongs to. It exists
// only where the platform composes translucent windows and lets a program
// place its windows (X11 with a compositing manager, Windows, macOS); else
// the floating window goes without.
#pragma once

#include <QPointer>
#include <QWidget>

class TZRKFloatingForm;

class TZRKFloatGlow : public QWidget {
  Q_OBJECT

 public:
  explicit TZRKFloatGlow(TZRKFloatingForm* form);

  // Whether glow windows can be shown now (asked again each time, as a
  // compositing manager may come and go).
  static bool Available();

  // Takes the form's place, size, activity and visibility.
  void Follow();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QPointer<TZRKFloatingForm> FForm;
};

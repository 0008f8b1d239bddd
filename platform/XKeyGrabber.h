// System-wide hotkeys on an X display: key grabs on the root window through a
// connection of our own, so whatever program is in front, the press comes to
// us. libX11 is loaded at run time (as in XDisplay.h); without it, without a
// display, or in a Wayland session (where X grabs see only X programs' keys)
// the grabber is unavailable and says why.
//
// A grab is made for the key with the given modifiers and also with Caps
// Lock and Num Lock on, in every combination, so those locks do not disable a
// hotkey. Auto-repeat is folded: holding the keys down gives one press.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ostro::platform {

class XKeyGrabber {
 public:
  // Connects to $DISPLAY. Never throws.
  XKeyGrabber();
  ~XKeyGrabber();
  XKeyGrabber(const XKeyGrabber&) = delete;
  XKeyGrabber& operator=(const XKeyGrabber&) = delete;

  bool Available() const;
  // Why the grabber is unavailable ("" when it is available).
  const std::string& Problem() const { return FProblem; }

  // The connection's descriptor; readable when events wait (call TakePresses).
  int Fd() const;

  // Grabs keySym (an X key symbol) with modifiers (X masks: 1 Shift, 4
  // Control, 8 Mod1/Alt). Returns an id above 0, or 0 with the reason in
  // *error (no such key on this keyboard, already grabbed by another program).
  int Grab(uint32_t keySym, uint32_t modifiers, std::string* error);
  // Releases a grab; an unknown id is ignored.
  void Ungrab(int id);

  // Reads every waiting event and returns the ids of the grabs pressed, in
  // order.
  std::vector<int> TakePresses();

 private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
  std::string FProblem;
};

}  // namespace ostro::platform

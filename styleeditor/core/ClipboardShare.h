// Routes the window's Cut, Copy and Paste commands to the view that has the
// focus. A view activates its handler when it gains the focus and
// deactivates it (by the id it was given) when it loses it; a view that
// deactivates late never takes the router away from the one now active.
#pragma once

#include <functional>

namespace ostro::styleeditor {

// Operation codes shared by the router and the handlers.
enum TClipboardOp : int { coCanCut, coCanCopy, coCanPaste, coCut, coCopy, coPaste };

class TClipboardShare {
 public:
  using THandler = std::function<bool(TClipboardOp)>;
  // Makes proc the active handler; ids start at 1.
  int Activate(THandler proc);
  // Clears the handler only when id is the active one.
  void Deactivate(int id);
  int ActiveId() const { return FActiveId; }

  bool CanCut() const { return Ask(coCanCut); }
  bool CanCopy() const { return Ask(coCanCopy); }
  bool CanPaste() const { return Ask(coCanPaste); }
  void Cut() { Ask(coCut); }
  void Copy() { Ask(coCopy); }
  void Paste() { Ask(coPaste); }

 private:
  bool Ask(TClipboardOp op) const { return FHandler ? FHandler(op) : false; }
  THandler FHandler;
  int FActiveId = 0;
  int FNextId = 0;
};

}  // namespace ostro::styleeditor

/*
 * Keeps the one active clipboard handler and the id of its activation.
 */
#include "styleeditor/core/ClipboardShare.h"

namespace ostro::styleeditor {

int TClipboardShare::Activate(THandler proc) {
  FHandler = std::move(proc);
  FActiveId = ++FNextId;
  return FActiveId;
}

void TClipboardShare::Deactivate(int id) {
  // A stale id or 0 leaves the active handler in place.
  if (id != FActiveId || id == 0) return;
  FHandler = nullptr;
  FActiveId = 0;
}

}  // namespace ostro::styleeditor

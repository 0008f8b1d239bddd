// Accessibility for what a dock site paints itself: captions, caption buttons,
// tabs, tab buttons and pin tabs are no widgets, so each is offered to
// assistive tools as a child of the widget that paints it, with its name, its
// role, its state and a press action.
#pragma once

#include <vector>

#include "docksite/DockSite.h"

// A widget that paints parts the user can press (a site's slide-out frame; the
// site itself is served through TZRKDockSite::Parts).
class TZRKPartsSource {
 public:
  virtual ~TZRKPartsSource() = default;
  // In the widget's own coordinates.
  virtual std::vector<TZRKDockSitePart> PaintedParts() const = 0;
  virtual void PressPaintedPart(int index) = 0;
};

// Installs, once per program, the accessibility factory for dock sites and
// parts sources.
void InstallDockAccessibility();

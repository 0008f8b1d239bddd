// The dock site of a floating form. It closes its form (and leaves its
// manager) when its last panel leaves, hides it while every panel in it is
// closed, and shows the caption of its selected panel as the window title.
#pragma once

#include "docksite/DockSite.h"

class TZRKFloatingForm;

class TFloatingSite : public TZRKDockSite {
  Q_OBJECT

 public:
  TFloatingSite(TZRKFloatingForm* form, TZRKDockManager* manager);

  bool IsFloating() const override { return true; }
  TZRKFloatingForm* FloatingForm() const override { return FForm; }

 protected:
  void Emptied() override;
  void TreeChanged() override;
  bool PanelCaptions() const override;

 private:
  TZRKFloatingForm* FForm;
};

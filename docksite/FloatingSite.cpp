#include "docksite/FloatingSite.h"

#include "docksite/DockPanel.h"
#include "docksite/FloatingForm.h"

TFloatingSite::TFloatingSite(TZRKFloatingForm* form, TZRKDockManager* manager)
    : TZRKDockSite(form, manager), FForm(form) {}

void TFloatingSite::Emptied() {
  if (IsLoading()) return;
  FForm->hide();
  FForm->deleteLater();
}

void TFloatingSite::TreeChanged() {
  bool anyShown = false;
  QString title;
  for (TZRKDockPanel* p : Panels())
    if (p->PanelVisible()) {
      if (!anyShown) title = p->Caption();
      anyShown = true;
    }
  if (TZRKDockPanel* active = ActivePanel()) title = active->Caption();
  FForm->setWindowTitle(title);
  if (!anyShown && FForm->isVisible())
    FForm->hide();
  else if (anyShown && !FForm->isVisible() && !IsLoading())
    FForm->show();
}

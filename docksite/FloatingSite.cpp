#include "docksite/FloatingSite.h"

#include "docksite/DockPanel.h"
#include "docksite/FloatingForm.h"

#include <QLayout>

TFloatingSite::TFloatingSite(TZRKFloatingForm* form, TZRKDockManager* manager)
    : TZRKDockSite(form, manager), FForm(form) {}

void TFloatingSite::Emptied() {
  if (IsLoading()) return;
  // Out of its manager at once, so nothing saves it or drops onto it.
  SetManager(nullptr);
  FForm->hide();
  FForm->deleteLater();
}

void TFloatingSite::TreeChanged() {
  // The window grows to its parts' minimum at once, not at the next event.
  if (QLayout* layout = FForm->layout()) layout->activate();
  bool anyShown = false;
  QString title;
  for (TZRKDockPanel* p : Panels())
    if (p->PanelVisible()) {
      if (!anyShown) title = p->Caption();
      anyShown = true;
    }
  if (TZRKDockPanel* active = ActivePanel()) title = active->Caption();
  FForm->setWindowTitle(title);
  // What the window holds decides its frame and caption.
  FForm->UpdateFrame();
  if (!anyShown && FForm->isVisible())
    FForm->hide();
  else if (anyShown && !FForm->isVisible() && !IsLoading())
    FForm->show();
}

bool TFloatingSite::PanelCaptions() const {
  return !FForm->HasCaption();
}

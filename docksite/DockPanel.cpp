/*
 * Keeps every live panel in a process-wide registry for its whole lifetime, and holds its one
 * content widget in a zero-margin vertical layout. Changes of caption, kind, caption visibility
 * and visibility are passed on to the site showing the panel, so that site repaints or lays out
 * again. A panel built with a home site adds itself to that site's home panels. ShowPanel docks a
 * panel that sits in no site back through the last remembered site, or else through its home site.
 */
#include "docksite/DockPanel.h"

#include <QVBoxLayout>
#include <algorithm>

#include "docksite/DockManager.h"
#include "docksite/DockSite.h"
#include "docksite/core/DockZone.h"

namespace {
// The function-local static exists before the first panel is built. Entries stay in creation order
// because each panel only appends itself and erases itself.
std::vector<TZRKDockPanel*>& Registry() {
  static std::vector<TZRKDockPanel*> panels;
  return panels;
}
}  // namespace

const std::vector<TZRKDockPanel*>& TZRKDockPanel::AllPanels() {
  return Registry();
}

TZRKDockPanel::TZRKDockPanel(QWidget* owner) : QWidget(owner), FOwner(owner) {
  Registry().push_back(this);
  setAttribute(Qt::WA_StyledBackground, false);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // A new panel starts hidden; the site that adopts it decides when it is shown.
  hide();
}

TZRKDockPanel::TZRKDockPanel(TZRKDockSite* homeSite, const QString& name)
    : TZRKDockPanel(homeSite ? homeSite->window() : nullptr) {
  // The delegated constructor has already made the home site's window the owner.
  FHomeSite = homeSite;
  if (!name.isEmpty()) setObjectName(name);
  if (homeSite) homeSite->FHomePanels.push_back(this);
}

TZRKDockPanel::~TZRKDockPanel() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  // A site being destroyed clears FSite in its panels first, so this call back into the site is
  // skipped then.
  if (FSite) FSite->PanelDestroyed(this);
}

TZRKDockSite* TZRKDockPanel::HomeSite() const {
  return FHomeSite;
}

void TZRKDockPanel::SetCaption(const QString& caption) {
  FCaption = caption;
  setWindowTitle(caption);
  if (FSite) FSite->update();
}

void TZRKDockPanel::SetKind(TZRKPanelKind kind) {
  FKind = kind;
  if (FSite) FSite->Relayout();
}

void TZRKDockPanel::SetShowCaption(bool value) {
  FShowCaption = value;
  if (FSite) FSite->Relayout();
}

void TZRKDockPanel::SetPanelVisible(bool value) {
  if (FPanelVisible == value) return;
  FPanelVisible = value;
  if (FWrapped) FWrapped->setVisible(value);
  if (FSite) FSite->PanelVisibilityChanged(this);
  if (OnVisibleChange) OnVisibleChange(this);
}

void TZRKDockPanel::ShowPanel() {
  if (!FSite) {
    TZRKDockSite* site = FLastPlace.Site ? FLastPlace.Site.data() : FHomeSite.data();
    if (site) {
      // The flag is set before docking, so the panel is already visible while the site takes it
      // in. The SetPanelVisible call after that finds no change and returns at once.
      FPanelVisible = true;
      site->DockBack(this);
    }
  }
  SetPanelVisible(true);
}

void TZRKDockPanel::SetHiddenSize(int width, int height) {
  // Values are held between 0 and kMaxPixels; for example a width of -5 is stored as 0.
  FHiddenWidth = std::clamp(width, 0, kMaxPixels);
  FHiddenHeight = std::clamp(height, 0, kMaxPixels);
}

void TZRKDockPanel::SetUndockSize(int width, int height) {
  FUndockWidth = std::clamp(width, 0, kMaxPixels);
  FUndockHeight = std::clamp(height, 0, kMaxPixels);
}

void TZRKDockPanel::SetControl(QWidget* control) {
  if (FControl == control) return;
  // Old content is detached only while it is still this panel's child. It becomes parentless and
  // is not deleted.
  if (FControl && FControl->parentWidget() == this) {
    layout()->removeWidget(FControl);
    FControl->setParent(nullptr);
  }
  FControl = control;
  if (control) {
    layout()->addWidget(control);
    control->show();
  }
}

void TZRKDockPanel::SetWrappedControl(QWidget* control) {
  FWrapped = control;
  // The wrapped control also becomes the content, so SetPanelVisible can show and hide it along
  // with the panel.
  SetControl(control);
}
